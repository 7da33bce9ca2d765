#include "graphics/drawing/CMetaListPicture.h"

#include "platform/ui/CDC.h"

#include <QRect>

std::unique_ptr<CListPicture> CMetaListPicture::Load(LPCTSTR lpszPath)
{
    auto picture = std::make_unique<CMetaListPicture>();
    if (!picture->m_pMetaFile->Load(lpszPath))
        return nullptr;
    return picture;
}

void CMetaListPicture::Draw(QPainter& painter, const QRect& rect) const
{
    CDC dc(&painter);
    m_pMetaFile->Draw(&dc, CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()));
}

void RegisterMetafilePictures()
{
    SetMetafilePictureLoader(&CMetaListPicture::Load);
}
