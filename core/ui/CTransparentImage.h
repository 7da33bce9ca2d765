#pragma once
// A picture static control that draws its bitmap with one colour, magenta
// (0xFF00FF) unless changed, treated as transparent, so the dialog behind it
// shows through. The bitmap is laid on a client-sized field of that colour,
// so any part of the control the bitmap does not cover is transparent too.
// Only the exact colour is transparent: 0xFE00FF is drawn. Without a bitmap
// the control paints as a plain static.

#include "platform/ui/CStdCtrls.h"

#include <QImage>

#include <memory>

class CBitmap;
class QObject;
class QSize;

class CTransparentImage : public CStatic {
    DECLARE_DYNAMIC(CTransparentImage)
public:
    static constexpr COLORREF kDefaultTransparentColor = RGB(255, 0, 255);

    CTransparentImage();
    ~CTransparentImage() override;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // The control's own bitmap; an empty bitmap removes it. The control
    // repaints.
    void SetBitmap(const CBitmap& bitmap);
    // The control's bitmap; an empty image when it has none.
    QImage GetBitmapImage() const;

    COLORREF m_crTransparent = kDefaultTransparentColor;

    // The picture the control draws over a client of the given size: the
    // bitmap at the top left of a field of the transparent colour, with
    // every pixel of exactly that colour made fully transparent.
    static QImage ComposeMasked(const QImage& bitmap, const QSize& client, COLORREF crTransparent);

private:
    void StartPainting();
    // Paints the masked bitmap; false (plain static painting) without one.
    bool Paint(QWidget* widget) const;

    std::unique_ptr<QObject> m_painter;
};
