#pragma once
// "Draw Object Property": the line style, line width, line colour and
// fill of drawn objects. The caller sets the page's members and the two
// initial colours, and after OK reads the members and the colours the
// buttons hold.

#include "graphics/charts/ui/CGraphColorButton.h"
#include "graphics/customview/CPenStyleListBox.h"
#include "platform/ui/CPropertySheet.h"

class CCustomVwCompColorPg : public CPropertyPage {
    DECLARE_DYNCREATE(CCustomVwCompColorPg)
public:
    enum { IDD = 207 };
    enum { IDC_STYLE = 1832, IDC_WIDTH = 1833, IDC_NO_FILL = 1835, IDC_FILL_COLOR = 1845, IDC_LINE_COLOR = 1846 };

    CCustomVwCompColorPg();

    int m_nStyle = -1;
    UINT m_nWidth = 0;
    int m_bNoFill = 0;
    CPenStyleListBox m_StyleList;
    CGraphColorButton m_FillButton;
    CGraphColorButton m_LineButton;
    COLORREF m_crInitialFill = RGB(255, 255, 255);
    COLORREF m_crInitialLine = RGB(0, 0, 0);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnFillColor();
    afx_msg void OnLineColor();

    DECLARE_MESSAGE_MAP()
};

class CCustomVwCompSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CCustomVwCompSheet)
public:
    explicit CCustomVwCompSheet(CWnd* pParentWnd = nullptr);

    CCustomVwCompColorPg m_ColorPage;
};
