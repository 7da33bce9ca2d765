#include "shell/CRunCtrlDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

#include <QDateTimeEdit>

IMPLEMENT_DYNAMIC(CRunCtrlDlg, CDialog)

BEGIN_MESSAGE_MAP(CRunCtrlDlg, CDialog)
    ON_BN_CLICKED(CRunCtrlDlg::IDC_ALL, OnTypeChosen)
    ON_BN_CLICKED(CRunCtrlDlg::IDC_DAY, OnTypeChosen)
    ON_BN_CLICKED(CRunCtrlDlg::IDC_MONTH, OnTypeChosen)
    ON_BN_CLICKED(CRunCtrlDlg::IDC_YEAR, OnTypeChosen)
    ON_BN_CLICKED(CRunCtrlDlg::IDC_FROM, OnTypeChosen)
    ON_BN_CLICKED(CRunCtrlDlg::IDC_UPDATE, OnUpdateLimit)
END_MESSAGE_MAP()

namespace {

QDateTimeEdit* PickerWidget(const CDateTimeCtrl& picker)
{
    return qobject_cast<QDateTimeEdit*>(picker.m_hWnd);
}

void ShowPicker(CDateTimeCtrl& picker, BOOL bShow)
{
    if (picker.m_hWnd != nullptr)
        picker.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

} // namespace

CRunCtrlDlg::CRunCtrlDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CRunCtrlDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ALL, m_limit.m_nType);
}

BOOL CRunCtrlDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateDateTimeCtrlAt(this, IDC_PERIOD_DATE, m_periodPicker, m_limit.m_tPeriod, 0);
    CreateDateTimeCtrlAt(this, IDC_FROM_TIME, m_fromPicker, m_limit.m_tFrom, 0);
    CreateDateTimeCtrlAt(this, IDC_TO_TIME, m_toPicker, m_limit.m_tTo, 0);
    if (QDateTimeEdit* period = PickerWidget(m_periodPicker))
        m_periodDefaultFormat = period->displayFormat();
    UpdateData(FALSE);
    ApplyType();
    m_bInitialised = TRUE;
    return TRUE;
}

void CRunCtrlDlg::OnTypeChosen()
{
    ApplyType();
}

void CRunCtrlDlg::ApplyType()
{
    UpdateData(TRUE);
    const int nType = m_limit.m_nType;
    const BOOL bPeriod = nType == CReportTimeLimit::Day || nType == CReportTimeLimit::Month ||
                         nType == CReportTimeLimit::Year;
    ShowPicker(m_periodPicker, bPeriod);
    ShowPicker(m_fromPicker, nType == CReportTimeLimit::FromTo);
    ShowPicker(m_toPicker, nType == CReportTimeLimit::FromTo);
    if (QDateTimeEdit* period = PickerWidget(m_periodPicker)) {
        if (nType == CReportTimeLimit::Day)
            period->setDisplayFormat(m_periodDefaultFormat);
        else if (nType == CReportTimeLimit::Month)
            m_periodPicker.SetFormat("MMMM");
        else if (nType == CReportTimeLimit::Year)
            m_periodPicker.SetFormat("yyyy");
    }
    ShowTimes();
}

void CRunCtrlDlg::ShowTimes()
{
    if (m_periodPicker.m_hWnd != nullptr)
        m_periodPicker.SetTime(&m_limit.m_tPeriod);
    if (m_fromPicker.m_hWnd != nullptr)
        m_fromPicker.SetTime(&m_limit.m_tFrom);
    if (m_toPicker.m_hWnd != nullptr)
        m_toPicker.SetTime(&m_limit.m_tTo);
}

BOOL CRunCtrlDlg::ReadPicker(const CDateTimeCtrl& picker, CTime& time) const
{
    return picker.m_hWnd != nullptr && picker.GetTime(time) == GDT_VALID ? TRUE : FALSE;
}

void CRunCtrlDlg::OnUpdateLimit()
{
    // Before the panel is set up there are no pickers to read.
    if (!m_bInitialised || m_hWnd == nullptr)
        return;
    UpdateData(TRUE);
    CTime* const times[] = {&m_limit.m_tPeriod, &m_limit.m_tFrom, &m_limit.m_tTo};
    const CDateTimeCtrl* const pickers[] = {&m_periodPicker, &m_fromPicker, &m_toPicker};
    for (int i = 0; i < 3; ++i) {
        if (!ReadPicker(*pickers[i], *times[i])) {
            AfxMessageBox(IDS_INVALID_TIME, MB_OK);
            return;
        }
    }
    CWnd* pNotify = m_pNotifyWnd != nullptr ? m_pNotifyWnd : GetParent();
    if (pNotify != nullptr)
        pNotify->SendMessage(WM_RUNCTRL_UPDATE, 0, 0);
}
