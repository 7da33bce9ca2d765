#include "setup/SetupSheets.h"

#include "platform/ui/CBitmap.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceStore.h"
#include "project/CPropertySheets.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupLoggerSht.h"
#include "shell/SetupSheetHooks.h"

namespace {

constexpr UINT kCommunicationTitle = 63024;

INT_PTR RunProjectSetupSheet(CQuorixDoc& doc)
{
    // The sheet keeps the two pictures as opaque handles; they live for the
    // run.
    CBitmap header;
    CBitmap watermark;
    header.LoadFromFile(AfxFindBitmapFile(CKiv2_ProjSetupSht::IDB_HEADER));
    watermark.LoadFromFile(AfxFindBitmapFile(CKiv2_ProjSetupSht::IDB_WATERMARK));
    CKiv2_ProjSetupSht sheet(&doc, CKiv2_ProjSetupSht::IDS_CAPTION, AfxGetMainWnd(), 0, &watermark, nullptr, &header);
    return sheet.DoModal();
}

// The communication sheet, headed "Communication Properties", over the
// document's working copies.
INT_PTR RunLoggerSheet(CQuorixDoc&, CLoggerSheetRequest& request)
{
    CKiv2_SetupLoggerSht sheet(&request.portInfo, &request.chain, AfxGetMainWnd(), kCommunicationTitle, 0);
    CKiv2_SetupLoggerPg& page = sheet.GetLoggerPage();
    page.m_dwDevNID = request.dwDevNID;
    page.m_bExistingDevice = request.bExistingDevice;
    return sheet.DoModal() == CPropertySheets::kFinish ? CPropertySheets::kFinish : CPropertySheets::kCancel;
}

} // namespace

void RegisterSetupSheets()
{
    CSetupSheetHooks hooks;
    hooks.runProjectSetupSheet = RunProjectSetupSheet;
    hooks.runLoggerSheet = RunLoggerSheet;
    SetSetupSheetHooks(hooks);
}
