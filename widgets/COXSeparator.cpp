#include "widgets/COXSeparator.h"

#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "widgets/CMyStatic.h"

#include <QPainter>
#include <QWidget>

IMPLEMENT_DYNAMIC(COXSeparator, CStatic)

namespace {

// Room left between the text and the line on either side.
constexpr int kTextMargin = 4;

} // namespace

COXSeparator::COXSeparator() = default;
COXSeparator::~COXSeparator() = default;

BOOL COXSeparator::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CStatic::Create(lpszText, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    InstallPainter();
    return TRUE;
}

BOOL COXSeparator::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CStatic::SubclassDlgItem(nID, pParent))
        return FALSE;
    InstallPainter();
    return TRUE;
}

void COXSeparator::InstallPainter()
{
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) {
        Paint(widget);
        return true;
    });
}

void COXSeparator::SetSeparatorColors(COLORREF crShadow, COLORREF crHighlight)
{
    m_crShadow = crShadow;
    m_crHighlight = crHighlight;
}

void COXSeparator::Paint(QWidget* widget) const
{
    QPainter painter(widget);
    painter.setFont(widget->font());
    const QString text = afxui::WindowText(widget);
    const QRect client = widget->rect();
    const int textWidth = text.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(text) + 2 * kTextMargin;
    const int textLeft = (client.width() - textWidth) / 2;
    const int y = client.height() / 2;
    auto drawLine = [&](int x0, int x1) {
        if (x1 <= x0)
            return;
        painter.setPen(AfxColorToQt(m_crShadow));
        painter.drawLine(x0, y, x1, y);
        painter.setPen(AfxColorToQt(m_crHighlight));
        painter.drawLine(x0, y + 1, x1, y + 1);
    };
    drawLine(0, textLeft - 1);
    drawLine(textLeft + textWidth, client.width() - 1);
    painter.setPen(AfxColorToQt(m_crText));
    painter.drawText(client, Qt::AlignCenter, text);
}
