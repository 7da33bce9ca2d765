#include "platform/ui/CDC.h"

#include "platform/ui/QtBridge.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstring>

namespace {

QColor ToColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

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
        m_pPainter->fillRect(cell, ToColor(m_bkColor));
    m_pPainter->save();
    m_pPainter->setPen(ToColor(m_textColor));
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
    if (m_pPainter == nullptr)
        return FALSE;
    m_pPainter->drawLine(m_current.x, m_current.y, x, y);
    m_current = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_pPainter == nullptr)
        return FALSE;
    // Win32 rectangles exclude their right and bottom edges.
    m_pPainter->drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    return TRUE;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    if (m_pPainter == nullptr)
        return;
    const CRect area(rect);
    m_pPainter->fillRect(area.left, area.top, area.Width(), area.Height(), ToColor(color));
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
