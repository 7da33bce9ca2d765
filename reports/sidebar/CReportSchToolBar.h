#pragma once
// The side bar's schedule page: the report's automatic output. Whether it
// runs, where it goes (display, printer, e-mail, FTP, folder or the cloud
// alert service), in which format and under which name, and when: every
// N minutes inside a daily window, or at up to four times of day, on the
// checked weekdays, shifted by an offset.
//
// The page works on its own copy of the report's schedule and hands its
// values to the report when it is hidden (the user leaves the tab or the
// bar goes), and when the report saves (AcceptPage) or makes a PDF report
// (TakeSchedule); it does not regenerate the page. A schedule the daily
// rule cannot hold (an every-minutes value outside 0 to 1439, a window
// that runs past midnight, a picker without a time) is refused with a
// message and nothing is handed over, so the report is not saved with it.

#include "core/ui/CFolderBrowser.h"
#include "datasrc/CInterrogateSch.h"
#include "platform/afx/CString.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/SECBrowseFileEdit.h"
#include "reports/model/CReptSchedule.h"
#include "reports/sidebar/CReportToolEx.h"
#include "widgets/CCheckComboBox.h"

#include <array>

// The folder edit of the page: its browse button asks for a folder.
class CReportFolderEdit : public SECBrowseFileEdit {
public:
    BOOL Browse() override;
};

class CReportSchToolBar : public CReportToolEx {
    DECLARE_DYNAMIC(CReportSchToolBar)
public:
    enum { IDD = 37260 };
    enum {
        IDC_ENABLE = 37261,
        IDC_DESTINATION = 37262,
        IDC_ADDRESS_LABEL = 37263,
        IDC_FOLDER_LABEL = 37264,
        IDC_URL_LABEL = 37265,
        IDC_ADDRESS = 37266,
        IDC_FOLDER = 37267,
        IDC_URL = 37268,
        IDC_LOGIN_LABEL = 37269,
        IDC_SUBJECT_LABEL = 37270,
        IDC_LOGIN = 37271,
        IDC_SUBJECT = 37272,
        IDC_PASSWORD_LABEL = 37273,
        IDC_PASSWORD = 37274,
        IDC_FORMAT = 37275,
        IDC_FORMAT_SETUP = 37276,
        IDC_USE_FIXED_NAME = 37277,
        IDC_FIXED_NAME = 37278,
        IDC_DAYS = 37279,
        IDC_EVERY = 37280,
        IDC_INTERVAL = 37281,
        IDC_WINDOW_START = 37282,
        IDC_WINDOW_END = 37283,
        IDC_AT = 37284,
        IDC_TIME1 = 37285, // to 37288
        IDC_OFFSET = 37289,
    };
    enum Mode : int { kModeEvery = 0, kModeAt = 1 };
    static constexpr int kTimeCount = CDailySch::kTimeCount;
    static constexpr int kMaxIntervalMinutes = 1439;
    static constexpr const char* kInvalidTime = "Invalid time";
    static constexpr const char* kNoScheduleWarning = "WARNING: No schedule specified.";
    static constexpr const char* kNoDayWarning =
        "WARNING: No day specified.  The auto report will never run until a day is checked in \"Day\".";
    static constexpr const char* kFolderTitle = "Report Output Folder";
    // The report's CAP sources (the fields of the alert's "source") and the
    // parameters' CAP and NDBC texts, by number.
    enum : int {
        kCapSourceInstrumentType = 1,
        kCapSourceStreamID = 2,
        kCapSourceProjectID = 3,
        kCapSourceUserDefined = 4,
        kCapTextSensorName = 1,
        kCapTextSensorUnit = 2,
        kNdbcTextParmTag = 1,
        kNdbcTextDepthTag = 2,
        kNdbcTextDepthValue = 3,
    };

    CReportSchToolBar();
    ~CReportSchToolBar() override;

    void InitControls() override;
    // Takes the report's schedule record into the page, shows it and hands
    // it back.
    void AttachReport(CMirelReportDoc& doc) override;
    // The report saves: the page's schedule, or FALSE when it is refused.
    BOOL AcceptPage() override;

    // Shows the page's schedule in the controls (nothing before they exist).
    void PutSchedule();
    // Reads the schedule from the controls and hands the page to the report;
    // FALSE, with a message and nothing handed over, when it is refused.
    BOOL GetSchedule();
    // Reads the controls but not the time pickers, and hands the page over.
    void TakeSchedule();
    // The page's values into a schedule record, as the report takes them.
    void FillRecord(CReptSchedule& record) const;

    // The setup dialogs of the XML formats, run on the attached report: on
    // OK the report and its parameters take the dialog's values.
    void EditCAPSettings();
    void EditNDBCTags();

    // ---- The page's fields (the report's values while attached).
    int m_nDestination = CReptSchedule::kDestDisplay;
    CString m_strEmailAddress;
    CString m_strSubject;
    CString m_strURL;
    CString m_strLogin;
    CString m_strPassword;
    CString m_strFolder;
    int m_bUseFixedName = FALSE;
    CString m_strFixedName;
    int m_nFormat = -1;
    int m_nIntervalMin = 360;
    int m_nMode = -1;
    long m_lOffset = 0;
    CInterrogateSch m_Schedule;

    CDateTimeCtrl& TimePicker(int i) { return m_TimePickers.at(static_cast<std::size_t>(i)); }
    CDateTimeCtrl& WindowPicker(int i) { return m_WindowPickers.at(static_cast<std::size_t>(i)); }
    CCheckComboBox& DayList() { return m_Days; }
    CReportFolderEdit& FolderEdit() { return m_FolderEdit; }
    BOOL AreControlsReady() const { return m_bControlsReady; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnEnable();
    afx_msg void OnDestinationChange();
    afx_msg void OnFormatChange();
    afx_msg void OnFormatSetup();
    afx_msg void OnEvery();
    afx_msg void OnAt();
    afx_msg void OnUseFixedName();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    void LoadFromReport(const CReptSchedule& schedule);
    void HandToReport();
    void CreatePickers();
    void SetPicker(CDateTimeCtrl& picker, int nSecondsOfDay, BOOL bNoneWhenUnset);
    void SelectDestination();
    void ApplyDestination();
    void ApplyEnable();
    void EnableByMode();
    void EnableDestinationFields();
    void ShowControls(std::initializer_list<int> ids, BOOL bShow);
    void EnableControl(int nID, BOOL bEnable);
    // The every window or the times of day into the schedule; FALSE after
    // a message when a picker has no time or the window crosses midnight.
    BOOL StoreTimes();

    CReportFolderEdit m_FolderEdit;
    CCheckComboBox m_Days;
    std::array<CDateTimeCtrl, kTimeCount> m_TimePickers;
    std::array<CDateTimeCtrl, 2> m_WindowPickers;
    BOOL m_bControlsReady = FALSE;
    BOOL m_bLoaded = FALSE;
};
