#include "widgets/MySECBitmapFormView.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/ResourceStore.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTextEdit>

IMPLEMENT_DYNAMIC(MySECBitmapFormView, CFormView)

namespace {

// Displays of this many bits per pixel or fewer work with a palette.
constexpr int kPaletteDisplayDepth = 8;

int ScreenDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->depth() : 32;
}

// Paints the view's background before the form's controls paint, while
// the view still owns its window.
class CBackgroundPainter : public QObject {
public:
    CBackgroundPainter(MySECBitmapFormView* view, QWidget* viewWidget, QWidget* surface)
        : QObject(surface), m_view(view), m_viewWidget(viewWidget)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_viewWidget || CWnd::FromHandlePermanent(m_viewWidget) != m_view)
            return false;
        QPainter painter(static_cast<QWidget*>(watched));
        m_view->OnEraseBkgnd(painter);
        return false; // the form itself paints nothing more
    }

private:
    MySECBitmapFormView* m_view;
    QPointer<QWidget> m_viewWidget;
};

// The controls that ask their parent for the colours of a static: static
// texts, group boxes, check boxes, radio buttons and read-only edits.
// Sliders, editable edits, lists and push buttons keep their own.
bool PaintsAsStatic(const QWidget* widget)
{
    if (qobject_cast<const QSlider*>(widget) != nullptr)
        return false;
    if (qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QGroupBox*>(widget) != nullptr ||
        qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr)
        return true;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->isReadOnly() || !edit->isEnabled();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return edit->isReadOnly() || !edit->isEnabled();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->isReadOnly() || !edit->isEnabled();
    return false;
}

} // namespace

MySECBitmapFormView::MySECBitmapFormView(UINT nIDTemplate) : CFormView(nIDTemplate) {}

MySECBitmapFormView::~MySECBitmapFormView() = default;

QWidget* MySECBitmapFormView::CreateViewWidget(QWidget* parent)
{
    QWidget* widget = CFormView::CreateViewWidget(parent);
    if (widget == nullptr)
        return nullptr;
    // The picture reaches the view's edges.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->setFrameShape(QFrame::NoFrame);
    m_pSurface->installEventFilter(new CBackgroundPainter(this, widget, m_pSurface));
    // A view created after SetBitmap takes its background now.
    if (m_pImage != nullptr)
        UpdateControlBackgrounds();
    return widget;
}

int MySECBitmapFormView::SetBitmap(LPCTSTR lpszResource, int nMode)
{
    m_pImage.reset();
    m_nMode = nMode;
    const CString path = AfxFindNamedBitmapFile(lpszResource);
    auto image = std::make_unique<CDibImage>();
    if (path.IsEmpty() || !image->LoadFile(path) || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        // No picture: the view draws as a plain form view, and an empty
        // image is never tiled.
        CString text;
        text.Format("Background bitmap '%s' is not a readable bitmap resource.",
                    lpszResource != nullptr ? lpszResource : "");
        GetLogFile().Log(text);
    } else {
        m_pImage = std::move(image);
    }
    SetPalette(nullptr); // true-colour images carry none
    if (m_pImage != nullptr)
        SetBkgndDrawMode(ScreenDepth() <= kPaletteDisplayDepth && m_pImage->QueryPalette() == 0 ? 1 : 0);
    UpdateControlBackgrounds();
    if (m_pSurface != nullptr)
        m_pSurface->update();
    return 1;
}

CPalette* MySECBitmapFormView::SetPalette(CPalette* pPalette)
{
    CPalette* pPrevious = m_pPalette;
    m_pPalette = pPalette;
    return pPrevious;
}

void MySECBitmapFormView::SetBkgndDrawMode(int nFlag)
{
    if (m_pImage != nullptr)
        m_pImage->SetDrawFlag(nFlag);
}

QBrush MySECBitmapFormView::CtlColorChild(CWnd* pChild)
{
    QWidget* widget = pChild->m_hWnd;
    const QBrush brush = GetBkgndBrush();
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setBrush(role, brush.style() == Qt::NoBrush ? QBrush(Qt::transparent) : brush);
    widget->setPalette(palette);
    widget->setAutoFillBackground(false);
    return brush;
}

BOOL MySECBitmapFormView::OnCtlColor(CWnd* pChild)
{
    if (m_pImage == nullptr || pChild == nullptr || pChild->m_hWnd == nullptr || !PaintsAsStatic(pChild->m_hWnd))
        return FALSE;
    CtlColorChild(pChild);
    return TRUE;
}

void MySECBitmapFormView::UpdateControlBackgrounds()
{
    if (m_pSurface == nullptr)
        return;
    // Only the form's controls are windows; their inner widgets are not.
    for (QWidget* child : m_pSurface->findChildren<QWidget*>())
        if (CWnd* pChild = CWnd::FromHandle(child))
            OnCtlColor(pChild);
}

BOOL MySECBitmapFormView::OnEraseBkgnd(QPainter& painter)
{
    const QRect client = painter.device() != nullptr
                             ? QRect(0, 0, painter.device()->width(), painter.device()->height())
                             : QRect();
    if (m_pImage == nullptr) {
        // The default erase: the form's own window colour.
        if (m_pSurface != nullptr)
            painter.fillRect(client, m_pSurface->palette().window());
        return FALSE;
    }
    const QRect whole(0, 0, m_pImage->GetWidth(), m_pImage->GetHeight());
    switch (m_nMode) {
    case MODE_CENTER:
        if (m_pSurface != nullptr)
            painter.fillRect(client, m_pSurface->palette().window());
        m_pImage->Draw(painter,
                       QRect((client.width() - whole.width()) / 2, (client.height() - whole.height()) / 2,
                             whole.width(), whole.height()),
                       whole);
        break;
    case MODE_STRETCH:
        m_pImage->Draw(painter, client, whole);
        break;
    default:
        DrawTiled(painter, client);
        break;
    }
    return TRUE;
}

void MySECBitmapFormView::DrawTiled(QPainter& painter, const QRect& client) const
{
    const int w = m_pImage->GetWidth();
    const int h = m_pImage->GetHeight();
    const QRect whole(0, 0, w, h);
    for (int y = 0; y < client.height(); y += h)
        for (int x = 0; x < client.width(); x += w)
            m_pImage->Draw(painter, QRect(x, y, w, h), whole);
}
