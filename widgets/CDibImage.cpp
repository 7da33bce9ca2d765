#include "widgets/CDibImage.h"

#include <QPainter>
#include <QRect>
#include <QString>

BOOL CDibImage::LoadFile(LPCTSTR lpszPath)
{
    QImage image;
    if (lpszPath == nullptr || !image.load(QString::fromUtf8(lpszPath))) {
        m_image = QImage();
        return FALSE;
    }
    m_image = image;
    return TRUE;
}

void CDibImage::Draw(QPainter& painter, const QRect& dest, const QRect& source) const
{
    if (m_image.isNull())
        return;
    // A copy, as SRCCOPY does: no blending with what is below.
    const QPainter::CompositionMode previous = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dest, m_image, source);
    painter.setCompositionMode(previous);
}
