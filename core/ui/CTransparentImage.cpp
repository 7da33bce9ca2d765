#include "core/ui/CTransparentImage.h"

#include "platform/ui/CBitmap.h"
#include "platform/ui/COXSkin.h"

#include <QBitmap>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <functional>

IMPLEMENT_DYNAMIC(CTransparentImage, CStatic)

namespace {

// Hands a widget's paint events to a function that says whether it painted.
class CPaintHook : public QObject {
public:
    explicit CPaintHook(std::function<bool(QWidget*)> paint) : m_paint(std::move(paint)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        return m_paint(static_cast<QWidget*>(watched));
    }

private:
    std::function<bool(QWidget*)> m_paint;
};

} // namespace

CTransparentImage::CTransparentImage() = default;

CTransparentImage::~CTransparentImage()
{
    if (m_painter != nullptr && m_hWnd != nullptr)
        m_hWnd->removeEventFilter(m_painter.get());
}

BOOL CTransparentImage::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CStatic::Create(lpszText, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    StartPainting();
    return TRUE;
}

BOOL CTransparentImage::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CStatic::SubclassDlgItem(nID, pParent))
        return FALSE;
    StartPainting();
    return TRUE;
}

void CTransparentImage::StartPainting()
{
    m_painter = std::make_unique<CPaintHook>([this](QWidget* widget) { return Paint(widget); });
    m_hWnd->installEventFilter(m_painter.get());
}

void CTransparentImage::SetBitmap(const CBitmap& bitmap)
{
    auto* label = qobject_cast<QLabel*>(m_hWnd);
    if (label == nullptr)
        return;
    if (bitmap.Image().isNull())
        label->setPixmap(QPixmap());
    else
        label->setPixmap(QPixmap::fromImage(bitmap.Image()));
    label->update();
}

QImage CTransparentImage::GetBitmapImage() const
{
    const auto* label = qobject_cast<const QLabel*>(m_hWnd);
    if (label == nullptr || label->pixmap().isNull())
        return {};
    return label->pixmap().toImage();
}

QImage CTransparentImage::ComposeMasked(const QImage& bitmap, const QSize& client, COLORREF crTransparent)
{
    const QColor transparent = AfxColorToQt(crTransparent);
    QImage field(client, QImage::Format_RGB32);
    field.fill(transparent);
    {
        QPainter painter(&field);
        painter.drawImage(0, 0, bitmap);
    }
    QPixmap masked = QPixmap::fromImage(field);
    masked.setMask(masked.createMaskFromColor(transparent, Qt::MaskInColor));
    return masked.toImage();
}

bool CTransparentImage::Paint(QWidget* widget) const
{
    const QImage bitmap = GetBitmapImage();
    if (bitmap.isNull() || widget->width() <= 0 || widget->height() <= 0)
        return false;
    QPainter painter(widget);
    painter.drawImage(0, 0, ComposeMasked(bitmap, widget->size(), m_crTransparent));
    return true;
}
