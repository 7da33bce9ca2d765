#pragma once
// What a report document needs of the windows around it: the main frame's
// report side bar, its help pages and navigation panel, and the program's
// report-only mode. The program registers its link at start-up; until then
// (and in tests that register none) a default stands in that shows no bar,
// keeps the main page's values as the document gave them and tells nobody.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "reports/model/CReptStatOpt.h"

#include <vector>

class CMirelReportDoc;

// The settings of the side bar's main page that the document gives it and
// takes back (what the user chose on it).
struct CReportMainPageValues {
    BOOL bIncludeSummary = FALSE;
    BOOL bIncludeStat = FALSE;
    BOOL bIncludeGraph = FALSE;
    BOOL bIncludeData = FALSE;
    int nTimeLimitType = 0;
    CTime refTime;
    CTime from;
    CTime to;
    int nResolution = 0;
    int nInterval = 1;
    int nStatMode = 1;
    int nTracesPerGraph = 1;
    BOOL bCombineYAxis = FALSE;
    BOOL bDisjointGraph = FALSE;
    int nTimeLimitMode = 0;
    CReptStatOpt statOpt;
    // The checked parameters as addresses (data-source index << 16 |
    // parameter index), in the page's order.
    std::vector<DWORD> checked;
    // Set by the page when the graph and advanced trees must be rebuilt.
    BOOL bRefreshOtherTrees = FALSE;
};

// Navigation panel events of a report document.
enum class ReportNavEvent { kCreated, kOpened, kSaved, kClosed };

class CReportShellLink {
public:
    virtual ~CReportShellLink() = default;

    virtual BOOL IsReportBarVisible() { return FALSE; }
    virtual void ShowReportBar(BOOL /*bShow*/) {}
    virtual void ShowHelpPage(LPCTSTR /*lpszPage*/) {}
    virtual void TellNavPanel(CMirelReportDoc& /*doc*/, ReportNavEvent /*event*/) {}
    // The program runs with the reportonly switch.
    virtual BOOL IsReportOnly() { return FALSE; }
    // The side bar shows values (bNewTree: the main page builds its tree
    // afresh) and writes back what its pages hold.
    virtual void ExchangeMainPage(CMirelReportDoc& /*doc*/, CReportMainPageValues& /*values*/, BOOL /*bNewTree*/) {}
    // The main page shows its custom-interval edit when the report's
    // resolution asks for it.
    virtual void ShowIntervalEdit(CMirelReportDoc& /*doc*/) {}
    // The pages of the side bar commit their pending edits and accept their
    // data; FALSE when the schedule page refuses it.
    virtual BOOL AcceptSchedulePage(CMirelReportDoc& /*doc*/) { return TRUE; }
};

// The registered link, else the default described above.
CReportShellLink& GetReportShellLink();
// Registers a link (null restores the default); the caller keeps ownership.
void SetReportShellLink(CReportShellLink* pLink);
