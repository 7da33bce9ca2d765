#pragma once
// COXBackgroundPainter: paints the background of an MDI frame's client
// area: a wallpaper picture (a bitmap resource known by name or by id, or
// a picture given directly) tiled, stretched, centred or at the top left,
// over a background colour. Derived painters draw more over it in Paint.

#include "platform/ui/CDC.h"
#include "platform/ui/ColorDefaults.h"

#include <QImage>

#include <memory>

class CMDIFrameWnd;
class QObject;

class COXBackgroundPainter {
public:
    enum PaintType { Tile, Stretch, Center, TopLeft };
    // The background where no wallpaper covers it, for CLR_DEFAULT.
    static constexpr COLORREF DefaultBackColor = RGB(128, 128, 128);

    COXBackgroundPainter();
    virtual ~COXBackgroundPainter();
    COXBackgroundPainter(const COXBackgroundPainter&) = delete;
    COXBackgroundPainter& operator=(const COXBackgroundPainter&) = delete;

    // Paints the client area of the frame from now on, with the wallpaper
    // of bitmap resource lpszImageName (none for null or ""), the paint
    // type and the background colour.
    BOOL Attach(CMDIFrameWnd* pFrame, LPCTSTR lpszImageName = nullptr, PaintType paintType = Tile,
                COLORREF crBack = CLR_DEFAULT);

    // The wallpaper by resource name or id; null, "" or 0 removes the one
    // set that way. FALSE when a named resource cannot be read (there is
    // then no wallpaper of that kind).
    BOOL SetWallpaper(LPCTSTR lpszImageName);
    BOOL SetWallpaper(UINT nBitmapID);
    // A picture of the caller's; it wins over the resources while set.
    void SetWallpaper(const QImage& wallpaper);
    BOOL HasWallpaper() const { return !Wallpaper().isNull(); }
    void SetPaintType(PaintType paintType);
    PaintType GetPaintType() const { return m_paintType; }
    void SetBackColor(COLORREF color);
    COLORREF GetBackColor() const;

    // Paints the client rectangle; the base draws the wallpaper.
    virtual void Paint(CDC* pDC, const CRect& client) const;

protected:
    void DrawWallpaper(CDC* pDC, const CRect& client) const;
    void Repaint() const;

private:
    const QImage& Wallpaper() const;

    QImage m_namedImage;
    QImage m_resourceImage;
    QImage m_givenImage;
    PaintType m_paintType = Tile;
    COLORREF m_crBack = CLR_DEFAULT;
    CMDIFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<QObject> m_filter;
};
