#include "shell/CMyBackgroundPainter.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>

namespace {

constexpr const char* TextFace = "Verdana";
constexpr double TextPoints = 26.0;
constexpr int TextWeight = 700;

// Paints the MDI area's background in place of Qt's.
class CBackgroundFilter : public QObject {
public:
    CBackgroundFilter(const CMyBackgroundPainter& painter, QWidget* viewport)
        : m_painter(painter), m_viewport(viewport)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_viewport || event->type() != QEvent::Paint)
            return false;
        QPainter painter(m_viewport);
        CDC dc(&painter);
        const QRect area = m_viewport->rect();
        m_painter.Paint(&dc, CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1));
        return true;
    }

private:
    const CMyBackgroundPainter& m_painter;
    QWidget* m_viewport;
};

} // namespace

CMyBackgroundPainter::CMyBackgroundPainter()
{
    m_font.setFamily(TextFace);
    m_font.setPointSizeF(TextPoints);
    m_font.setWeight(static_cast<QFont::Weight>(TextWeight));
}

CMyBackgroundPainter::~CMyBackgroundPainter() = default;

BOOL CMyBackgroundPainter::Attach(CMDIFrameWnd* pFrame)
{
    QMdiArea* area = pFrame != nullptr ? pFrame->GetMdiArea() : nullptr;
    if (area == nullptr)
        return FALSE;
    m_pFrame = pFrame;
    m_filter = std::make_unique<CBackgroundFilter>(*this, area->viewport());
    area->viewport()->installEventFilter(m_filter.get());
    Repaint();
    return TRUE;
}

void CMyBackgroundPainter::SetText(LPCTSTR lpszText)
{
    m_strText = lpszText != nullptr ? lpszText : "";
    Repaint();
}

void CMyBackgroundPainter::SetWallpaper(const QImage& wallpaper)
{
    m_wallpaper = wallpaper;
    Repaint();
}

void CMyBackgroundPainter::Repaint() const
{
    if (m_pFrame != nullptr && m_pFrame->GetMdiArea() != nullptr)
        m_pFrame->GetMdiArea()->viewport()->update();
}

void CMyBackgroundPainter::Paint(CDC* pDC, const CRect& client) const
{
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    const QRect area(client.left, client.top, client.Width(), client.Height());
    if (m_wallpaper.isNull())
        pDC->FillSolidRect(client, m_crBack);
    else
        painter->drawTiledPixmap(area, QPixmap::fromImage(m_wallpaper));
    if (m_strText.IsEmpty())
        return;
    painter->save();
    painter->setFont(m_font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_crText);
    pDC->TextOut(m_ptText.x, m_ptText.y, m_strText);
    painter->restore();
}
