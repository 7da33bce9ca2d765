#include "platform/ui/CView.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/WndWidgets.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <set>

IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {

std::set<const CView*>& LiveViews()
{
    static std::set<const CView*> views;
    return views;
}

using CAfxScrollArea = TAfxWindowWidget<QScrollArea>;

// Paints and forwards the mouse of a scrolled view's drawing surface.
class CSurfaceFilter : public QObject {
public:
    CSurfaceFilter(CView* view, QScrollArea* area, QObject* parent) : QObject(parent), m_view(view), m_area(area) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!AfxIsLiveViewPublic(m_view) || m_view->m_hWnd == nullptr)
            return false;
        if (event->type() == QEvent::Paint) {
            m_view->PaintSurface();
            return true;
        }
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
            return false;
        // The view hears the mouse in its window's coordinates, as Win32
        // gives them; a scrolled view adds its scroll position itself.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF offset(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
        QMouseEvent moved(mouse->type(), mouse->position() - offset, mouse->globalPosition(), mouse->button(),
                          mouse->buttons(), mouse->modifiers());
        return m_view->OnQtEvent(&moved) != FALSE;
    }

    static bool AfxIsLiveViewPublic(const CView* view) { return LiveViews().count(view) != 0; }

private:
    CView* m_view;
    QScrollArea* m_area;
};

} // namespace

bool AfxIsLiveView(const CView* pView)
{
    return pView != nullptr && LiveViews().count(pView) != 0;
}

CView::CView()
{
    LiveViews().insert(this);
}

CView::~CView()
{
    LiveViews().erase(this);
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && m_hWnd != nullptr)
        m_hWnd->setFocus(Qt::OtherFocusReason);
}

QWidget* CView::CreateViewWidget(QWidget*)
{
    return new CAfxWidget;
}

QWidget* CView::DrawingSurface() const
{
    return m_hWnd;
}

void CView::OnPrepareDC(CDC*)
{
}

BOOL CView::CreateView(CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    QWidget* widget = CreateViewWidget(pParentWnd->m_hWnd);
    if (widget == nullptr)
        return FALSE;
    afxui::MarkWindow(widget, AfxControlKind::Window, static_cast<int>(nID), WS_CHILD | WS_VISIBLE);
    afxui::PlaceChildWindow(pParentWnd->m_hWnd, widget);
    AttachCreatedWidget(widget);
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr)
        pContext->m_pCurrentDoc->AddView(this);
    CREATESTRUCT create;
    create.lpCreateParams = pContext;
    create.style = WS_CHILD | WS_VISIBLE;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        // The caller deletes the view; its window goes without deleting it.
        if (m_pDocument != nullptr)
            m_pDocument->RemoveView(this);
        QWidget* gone = Detach();
        afxui::MarkDead(gone);
        gone->deleteLater();
        return FALSE;
    }
    widget->show();
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ? TRUE : FALSE;
}

BOOL CView::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint && DrawingSurface() == m_hWnd) {
        PaintSurface();
        return TRUE;
    }
    return CWnd::OnQtEvent(event);
}

void CView::PaintSurface()
{
    QPainter painter(DrawingSurface());
    CDC dc(&painter);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::PostNcDestroy()
{
    delete this;
}

// ---------------------------------------------------------------------------

QWidget* CScrollView::CreateViewWidget(QWidget*)
{
    auto* area = new CAfxScrollArea;
    area->setWidgetResizable(true);
    m_pSurface = new QWidget;
    m_pSurface->setMinimumSize(m_totalSize.cx, m_totalSize.cy);
    m_pSurface->setMouseTracking(true);
    area->setWidget(m_pSurface);
    m_pSurface->installEventFilter(new CSurfaceFilter(this, area, m_pSurface));
    return area;
}

QWidget* CScrollView::DrawingSurface() const
{
    return m_pSurface != nullptr ? m_pSurface : m_hWnd;
}

void CScrollView::OnPrepareDC(CDC*)
{
    // The surface scrolls inside the view, so it already paints in the
    // drawing's own coordinates.
}

void CScrollView::SetScrollSizes(int, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_totalSize = CSize(sizeTotal);
    if (m_pSurface != nullptr)
        m_pSurface->setMinimumSize(sizeTotal.cx, sizeTotal.cy);
    auto* area = qobject_cast<QScrollArea*>(m_hWnd);
    if (area == nullptr)
        return;
    if (sizePage.cx > 0)
        area->horizontalScrollBar()->setPageStep(sizePage.cx);
    if (sizePage.cy > 0)
        area->verticalScrollBar()->setPageStep(sizePage.cy);
    if (sizeLine.cx > 0)
        area->horizontalScrollBar()->setSingleStep(sizeLine.cx);
    if (sizeLine.cy > 0)
        area->verticalScrollBar()->setSingleStep(sizeLine.cy);
}

CPoint CScrollView::GetScrollPosition() const
{
    auto* area = qobject_cast<QScrollArea*>(m_hWnd);
    if (area == nullptr)
        return CPoint(0, 0);
    return CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(POINT pt)
{
    auto* area = qobject_cast<QScrollArea*>(m_hWnd);
    if (area == nullptr)
        return;
    area->horizontalScrollBar()->setValue(pt.x);
    area->verticalScrollBar()->setValue(pt.y);
}

// ---------------------------------------------------------------------------

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}

QWidget* CFormView::CreateViewWidget(QWidget*)
{
    const CDialogTemplate* form = AfxFindDialogTemplate(m_nIDTemplate);
    if (form == nullptr) {
        TRACE("CFormView: dialog template %u is not in the resources\n", m_nIDTemplate);
        return nullptr;
    }
    auto* area = new CAfxScrollArea;
    area->setWidgetResizable(true);
    auto* surface = new QWidget;
    afxui::BuildTemplateControls(*form, surface);
    area->setWidget(surface);
    m_pSurface = surface;
    return area;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
}

void CFormView::OnDraw(CDC*)
{
}
