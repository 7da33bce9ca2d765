#pragma once
// The header and watermark pictures of the setup wizards' sheets, loaded
// for one run of a sheet: the sheet keeps them as opaque handles, so they
// live as long as the run.

#include "platform/ui/CBitmap.h"

class CSetupSheetPictures {
public:
    CSetupSheetPictures();
    CSetupSheetPictures(const CSetupSheetPictures&) = delete;
    CSetupSheetPictures& operator=(const CSetupSheetPictures&) = delete;

    CBitmap m_header;
    CBitmap m_watermark;
};
