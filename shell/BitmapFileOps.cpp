#include "shell/BitmapFileOps.h"

#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"

#include <QImage>
#include <QPainter>

BOOL LoadBitmapFromFile(CBitmap& bitmap, LPCTSTR lpszPath)
{
    bitmap.DeleteObject();
    return bitmap.LoadFromFile(lpszPath);
}

int GetBitmapWidth(const CBitmap& bitmap)
{
    BITMAP info;
    return bitmap.GetBitmap(&info) != 0 ? static_cast<int>(info.bmWidth) : 0;
}

int GetBitmapHeight(const CBitmap& bitmap)
{
    BITMAP info;
    return bitmap.GetBitmap(&info) != 0 ? static_cast<int>(info.bmHeight) : 0;
}

void DrawBitmapTransparent(const CBitmap& bitmap, CDC* pDC, int x, int y, COLORREF crTransparent)
{
    if (pDC == nullptr || pDC->GetPainter() == nullptr || !bitmap.GetSafeHandle())
        return;
    const QRgb transparent = qRgb(GetRValue(crTransparent), GetGValue(crTransparent), GetBValue(crTransparent));
    QImage picture = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < picture.height(); ++row) {
        auto* pixel = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int col = 0; col < picture.width(); ++col)
            if ((pixel[col] & 0x00FFFFFF) == (transparent & 0x00FFFFFF))
                pixel[col] = 0;
    }
    pDC->GetPainter()->drawImage(x, y, picture);
}
