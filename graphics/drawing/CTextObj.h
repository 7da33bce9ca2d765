#pragma once
// The text display component (type code 9): a rectangle drawing component
// that owns a child window of the page showing its text. It is the base of
// every live display component (read-outs and gauges), each of which makes
// its own kind of window in CreateCompWnd.
//
// Archive record after the drawing component's: WORD version (3); window
// rectangle as four LONGs; WORD control id; text; the font, only in
// versions 1 and 2. The text written is the one the window shows.

#include "graphics/drawing/CCompBaseWnd.h"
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

    // Creates the component's window in the parent and applies the visible
    // flag to it; FALSE when it cannot be made.
    virtual BOOL CreateWnd(CWnd* pParent);
    // Makes this kind's window over rect; FALSE when it cannot be made.
    virtual BOOL CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                               int nWndId);
    virtual BOOL CopyTextFrom(const CTextObj* pOther);

    CCompBaseWnd* GetCompWnd() const { return m_pWnd.get(); }
    CWnd* GetParentWnd() const { return m_pParent; }
    const CRect& GetWndRect() const { return m_rcWnd; }
    int GetWndId() const { return m_nWndId; }
    // The text as last archived or constructed; the window holds the one shown.
    const CString& GetText() const { return m_strText; }

protected:
    // Gives a newly made window the component's flags and keeps its place.
    void AttachWnd(const CRect& rect, int cx, int cy, int nWndId);
    // Keeps a window made by a kind's CreateCompWnd (and owned from then on).
    template <class Wnd>
    Wnd* KeepWnd(std::unique_ptr<Wnd> pWnd)
    {
        Wnd* pRaw = pWnd.get();
        m_pWnd = std::move(pWnd);
        return pRaw;
    }
    BOOL HasLiveWnd() const;
    // The window over the component's bounds after a move or resize.
    void FollowBounds(BOOL bResize);
    // The outline once more in XOR at zero displacement, erasing the
    // feedback of the drag.
    void EraseDragOutline(CDC* pDC);

    CWnd* m_pParent = nullptr;
    std::unique_ptr<CCompBaseWnd> m_pWnd;
    CRect m_rcWnd;
    int m_nWndId = 0;
    CString m_strText;
};
