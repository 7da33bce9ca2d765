#pragma once
// The side bar's advanced page: each report parameter's precision, value filter and statistics, and the graph markers. Until its
// fields are built it shows the report's parameters in its tree.

#include "reports/sidebar/CReportItemTreePage.h"

class CReportAdvToolBar : public CReportItemTreePage {
    DECLARE_DYNAMIC(CReportAdvToolBar)
public:
    enum { IDD = 37290 };
    enum { IDC_ITEM_TREE = 37291 };

    CReportAdvToolBar();

    // Loads the page's tree from the report.
    void AttachReport(CMirelReportDoc& doc) override;
};
