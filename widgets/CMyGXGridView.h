#pragma once
// The grid views of the program. CMyGXGridView is the common base of the
// grid views: it prints the grid and shows its print preview through Qt's
// printer, with the page margins, orientation and header and footer lines
// of the grid's print properties. CMyDataGXGridView shows a data file's
// records: read-only data cells and headers whose looks it registers as the
// base styles below when its grid has none yet.

#include "platform/ui/CGXGridView.h"

class QPrinter;

class CMyGXGridView : public CGXGridView {
    DECLARE_DYNCREATE(CMyGXGridView)
public:
    static constexpr const char* kNoPrinterText = "No default printer is set up.";

    // Lays out the printer's pages from the print properties and prints
    // the grid's shown rows onto them: as many rows as fit a page, scaled
    // from the screen's pixels to the printer's (and down to the page's
    // width when wider), the header lines above and the footer lines below
    // ("$p" the page number, "$n" the page count). The number of pages.
    int PrintGrid(QPrinter& printer);
    // The pages the grid takes on the printer.
    int CountPrintPages(QPrinter& printer);

    // Scales a printer's context from screen pixels to the printer's.
    void PrepareGridDC(CDC* pDC, BOOL bPrinting) override;

    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

protected:
    DECLARE_MESSAGE_MAP()

private:
    struct CPrintPlan;
    CPrintPlan PlanPages(QPrinter& printer);
    double m_dPrintScale = 1.0;
};

class CMyDataGXGridView : public CMyGXGridView {
    DECLARE_DYNCREATE(CMyDataGXGridView)
public:
    // The base styles, by the string ids of their names. The first four
    // share one look.
    static constexpr UINT kStyleDataCell = 51011;
    static constexpr UINT kStyleDataValue = 51012;
    static constexpr UINT kStyleDataHeader = 51013;
    static constexpr UINT kStyleDataTime = 51014;
    static constexpr UINT kStyleDataFlag = 51015;
    static constexpr UINT kStyleDataNote = 51016;

    void OnInitialUpdate() override;
};
