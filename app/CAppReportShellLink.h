#pragma once
// The program's answers to its report documents: the main frame's report
// side bar and help pages, the navigation panel's list of reports and the
// report-only mode.

#include "reports/document/CReportShellLink.h"

class CAppReportShellLink : public CReportShellLink {
public:
    BOOL IsReportBarVisible() override;
    void ShowReportBar(BOOL bShow) override;
    void ShowHelpPage(LPCTSTR lpszPage) override;
    void TellNavPanel(CMirelReportDoc& doc, ReportNavEvent event) override;
    BOOL IsReportOnly() override;
    // The report side bar's pages.
    CReportMainPage* ExchangeMainPage(CMirelReportDoc& doc, CReportMainPageValues& values, BOOL bNewTree) override;
    BOOL IsReportBarAttachedTo(CMirelReportDoc& doc) override;
    void DetachReportBar(CMirelReportDoc& doc) override;
    void ShowIntervalEdit(CMirelReportDoc& doc) override;
    BOOL AcceptSchedulePage(CMirelReportDoc& doc) override;
};

// Hands the program's one link to the report documents; the exit sequence
// takes it back (UnregisterSubsystemServices).
void RegisterReportShellLink();
