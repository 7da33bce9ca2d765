#pragma once
// The "Report Print Setup" sheet of the report grid: the page setup
// (margins and orientation), the page layout (what a printed page shows
// besides the cells) and the ten rows of left, centre and right header and
// footer texts. It edits the grid's print properties in place, and only
// when the user ends it with OK; Cancel leaves them as they were.

#include "platform/ui/CPropertySheet.h"

#include <array>

class CGXProperties;
class CGXStylesMap;
class CView;

class CReportPrintPageSetupPg : public CPropertyPage {
    DECLARE_DYNAMIC(CReportPrintPageSetupPg)
public:
    enum { IDD = 23480 };
    enum {
        IDC_TOP = 3001,
        IDC_BOTTOM = 3002,
        IDC_LEFT = 3003,
        IDC_RIGHT = 3004,
        IDC_PORTRAIT = 3005,
        IDC_LANDSCAPE = 3006,
    };
    // No margin is wider than this many inches.
    static constexpr double kLargestMargin = 10.0;

    CReportPrintPageSetupPg();

    double m_dTop = 0.0;
    double m_dBottom = 0.0;
    double m_dLeft = 0.0;
    double m_dRight = 0.0;
    // 0 portrait, 1 landscape.
    int m_nOrientation = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CReportPrintLayoutPg : public CPropertyPage {
    DECLARE_DYNAMIC(CReportPrintLayoutPg)
public:
    enum { IDD = 23481 };
    enum {
        IDC_PRINT_FRAME = 3010,
        IDC_BLACK_WHITE = 3011,
        IDC_ROW_HEADERS = 3012,
        IDC_COL_HEADERS = 3013,
    };

    CReportPrintLayoutPg();

    int m_bPrintFrame = 0;
    int m_bBlackWhite = 0;
    int m_bRowHeaders = 0;
    int m_bColHeaders = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The header page and the footer page: one edit per text.
class CReportHeadFootPg : public CPropertyPage {
    DECLARE_DYNAMIC(CReportHeadFootPg)
public:
    enum { IDD = 23482 };
    static constexpr int kRows = 10;
    static constexpr int kColumns = 3;
    // The edit of row r (from 0), column c (0 left, 1 centre, 2 right).
    static constexpr int kFirstTextId = 3020;
    static constexpr int TextId(int nRow, int nColumn) { return kFirstTextId + nRow * kColumns + nColumn; }

    explicit CReportHeadFootPg(LPCTSTR lpszTitle);

    std::array<std::array<CString, kColumns>, kRows> m_texts{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CReportPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CReportPropertySheet)
public:
    static constexpr const char* kCaption = "Report Print Setup";

    // pProperties: the print properties the sheet edits; pStylesMap and
    // pView: the grid's, which the pages show nothing of but the sheet keeps
    // for its callers.
    CReportPropertySheet(CGXProperties* pProperties, CGXStylesMap* pStylesMap, CView* pView);

    // Shows the properties; on OK writes the pages back into them.
    INT_PTR DoModal() override;

    CGXStylesMap* GetStylesMap() const { return m_pStylesMap; }
    CView* GetView() const { return m_pView; }

    CReportPrintPageSetupPg m_PageSetupPage;
    CReportPrintLayoutPg m_LayoutPage;
    CReportHeadFootPg m_HeaderPage;
    CReportHeadFootPg m_FooterPage;

private:
    void LoadPages();
    void StorePages();

    CGXProperties* m_pProperties;
    CGXStylesMap* m_pStylesMap;
    CView* m_pView;
};
