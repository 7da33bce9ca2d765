#pragma once
// The graph appearance of every parameter of a project: a tree of groups,
// devices and parameters, and for the chosen parameter its value scaling
// (automatic, or fixed limits), trace, background and grid colours and
// trace width. The dialog works on the parameters directly: choosing
// another parameter stores the shown values into the one before it, and
// Close stores them into the last one. Only Close ends it (IDOK); Enter and
// Esc do nothing.

#include "graphics/charts/ui/CGraphColorButton.h"
#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"
#include "widgets/CParmTreeCtrl.h"

class CDisplayProp;
class CParmObj;
class CQuorixDoc;

class CGraphPropDlg : public CDialog {
    DECLARE_DYNAMIC(CGraphPropDlg)
public:
    enum { IDD = 190 };
    enum : UINT {
        IDC_PROJECT_TEXT = 1211,
        IDC_PARM_TREE = 1130,
        IDC_AUTOSCALE = 1430,
        IDC_LOWER_LIMIT = 1428,
        IDC_UPPER_LIMIT = 1429,
        IDC_BACK_COLOR = 1465,
        IDC_TRACE_COLOR = 1463,
        IDC_GRID_COLOR = 1468,
        IDC_TRACE_WIDTH = 1432,
        IDC_CLOSE = 1259,
    };
    static constexpr DWORD kNoParm = 0xFFFFFFFF;
    static constexpr COLORREF kInitialButtonColor = 0xFF0000;

    CGraphPropDlg(CQuorixDoc* pDoc, CWnd* pParentWnd = nullptr);

    // A tree item's data names a parameter when it is below 0xFFFF0000 and
    // its low word is not 0xFFFF.
    static bool IsParmAddress(DWORD address);

    int m_bAutoscale = 1;
    double m_dLowerLimit = 0.0;
    double m_dUpperLimit = 0.0;
    CString m_strProject;
    int m_nTraceWidth = 1;
    CQuorixDoc* m_pDoc;
    CParmTreeCtrl m_ParmTree;
    DWORD m_dwCurParm = kNoParm;
    BOOL m_bInitialized = FALSE;
    CGraphColorButton m_TraceColorBtn;
    CGraphColorButton m_BackColorBtn;
    CGraphColorButton m_GridColorBtn;
    COLORREF m_crTrace = kInitialButtonColor;
    COLORREF m_crBack = kInitialButtonColor;
    COLORREF m_crGrid = kInitialButtonColor;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCloseButton();
    afx_msg void OnTraceColor();
    afx_msg void OnBackColor();
    afx_msg void OnGridColor();
    DECLARE_MESSAGE_MAP()

private:
    // Stores the shown values into the current parameter and shows those of
    // the selected one; FALSE when a shown value does not pass.
    BOOL SelectionStep();
    CParmObj* ParmAt(DWORD address) const;
    void StoreInto(CDisplayProp& prop) const;
    void LoadFrom(const CDisplayProp& prop);
};
