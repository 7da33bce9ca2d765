#pragma once
// Stand-in for the text display component (type code 9), the base of the
// read-out and gauge components, until the display components are built:
// it reads and writes the component's archive record and shows itself
// through a plain child window of the page over its rectangle.
//
// Archive record after the drawing component's: WORD version (3); window
// rectangle as one 16-byte block; WORD control id; text; the font, only in
// versions 1 and 2.

#include "graphics/drawing/CRectDrawingComp.h"
#include "platform/afx/CString.h"

#include <memory>

class CWnd;

class CTextObj : public CRectDrawingComp {
    DECLARE_SERIAL(CTextObj)
public:
    static constexpr WORD Version = 3;

    CTextObj();
    CTextObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx,
             int cy, LPCTSTR lpszText, CWnd* pParent, int nWndId, BOOL bEditMode);
    ~CTextObj() override;

    void Serialize(CArchive& ar) override;

    void SetVisible(BOOL bVisible) override;
    void ToggleVisible() override;
    void SetEditMode(BOOL bEditMode) override;
    void SetUserData(int nValue) override;
    void SetViewSize(int cx, int cy) override;
    BOOL EndCreate(CDC* pDC) override;
    BOOL EndMove(CDC* pDC) override;
    BOOL EndResize(CDC* pDC) override;
    BOOL SetFont(const CFontStruct& font) override;
    BOOL SetZOrder(int nValue) override;
    void DrawShape(CDC* pDC, const CRect& rect) override;

    // Creates the component's window in the parent; FALSE when it cannot.
    virtual BOOL CreateWnd(CWnd* pParent);
    virtual BOOL CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                               int nWndId);
    virtual BOOL CopyTextFrom(const CTextObj* pOther);

    CWnd* GetCompWnd() const { return m_pWnd.get(); }
    const CRect& GetWndRect() const { return m_rcWnd; }
    int GetWndId() const { return m_nWndId; }
    const CString& GetText() const { return m_strText; }

protected:
    void AttachWnd(const CRect& rect, int cx, int cy, int nWndId);
    // The window over the component's bounds after a move or resize.
    BOOL FollowBounds();

    CWnd* m_pParent = nullptr;
    std::unique_ptr<CWnd> m_pWnd;
    CRect m_rcWnd;
    int m_nWndId = 0;
    CString m_strText;
};
