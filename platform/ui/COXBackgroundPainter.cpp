#include "platform/ui/COXBackgroundPainter.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace {

// Paints the MDI area's background in place of Qt's.
class CBackgroundFilter : public QObject {
public:
    CBackgroundFilter(const COXBackgroundPainter& painter, QWidget* viewport)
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
    const COXBackgroundPainter& m_painter;
    QWidget* m_viewport;
};

QImage LoadImage(const CString& path)
{
    return path.IsEmpty() ? QImage() : QImage(AfxToQt(path));
}

} // namespace

COXBackgroundPainter::COXBackgroundPainter() = default;

COXBackgroundPainter::~COXBackgroundPainter() = default;

BOOL COXBackgroundPainter::Attach(CMDIFrameWnd* pFrame, LPCTSTR lpszImageName, PaintType paintType,
                                  COLORREF crBack)
{
    QMdiArea* area = pFrame != nullptr ? pFrame->GetMdiArea() : nullptr;
    if (area == nullptr)
        return FALSE;
    m_pFrame = pFrame;
    m_paintType = paintType;
    m_crBack = crBack;
    SetWallpaper(lpszImageName);
    m_filter = std::make_unique<CBackgroundFilter>(*this, area->viewport());
    area->viewport()->installEventFilter(m_filter.get());
    Repaint();
    return TRUE;
}

BOOL COXBackgroundPainter::SetWallpaper(LPCTSTR lpszImageName)
{
    const bool bNone = lpszImageName == nullptr || *lpszImageName == '\0';
    m_namedImage = bNone ? QImage() : LoadImage(AfxFindNamedBitmapFile(lpszImageName));
    Repaint();
    return bNone || !m_namedImage.isNull() ? TRUE : FALSE;
}

BOOL COXBackgroundPainter::SetWallpaper(UINT nBitmapID)
{
    m_resourceImage = nBitmapID == 0 ? QImage() : LoadImage(AfxFindBitmapFile(nBitmapID));
    Repaint();
    return nBitmapID == 0 || !m_resourceImage.isNull() ? TRUE : FALSE;
}

void COXBackgroundPainter::SetWallpaper(const QImage& wallpaper)
{
    m_givenImage = wallpaper;
    Repaint();
}

void COXBackgroundPainter::SetPaintType(PaintType paintType)
{
    m_paintType = paintType;
    Repaint();
}

void COXBackgroundPainter::SetBackColor(COLORREF color)
{
    m_crBack = color;
    Repaint();
}

COLORREF COXBackgroundPainter::GetBackColor() const
{
    return m_crBack == CLR_DEFAULT ? DefaultBackColor : m_crBack;
}

const QImage& COXBackgroundPainter::Wallpaper() const
{
    if (!m_givenImage.isNull())
        return m_givenImage;
    return !m_namedImage.isNull() ? m_namedImage : m_resourceImage;
}

void COXBackgroundPainter::Repaint() const
{
    if (m_pFrame != nullptr && m_pFrame->GetMdiArea() != nullptr)
        m_pFrame->GetMdiArea()->viewport()->update();
}

void COXBackgroundPainter::Paint(CDC* pDC, const CRect& client) const
{
    DrawWallpaper(pDC, client);
}

void COXBackgroundPainter::DrawWallpaper(CDC* pDC, const CRect& client) const
{
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    const QImage& wallpaper = Wallpaper();
    const QRect area(client.left, client.top, client.Width(), client.Height());
    if (wallpaper.isNull() || m_paintType != Tile)
        pDC->FillSolidRect(client, GetBackColor());
    if (wallpaper.isNull())
        return;
    switch (m_paintType) {
    case Tile:
        painter->drawTiledPixmap(area, QPixmap::fromImage(wallpaper));
        break;
    case Stretch:
        painter->drawImage(area, wallpaper);
        break;
    case Center: {
        QRect place(QPoint(), wallpaper.size());
        place.moveCenter(area.center());
        painter->drawImage(place, wallpaper);
        break;
    }
    case TopLeft:
        painter->drawImage(area.topLeft(), wallpaper);
        break;
    }
}
