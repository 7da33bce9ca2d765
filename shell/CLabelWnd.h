#pragma once
// A label with colours of its own beside a live value: the background is
// painted only in opaque mode (a colour set's normal mode of 0 makes it
// transparent, so the parent shows through). A single-line label wider than
// the window is drawn with a font shrunk by the ratio of the widths; other
// formats keep the font. Owners keep labels in a CLabelWndArray, which
// deletes them.

#include "core/COwnedPtrArray.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CStdCtrls.h"

#include <memory>

class CColorProp;
class QFont;
class QObject;

class CLabelWnd : public CStatic {
    DECLARE_DYNAMIC(CLabelWnd)
public:
    static constexpr UINT DefaultFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

    CLabelWnd();
    ~CLabelWnd() override;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    // The normal pair of the colour set; opaque unless its normal mode is 0.
    void SetColors(const CColorProp* pColors);
    // DrawText flags of the label.
    void SetFormat(UINT nFormat) { m_nFormat = nFormat; }

    COLORREF GetBackColor() const { return m_crBack; }
    COLORREF GetTextColor() const { return m_crText; }
    int GetBkMode() const { return m_nBkMode; }
    UINT GetFormat() const { return m_nFormat; }

    // The font the next paint draws the label with; FALSE when the label
    // would not be drawn.
    BOOL GetPaintFont(QFont& font) const;

private:
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 255);
    int m_nBkMode = OPAQUE;
    UINT m_nFormat = DefaultFormat;
    std::unique_ptr<QObject> m_painter;
};

class CLabelWndArray : public COwnedPtrArray<CLabelWnd> {
};
