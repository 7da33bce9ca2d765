#pragma once
// The values a setup sheet is built from: which logger and sensor it is
// about, the working copy of the library entry it edits beside the
// reference copy it only reads, and the look of the sheet. The caller owns
// everything the record points to; every field starts at zero.

#include "platform/afx/AfxTypes.h"
#include "platform/ui/CPropertySheet.h"

class CBaseDataSrc;
class CKiv_DevLibNode;
class CKiv_DevNode;
class CWnd;

struct SetupShtArgs {
    CKiv_DevNode* pLoggerNode = nullptr;
    CKiv_DevNode* pSensorNode = nullptr;
    CKiv_DevLibNode* pWorkLibNode = nullptr;
    const CKiv_DevLibNode* pRefLibNode = nullptr;
    UINT nIDCaption = 0;
    DWORD dwSpare = 0;
    CWnd* pParentWnd = nullptr;
    UINT iSelectPage = 0;
    HBITMAP hbmWatermark = nullptr;
    HPALETTE hpalWatermark = nullptr;
    HBITMAP hbmHeader = nullptr;
    UINT nIDHeaderTitle = 0;
    UINT nIDHeaderSubTitle = 0;
    // The logger's data source, for the pages that read its parameters.
    CBaseDataSrc* pDataSrc = nullptr;
    // The number of the logger's parameters before this sensor's.
    int nParmOffset = 0;
    int nPageOption = 0;
};
