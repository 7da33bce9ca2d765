#pragma once
// The window of a read-out: a sunken frame with the parameter's name as a
// blue title at the top (when there is room for it) and the value text
// centred below it in the component's font and text colour.

#include "graphics/drawing/CCompBaseWnd.h"

class QPainter;

class CReadoutWnd : public CCompBaseWnd {
    DECLARE_DYNCREATE(CReadoutWnd)
public:
    CReadoutWnd();
    ~CReadoutWnd() override;

    BOOL CreateReadout(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent, UINT nID);
    void SetFrameWidth(int nWidth) { m_nFrameWidth = nWidth; }
    void SetParmName(LPCTSTR lpszName) { m_strParmName = lpszName != nullptr ? lpszName : ""; }
    const CString& GetParmName() const { return m_strParmName; }
    int GetFrameWidth() const { return m_nFrameWidth; }
    // The title's height in pixels (positive).
    int GetTitleHeight() const;
    // Where the title goes in a client area, empty when it does not fit.
    CRect TitleRect(const CRect& client) const;

    virtual void CopyPlacement(const CCompBaseWnd& other);
    // Shows a new text and tells the page (WM_COMPWND_VALUECHANGED).
    virtual void UpdateText(LPCTSTR lpszText);

    BOOL OnQtEvent(QEvent* event) override;

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Width of the sunken edge inside the window's rectangle.
    static constexpr int kClientEdge = 2;

    void BuildTitleFont();
    // Draws the sunken edge; the client area inside it.
    CRect DrawClientEdge(QPainter& painter) const;
    void Paint();
    // Draws the title and returns the height it takes (0 without one).
    int DrawTitle(CDC* pDC, const CRect& client);
    void DrawValue(CDC* pDC, const CRect& client, int nTitleHeight);

    std::unique_ptr<QFont> m_pTitleFont;
    int m_nTitleHeight = 0;
    int m_nFrameWidth = 0;
    CString m_strParmName;
};
