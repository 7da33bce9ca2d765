#pragma once
// A live reading in a read-only box of its own colours, centred at the
// bottom, whose colours switch between the normal and the alarm pair of a
// colour set. The box always paints its background; a value wider than the
// box is drawn with a font shrunk by the ratio of the widths, and one that
// would need a font less than a pixel high is not drawn.
//
// The owner may set the window style before creating it; the default is a
// visible, disabled, read-only, centred child. Owners keep these windows in
// a CValWndArray, which deletes them.

#include "core/COwnedPtrArray.h"
#include "platform/ui/CStdCtrls.h"

#include <memory>

class CColorProp;
class QFont;
class QObject;

class CValWnd : public CEdit {
    DECLARE_DYNAMIC(CValWnd)
public:
    static constexpr DWORD DefaultExtraStyle =
        WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL | ES_CENTER;
    static constexpr UINT TextFormat = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;

    CValWnd();
    ~CValWnd() override;

    // Creates the box with dwStyle and the extra style.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The alarm pair of the colour set with bAlarm, else the normal pair.
    // The caller repaints.
    void SetColors(const CColorProp* pColors, BOOL bAlarm);
    void SetExtraStyle(DWORD dwStyle) { m_dwExtraStyle = dwStyle; }

    COLORREF GetBackColor() const { return m_crBack; }
    COLORREF GetTextColor() const { return m_crText; }
    DWORD GetExtraStyle() const { return m_dwExtraStyle; }

    // The font the next paint draws the value with; FALSE when the value
    // would not be drawn.
    BOOL GetPaintFont(QFont& font) const;

private:
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 255);
    DWORD m_dwExtraStyle = DefaultExtraStyle;
    std::unique_ptr<QObject> m_painter;
};

class CValWndArray : public COwnedPtrArray<CValWnd> {
};
