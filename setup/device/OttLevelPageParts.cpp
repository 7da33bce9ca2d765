#include "setup/device/OttLevelPageParts.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/ott/COTTParmSrc.h"
#include "model/CWrDevConfigContext.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStdCtrls.h"
#include "setup/device/CSheetHiddenProgress.h"

namespace ottlevelpage {

void FillCombo(CWnd& page, int nID, const char* const* texts, std::size_t nCount)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(nID));
    if (pCombo == nullptr || pCombo->GetCount() > 0)
        return;
    for (std::size_t i = 0; i < nCount; ++i)
        pCombo->AddString(texts[i]);
}

void FollowCalibrateBox(CWnd& page, int nBoxID, int nValueID)
{
    auto* pBox = static_cast<CButton*>(page.GetDlgItem(nBoxID));
    auto* pEdit = static_cast<CEdit*>(page.GetDlgItem(nValueID));
    if (pBox != nullptr && pEdit != nullptr)
        pEdit->SetReadOnly(pBox->GetCheck() != BST_CHECKED);
}

void ShowTubeLength(CWnd& page, BOOL bLevelMode, int nLengthID, int nLabelID)
{
    if (CWnd* pEdit = page.GetDlgItem(nLengthID))
        pEdit->EnableWindow(bLevelMode);
    if (CWnd* pLabel = page.GetDlgItem(nLabelID))
        pLabel->SetWindowText(bLevelMode ? "Meas. tube length (ft)" : "Depth of bubble pot (ft)");
}

void WarnMeasuringModeChange(const char* deviceName)
{
    CString text;
    text.Format("Warning: changing measurement mode requires resetting %s parameter in Quorix.", deviceName);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

BOOL ReadDeviceConfig(CBaseDataSrc* pDataSrc, const char* deviceName)
{
    auto* pParmSrc = pDataSrc != nullptr ? dynamic_cast<COTTParmSrc*>(pDataSrc->GetParmSrc()) : nullptr;
    if (pParmSrc == nullptr)
        return FALSE;
    CString text;
    text.Format("Reading %s configuration.", deviceName);
    CSheetHiddenProgress progress(nullptr, "Refresh Display", text);
    return pParmSrc->DetectDevConfig(progress.Display());
}

BOOL WriteDeviceConfig(CBaseDataSrc& dataSrc, CBaseDevConfig& config, const char* deviceName)
{
    CString text;
    text.Format("Updating %s configuration.", deviceName);
    BOOL bResult = FALSE;
    {
        CSheetHiddenProgress progress(nullptr, "Setting Device", text);
        CWrDevConfigContext context;
        context.m_pDevConfig = &config;
        context.m_pMsgDlg = progress.Display();
        bResult = dataSrc.WrDevConfig(&context);
    }
    if (!bResult) {
        text.Format("Fail updating the %s configuration.", deviceName);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return bResult;
}

void ConfirmErase(CWnd& page, int& bErase, const char* deviceName)
{
    if (!bErase)
        return;
    CString text;
    text.Format("Are you sure you want to erase the %s storage memory.", deviceName);
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return;
    bErase = 0;
    page.UpdateData(FALSE);
}

} // namespace ottlevelpage
