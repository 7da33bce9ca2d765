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

// The side bar's main page as the document reads it in SetVars: its values
// and its checked parameters, which the page resolves against the
// document's sites.
class CReportMainPage {
public:
    virtual ~CReportMainPage() = default;

    virtual CReportMainPageValues& GetPageValues() = 0;
    // Gathers the checked items (the page's tree check boxes).
    virtual void GetCheckedItems() = 0;
    virtual int GetCheckedCount() const = 0;
    // Checked item i as a data-source index and a parameter index; FALSE
    // when it names no parameter of the document.
    virtual BOOL GetCheckedParm(CMirelReportDoc& doc, int i, int& nDataSrc, int& nParm) = 0;
    // The graph and advanced pages rebuild their report-item trees.
    virtual void ReloadOtherTrees() {}
};

// The main page's values without a page: the checked parameters are the
// addresses in values.checked.
class CReportMainPageRecord : public CReportMainPage {
public:
    CReportMainPageRecord() = default;
    explicit CReportMainPageRecord(const CReportMainPageValues& values) : m_values(values) {}

    CReportMainPageValues& GetPageValues() override { return m_values; }
    void GetCheckedItems() override {}
    int GetCheckedCount() const override { return static_cast<int>(m_values.checked.size()); }
    BOOL GetCheckedParm(CMirelReportDoc& doc, int i, int& nDataSrc, int& nParm) override;

    CReportMainPageValues m_values;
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
    // The side bar attaches its pages to doc and shows values (bNewTree:
    // the main page builds its tree afresh). The main page the document
    // then reads, or null without a bar: the document reads values.
    virtual CReportMainPage* ExchangeMainPage(CMirelReportDoc& /*doc*/, CReportMainPageValues& /*values*/,
                                              BOOL /*bNewTree*/)
    {
        return nullptr;
    }
    // Whether the side bar edits doc (or there is no bar to attach).
    virtual BOOL IsReportBarAttachedTo(CMirelReportDoc& /*doc*/) { return TRUE; }
    // The report is closing: the bar's pages forget it, with any typed
    // edit still pending for it.
    virtual void DetachReportBar(CMirelReportDoc& /*doc*/) {}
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
