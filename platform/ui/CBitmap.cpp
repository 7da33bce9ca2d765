#include "platform/ui/CBitmap.h"

#include "platform/ui/QtBridge.h"

#include <QImage>

CBitmap::CBitmap() : m_image(std::make_unique<QImage>()) {}

CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadFromFile(LPCTSTR lpszPath)
{
    QImage loaded(AfxToQt(lpszPath));
    *m_image = loaded.isNull() ? QImage() : loaded.convertToFormat(QImage::Format_RGB32);
    return m_image->isNull() ? FALSE : TRUE;
}

BOOL CBitmap::Attach(const QImage& image)
{
    *m_image = image;
    return m_image->isNull() ? FALSE : TRUE;
}

BOOL CBitmap::DeleteObject()
{
    const BOOL had = GetSafeHandle();
    *m_image = QImage();
    return had;
}

BOOL CBitmap::GetSafeHandle() const
{
    return m_image->isNull() ? FALSE : TRUE;
}

int CBitmap::GetBitmap(BITMAP* pBitmap) const
{
    if (pBitmap == nullptr || m_image->isNull())
        return 0;
    pBitmap->bmWidth = m_image->width();
    pBitmap->bmHeight = m_image->height();
    pBitmap->bmWidthBytes = static_cast<LONG>(m_image->bytesPerLine());
    pBitmap->bmBitsPixel = static_cast<WORD>(m_image->depth());
    return static_cast<int>(sizeof(BITMAP));
}

const QImage& CBitmap::Image() const
{
    return *m_image;
}
