#include "reports/sidebar/CReptTimeSetupPg.h"

#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "reports/document/CMirelReportDoc.h"

#include <climits>
#include <cstdio>
#include <ctime>

IMPLEMENT_DYNCREATE(CReptTimeSetupPg, CBaseReptSetupPg)

BEGIN_MESSAGE_MAP(CReptTimeSetupPg, CBaseReptSetupPg)
    ON_BN_CLICKED(IDC_INDEX_PAGE, OnIndexPage)
END_MESSAGE_MAP()

CReptTimeSetupPg::CReptTimeSetupPg() : CBaseReptSetupPg(IDD) {}

namespace {

int DaysInMonthOfTimePage(int nYear, int nMonth)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nMonth == 2 && bLeap ? 29 : kDays[nMonth - 1];
}

} // namespace

BOOL CReptTimeSetupPg::ParseLastTimestamp(const CString& text, int& nSeconds)
{
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    if (std::sscanf(text.GetString(), "%d-%d-%d %d:%d:%d", &nYear, &nMonth, &nDay, &nHour, &nMinute, &nSecond) < 6)
        return FALSE;
    if (nYear < 1970 || nYear > 2038 || nMonth < 1 || nMonth > 12 || nDay < 1 ||
        nDay > DaysInMonthOfTimePage(nYear, nMonth) || nHour < 0 || nHour > 23 || nMinute < 0 || nMinute > 59 ||
        nSecond < 0 || nSecond > 59)
        return FALSE;
    std::tm local{};
    local.tm_year = nYear - 1900;
    local.tm_mon = nMonth - 1;
    local.tm_mday = nDay;
    local.tm_hour = nHour;
    local.tm_min = nMinute;
    local.tm_sec = nSecond;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds < 0 || seconds > INT_MAX)
        return FALSE;
    nSeconds = static_cast<int>(seconds);
    return TRUE;
}

void CReptTimeSetupPg::DoDataExchange(CDataExchange* pDX)
{
    CBaseReptSetupPg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DESCENDING, m_bDescending);
    DDX_Radio(pDX, IDC_MODE_FIXED, m_nTimeLimitMode);
    DDX_CBString(pDX, IDC_X_TIME_FORMAT, m_strGraphTimeFmt);
    DDX_CBString(pDX, IDC_X_DATE_FORMAT, m_strGraphDateFmt);
    DDX_Check(pDX, IDC_CONTINUE_FROM_LAST, m_bContinueFromLast);
    DDX_Text(pDX, IDC_LAST_TIMESTAMP, m_strLastTimestamp);
    DDX_Check(pDX, IDC_INDEX_PAGE, m_bIndexPage);
    DDX_Text(pDX, IDC_INDEX_PAGE_NAME, m_strIndexPageName);
    DDX_CBString(pDX, IDC_REPORT_DATE_FORMAT, m_strReportDateFmt);
    DDX_CBString(pDX, IDC_REPORT_TIME_FORMAT, m_strReportTimeFmt);
}

BOOL CReptTimeSetupPg::OnInitDialog()
{
    CBaseReptSetupPg::OnInitDialog();
    if (m_pDoc != nullptr) {
        const CReptProperty& property = m_pDoc->GetReptProperty();
        m_bDescending = property.GetDescending() ? 1 : 0;
        m_nTimeLimitMode = property.GetTimeLimitMode();
        m_bContinueFromLast = property.GetContinueFromLast() ? 1 : 0;
        m_strLastTimestamp = CTime(static_cast<__time64_t>(property.GetLastReportTime())).Format(kTimestampFormat);
        m_strGraphDateFmt = m_pDoc->GetGraphDateFmt();
        m_strGraphTimeFmt = m_pDoc->GetGraphTimeFmt();
        m_strReportDateFmt = m_pDoc->GetReportDateFmt();
        m_strReportTimeFmt = m_pDoc->GetReportTimeFmt();
        m_bIndexPage = m_pDoc->GetSchedule().GetCreateIndexPage() ? 1 : 0;
        m_strIndexPageName = m_pDoc->GetSchedule().GetIndexPageName();
    }
    UpdateData(FALSE);
    EnableIndexPageName();
    return TRUE;
}

void CReptTimeSetupPg::OnIndexPage()
{
    UpdateData(TRUE);
    EnableIndexPageName();
}

void CReptTimeSetupPg::EnableIndexPageName()
{
    if (CWnd* pName = GetDlgItem(IDC_INDEX_PAGE_NAME))
        pName->EnableWindow(m_bIndexPage != 0);
}

void CReptTimeSetupPg::FocusField(int nID)
{
    if (CWnd* pField = GetDlgItem(nID))
        GotoDlgCtrl(pField);
}

BOOL CReptTimeSetupPg::OnApply()
{
    UpdateData(TRUE);
    CBaseReptSetupPg::OnApply();
    if (m_pDoc == nullptr)
        return FALSE;
    int nLastTime = 0;
    if (!ParseLastTimestamp(m_strLastTimestamp, nLastTime)) {
        AfxMessageBox(kBadTimeText);
        FocusField(IDC_LAST_TIMESTAMP);
        return FALSE;
    }
    m_strIndexPageName.TrimLeft();
    if (m_bIndexPage && m_strIndexPageName.IsEmpty()) {
        AfxMessageBox(IDS_NO_INDEX_PAGE_NAME);
        FocusField(IDC_INDEX_PAGE_NAME);
        return FALSE;
    }
    CReptProperty& property = m_pDoc->GetReptProperty();
    property.SetContinueFromLast(m_bContinueFromLast != 0);
    property.SetLastReportTime(nLastTime);
    property.SetDescending(m_bDescending != 0);
    // A stored mode the page does not offer shows no choice and stays.
    if (m_nTimeLimitMode >= 0)
        property.SetTimeLimitMode(m_nTimeLimitMode);
    m_pDoc->SetReportFormats(m_strReportDateFmt, m_strReportTimeFmt, m_strGraphDateFmt, m_strGraphTimeFmt);
    m_pDoc->GetSchedule().SetIndexPageName(m_strIndexPageName);
    m_pDoc->GetSchedule().SetCreateIndexPage(m_bIndexPage != 0);
    return TRUE;
}
