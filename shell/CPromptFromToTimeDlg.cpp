#include "shell/CPromptFromToTimeDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

IMPLEMENT_DYNAMIC(CPromptFromToTimeDlg, CDialog)

BEGIN_MESSAGE_MAP(CPromptFromToTimeDlg, CDialog)
    ON_BN_CLICKED(IDC_SEND_TO_FILE, OnSendToFile)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_OK, OnOkButton)
    ON_BN_CLICKED(IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSqlFilter = "SQL Files (*.sql)| *.sql|All Files (*.*)|*.*||";

} // namespace

CPromptFromToTimeDlg::CPromptFromToTimeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPromptFromToTimeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SEND_TO_FILE, m_bSendToFile);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
}

BOOL CPromptFromToTimeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDefID(IDC_OK);
    if (CreateDateTimeCtrlAt(this, IDC_FROM_TIME, m_FromPicker, m_tFrom, 0))
        m_FromPicker.SetFormat(kPickerFormat);
    if (CreateDateTimeCtrlAt(this, IDC_TO_TIME, m_ToPicker, m_tTo, 0))
        m_ToPicker.SetFormat(kPickerFormat);
    UpdateData(FALSE);
    EnableFileControls();
    return TRUE;
}

void CPromptFromToTimeDlg::EnableFileControls()
{
    const BOOL bEnable = m_bSendToFile ? TRUE : FALSE;
    if (CWnd* pEdit = GetDlgItem(IDC_FILE_NAME))
        pEdit->EnableWindow(bEnable);
    if (CWnd* pBrowse = GetDlgItem(IDC_BROWSE))
        pBrowse->EnableWindow(bEnable);
}

void CPromptFromToTimeDlg::OnSendToFile()
{
    UpdateData(TRUE);
    EnableFileControls();
    UpdateData(FALSE);
}

void CPromptFromToTimeDlg::OnBrowse()
{
    UpdateData(TRUE);
    m_strFileName.Trim();
    CFileDialog dlg(FALSE, "sql", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSqlFilter, this);
    dlg.m_ofn.lpstrTitle = "SQL File";
    if (dlg.DoModal() != IDOK)
        return;
    m_strFileName = dlg.GetPathName();
    UpdateData(FALSE);
}

void CPromptFromToTimeDlg::OnOkButton()
{
    if (!UpdateData(TRUE))
        return;
    CTime tFrom;
    CTime tTo;
    if (m_FromPicker.GetSafeHwnd() == nullptr || m_ToPicker.GetSafeHwnd() == nullptr ||
        m_FromPicker.GetTime(tFrom) != GDT_VALID || m_ToPicker.GetTime(tTo) != GDT_VALID) {
        AfxMessageBox(IDS_INVALID_TIME, MB_OK);
        return;
    }
    if (tFrom > tTo) {
        AfxMessageBox("'From' time must be less than 'To' time.", MB_OK);
        return;
    }
    m_tFrom = tFrom;
    m_tTo = tTo;
    EndDialog(IDOK);
}

void CPromptFromToTimeDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
