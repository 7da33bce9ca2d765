#include "shell/CPromptTimeDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "widgets/DateTimeCtrlAt.h"

IMPLEMENT_DYNAMIC(CPromptTimeDlg, CDialog)

CPromptTimeDlg::CPromptTimeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CPromptTimeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CreateDateTimeCtrlAt(this, IDC_TIME, m_Picker, m_Time, 0))
        m_Picker.SetFormat("MM/dd/yy");
    return TRUE;
}

void CPromptTimeDlg::OnOK()
{
    CTime shown;
    if (m_Picker.GetSafeHwnd() == nullptr || m_Picker.GetTime(shown) != GDT_VALID) {
        AfxMessageBox(IDS_INVALID_TIME, MB_OK);
        return;
    }
    m_Time = CTime(shown.GetYear(), shown.GetMonth(), shown.GetDay(), 0, 0, 0);
    EndDialog(IDOK);
}
