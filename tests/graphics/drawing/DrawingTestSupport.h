#pragma once
// Surfaces, pens and archives for the drawing model's tests.

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/ui/CDC.h"
#include "tests/core/ArchiveBytes.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <ostream>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace drawtest {

// How two images of one size differ: "" when they are equal, else the
// number of differing pixels and the first of them.
inline std::string ImageDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF) && count++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

// A view's surface image with a DC painting on it.
class CSurface {
public:
    explicit CSurface(int cx = 200, int cy = 150, QRgb background = qRgb(255, 255, 255))
        : m_image(cx, cy, QImage::Format_RGB32)
    {
        TestApplication();
        m_image.fill(background);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_dc = std::make_unique<CDC>(m_painter.get());
    }

    CDC* DC() { return m_dc.get(); }
    const QImage& Image() const { return m_image; }
    QImage Snapshot() const { return m_image.copy(); }
    QRgb Pixel(int x, int y) const { return m_image.pixel(x, y) & 0xFFFFFF; }
    bool Save(const char* name) const { return m_image.save(quorix_test::ScreenshotPath(name)); }

private:
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CDC> m_dc;
};

inline LOGPEN Pen(COLORREF color, int width = 1, UINT style = PS_SOLID)
{
    return LOGPEN{style, {width, 0}, color};
}

inline LOGBRUSH Brush(COLORREF color, UINT style = BS_SOLID)
{
    return LOGBRUSH{style, color, 0};
}

// Archives in memory: the bytes that storing through a function writes,
// loading given bytes through one, and little-endian pieces of an expected
// archive.
using archivebytes::Load;
using archivebytes::PutWord;
using archivebytes::Store;

inline void PutLong(std::vector<BYTE>& out, long long value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(static_cast<unsigned long long>(value) >> (8 * i)));
}

inline void PutBytes(std::vector<BYTE>& out, const std::vector<BYTE>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace drawtest

inline void PrintTo(const CPoint& point, std::ostream* os)
{
    *os << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const CRect& rect, std::ostream* os)
{
    *os << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
