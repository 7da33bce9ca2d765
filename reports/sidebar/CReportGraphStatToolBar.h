#pragma once
// The side bar's graph page: how each report parameter is drawn in the
// report's graphs. Y scale (automatic or fixed limits), background, trace
// and grid colours, trace width, two title lines and the axis labels. The
// values live in the parameters' own display properties of the report's
// project copy, so they are saved with the report and seen by every view of
// it; the page writes them there for the selected parameter, or for every
// parameter below the selected site or device, and regenerates the report.

#include "platform/ui/COXColorPickerButton.h"
#include "reports/sidebar/CReportItemTreePage.h"

// The trace colour button: tells its page when a colour was chosen, so the
// page can show the help on trace colours.
class CMyOXColorPickerButton : public COXColorPickerButton {
public:
    using COXColorPickerButton::COXColorPickerButton;

protected:
    void OnColorSelected() override;
};

class CReportGraphStatToolBar : public CReportItemTreePage {
    DECLARE_DYNAMIC(CReportGraphStatToolBar)
public:
    enum { IDD = 37230 };
    enum {
        IDC_ITEM_TREE = 37231,
        IDC_AUTOSCALE = 37232,
        IDC_LOWER = 37233,
        IDC_UPPER = 37234,
        IDC_BACK_COLOR = 37235,
        IDC_TRACE_COLOR = 37236,
        IDC_GRID_COLOR = 37237,
        IDC_TRACE_WIDTH = 37238,
        IDC_TITLE1 = 37239,
        IDC_TITLE2 = 37240,
        IDC_XLABEL = 37241,
        IDC_YLABEL = 37242,
    };
    // A colour button's colour was picked: handled like a click.
    static constexpr UINT kMsgColorPicked = WM_USER + 101;
    // Sent by the trace colour button after a colour was chosen.
    static constexpr UINT kMsgColorSelected = WM_USER + 156;
    static constexpr UINT kMsgIgnored = WM_USER + 154;
    static constexpr int kMaxTraceWidth = 16;
    static constexpr COLORREF kDefaultTraceColor = 0xFF0000;
    static constexpr COLORREF kDefaultBackColor = 0xFFFFFF;
    static constexpr COLORREF kDefaultGridColor = 0xCDCDCD;
    static constexpr const char* kTraceColorHelp = "20report_reporttools_tracecolor.mht";

    CReportGraphStatToolBar();
    ~CReportGraphStatToolBar() override;

    void InitControls() override;
    // Shows the limits reset (automatic scale) and loads the tree.
    void AttachReport(CMirelReportDoc& doc) override;
    BOOL CommitEdit(UINT nID) override;

    // ---- The page's fields.
    int m_bAutoscale = 1;
    double m_dLower = 0.0;
    double m_dUpper = 0.0;
    int m_nTraceWidth = 0;
    CString m_strTitle1;
    CString m_strTitle2;
    CString m_strXLabel;
    CString m_strYLabel;

    COXColorPickerButton& BackColorButton() { return m_BackColor; }
    CMyOXColorPickerButton& TraceColorButton() { return m_TraceColor; }
    COXColorPickerButton& GridColorButton() { return m_GridColor; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadParmValues(CParmObj& parm) override;
    void HandToReport() override;
    BOOL SelectsFirstChildOnLoad() const override { return TRUE; }

    afx_msg void OnAutoscale();
    afx_msg void OnBackColor();
    afx_msg void OnTraceColor();
    afx_msg void OnGridColor();
    afx_msg LRESULT OnColorPicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnColorSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIgnored(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKillFocusLower() { CommitEdit(IDC_LOWER); }
    afx_msg void OnKillFocusUpper() { CommitEdit(IDC_UPPER); }
    afx_msg void OnKillFocusTraceWidth() { CommitEdit(IDC_TRACE_WIDTH); }
    afx_msg void OnKillFocusTitle1() { CommitEdit(IDC_TITLE1); }
    afx_msg void OnKillFocusTitle2() { CommitEdit(IDC_TITLE2); }
    afx_msg void OnKillFocusXLabel() { CommitEdit(IDC_XLABEL); }
    afx_msg void OnKillFocusYLabel() { CommitEdit(IDC_YLABEL); }
    DECLARE_MESSAGE_MAP()

private:
    void EnableLimits();
    // The colours of the three buttons into every parameter of the
    // selection, then the selected parameter's values back into the page.
    void ApplyColors();
    void CommitLimit();
    void CommitTraceWidth();
    void CommitText(UINT nID);

    COXColorPickerButton m_BackColor{kDefaultBackColor};
    CMyOXColorPickerButton m_TraceColor{kDefaultTraceColor};
    COXColorPickerButton m_GridColor{kDefaultGridColor};
};
