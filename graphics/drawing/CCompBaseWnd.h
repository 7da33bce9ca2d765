#pragma once
// The child window through which a live display component (text, read-out,
// gauge) shows itself over its rectangle on a custom page or a basemap. It
// paints its text centred with its own font, moves with its component,
// takes value texts, and passes the mouse on to the parent view so that
// the view's selection and drag tools work over it: mouse moves and left
// button presses are posted to the parent with bit 0x8000 set in the flags
// and the point in the parent's coordinates; a double click posts
// WM_COMPWND_DBLCLK with the window as lParam. Nothing of it is archived.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CWnd.h"
#include "platform/win/WinGdi.h"

#include <memory>

class CDC;
class CFontStruct;
class QFont;
class QImage;

// The plain extended style of component windows.
constexpr DWORD WS_EX_LEFT = 0x00000000;

// Bit set in the mouse flags of messages forwarded by a component window.
constexpr UINT MK_COMPWND = 0x8000;
// Posted to the parent on a double click; lParam is the window.
constexpr UINT WM_COMPWND_DBLCLK = WM_USER + 153;
// Posted to the page when a text component's text changed; lParam is the
// window (or 0 for the second notice after an edit).
constexpr UINT WM_COMPWND_TEXTCHANGED = WM_USER + 125;
// Posted to the page when a live component shows a new value; lParam is
// the window.
constexpr UINT WM_COMPWND_VALUECHANGED = WM_USER + 145;
// Sent to the page by a component asking to be repainted; lParam is the
// window.
constexpr UINT WM_COMPWND_REFRESH = WM_USER + 146;

class CCompBaseWnd : public CWnd {
    DECLARE_DYNCREATE(CCompBaseWnd)
public:
    static constexpr UINT kEditCursor = 174;
    static constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;

    // Where a gauge window places its value.
    struct CScaleRecord {
        double dLow = 0.0;
        double dHigh = 100.0;
        CRect rect;
        CString strText;
        CPoint points[4];
    };

    CCompBaseWnd();
    ~CCompBaseWnd() override;

    // Creates the window over rect in the parent with the font of the
    // description and the text; FALSE (PostNcDestroy called) when the
    // window cannot be created.
    BOOL CreateComp(DWORD dwExStyle, DWORD dwStyle, const CFontStruct& font, LPCTSTR lpszText, const CRect& rect,
                    CWnd* pParentWnd, UINT nID);

    virtual void MoveComp(const CRect& rect);
    virtual void ResizeComp(const CRect& rect);
    virtual void SetValueText(int nIndex, LPCTSTR lpszText);

    // A font of the description, or none when it cannot be made; sets the
    // text colour.
    std::unique_ptr<QFont> BuildFont(const CFontStruct& font);
    BOOL SetFont(const CFontStruct& font);
    void SetCompText(LPCTSTR lpszText);
    void CopyFrom(const CCompBaseWnd& other);
    // The second text: the name of the device the shown value comes from.
    void SetDeviceName(LPCTSTR lpszName) { m_strText2 = lpszName != nullptr ? lpszName : ""; }
    void SetTextColor(COLORREF crText) { m_crText = crText; }
    // A value the page gives with each new value (how recent the device's
    // data is); kinds that colour themselves by it read it when painting.
    void SetDisplayState(int nState) { m_nDisplayState = nState; }
    int GetDisplayState() const { return m_nDisplayState; }

    // Draws text in rect; a single-line text wider than rect is drawn with
    // the font's height shrunk by the ratio of the widths, and nothing is
    // drawn when that font cannot be made.
    static void DrawFittedText(CDC* pDC, const QFont& font, const CRect& rect, const CString& text, UINT nFormat);
    // Recreates the mask as a one-bit image of the image's size whose bits
    // are set where the image has the transparent colour (the pixel at
    // (x, y) when crTransparent is 0), and blackens those pixels of the
    // image.
    static void CreateMask(QImage& image, QImage& mask, COLORREF crTransparent, int x, int y);
    // Clears the mask's opaque area of the destination (SRCAND), then adds
    // the image's colours there (SRCPAINT), both from (xSrc, ySrc).
    static void BlitMasked(CDC* pDC, int x, int y, int nWidth, int nHeight, const QImage& image, int xSrc, int ySrc,
                           const QImage& mask);

    BOOL OnQtEvent(QEvent* event) override;

    const LOGFONT& GetLogFont() const { return m_logFont; }
    const QFont* GetFont() const { return m_pFont.get(); }
    const CRect& GetCompRect() const { return m_rcWnd; }
    const CString& GetCompText() const { return m_strText; }

    // The fields the components and gauge windows set directly.
    BOOL m_bShow = TRUE;
    BOOL m_bEditMode = FALSE;
    LONG m_lUserData = 0;
    COLORREF m_crText = 0;
    CString m_strText2;
    int m_nDisplayState = 0;
    UINT m_nCursorID = kEditCursor;
    CScaleRecord m_scale;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void PlaceAt(const CRect& rect);
    void ForwardToParent(UINT message, UINT nFlags, CPoint point);

    std::unique_ptr<QFont> m_pFont;
    LOGFONT m_logFont;
    CRect m_rcWnd;
    CString m_strText;
};
