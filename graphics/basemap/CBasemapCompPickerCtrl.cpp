#include "graphics/basemap/CBasemapCompPickerCtrl.h"

#include "graphics/drawing/CMetaWnd.h"

#include <QIcon>
#include <QPainter>
#include <QPoint>

CBasemapCompPickerCtrl::CBasemapCompPickerCtrl()
{
    m_bLoaded = m_images.Create(kStripID, CMetaWnd::kPictureSize, 0, CMetaWnd::kPictureMaskColor);
}

void CBasemapCompPickerCtrl::PaintButtonImage(QPainter& painter, int nIndex, const QPoint& at) const
{
    if (!m_bLoaded || nIndex < 0 || nIndex >= m_images.GetImageCount())
        return;
    const int size = CMetaWnd::kPictureSize;
    painter.drawPixmap(at.x(), at.y() + 1, m_images.Icon(nIndex).pixmap(size, size));
}
