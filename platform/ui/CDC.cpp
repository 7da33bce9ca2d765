#include "platform/ui/CDC.h"

#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

Qt::PenStyle ToPenStyle(UINT style)
{
    switch (style) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    case PS_NULL: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle ToHatchStyle(ULONG_PTR hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

QPainter::CompositionMode ToCompositionMode(int rop2)
{
    switch (rop2) {
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QPolygon ToPolygon(const POINT* lpPoints, int nCount)
{
    QPolygon polygon(nCount);
    for (int i = 0; i < nCount; ++i)
        polygon.setPoint(i, lpPoints[i].x, lpPoints[i].y);
    return polygon;
}

// A shape's painter state lives only while the shape is drawn, so code that
// sets the painter itself keeps what it set.
class CShapeState {
public:
    explicit CShapeState(QPainter* painter) : m_painter(painter)
    {
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    ~CShapeState() { m_painter->restore(); }
    CShapeState(const CShapeState&) = delete;
    CShapeState& operator=(const CShapeState&) = delete;

private:
    QPainter* m_painter;
};

} // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (m_pPainter == nullptr || lpszString == nullptr)
        return FALSE;
    const int length = nCount < 0 ? static_cast<int>(std::strlen(lpszString)) : nCount;
    const QString text = QString::fromUtf8(lpszString, length);
    const QFontMetrics metrics(m_pPainter->font());
    // Win32 places text by the top-left corner of its cell.
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    if (m_bkMode == OPAQUE)
        m_pPainter->fillRect(cell, AfxColorToQt(m_bkColor));
    m_pPainter->save();
    m_pPainter->setPen(AfxColorToQt(m_textColor));
    m_pPainter->drawText(QPoint(x, y + metrics.ascent()), text);
    m_pPainter->restore();
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_current;
    m_current = CPoint(x, y);
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    const POINT points[2] = {{m_current.x, m_current.y}, {x, y}};
    m_current = CPoint(x, y);
    return Polyline(points, 2);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_pPainter == nullptr)
        return FALSE;
    CRect rect(x1, y1, x2, y2);
    rect.NormalizeRect();
    const CShapeState state(m_pPainter);
    ApplyRasterOp();
    return PaintRectangle(rect);
}

BOOL CDC::PaintRectangle(const CRect& rect)
{
    const LOGPEN& pen = m_pPen->GetLogPen();
    const int width = pen.lopnStyle == PS_NULL ? 0 : std::max<int>(1, pen.lopnWidth.x);
    // A wide pen is centred on the frame, as GDI draws it.
    CRect outer = rect;
    outer.InflateRect((width - 1) / 2, (width - 1) / 2);
    CRect inner = outer;
    inner.DeflateRect(width, width);
    if (m_pBrush->GetLogBrush().lbStyle != BS_NULL && inner.Width() > 0 && inner.Height() > 0) {
        ApplyBrush();
        m_pPainter->fillRect(QRect(inner.left, inner.top, inner.Width(), inner.Height()), m_pPainter->brush());
    }
    if (width == 0 || outer.Width() <= 0 || outer.Height() <= 0)
        return TRUE;
    const QColor color = AfxColorToQt(Resolve(pen.lopnColor));
    // Four bands that do not overlap: the top and bottom rows whole, the
    // sides between them.
    const int topHeight = std::min<int>(width, outer.Height());
    const int bottomHeight = std::min<int>(width, outer.Height() - topHeight);
    m_pPainter->fillRect(QRect(outer.left, outer.top, outer.Width(), topHeight), color);
    if (bottomHeight > 0)
        m_pPainter->fillRect(QRect(outer.left, outer.bottom - bottomHeight, outer.Width(), bottomHeight), color);
    const int sideHeight = outer.Height() - topHeight - bottomHeight;
    if (sideHeight <= 0)
        return TRUE;
    const int leftWidth = std::min<int>(width, outer.Width());
    const int rightWidth = std::min<int>(width, outer.Width() - leftWidth);
    m_pPainter->fillRect(QRect(outer.left, outer.top + topHeight, leftWidth, sideHeight), color);
    if (rightWidth > 0)
        m_pPainter->fillRect(QRect(outer.right - rightWidth, outer.top + topHeight, rightWidth, sideHeight), color);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    if (m_pPainter == nullptr || lpPoints == nullptr || nCount < 2)
        return FALSE;
    const CShapeState state(m_pPainter);
    ApplyRasterOp();
    ApplyPen();
    m_pPainter->drawPolyline(ToPolygon(lpPoints, nCount));
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    if (m_pPainter == nullptr || lpPoints == nullptr || nCount < 2)
        return FALSE;
    const CShapeState state(m_pPainter);
    ApplyRasterOp();
    ApplyPen();
    ApplyBrush();
    m_pPainter->drawPolygon(ToPolygon(lpPoints, nCount), Qt::OddEvenFill);
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return PaintInBox(x1, y1, x2, y2, [this](const QRect& box) { m_pPainter->drawEllipse(box); });
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int nWidth, int nHeight)
{
    // The corners are quarters of an ellipse nWidth wide and nHeight high.
    return PaintInBox(x1, y1, x2, y2, [this, nWidth, nHeight](const QRect& box) {
        m_pPainter->drawRoundedRect(box, std::abs(nWidth) / 2.0, std::abs(nHeight) / 2.0, Qt::AbsoluteSize);
    });
}

template <class PaintFn>
BOOL CDC::PaintInBox(int x1, int y1, int x2, int y2, PaintFn paint)
{
    if (m_pPainter == nullptr)
        return FALSE;
    CRect rect(x1, y1, x2, y2);
    rect.NormalizeRect();
    // An empty box holds no figure (a rubber band that has not moved yet).
    if (rect.IsRectEmpty())
        return TRUE;
    const CShapeState state(m_pPainter);
    ApplyRasterOp();
    ApplyPen();
    ApplyBrush();
    // The box excludes its right and bottom edges, as GDI's does.
    paint(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    return TRUE;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* previous = m_pPen;
    if (pPen != nullptr)
        m_pPen = pPen;
    return previous;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    CBrush* previous = m_pBrush;
    if (pBrush != nullptr)
        m_pBrush = pBrush;
    return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (auto* pPen = dynamic_cast<CPen*>(pObject))
        return SelectObject(pPen);
    if (auto* pBrush = dynamic_cast<CBrush*>(pObject))
        return SelectObject(pBrush);
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return SelectObject(CGdiObject::GetStockObject(nIndex));
}

int CDC::SetROP2(int nDrawMode)
{
    switch (nDrawMode) {
    case R2_NOT:
    case R2_XORPEN:
    case R2_NOTXORPEN:
    case R2_COPYPEN: {
        const int previous = m_nRop2;
        m_nRop2 = nDrawMode;
        return previous;
    }
    default:
        return 0;
    }
}

int CDC::GetDeviceCaps(int nIndex) const
{
    if (nIndex == RASTERCAPS)
        return m_bPaletteDevice ? RC_PALETTE : 0;
    const QPaintDevice* pDevice = m_pPainter != nullptr ? m_pPainter->device() : nullptr;
    if (pDevice == nullptr)
        return 0;
    switch (nIndex) {
    case HORZRES: return pDevice->width();
    case VERTRES: return pDevice->height();
    case LOGPIXELSX: return pDevice->logicalDpiX();
    case LOGPIXELSY: return pDevice->logicalDpiY();
    default: return 0;
    }
}

COLORREF CDC::Resolve(COLORREF color) const
{
    if (!IsPaletteIndexColor(color))
        return color & 0x00FFFFFF;
    const size_t index = color & 0xFFFF;
    // An index past the palette shows entry 0, as the device maps it.
    if (index < m_paletteColors.size())
        return m_paletteColors[index];
    return m_paletteColors.empty() ? 0 : m_paletteColors.front();
}

void CDC::ApplyPen() const
{
    const LOGPEN& logPen = m_pPen->GetLogPen();
    if (logPen.lopnStyle == PS_NULL) {
        m_pPainter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(AfxColorToQt(Resolve(logPen.lopnColor)));
    pen.setStyle(ToPenStyle(logPen.lopnStyle));
    if (logPen.lopnWidth.x <= 1) {
        // A one-pixel line leaves out its last pixel, as GDI draws it.
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        pen.setWidth(logPen.lopnWidth.x);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    m_pPainter->setPen(pen);
}

void CDC::ApplyBrush() const
{
    const LOGBRUSH& logBrush = m_pBrush->GetLogBrush();
    switch (logBrush.lbStyle) {
    case BS_NULL:
        m_pPainter->setBrush(Qt::NoBrush);
        return;
    case BS_HATCHED:
        m_pPainter->setBrush(QBrush(AfxColorToQt(Resolve(logBrush.lbColor)), ToHatchStyle(logBrush.lbHatch)));
        m_pPainter->setBackground(AfxColorToQt(Resolve(m_bkColor)));
        m_pPainter->setBackgroundMode(m_bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        return;
    default:
        m_pPainter->setBrush(AfxColorToQt(Resolve(logBrush.lbColor)));
        return;
    }
}

void CDC::ApplyRasterOp() const
{
    m_pPainter->setCompositionMode(ToCompositionMode(m_nRop2));
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    if (m_pPainter == nullptr)
        return;
    const CRect area(rect);
    m_pPainter->fillRect(area.left, area.top, area.Width(), area.Height(), AfxColorToQt(color));
    m_bkColor = color;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_textColor;
    m_textColor = color;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_bkColor;
    m_bkColor = color;
    return previous;
}

int CDC::SetBkMode(int nBkMode)
{
    const int previous = m_bkMode;
    m_bkMode = nBkMode;
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint previous = m_origin;
    if (m_pPainter != nullptr)
        m_pPainter->translate(x - m_origin.x, y - m_origin.y);
    m_origin = CPoint(x, y);
    return previous;
}

BOOL CDC::DrawCellText(LPCTSTR lpszText, const RECT& rect, UINT nFormat, const CDCFont& font, COLORREF color)
{
    if (m_pPainter == nullptr || lpszText == nullptr)
        return FALSE;
    const CRect area(rect);
    m_pPainter->save();
    QFont qfont = m_pPainter->font();
    if (!font.face.IsEmpty())
        qfont.setFamily(AfxToQt(font.face));
    if (font.nPoints > 0)
        qfont.setPointSize(font.nPoints);
    qfont.setBold(font.bBold != FALSE);
    qfont.setItalic(font.bItalic != FALSE);
    qfont.setUnderline(font.bUnderline != FALSE);
    qfont.setStrikeOut(font.bStrikeOut != FALSE);
    m_pPainter->setFont(qfont);
    m_pPainter->setPen(AfxColorToQt(color));
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    if (nFormat & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    const QRect box(area.left, area.top, area.Width(), area.Height());
    m_pPainter->setClipRect(box, Qt::IntersectClip);
    m_pPainter->drawText(box, flags, AfxToQt(lpszText));
    m_pPainter->restore();
    return TRUE;
}

void CDC::DrawCellLine(int x1, int y1, int x2, int y2, COLORREF color)
{
    if (m_pPainter == nullptr)
        return;
    m_pPainter->save();
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setPen(QPen(AfxColorToQt(color), 0));
    m_pPainter->drawLine(x1, y1, x2, y2);
    m_pPainter->restore();
}

void CDC::DrawPicture(const RECT& rect, const QImage& image)
{
    if (m_pPainter == nullptr)
        return;
    const CRect area(rect);
    m_pPainter->drawImage(QRect(area.left, area.top, area.Width(), area.Height()), image);
}
