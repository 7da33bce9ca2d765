#include "graphics/drawing/CTextWnd.h"

#include "core/ui/InputDlgs.h"

IMPLEMENT_DYNCREATE(CTextWnd, CCompBaseWnd)

BEGIN_MESSAGE_MAP(CTextWnd, CCompBaseWnd)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CTextWnd::CTextWnd()
{
    m_nCursorID = kEditCursor;
}

BOOL CTextWnd::CreateTextWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent, UINT nID)
{
    return CreateComp(WS_EX_LEFT, WS_CHILD | WS_VISIBLE, font, lpszText, rect, pParent, nID);
}

void CTextWnd::CopyPlacement(const CTextWnd& other)
{
    CopyFrom(other);
}

void CTextWnd::UpdateText(LPCTSTR lpszText)
{
    SetCompText(lpszText);
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMPWND_TEXTCHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void CTextWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    if (m_bEditMode) {
        CEnterStringDlg dlg(this);
        dlg.m_strText = GetCompText();
        if (dlg.DoModal() == IDOK) {
            UpdateText(dlg.m_strText);
            pParent->PostMessage(WM_COMPWND_TEXTCHANGED, 0, 0);
        }
    }
    const CRect& rc = GetCompRect();
    const auto x = static_cast<WORD>(point.x + rc.left);
    const auto y = static_cast<WORD>(point.y + rc.top);
    pParent->PostMessage(WM_LBUTTONDBLCLK, nFlags | MK_COMPWND, MAKELPARAM(x, y));
}
