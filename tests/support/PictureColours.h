// Tells a picture from a letter drawn in its place: a letter is one colour
// (its anti-aliasing only varies the transparency) on a flat ground, a
// picture is drawn in several colours.
#pragma once

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <set>

namespace quorix_test {

// The distinct colours of the picture's pixels that are more opaque than
// transparent, the transparency left out.
inline int OpaqueColourCount(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) >= 128)
                colours.insert(pixel | 0xFF000000u);
        }
    return static_cast<int>(colours.size());
}

// The icon as a tool bar draws it, size pixels square.
inline QImage IconPicture(const QIcon& icon, int size = 16)
{
    return icon.pixmap(size, size).toImage();
}

} // namespace quorix_test
