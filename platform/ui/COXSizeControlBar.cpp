#include "platform/ui/COXSizeControlBar.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WndWidgets.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

IMPLEMENT_DYNAMIC(COXSizeControlBar, CControlBar)

using CAfxDockWidget = TAfxWindowWidget<QDockWidget>;

// The bar's dock widget: tells the bar before it first shows. A dock shows
// through setVisible when it is shown with its frame on screen, and with
// its frame when it was marked to show before the frame showed; the second
// way reaches it only as the show event, before anything is painted.
class CSizeBarDock : public CAfxDockWidget {
public:
    using CAfxDockWidget::CAfxDockWidget;

    void setVisible(bool visible) override
    {
        if (visible && (isWindow() || (parentWidget() != nullptr && parentWidget()->isVisible())))
            TellBar();
        CAfxDockWidget::setVisible(visible);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            TellBar();
        return CAfxDockWidget::event(event);
    }

private:
    void TellBar()
    {
        if (auto* bar = dynamic_cast<COXSizeControlBar*>(afxui::PermanentWnd(this)))
            bar->MakeShownContents();
    }
};

namespace {

// A bar's client area starts at the size given at creation, or at a size
// that shows a few lines when none was given.
class CSizeBarClient : public QWidget {
public:
    CSizeBarClient(const QSize& size, QWidget* parent) : QWidget(parent), m_size(size) {}
    QSize sizeHint() const override { return m_size; }
    void SetHintWidth(int cx) { m_size.setWidth(cx); }

private:
    QSize m_size;
};

constexpr int DefaultClientWidth = 400;
constexpr int DefaultClientHeight = 120;

} // namespace

// Tells the bar when its client area is resized.
class CSizeBarClientFilter : public QObject {
public:
    CSizeBarClientFilter(COXSizeControlBar* bar, QObject* parent) : QObject(parent), m_bar(bar) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_bar->m_hWnd != nullptr)
            m_bar->ClientAreaChanged();
        return false;
    }

private:
    COXSizeControlBar* m_bar;
};

BOOL COXSizeControlBar::Create(CWnd* pParentWnd, LPCTSTR lpszTitle, UINT nID, DWORD dwStyle, const RECT& rect)
{
    auto* window = pParentWnd != nullptr ? qobject_cast<QMainWindow*>(pParentWnd->m_hWnd) : nullptr;
    if (window == nullptr || m_hWnd != nullptr)
        return FALSE;
    auto* dock = new CSizeBarDock(AfxToQt(lpszTitle), window);
    afxui::MarkWindow(dock, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    dock->setObjectName(QStringLiteral("bar%1").arg(nID));
    const CRect area(rect);
    const QSize size = area.IsRectEmpty() ? QSize(DefaultClientWidth, DefaultClientHeight)
                                          : QSize(area.Width(), area.Height());
    auto* client = new CSizeBarClient(size, dock);
    client->resize(size);
    dock->setWidget(client);
    afxui::SetClientArea(dock, client);
    AttachCreatedWidget(dock);
    m_dwStyle = dwStyle;

    CREATESTRUCT create;
    create.lpszName = lpszTitle;
    create.style = dwStyle;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    client->installEventFilter(new CSizeBarClientFilter(this, dock));
    QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [this] { ClientAreaChanged(); });
    window->addDockWidget((dwStyle & CBRS_ALIGN_TOP) ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea, dock);
    dock->setVisible((dwStyle & WS_VISIBLE) != 0);
    Register(static_cast<CFrameWnd*>(pParentWnd));
    ClientAreaChanged();
    return TRUE;
}

void COXSizeControlBar::ClientAreaChanged()
{
    QWidget* client = afxui::ClientArea(m_hWnd);
    if (client == nullptr)
        return;
    OnSizedOrDocked(client->width(), client->height(), IsFloating(), 0);
}

void COXSizeControlBar::OnSizedOrDocked(int, int, BOOL, int) {}

void COXSizeControlBar::MakeShownContents()
{
    if (m_bShown || m_hWnd == nullptr)
        return;
    m_bShown = TRUE;
    OnFirstShow();
}

void COXSizeControlBar::EnsureClientWidth(int cx)
{
    auto* client = dynamic_cast<CSizeBarClient*>(afxui::ClientArea(m_hWnd));
    if (client == nullptr || client->sizeHint().width() >= cx)
        return;
    client->SetHintWidth(cx);
    client->updateGeometry();
    if (client->width() < cx)
        client->resize(cx, client->height());
}
