#pragma once
// The window of a text display component: its text centred with the
// component's font. A double click in edit mode lets the user change the
// text; the page is told of every change.

#include "graphics/drawing/CCompBaseWnd.h"

class CTextWnd : public CCompBaseWnd {
    DECLARE_DYNCREATE(CTextWnd)
public:
    CTextWnd();

    BOOL CreateTextWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent, UINT nID);
    // Copies the place, flags, user value, text colour and text of another.
    virtual void CopyPlacement(const CTextWnd& other);
    // Shows a new text and tells the page (WM_COMPWND_TEXTCHANGED).
    virtual void UpdateText(LPCTSTR lpszText);

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
