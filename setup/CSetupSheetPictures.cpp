#include "setup/CSetupSheetPictures.h"

#include "platform/ui/ResourceStore.h"
#include "setup/CKiv2_ProjSetupSht.h"

CSetupSheetPictures::CSetupSheetPictures()
{
    m_header.LoadFromFile(AfxFindBitmapFile(CKiv2_ProjSetupSht::IDB_HEADER));
    m_watermark.LoadFromFile(AfxFindBitmapFile(CKiv2_ProjSetupSht::IDB_WATERMARK));
}
