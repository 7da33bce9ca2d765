#pragma once
// "Time": the report's sort order, time-limit mode, continuation from the
// last report, the formats of the graphs' x-axis labels and the HTML index
// page. Hidden controls carry the report table's date and time formats.
//
// Close checks every value before it stores one: a refused timestamp or a
// missing index page name leaves the document as it was, and the focus
// goes to the field to mend.

#include "reports/sidebar/CBaseReptSetupPg.h"

#include "platform/afx/CString.h"

class CReptTimeSetupPg : public CBaseReptSetupPg {
    DECLARE_DYNCREATE(CReptTimeSetupPg)
public:
    enum { IDD = 37155 };
    enum {
        IDC_DESCENDING = 37156,
        IDC_MODE_FIXED = 37157,
        IDC_X_TIME_FORMAT = 37162,
        IDC_X_DATE_FORMAT = 37163,
        IDC_CONTINUE_FROM_LAST = 37164,
        IDC_LAST_TIMESTAMP = 37165,
        IDC_INDEX_PAGE = 37166,
        IDC_INDEX_PAGE_NAME = 37167,
        IDC_REPORT_DATE_FORMAT = 37168,
        IDC_REPORT_TIME_FORMAT = 37169,
    };
    static constexpr UINT IDS_NO_INDEX_PAGE_NAME = 37143;
    static constexpr const char* kBadTimeText = "Bad time intput";
    static constexpr const char* kTimestampFormat = "%Y-%m-%d %H:%M:%S";

    CReptTimeSetupPg();

    // Reads "y-m-d h:m:s" (single digits allowed) as local time; FALSE for
    // fewer than six numbers, a field out of its range or a time that does
    // not fit the report's seconds since 1970.
    static BOOL ParseLastTimestamp(const CString& text, int& nSeconds);

    int m_bDescending = 0;
    int m_nTimeLimitMode = 0;
    int m_bContinueFromLast = 0;
    CString m_strLastTimestamp;
    CString m_strGraphDateFmt;
    CString m_strGraphTimeFmt;
    CString m_strReportDateFmt;
    CString m_strReportTimeFmt;
    int m_bIndexPage = 0;
    CString m_strIndexPageName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    afx_msg void OnIndexPage();

    void EnableIndexPageName();
    void FocusField(int nID);

    DECLARE_MESSAGE_MAP()
};
