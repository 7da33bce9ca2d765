#pragma once
// Queues, changes or removes a set-log-interval command on each enabled
// device of a project: a checked device gets (or keeps) one interval
// command in its data source's queue, carried out at its next
// interrogation; an unchecked one has its queue emptied. Nothing changes
// before OK; every change is reported in the diagnostic output.

#include "platform/afx/CPtrArray.h"
#include "platform/ui/CDialog.h"
#include "widgets/CCheckComboBox.h"

class CBaseDataSrc;
class CQuorixDoc;

class CPelkCmdQueueDlg : public CDialog {
    DECLARE_DYNAMIC(CPelkCmdQueueDlg)
public:
    static constexpr UINT IDD = 852;
    static constexpr int IDC_LOGGERS = 2799;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_RETRY = 1565;
    static constexpr int IDC_BEFORE = 2800;
    static constexpr int IDC_AFTER = 1301;
    static constexpr int IDC_MARK = 2730;
    static constexpr int IDC_UNMARK = 2731;
    static constexpr int IDC_TOGGLE = 2732;
    static constexpr int IDC_STATUS_AREA = 2726;
    static constexpr int IDC_SHOW_STATUS = 2801;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;

    static constexpr int kMaxLogIntervalMin = 1440;
    static constexpr int kMinRetry = 1;
    static constexpr int kMaxRetry = 100;

    CPelkCmdQueueDlg(CQuorixDoc* pDoc, CWnd* pParent = nullptr);

    // Brings one data source's queue in line with a mark: see the class
    // comment. The interval is in minutes; the queued argument in seconds.
    static void ApplyToDataSrc(CBaseDataSrc& dataSrc, BOOL bMarked, int nLogIntvMin, int nRetry, int nRunWhen);

    CCheckComboBox m_loggerCombo;
    int m_nLogIntv = 60;
    int m_nRetry = 3;
    int m_nRunWhen = 0;
    CQuorixDoc* m_pDoc = nullptr;
    // For each combo item, the index of its data source in the document.
    CDWordArray m_srcIndex;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape do not end the dialog: only its buttons do (the
    // close box is Cancel).
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnOKClicked();
    afx_msg void OnCancelClicked();
    afx_msg void OnShowStatus();

    DECLARE_MESSAGE_MAP()

private:
    void FillLoggerCombo();
    // The changed command of a checked device that already has one.
    static void ModifyFirstCommand(CBaseDataSrc& dataSrc, int nLogIntvMin, int nRetry, int nRunWhen);
    static void ReplaceCommands(CBaseDataSrc& dataSrc, BOOL bMarked, int nLogIntvMin, int nRetry, int nRunWhen);
};
