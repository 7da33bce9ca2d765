#pragma once
// Paints the main window's MDI background: a wallpaper picture tiled over
// the whole area (the background colour where there is none), then, when
// there is one, a text at a fixed position in its own colour and font
// (Verdana, 26 points, bold). The main frame sets the wallpaper and the text.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"

#include <QFont>
#include <QImage>

#include <memory>

class CDC;
class CMDIFrameWnd;
class QObject;

class CMyBackgroundPainter {
public:
    static constexpr COLORREF DefaultTextColor = RGB(151, 188, 232);
    static constexpr COLORREF DefaultBackColor = RGB(128, 128, 128);

    CMyBackgroundPainter();
    ~CMyBackgroundPainter();
    CMyBackgroundPainter(const CMyBackgroundPainter&) = delete;
    CMyBackgroundPainter& operator=(const CMyBackgroundPainter&) = delete;

    // Paints the MDI client area of the frame from now on.
    BOOL Attach(CMDIFrameWnd* pFrame);

    void SetText(LPCTSTR lpszText);
    CString GetText() const { return m_strText; }
    void SetWallpaper(const QImage& wallpaper);
    void SetBackColor(COLORREF color) { m_crBack = color; }

    // Wallpaper, then the text, over the client rectangle.
    void Paint(CDC* pDC, const CRect& client) const;

    CPoint m_ptText{16, 13};
    COLORREF m_crText = DefaultTextColor;
    QFont m_font;

private:
    void Repaint() const;

    CString m_strText;
    QImage m_wallpaper;
    COLORREF m_crBack = DefaultBackColor;
    CMDIFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<QObject> m_filter;
};
