#include "programming/firmware/CCodeUpdatePg2.h"

#include "core/CPelkHexFile.h"
#include "core/ProgramPaths.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "programming/firmware/CCodeUpdateOverrideDlg.h"
#include "programming/firmware/CCodeUpdateSht.h"
#include "programming/firmware/RunCodeUpdate.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

namespace {

constexpr const char* kPg2NoImageSelected = "No code-image file selected.";
constexpr UINT kPg2OpenFailedId = 62826;
constexpr const char* kPg2CloseFailed = "Fail closed communication channel.";

int Pg2ClampToInt(LONGLONG value)
{
    return static_cast<int>(std::clamp<LONGLONG>(value, 0, INT_MAX));
}

} // namespace

IMPLEMENT_DYNAMIC(CCodeUpdatePg2, CPropertyPage)

CCodeUpdatePg2::CCodeUpdatePg2() : CPropertyPage(IDD)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CCodeUpdateSht* CCodeUpdatePg2::GetCodeUpdateSheet() const
{
    return dynamic_cast<CCodeUpdateSht*>(GetSheet());
}

void CCodeUpdatePg2::ShowItem(int nID, BOOL bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

BOOL CCodeUpdatePg2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    namespace fs = std::filesystem;
    auto* pFiles = static_cast<CComboBox*>(GetDlgItem(IDC_HEX_FILES));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GetFirmwareUpdateFolder().GetString(), ec)) {
        CString name = entry.path().filename().string().c_str();
        if (CPelkHexFile::ImageFileNumber(name) < 0)
            continue;
        name.MakeUpper();
        if (pFiles->AddString(name) < 0)
            break;
    }
    if (pFiles->GetCount() > 0)
        pFiles->SetCurSel(pFiles->GetCount() - 1);
    m_progress1.SubclassDlgItem(IDC_PROGRESS1, this);
    m_progress2.SubclassDlgItem(IDC_PROGRESS2, this);
    return TRUE;
}

BOOL CCodeUpdatePg2::OnSetActive()
{
    auto* pFiles = static_cast<CComboBox*>(GetDlgItem(IDC_HEX_FILES));
    if (pFiles == nullptr || pFiles->GetCount() == 0) {
        AfxMessageBox(CCodeUpdateSht::NoImageText(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CPropertyPage::OnSetActive();
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

LRESULT CCodeUpdatePg2::OnWizardNext()
{
    UpdateData(TRUE);
    ShowItem(IDC_BEGIN_TEXT, FALSE);
    CCodeUpdateSht* pSheet = GetCodeUpdateSheet();
    const CString name = pSheet != nullptr ? pSheet->m_page1.m_strImageFile : CString();
    if (name.IsEmpty()) {
        AfxMessageBox(kPg2NoImageSelected, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    RunUpdate(GetFirmwareUpdateFolder() + name);
    return -1;
}

void CCodeUpdatePg2::RunUpdate(const CString& path)
{
    CPelkHexFile container;
    if (!container.OpenImageFile(path)) {
        CString text;
        text.Format("Fail to open .hex file '%s'.", path.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!container.ReadHeader()) {
        container.Close();
        AfxMessageBox("Fail to read header section.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    GetAppProfile().m_strFirmwareUpdateDir = path;
    GetSheet()->SetWizardButtons(0);
    ShowItem(IDC_PROGRESS1, TRUE);
    ShowItem(IDC_STATUS1, TRUE);
    if (!RunCodeUpdate(*this, container)) {
        ShowItem(IDC_PROGRESS1, FALSE);
        ShowItem(IDC_STATUS1, FALSE);
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    }
    EndState();
}

// After a run, successful or not, the wizard can only be closed: another
// update opens it again.
void CCodeUpdatePg2::EndState()
{
    CPropertySheet* pSheet = GetSheet();
    pSheet->SetFinishText("Close");
    pSheet->SetWizardButtons(PSWIZB_FINISH);
    CancelToClose();
    if (m_bCloseWhenDone)
        pSheet->EndDialog(IDCANCEL);
}

BOOL CCodeUpdatePg2::OnQueryCancel()
{
    m_bCancel = TRUE;
    if (!m_bBusy)
        return CPropertyPage::OnQueryCancel();
    // The run sees the flag at its next step; the sheet closes after it.
    m_bCloseWhenDone = TRUE;
    return FALSE;
}

void CCodeUpdatePg2::SetStatusLine(int nLine, LPCTSTR text)
{
    SetDlgItemText(nLine == STATUS1 ? IDC_STATUS1 : IDC_STATUS2, text);
}

void CCodeUpdatePg2::ShowStatusLine(int nLine)
{
    ShowItem(nLine == STATUS1 ? IDC_STATUS1 : IDC_STATUS2, TRUE);
}

void CCodeUpdatePg2::ShowProgress(int nBar)
{
    ShowItem(nBar == BAR1 ? IDC_PROGRESS1 : IDC_PROGRESS2, TRUE);
}

void CCodeUpdatePg2::SetProgressRange(int nBar, LONGLONG range)
{
    Bar(nBar)->SetRange32(0, Pg2ClampToInt(range));
}

void CCodeUpdatePg2::SetProgressPos(int nBar, LONGLONG pos)
{
    Bar(nBar)->SetPos(Pg2ClampToInt(pos));
}

void CCodeUpdatePg2::SetStageRange(int nLower, int nUpper, int nStep)
{
    m_progress1.SetRange32(nLower, nUpper);
    m_progress1.SetStep(nStep);
}

void CCodeUpdatePg2::StepStage()
{
    m_progress1.StepIt();
}

CPelkParmSrc* CCodeUpdatePg2::GetParmSrc()
{
    CCodeUpdateSht* pSheet = GetCodeUpdateSheet();
    return pSheet != nullptr ? &pSheet->GetParmSrc() : nullptr;
}

const CCommPortInfo& CCodeUpdatePg2::GetConnPortInfo()
{
    static const CCommPortInfo none;
    CCodeUpdateSht* pSheet = GetCodeUpdateSheet();
    return pSheet != nullptr ? pSheet->m_page1.GetPortInfo() : none;
}

BOOL CCodeUpdatePg2::ConnectCodeUpdateDevice(BOOL bOpen)
{
    CPelkParmSrc* pSrc = GetParmSrc();
    if (pSrc == nullptr)
        return FALSE;
    if (bOpen) {
        if (m_bConnected)
            return TRUE;
        EnableWindow(FALSE);
        if (pSrc->openCommChannel())
            m_bConnected = TRUE;
        else
            AfxMessageBox(kPg2OpenFailedId, MB_OK | MB_ICONEXCLAMATION);
        EnableWindow(TRUE);
        return m_bConnected;
    }
    if (!m_bConnected)
        return TRUE;
    if (!pSrc->closeCommChannel()) {
        AfxMessageBox(kPg2CloseFailed, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_bConnected = FALSE;
    return TRUE;
}

BOOL CCodeUpdatePg2::AskOverrideCode(CString& code)
{
    CCodeUpdateOverrideDlg dlg(this);
    if (dlg.DoModal() != CCodeUpdateOverrideDlg::IDC_OVERRIDE)
        return FALSE;
    code = dlg.m_strCode;
    return TRUE;
}
