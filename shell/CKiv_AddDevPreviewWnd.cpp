#include "shell/CKiv_AddDevPreviewWnd.h"

#include "widgets/CMyStatic.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

IMPLEMENT_DYNAMIC(CKiv_AddDevPreviewWnd, CWnd)

namespace {

const QColor kPreviewBlue(0, 0, 255);

} // namespace

CKiv_AddDevPreviewWnd::CKiv_AddDevPreviewWnd() = default;

CKiv_AddDevPreviewWnd::~CKiv_AddDevPreviewWnd()
{
    m_painter.reset();
}

BOOL CKiv_AddDevPreviewWnd::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID))
        return FALSE;
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) {
        QPainter painter(widget);
        Paint(painter, widget->rect(), GetDialogBackground());
        return true;
    });
    return TRUE;
}

QColor CKiv_AddDevPreviewWnd::GetDialogBackground() const
{
    // The dialog's background is what its own palette paints its window
    // with; without a parent the window's own palette stands in.
    const QWidget* owner = m_hWnd != nullptr && m_hWnd->parentWidget() != nullptr ? m_hWnd->parentWidget() : m_hWnd;
    if (owner == nullptr)
        return QPalette().color(QPalette::Window);
    return owner->palette().color(owner->backgroundRole());
}

void CKiv_AddDevPreviewWnd::Paint(QPainter& painter, const QRect& client, const QColor& background)
{
    painter.fillRect(client, background);
    const QBrush previous = painter.brush();
    painter.setBrush(QBrush(kPreviewBlue));
    // The ellipse's bounding box is the client rectangle, right and bottom
    // edges excluded as GDI draws them.
    painter.drawEllipse(client.adjusted(0, 0, -1, -1));
    painter.setBrush(previous);
}
