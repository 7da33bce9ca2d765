#include "setup/device/DeviceSheetsRun.h"

#include "platform/ui/AfxMessageBox.h"
#include "project/CPropertySheets.h"
#include "project/CQuorixDoc.h"
#include "setup/device/CKiv2_CopyDataSrcSettingDlg.h"
#include "setup/device/CKiv2_DevSchSht.h"
#include "setup/device/CKiv2_DevSetupSht.h"
#include "widgets/SetupSheetHooks.h"

namespace {

INT_PTR DevSheetsResult(INT_PTR nModal)
{
    return nModal == IDOK ? CPropertySheets::kOK : CPropertySheets::kCancel;
}

INT_PTR RunDevSetupSheet(CQuorixDoc& doc, int nIndex, int nStartPage)
{
    CKiv2_DevSetupSht sheet(doc.GetDataSrc(nIndex), &doc, nullptr, static_cast<UINT>(nStartPage));
    // A logger model of the device library without a page of its own.
    if (sheet.GetPageCount() == 0) {
        AfxMessageBox("No setup is available for this device.", MB_OK);
        return CPropertySheets::kCancel;
    }
    return DevSheetsResult(sheet.DoModal());
}

INT_PTR RunDevSchSheet(CQuorixDoc& doc, int nIndex, int nStartPage)
{
    CKiv2_DevSchSht sheet(doc.GetDataSrc(nIndex), &doc, nullptr, static_cast<UINT>(nStartPage));
    // The schedule pages come with their own files.
    if (sheet.GetPageCount() == 0)
        return CPropertySheets::kUnavailable;
    return DevSheetsResult(sheet.DoModal());
}

INT_PTR RunCopySettingsDialog(CQuorixDoc& doc, CBaseDataSrc& source)
{
    CKiv2_CopyDataSrcSettingDlg dialog(&source, &doc);
    return dialog.DoModal() == IDOK ? CPropertySheets::kOK : CPropertySheets::kCancel;
}

} // namespace

void RegisterDeviceSheets()
{
    CSetupSheetHooks hooks = GetSetupSheetHooks();
    hooks.runDeviceSetupSheet = RunDevSetupSheet;
    hooks.runDeviceScheduleSheet = RunDevSchSheet;
    hooks.runCopyLoggerSettings = RunCopySettingsDialog;
    SetSetupSheetHooks(hooks);
}
