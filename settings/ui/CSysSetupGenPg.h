#pragma once
// The " General " page of the System Setup sheet: program start, the
// autoload report list, the time and date display formats, file export,
// display rotation, flash warning and the clock time-zone offset.

#include "platform/ui/CPropertySheet.h"

class CSysSetupGenPg : public CPropertyPage {
public:
    enum { IDD = 23057 };
    // The autoload list holds the add line and at most this many files.
    static constexpr int kMaxAutoloadReports = 16;
    static constexpr LONG kMinTZOffsetSec = -50400; // 14 hours east
    static constexpr LONG kMaxTZOffsetSec = 43200;  // 12 hours west

    enum HourChoice : int { HourAmPm = 0, Hour24 = 1 };
    enum YearChoice : int { YearNone = -1, Year4Digit = 0, Year2Digit = 1 };

    CSysSetupGenPg();

    // The working copy.
    int m_bShowOpeningDialog = 0;
    int m_bReloadFileOnOpen = 0;
    int m_bReloadCustomView = 0;
    int m_bAutoloadReport = 0;
    int m_nUseTimeFmt = 0;
    int m_nHourChoice = Hour24;
    int m_nYearChoice = YearNone;
    int m_bSeparateTimeDateCols = 0;
    int m_bIncludeHeader = 0;
    int m_bEnableRotateDisplay = 0;
    int m_nRotateDisplayIntvSec = 0;
    int m_bEnableFlashWarning = 0;
    int m_nTZOffsetSec = 0;
    CString m_strTimeFmtShort;
    CString m_strTimeFmtLong;
    CString m_strDateFmtLong;
    CString m_strDateTimeFmtShort;
    CString m_strDateTimeFmtLong;

    // The format rewrites of the hour and year choices, on the five format
    // strings of the page (see OnApply).
    void ApplyHourAndYearChoice();
    static BOOL HasToken(const CString& format, LPCTSTR lpszToken);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;

    afx_msg void OnStartupDialogClicked();
    afx_msg void OnAutoloadReportClicked();
    afx_msg void OnRotateDisplayClicked();
    afx_msg void OnReportListChange();
    afx_msg void OnRemoveReport();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateControlStates();
    void AddReportFile();

    int m_nStartHourChoice = Hour24;
    int m_nStartYearChoice = YearNone;
    BOOL m_bReportListChanged = FALSE;
};
