#include "shell/CPromptTimeLimitDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "widgets/DateTimeCtrlAt.h"

IMPLEMENT_DYNAMIC(CPromptTimeLimitDlg, CDialog)

CPromptTimeLimitDlg::CPromptTimeLimitDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CPromptTimeLimitDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CreateDateTimeCtrlAt(this, IDC_FROM_TIME, m_FromPicker, m_tFrom, 0))
        m_FromPicker.SetFormat(m_strDateFormat);
    if (CreateDateTimeCtrlAt(this, IDC_TO_TIME, m_ToPicker, m_tTo, 0))
        m_ToPicker.SetFormat(m_strDateFormat);
    return TRUE;
}

BOOL CPromptTimeLimitDlg::ReadDate(const CDateTimeCtrl& picker, const CTime& timeOfDay, CTime& result)
{
    CTime shown;
    if (picker.GetSafeHwnd() == nullptr || picker.GetTime(shown) != GDT_VALID)
        return FALSE;
    result = CTime(shown.GetYear(), shown.GetMonth(), shown.GetDay(), timeOfDay.GetHour(), timeOfDay.GetMinute(),
                   timeOfDay.GetSecond());
    return TRUE;
}

void CPromptTimeLimitDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CTime tFrom;
    CTime tTo;
    if (!ReadDate(m_FromPicker, m_tFrom, tFrom) || !ReadDate(m_ToPicker, m_tTo, tTo)) {
        AfxMessageBox(IDS_INVALID_TIME, MB_OK);
        return;
    }
    if (tFrom > tTo) {
        AfxMessageBox("The start of the time range is after its end.", MB_OK);
        return;
    }
    m_tFrom = tFrom;
    m_tTo = tTo;
    EndDialog(IDOK);
}
