#include "graphics/drawing/CDIBListPicture.h"

#include "platform/ui/CDC.h"

#include <QRect>

std::unique_ptr<CListPicture> CDIBListPicture::Load(LPCTSTR lpszPath)
{
    auto picture = std::make_unique<CDIBListPicture>();
    if (!picture->m_bitmap.Load(lpszPath) || picture->m_bitmap.GetDIB() == nullptr)
        return nullptr;
    return picture;
}

void CDIBListPicture::Draw(QPainter& painter, const QRect& rect) const
{
    CDC dc(&painter);
    m_bitmap.Paint(&dc, CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()));
}

void RegisterBitmapPictures()
{
    SetBitmapPictureLoader(&CDIBListPicture::Load);
}
