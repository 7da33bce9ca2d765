#pragma once
// A child panel that edits a report's time limit: All, Day, Month, Year or
// From-To, with a date picker for the period and two pickers for From and
// To. "Update" stores the pickers' times and sends WM_RUNCTRL_UPDATE to the
// notify window (the parent when none is set), which then reads the limit.
// Return and Escape do not close the panel.

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

#include <QString>

// The time limit of a report: its type and its three times.
struct CReportTimeLimit {
    enum Type { All = 0, Day = 1, Month = 2, Year = 3, FromTo = 4 };
    int m_nType = All;
    CTime m_tPeriod;
    CTime m_tFrom;
    CTime m_tTo;
};

class CRunCtrlDlg : public CDialog {
    DECLARE_DYNAMIC(CRunCtrlDlg)
public:
    enum { IDD = 245 };
    enum {
        IDC_PERIOD_DATE = 1196,
        IDC_FROM_TIME = 1212,
        IDC_TO_TIME = 1213,
        IDC_ALL = 1208,
        IDC_DAY = 1201,
        IDC_MONTH = 1203,
        IDC_YEAR = 1205,
        IDC_FROM = 1209,
        IDC_UPDATE = 1492,
    };
    static constexpr UINT WM_RUNCTRL_UPDATE = WM_USER + 131;
    static constexpr UINT IDS_INVALID_TIME = 62592;

    explicit CRunCtrlDlg(CWnd* pParent = nullptr);

    CWnd* m_pNotifyWnd = nullptr;
    CReportTimeLimit m_limit;

    BOOL IsInitialised() const { return m_bInitialised; }
    CDateTimeCtrl& GetPeriodPicker() { return m_periodPicker; }
    CDateTimeCtrl& GetFromPicker() { return m_fromPicker; }
    CDateTimeCtrl& GetToPicker() { return m_toPicker; }

    afx_msg void OnTypeChosen();
    afx_msg void OnUpdateLimit();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The panel stays open on Return and Escape.
    void OnOK() override {}
    void OnCancel() override {}
    // The time a picker shows; FALSE when it holds no valid time.
    virtual BOOL ReadPicker(const CDateTimeCtrl& picker, CTime& time) const;

    DECLARE_MESSAGE_MAP()

private:
    void ApplyType();
    void ShowTimes();

    CDateTimeCtrl m_periodPicker;
    CDateTimeCtrl m_fromPicker;
    CDateTimeCtrl m_toPicker;
    QString m_periodDefaultFormat;
    BOOL m_bInitialised = FALSE;
};
