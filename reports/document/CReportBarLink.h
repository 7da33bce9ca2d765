#pragma once
// What the program's report link asks of the main frame's report side bar
// (the bar implements it; the shell finds it among the frame's panels).

#include "platform/afx/AfxTypes.h"

class CMirelReportDoc;
class CReportMainPage;
struct CReportMainPageValues;

class CReportBarLink {
public:
    virtual ~CReportBarLink() = default;

    // The report the pages edit; null while none is attached.
    virtual CMirelReportDoc* GetAttachedReport() const = 0;
    // Attaches every page to doc, loads them from it and shows values on
    // the main page (bNewTree: its tree is built afresh); the main page.
    virtual CReportMainPage* AttachReport(CMirelReportDoc& doc, CReportMainPageValues& values, BOOL bNewTree) = 0;
    // Forgets doc when the pages edit it; pending typed edits go with it.
    virtual void DetachReport(CMirelReportDoc& doc) = 0;
    // The main page shows or hides its custom-interval edit.
    virtual void ShowIntervalEdit() = 0;
    // The pages hand their values to doc; FALSE when one refuses them.
    virtual BOOL AcceptPages(CMirelReportDoc& doc) = 0;
    // Activates the first page (the bar was shown or hidden).
    virtual void ShowFirstPage() = 0;
    // Timer 15: the main, graph and advanced pages commit a typed edit
    // whose time-out has passed.
    virtual void CheckPendingEdits() = 0;
};
