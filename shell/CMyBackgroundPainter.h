#pragma once
// Paints the main window's MDI background: the wallpaper (a picture tiled
// over the whole area, the background colour where there is none), then,
// when there is one, a text at a fixed position in its own colour and font
// (Verdana, 26 points, bold). The main frame sets the wallpaper and the text.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/COXBackgroundPainter.h"

#include <QFont>

class CMyBackgroundPainter : public COXBackgroundPainter {
public:
    static constexpr COLORREF DefaultTextColor = RGB(151, 188, 232);

    CMyBackgroundPainter();

    void SetText(LPCTSTR lpszText);
    CString GetText() const { return m_strText; }

    // Wallpaper, then the text, over the client rectangle.
    void Paint(CDC* pDC, const CRect& client) const override;

    CPoint m_ptText{16, 13};
    COLORREF m_crText = DefaultTextColor;
    QFont m_font;

private:
    CString m_strText;
};
