#pragma once
// The side bar's advanced page: per report parameter the display
// precision, a value filter (all values, values up to a bound, from a
// bound, or between two bounds) and the statistics the report computes;
// for the whole report the eight time markers of its graphs (three shown
// on the page, all eight behind "More...").
//
// The page works on its own copy of the report's setting groups (one
// setting per parameter of each data source). A change goes to the
// selected parameter, or to every parameter below the selected site or
// device; then the report takes the groups and the markers once
// (SetAdvVars), reloads its items once and regenerates its page.

#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/sidebar/CReportItemTreePage.h"

#include <array>

class CReportMainPage;

class CReportAdvToolBar : public CReportItemTreePage {
    DECLARE_DYNAMIC(CReportAdvToolBar)
public:
    enum { IDD = 37290 };
    enum {
        IDC_ITEM_TREE = 37291,
        IDC_PRECISION = 37292,
        IDC_AVG = 37293,
        IDC_MIN = 37294,
        IDC_MAX = 37295,
        IDC_STD = 37296,
        IDC_SUM = 37297,
        IDC_SAMPLES = 37298,
        IDC_FILTER_ALL = 37299,
        IDC_FILTER_BELOW = 37300,
        IDC_FILTER_ABOVE = 37301,
        IDC_FILTER_BETWEEN = 37302,
        IDC_BELOW_BOUND = 37303,
        IDC_ABOVE_BOUND = 37304,
        IDC_LOWER = 37305,
        IDC_UPPER = 37306,
        IDC_MARK_TIME1 = 37307, // to 37309
        IDC_MARK_TEXT1 = 37310, // to 37312
        IDC_MORE = 37313,
    };
    static constexpr int kMarkers = CGraphProperty::kNumMarkers;
    static constexpr int kShownMarkers = 3;
    static constexpr const char* kInvalidTime = "Invalid time.";
    static constexpr const char* kMarkerTimeFormat = "MM/dd/yy h:mm tt";
    static constexpr const char* kMarkTextHelp = "22report_reporttools_marktext.mht";

    CReportAdvToolBar();
    ~CReportAdvToolBar() override;

    // The main page whose values the report reads with the groups.
    void SetMainPage(CReportMainPage* pMainPage) { m_pMainPage = pMainPage; }

    void InitControls() override;
    // Takes a copy of the report's setting groups, loads the tree and the
    // report's markers.
    void AttachReport(CMirelReportDoc& doc) override;
    void DetachReport(CMirelReportDoc& doc) override;
    BOOL CommitEdit(UINT nID) override;

    // The report's eight marker times or texts into the page (nothing
    // before the controls exist).
    void SetMarkerTimes(const CTime* pTimes);
    void SetMarkerTexts(const CString* pTexts);

    CReptSettingGroups& GetSettingGroups() { return m_Groups; }
    // The page's setting of a parameter; null when the page holds none.
    CReptParmSetting* FindSetting(int nDataSrc, int nParm) const;
    CDateTimeCtrl& MarkerPicker(int i) { return m_Pickers.at(static_cast<std::size_t>(i)); }

    // ---- The page's fields.
    int m_nFilterMode = -1;
    double m_dBelowBound = 0.0; // " X <="
    double m_dAboveBound = 0.0; // " X >="
    double m_dLower = 0.0;
    double m_dUpper = 0.0;
    int m_nPrecision = -1;
    int m_bAvg = FALSE;
    int m_bMax = FALSE;
    int m_bMin = FALSE;
    int m_bStd = FALSE;
    int m_bSum = FALSE;
    int m_bSamples = FALSE;
    std::array<CString, kMarkers> m_strMarkText;
    std::array<CTime, kMarkers> m_MarkTime;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadParmValues(CParmObj& parm) override;
    void HandToReport() override;

    afx_msg void OnFilterAll();
    afx_msg void OnFilterBelow();
    afx_msg void OnFilterAbove();
    afx_msg void OnFilterBetween();
    afx_msg void OnPrecisionChange();
    afx_msg void OnAvg() { OnStatCheck(CReptStatOpt::kStatAvg); }
    afx_msg void OnMin() { OnStatCheck(CReptStatOpt::kStatMin); }
    afx_msg void OnMax() { OnStatCheck(CReptStatOpt::kStatMax); }
    afx_msg void OnStd() { OnStatCheck(CReptStatOpt::kStatStd); }
    afx_msg void OnSum() { OnStatCheck(CReptStatOpt::kStatSum); }
    afx_msg void OnSamples() { OnStatCheck(CReptStatOpt::kStatSamples); }
    afx_msg void OnMore();
    afx_msg void OnDestroy();
    afx_msg void OnKillFocusBelow() { CommitEdit(IDC_BELOW_BOUND); }
    afx_msg void OnKillFocusAbove() { CommitEdit(IDC_ABOVE_BOUND); }
    afx_msg void OnKillFocusLower() { CommitEdit(IDC_LOWER); }
    afx_msg void OnKillFocusUpper() { CommitEdit(IDC_UPPER); }
    afx_msg void OnKillFocusText1() { CommitEdit(IDC_MARK_TEXT1); }
    afx_msg void OnKillFocusText2() { CommitEdit(IDC_MARK_TEXT1 + 1); }
    afx_msg void OnKillFocusText3() { CommitEdit(IDC_MARK_TEXT1 + 2); }
    DECLARE_MESSAGE_MAP()

private:
    // The setting of the parameter object in the report's project copy.
    CReptParmSetting* SettingOf(const CParmObj& parm) const;
    int& StatField(int nKind);
    void OnFilterMode(int nMode);
    void EnableBoundEdits();
    void ApplyFilter();
    void OnStatCheck(int nKind);
    // The three pickers into marker times 1 to 3; FALSE after "Invalid
    // time." when one has no time.
    BOOL ReadMarkerPickers();
    void ShowMarkerPickers();
    void CommitBound(UINT nID);
    void CommitMarkText(int nRow);

    CReportMainPage* m_pMainPage = nullptr;
    CReptSettingGroups m_Groups;
    std::array<CDateTimeCtrl, kShownMarkers> m_Pickers;
    BOOL m_bControlsReady = FALSE;
};
