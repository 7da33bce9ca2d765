#pragma once
// Text controls with colours of their own that shrink their font so a
// one-line text always fits: CMyStatic (live values, labels, panels) and
// CMyEdit. Both paint themselves: the background in their background colour
// when the mode is opaque, then the window text in the text colour. When a
// single-line text is wider than the control, it is drawn with a copy of the
// control's font whose height is the font's own height times the client
// width over the text width; a text that would need a font less than one
// pixel high is not drawn. A new text repaints the whole control, so no
// trace of the old one stays.
//
// The controls paint themselves once created (Create) or bound to a
// control of a dialog (SubclassDlgItem).

#include "platform/ui/CDC.h"
#include "platform/ui/CStdCtrls.h"

#include <QFont>

#include <functional>
#include <memory>

class CColorProp;
class QObject;
class QPainter;
class QString;

// The painting the two controls share.
class CFittedText {
public:
    // The font that fits text into clientWidth: font itself when the text
    // fits or the format is not single-line; else the shrunken copy. FALSE
    // when the shrunken font would be less than one pixel high.
    static BOOL FitFont(const QFont& font, const QString& text, int clientWidth, UINT nFormat, QFont& fitted);

    // The painter's alignment flags of DrawText format flags.
    static int AlignmentOf(UINT nFormat);

    // Paints the control: background (when nBkMode is OPAQUE), then the text.
    static void Paint(QWidget* widget, COLORREF crBack, COLORREF crText, int nBkMode, UINT nFormat);

    // Hands the widget's paint events to paint, which says whether it
    // painted (else the widget paints itself); the painting lasts as long as
    // the returned object.
    static std::unique_ptr<QObject> InstallPainter(QWidget* widget, std::function<bool(QWidget*)> paint);
};

class CMyStatic : public CStatic {
    DECLARE_DYNAMIC(CMyStatic)
public:
    static constexpr UINT DefaultFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

    CMyStatic();
    ~CMyStatic() override;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Normal text and background colours and mode of the colour set; the
    // caller repaints.
    void SetColors(const CColorProp& colors);

    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 255);
    int m_nBkMode = OPAQUE;
    UINT m_nFormat = DefaultFormat;

    // The font the next paint draws the window text with; FALSE when the
    // text would not be drawn.
    BOOL GetPaintFont(QFont& font) const;

private:
    void StartPainting();
    std::unique_ptr<QObject> m_painter;
};

class CMyEdit : public CEdit {
    DECLARE_DYNAMIC(CMyEdit)
public:
    static constexpr UINT TextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

    CMyEdit();
    ~CMyEdit() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // As CMyStatic::SetColors; the background brush takes the new colour.
    void SetColors(const CColorProp& colors);

    COLORREF GetBrushColor() const { return m_crBrush; }

    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 255);
    int m_nBkMode = OPAQUE;

private:
    void StartPainting();
    std::unique_ptr<QObject> m_painter;
    // The background brush's colour, kept with the background colour.
    COLORREF m_crBrush = RGB(255, 255, 255);
};
