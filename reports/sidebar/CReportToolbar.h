#pragma once
// The side bar's main page: which parameters a report holds (check boxes
// in the project's site tree), its time limit and resolution, its sections
// and statistics, and how its graphs are laid out. Every committed change
// is written into the attached report (its SetVars reads this page) and
// the report regenerates; there is no generate button.

#include "platform/afx/CPtrArray.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CStdCtrls.h"
#include "reports/document/CReportShellLink.h"
#include "reports/sidebar/CReportToolEx.h"
#include "widgets/CCheckComboBox.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <array>
#include <functional>

class CReportToolbar : public CReportToolEx, public CReportMainPage {
    DECLARE_DYNAMIC(CReportToolbar)
public:
    enum { IDD = 37200 };
    enum {
        IDC_TIME_ALL = 37201,
        IDC_TIME_DAY = 37202,
        IDC_TIME_MONTH = 37203,
        IDC_TIME_YEAR = 37204,
        IDC_TIME_SPAN = 37205,
        IDC_FROM = 37206,
        IDC_TO = 37207,
        IDC_INCLUDE_SUMMARY = 37208,
        IDC_SUMMARY_SETTINGS = 37209,
        IDC_INCLUDE_STAT = 37210,
        IDC_STAT_COMBO = 37211,
        IDC_INCLUDE_GRAPH = 37212,
        IDC_INCLUDE_DATA = 37213,
        IDC_RESOLUTION = 37214,
        IDC_INTERVAL = 37215,
        IDC_INTERVAL_UNIT = 37216,
        IDC_SITE_TREE = 37217,
        IDC_TRACES = 37218,
        IDC_COMBINE_YAXIS = 37219,
        IDC_DISJOINT = 37220,
    };
    enum TimeLimitType { kTimeAll = 0, kTimeDay, kTimeMonth, kTimeYear, kTimeSpan, kTimeLimitCount };
    static constexpr int kResUserDefined = 5;
    static constexpr int kResNone = 6;
    static constexpr int kMinTraces = 1;
    static constexpr int kMaxTraces = 12;
    static constexpr const char* kInvalidTimeText = "Invalid time.";
    static constexpr const char* kInvalidIntervalText = "Invalid Custom Resolution Interval.";
    static constexpr const char* kTracesHelpPage = "18report_reporttools_tracespergraph2.mht";
    static constexpr const char* kRangeFormat = "MM/dd/yyyy h:mm tt";

    CReportToolbar();
    ~CReportToolbar() override;

    // ---- What the report reads (SetVars).
    CReportMainPageValues& GetPageValues() override { return m_vars; }
    void GetCheckedItems() override;
    int GetCheckedCount() const override { return static_cast<int>(m_checkedItems.GetSize()); }
    BOOL GetCheckedParm(CMirelReportDoc& doc, int i, int& nDataSrc, int& nParm) override;
    void ReloadOtherTrees() override;
    // Who rebuilds the graph and advanced pages' trees (the bar).
    void SetOtherTreesLoader(std::function<void()> loader) { m_loadOtherTrees = std::move(loader); }

    // ---- What the report does with the page when it attaches (its
    // UpdateReportBar): the values shown, its parameters' addresses as
    // pending pairs in values.checked, and the tree built afresh
    // (bNewTree: nothing checked yet) or with those pairs checked.
    void LoadReport(const CReportMainPageValues& values, BOOL bNewTree);
    BOOL ParmTreeFirstBuild();
    BOOL ParmTreeBuild();
    void DataUp(BOOL bReptGen);
    BOOL GetTimeRange();
    void ShowIntervalEdit();
    void AttachReport(CMirelReportDoc& doc) override;
    void DetachReport(CMirelReportDoc& doc) override;

    void InitControls() override;
    BOOL CommitEdit(UINT nID) override;

    // ---- Handlers.
    void OnTimeLimitButton(int nType);
    void OnTimeAll() { OnTimeLimitButton(kTimeAll); }
    void OnTimeDay() { OnTimeLimitButton(kTimeDay); }
    void OnTimeMonth() { OnTimeLimitButton(kTimeMonth); }
    void OnTimeYear() { OnTimeLimitButton(kTimeYear); }
    void OnTimeSpan() { OnTimeLimitButton(kTimeSpan); }
    void OnRangeChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnIncludeChange();
    void OnStatCloseUp();
    void OnResolutionChange();
    void OnIntervalKillFocus();
    void OnTracesKillFocus();
    void OnCombineYAxis();
    void OnSummarySettings();
    afx_msg LRESULT OnTreeCheckChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    // ---- Fields.
    CReportMainPageValues m_vars;
    int m_nIntervalMinutes = 0;
    BOOL m_bCallerGenerates = FALSE;
    // Tree item data (address indexes) of the checked items.
    CDWordArray m_checkedItems;
    BOOL m_bTreeLoaded = FALSE;

    CKiv2_SiteTreeCtrl& GetTree() { return m_tree; }
    CCheckComboBox& GetStatCombo() { return m_statCombo; }
    CDateTimeCtrl& GetFromPicker() { return m_fromPicker; }
    CDateTimeCtrl& GetToPicker() { return m_toPicker; }
    // The pressed time-limit button; -1 for none.
    int GetPressedTimeButton() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    BOOL AttachTree();
    BOOL BuildParmTree(BOOL bCheckPendingPairs);
    BOOL LoadTree();
    void LoadStatCombo();
    // Writes the page into the report and regenerates it.
    void CommitToReport();
    // The same after reading the time range, when a report is attached.
    void CommitWithRange();
    BOOL ReadPicker(CDateTimeCtrl& picker, CTime& time);
    void SetPickerFormats(int nType);

    CKiv2_SiteTreeCtrl m_tree;
    // The report attached last is not the one the checked items belong to.
    BOOL m_bOtherReport = TRUE;
    CCheckComboBox m_statCombo;
    CDateTimeCtrl m_fromPicker;
    CDateTimeCtrl m_toPicker;
    std::function<void()> m_loadOtherTrees;
};
