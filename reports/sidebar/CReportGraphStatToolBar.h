#pragma once
// The side bar's graph page: each report parameter's Y scale, colours, trace width, titles and axis labels. Until its
// fields are built it shows the report's parameters in its tree.

#include "reports/sidebar/CReportItemTreePage.h"

class CReportGraphStatToolBar : public CReportItemTreePage {
    DECLARE_DYNAMIC(CReportGraphStatToolBar)
public:
    enum { IDD = 37230 };
    enum { IDC_ITEM_TREE = 37231 };

    CReportGraphStatToolBar();

    // Loads the page's tree from the report.
    void AttachReport(CMirelReportDoc& doc) override;
};
