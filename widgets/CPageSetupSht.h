#pragma once
// The page setup of the reports: the general page (margins in inches and
// three page breaks) followed by the PDF page, in a sheet without an Apply
// button. The report documents fill the pages before DoModal and read them
// after IDOK; they keep their margins in thousandths of an inch and show
// them here in inches.
//
// The PDF page belongs to the report output, which lives above the shell:
// the report document hands it to the sheet, which adds it after the
// general page.

#include "platform/ui/CPropertySheet.h"

class CPageSetupPg : public CPropertyPage {
    DECLARE_DYNAMIC(CPageSetupPg)
public:
    enum { IDD = 106 };
    enum {
        IDC_LEFT = 1442,
        IDC_RIGHT = 1446,
        IDC_TOP = 1447,
        IDC_BOTTOM = 1448,
        IDC_BREAK_AFTER_GRAPH = 1452,
        IDC_BREAK_AFTER_STATS_SUMMARY = 1454,
        IDC_BREAK_AFTER_SUMMARY = 2246,
    };

    CPageSetupPg();

    float m_fBottom = 0.0f;
    float m_fLeft = 0.0f;
    float m_fRight = 0.0f;
    float m_fTop = 0.0f;
    int m_bBreakAfterGraph = 0;
    int m_bBreakAfterStatsSummary = 0;
    int m_bBreakAfterSummary = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPageSetupSht : public CPropertySheet {
    DECLARE_DYNAMIC(CPageSetupSht)
public:
    // Adds the general page, then pPdfPage when one is given.
    CPageSetupSht(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0,
                  CPropertyPage* pPdfPage = nullptr);

    CPageSetupPg m_GeneralPage;
};
