#include "platform/ui/CFrameWnd.h"

#include "platform/ui/CControlBar.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/MenuItems.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/WndWidgets.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QToolBar>
#include <QGridLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A child shown while its frame was hidden waits for its default size.
constexpr char kDefaultSizePending[] = "afxDefaultSizePending";

void ResizeToDefault(const QMdiArea& area, QMdiSubWindow& child)
{
    const QSize client = area.viewport()->size();
    child.resize(child.size().expandedTo(QSize(client.width() * 3 / 4, client.height() * 3 / 4)));
}

// Keeps the children of an MDI client area as a user of MDI expects:
// - a child shown while its frame was hidden, or shown maximised at once,
//   takes its default size when it is first shown at normal size, so a
//   restore never gives it the least its contents need;
// - maximising belongs to the area, not to one child: when the active child
//   is hidden or closed, the child activated in its place takes over its
//   maximised state. (The area only carries it over while the child it
//   leaves is still visible, so without this the next child came back
//   restored, and a hidden active child even stayed the current one.)
class CMdiChildKeeper : public QObject {
public:
    explicit CMdiChildKeeper(QMdiArea* area) : QObject(area), m_area(area) { setObjectName(kName); }

    // Found by name: the class has no meta-object of its own to cast to.
    static CMdiChildKeeper* Of(QMdiArea* area)
    {
        return static_cast<CMdiChildKeeper*>(area->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
    }

    void Watch(QMdiSubWindow* child) { child->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area) {
            if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && m_area->isVisible()) {
                for (QMdiSubWindow* child : m_area->subWindowList())
                    SizeIfPending(*child);
            }
            return false;
        }
        auto* child = qobject_cast<QMdiSubWindow*>(watched);
        if (child == nullptr)
            return false;
        if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show)
            SizeIfPending(*child);
        else if (event->type() == QEvent::Hide && !child->isVisible())
            HandOverActivation(*child);
        return false;
    }

private:
    static constexpr char kName[] = "afxMdiChildKeeper";

    void SizeIfPending(QMdiSubWindow& child)
    {
        if (!child.property(kDefaultSizePending).toBool() || !m_area->isVisible())
            return;
        if (child.isMaximized() || child.isMinimized() || !child.isVisible())
            return;
        child.setProperty(kDefaultSizePending, false);
        ResizeToDefault(*m_area, child);
    }

    // A child hides for a moment while the area rearranges its children,
    // so the hand-over waits until the events of the moment are done and
    // acts only when the child is still gone.
    void HandOverActivation(QMdiSubWindow& leaving)
    {
        if (m_area->currentSubWindow() != &leaving)
            return;
        m_leaving = &leaving;
        m_bLeavingMaximized = leaving.isMaximized();
        QTimer::singleShot(0, this, [this] { FinishHandOver(); });
    }

    // The most recently active of the children still shown takes the place
    // of the one that went, maximised when that one was.
    void FinishHandOver()
    {
        if (m_leaving != nullptr && m_leaving->isVisible())
            return;
        QMdiSubWindow* next = m_area->currentSubWindow();
        if (next == nullptr || next->isHidden() || next == m_leaving) {
            next = nullptr;
            const QList<QMdiSubWindow*> history = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
            for (auto it = history.rbegin(); it != history.rend() && next == nullptr; ++it) {
                if (*it != m_leaving && !(*it)->isHidden())
                    next = *it;
            }
        }
        m_leaving = nullptr;
        if (next == nullptr)
            return;
        if (m_bLeavingMaximized && !next->isMaximized())
            next->showMaximized();
        m_area->setActiveSubWindow(next);
    }

    QPointer<QMdiSubWindow> m_leaving;
    bool m_bLeavingMaximized = false;
    QMdiArea* m_area;
};

} // namespace
#include <set>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CLOSE()
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTile)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTile)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

// Views register themselves so that a frame never hands out a view that
// has gone with its window.
bool AfxIsLiveView(const CView* pView);

namespace {

// The part of a resource string before the first "\n".
CString FirstPart(UINT nID)
{
    CString text;
    if (!text.LoadString(nID))
        return CString();
    const int newline = text.Find('\n');
    return newline >= 0 ? text.Left(newline) : text;
}

std::set<CFrameWnd*> FramesOf(CDocument* pDoc)
{
    std::set<CFrameWnd*> frames;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != nullptr) {
        CView* view = pDoc->GetNextView(pos);
        if (CFrameWnd* frame = view->GetParentFrame())
            frames.insert(frame);
    }
    return frames;
}

std::set<const CFrameWnd*>& LiveFrames()
{
    static std::set<const CFrameWnd*> frames;
    return frames;
}

} // namespace

bool AfxIsLiveFrame(const CFrameWnd* pFrame)
{
    return LiveFrames().count(pFrame) != 0;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(parent);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------

CFrameWnd::CFrameWnd()
{
    LiveFrames().insert(this);
}

CFrameWnd::~CFrameWnd()
{
    LiveFrames().erase(this);
    for (CControlBar* bar : m_controlBars)
        bar->m_pFrame = nullptr;
}

QWidget* CFrameWnd::CreateFrameWidget(CWnd* pParentWnd)
{
    auto* window = new CAfxMainWindow(pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr);
    auto* client = new QWidget(window);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(0, 0, 0, 0);
    window->setCentralWidget(client);
    afxui::SetClientArea(window, client);
    return window;
}

QWidget* CFrameWnd::ClientWidget() const
{
    return afxui::ClientArea(m_hWnd);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (m_hWnd != nullptr)
        return FALSE;
    m_nIDHelp = nIDResource;
    m_strTitle = FirstPart(nIDResource);
    QWidget* widget = CreateFrameWidget(pParentWnd);
    if (widget == nullptr)
        return FALSE;
    afxui::MarkWindow(widget, AfxControlKind::Window, 0, dwDefaultStyle);
    AttachCreatedWidget(widget);
    widget->setWindowTitle(AfxToQt(m_strTitle));
    // The frame's icon has the frame's resource id. A frame without one,
    // and every window inside or owned by it, shows the icon of the window
    // it lives in: the program's, not the toolkit's own.
    if (const CString iconFile = AfxFindBitmapFile(nIDResource); nIDResource != 0 && !iconFile.IsEmpty())
        widget->setWindowIcon(QIcon(AfxToQt(iconFile)));
    if (AfxFindMenuTemplate(nIDResource) != nullptr && m_menu.LoadMenu(nIDResource))
        SetMenu(&m_menu);

    // The client area and view exist before the frame's own OnCreate runs,
    // as they do once a frame's OnCreate has called its base class.
    CREATESTRUCT create;
    create.lpCreateParams = pContext;
    create.lpszName = m_strTitle;
    create.style = dwDefaultStyle;
    if (!OnCreateClient(&create, pContext)) {
        DestroyWindow();
        return FALSE;
    }
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        if (m_hWnd != nullptr)
            DestroyWindow();
        return FALSE;
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

BOOL CFrameWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCTSTR, DWORD, CCreateContext* pContext)
{
    if (!LoadFrame(0, dwStyle, pParentWnd, pContext))
        return FALSE;
    m_strTitle = lpszWindowName;
    m_hWnd->setWindowTitle(AfxToQt(m_strTitle));
    const CRect area(rect);
    if (!area.IsRectEmpty())
        MoveWindow(&area);
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return TRUE;
    return CreateView(pContext) != nullptr ? TRUE : FALSE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (view == nullptr) {
        TRACE("CFrameWnd::CreateView: %s cannot be created as a view\n", pContext->m_pNewViewClass->m_lpszClassName);
        delete object;
        return nullptr;
    }
    if (!view->CreateView(this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    if (GetActiveView() == nullptr)
        SetActiveView(view, FALSE);
    return view;
}

CView* CFrameWnd::GetActiveView() const
{
    return AfxIsLiveView(m_pViewActive) ? m_pViewActive : nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = GetActiveView();
    if (old == pViewNew)
        return;
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (old != nullptr)
        old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew != nullptr)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view != nullptr ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    if (pDoc != nullptr) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos != nullptr) {
            CView* view = pDoc->GetNextView(pos);
            if (view->GetParentFrame() != this)
                continue;
            if (GetActiveView() == nullptr)
                SetActiveView(view, FALSE);
            view->OnInitialUpdate();
        }
    }
    OnUpdateFrameTitle(TRUE);
    if (bMakeVisible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_hWnd == nullptr)
        return;
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && (afxui::StoredStyle(m_hWnd) & FWS_ADDTOTITLE) && doc != nullptr)
        title = title.IsEmpty() ? doc->GetTitle() : doc->GetTitle() + " - " + title;
    m_hWnd->setWindowTitle(AfxToQt(title));
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd != nullptr && m_hWnd->layout() != nullptr)
        m_hWnd->layout()->activate();
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    m_strMessage = lpszText;
    for (CControlBar* bar : m_controlBars) {
        if (!bar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
            continue;
        auto* status = static_cast<CStatusBar*>(bar);
        const int pane = status->CommandToIndex(ID_SEPARATOR);
        if (pane >= 0)
            status->SetPaneText(pane, lpszText);
    }
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SetMessageText(FirstPart(nID));
}

CMenu* CFrameWnd::GetMenu() const
{
    auto* window = qobject_cast<QMainWindow*>(m_hWnd);
    if (window == nullptr)
        return GetDefaultMenu();
    // A menu deleted while shown (with its child frame) has taken its
    // pop-ups off the bar.
    return window->menuBar()->actions().isEmpty() ? nullptr : m_pMenuShown;
}

CMenu* CFrameWnd::GetDefaultMenu() const
{
    return m_menu.m_hMenu != nullptr ? const_cast<CMenu*>(&m_menu) : nullptr;
}

// The window whose menu bar shows a menu, kept by the menu (as a child
// object, so it goes with the menu and forgets a window that is gone).
class CMenuShownBy : public QObject {
public:
    static constexpr const char* kName = "quorixShownBy";

    static CMenuShownBy& Of(QMenu* menu)
    {
        if (auto* holder = menu->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
            return *static_cast<CMenuShownBy*>(holder);
        auto* holder = new CMenuShownBy;
        holder->setObjectName(kName);
        holder->setParent(menu);
        return *holder;
    }

    QPointer<QWidget> window;
};

// The menu the bar shows no longer sends its commands to the bar's window.
static void ForgetShownMenu(QMenuBar* bar)
{
    for (QAction* action : bar->actions()) {
        QMenu* popup = action->menu();
        auto* menu = popup != nullptr ? qobject_cast<QMenu*>(popup->parentWidget()) : nullptr;
        if (menu == nullptr)
            continue;
        CMenuShownBy& shownBy = CMenuShownBy::Of(menu);
        if (shownBy.window == bar->window())
            shownBy.window = nullptr;
        return;
    }
}

// Qt may signal after the frame object is gone (its widget is deleted
// later); the frame is looked up through its widget each time.
static CFrameWnd* FrameOf(const QWidget* window)
{
    return dynamic_cast<CFrameWnd*>(afxui::PermanentWnd(window));
}

void CFrameWnd::WireMenu(QMenu* menu)
{
    QWidget* window = m_hWnd;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [window, menu] {
        CFrameWnd* frame = FrameOf(window);
        if (frame == nullptr)
            return;
        CMenu::FromHandle(menu)->UpdateItems(frame, frame->m_bAutoMenuEnable);
        if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame))
            mdi->ListChildWindows(menu);
    });
    for (QAction* action : menu->actions())
        if (action->menu() != nullptr)
            WireMenu(action->menu());
}

BOOL CFrameWnd::SetMenu(CMenu* pMenu)
{
    auto* window = qobject_cast<QMainWindow*>(m_hWnd);
    if (window == nullptr)
        return FALSE;
    QMenuBar* bar = window->menuBar();
    ForgetShownMenu(bar);
    bar->clear();
    QWidget* frameWidget = m_hWnd;
    m_pMenuShown = nullptr;
    const bool bShown = pMenu != nullptr && pMenu->m_hMenu != nullptr;
    bar->setVisible(bShown);
    if (!bShown)
        return TRUE;
    m_pMenuShown = pMenu;
    auto* menu = static_cast<QMenu*>(pMenu->m_hMenu);
    bar->addActions(menu->actions());
    if (!bar->property("quorixWired").toBool()) {
        bar->setProperty("quorixWired", true);
        QObject::connect(bar, &QMenuBar::triggered, bar, [window = frameWidget](QAction* action) {
            const UINT nID = afxui::CommandOf(action);
            if (CFrameWnd* frame = FrameOf(window); frame != nullptr && nID != 0)
                frame->SendMessage(WM_COMMAND, nID, 0);
        });
        QObject::connect(bar, &QMenuBar::hovered, bar, [window = frameWidget](QAction* action) {
            const UINT nID = afxui::CommandOf(action);
            if (CFrameWnd* frame = FrameOf(window); frame != nullptr && nID != 0)
                frame->SetMessageText(nID);
        });
    }
    // A click on an item reaches the bar (above); an item chosen by its
    // shortcut, or triggered by the program, reaches the menu itself, as the
    // parent of its pop-ups. Either goes to the frame that shows the menu.
    CMenuShownBy::Of(menu).window = frameWidget;
    if (!menu->property("quorixWired").toBool()) {
        menu->setProperty("quorixWired", true);
        for (QAction* action : menu->actions())
            if (action->menu() != nullptr)
                WireMenu(action->menu());
        QObject::connect(menu, &QMenu::triggered, menu, [menu](QAction* action) {
            QWidget* shownBy = CMenuShownBy::Of(menu).window;
            const UINT nID = afxui::CommandOf(action);
            if (CFrameWnd* frame = shownBy != nullptr ? FrameOf(shownBy) : nullptr; frame != nullptr && nID != 0)
                frame->SendMessage(WM_COMMAND, nID, 0);
        });
    }
    return TRUE;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar != nullptr)
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

namespace {

Qt::ToolBarArea ToolBarAreaOf(UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightToolBarArea;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

Qt::DockWidgetArea DockAreaOf(UINT nDockBarID)
{
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightDockWidgetArea;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::TopDockWidgetArea;
    }
}

} // namespace

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID)
{
    auto* window = qobject_cast<QMainWindow*>(m_hWnd);
    if (window == nullptr || pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    const bool bShown = !pBar->m_hWnd->isHidden();
    if (auto* bar = qobject_cast<QToolBar*>(pBar->m_hWnd)) {
        // A floating tool bar is a window of its own: make it a child again.
        if (bar->isWindow())
            bar->setParent(window);
        window->addToolBar(ToolBarAreaOf(nDockBarID), bar);
    } else if (auto* dock = qobject_cast<QDockWidget*>(pBar->m_hWnd)) {
        dock->setFloating(false);
        window->addDockWidget(DockAreaOf(nDockBarID), dock);
    }
    pBar->m_hWnd->setVisible(bShown);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point)
{
    auto* window = qobject_cast<QMainWindow*>(m_hWnd);
    if (window == nullptr || pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    const bool bShown = !pBar->m_hWnd->isHidden();
    if (auto* bar = qobject_cast<QToolBar*>(pBar->m_hWnd)) {
        window->removeToolBar(bar);
        bar->setParent(window, Qt::Tool);
    } else if (auto* dock = qobject_cast<QDockWidget*>(pBar->m_hWnd)) {
        dock->setFloating(true);
    }
    pBar->m_hWnd->move(point.x, point.y);
    pBar->m_hWnd->setVisible(bShown);
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_controlBars.begin(), m_controlBars.end(), pBar) == m_controlBars.end())
        m_controlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_controlBars.erase(std::remove(m_controlBars.begin(), m_controlBars.end(), pBar), m_controlBars.end());
}

void CFrameWnd::UpdateCommandSources()
{
    for (CControlBar* bar : m_controlBars)
        if (bar->m_hWnd != nullptr)
            bar->OnUpdateCmdUI(this, TRUE);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    for (CControlBar* bar : m_controlBars) {
        if (static_cast<UINT>(bar->GetDlgCtrlID()) != nID)
            continue;
        ShowControlBar(bar, bar->IsWindowVisible() ? FALSE : TRUE, FALSE);
        return TRUE;
    }
    return FALSE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    for (CControlBar* bar : m_controlBars) {
        if (static_cast<UINT>(bar->GetDlgCtrlID()) == pCmdUI->m_nID) {
            pCmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
            return;
        }
    }
    pCmdUI->ContinueRouting();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CView* view = GetActiveView();
    if (view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ? TRUE : FALSE;
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IDLEUPDATECMDUI) {
        UpdateCommandSources();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (m_hWnd != nullptr)
            DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && !doc->CanCloseFrame(this))
        return;
    if (doc != nullptr && FramesOf(doc) == std::set<CFrameWnd*>{this}) {
        doc->PreCloseFrame(this);
        doc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

// ---------------------------------------------------------------------------

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    auto* window = qobject_cast<QMainWindow*>(m_hWnd);
    if (window == nullptr)
        return FALSE;
    m_pMdiArea = new QMdiArea(window);
    m_pMdiArea->installEventFilter(new CMdiChildKeeper(m_pMdiArea));
    window->setCentralWidget(m_pMdiArea);
    afxui::SetClientArea(window, m_pMdiArea);
    // The child active before, told when it loses the activation.
    auto previous = std::make_shared<QPointer<QMdiSubWindow>>();
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, m_pMdiArea, [window, previous](QMdiSubWindow* sub) {
        auto* self = dynamic_cast<CMDIFrameWnd*>(afxui::PermanentWnd(window));
        if (self == nullptr)
            return;
        // The area reports no active child when the main window itself loses
        // the activation (a progress box, another program) while the child it
        // had is still its current one: the child stays active, its menu on
        // the bar.
        if (sub == nullptr && self->GetMdiArea()->currentSubWindow() != nullptr)
            return;
        CWnd* child = sub != nullptr ? afxui::PermanentWnd(sub->widget()) : nullptr;
        auto* frame = dynamic_cast<CMDIChildWnd*>(child);
        self->SetMenu(frame != nullptr && frame->GetMenu() != nullptr ? frame->GetMenu() : self->GetDefaultMenu());
        self->OnUpdateFrameTitle(TRUE);
        QMdiSubWindow* before = previous->data();
        if (before == sub)
            return;
        *previous = sub;
        auto* old = dynamic_cast<CMDIChildWnd*>(before != nullptr ? afxui::PermanentWnd(before->widget()) : nullptr);
        if (old != nullptr)
            old->OnMDIActivate(FALSE, frame, old);
        if (frame != nullptr)
            frame->OnMDIActivate(TRUE, frame, old);
    });
    return TRUE;
}

QWidget* CMDIFrameWnd::ClientWidget() const
{
    return m_pMdiArea;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    QMdiSubWindow* sub = m_pMdiArea != nullptr ? m_pMdiArea->currentSubWindow() : nullptr;
    if (pbMaximized != nullptr)
        *pbMaximized = sub != nullptr && sub->isMaximized() ? TRUE : FALSE;
    CWnd* child = sub != nullptr ? afxui::PermanentWnd(sub->widget()) : nullptr;
    return dynamic_cast<CMDIChildWnd*>(child);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    if (m_pMdiArea != nullptr && child != nullptr && child->GetSubWindow() != nullptr)
        m_pMdiArea->setActiveSubWindow(child->GetSubWindow());
}

void CMDIFrameWnd::MDICascade()
{
    if (m_pMdiArea != nullptr)
        m_pMdiArea->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile(int)
{
    if (m_pMdiArea != nullptr)
        m_pMdiArea->tileSubWindows();
}

void CMDIFrameWnd::MDINext()
{
    if (m_pMdiArea != nullptr)
        m_pMdiArea->activateNextSubWindow();
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(pWnd);
    if (child != nullptr && child->GetSubWindow() != nullptr)
        child->GetSubWindow()->showMaximized();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* child = MDIGetActive();
    if (child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

namespace {

// The range of the framework's Window commands (new window, arrange,
// cascade, tile), by which its pop-up is known whatever its title.
constexpr UINT kFirstWindowCommand = 0xE130;
constexpr UINT kLastWindowCommand = 0xE13F;
// The children a Window pop-up lists, as the framework's does.
constexpr int kListedChildren = 9;
const char* const kChildListItem = "quorixChildListItem";

bool HoldsWindowCommands(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        const UINT nID = afxui::CommandOf(action);
        if (nID >= kFirstWindowCommand && nID <= kLastWindowCommand)
            return true;
    }
    return false;
}

} // namespace

void CMDIFrameWnd::ListChildWindows(QMenu* menu)
{
    if (menu == nullptr || m_pMdiArea == nullptr || !HoldsWindowCommands(menu))
        return;
    for (QAction* action : menu->actions()) {
        if (action->property(kChildListItem).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    // A hidden child (a window kept for later) is not one the user has open.
    QList<QMdiSubWindow*> children = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    children.removeIf([](const QMdiSubWindow* child) { return child->isHidden(); });
    if (children.isEmpty())
        return;
    menu->addSeparator()->setProperty(kChildListItem, true);
    QMdiSubWindow* active = m_pMdiArea->currentSubWindow();
    for (int i = 0; i < children.size() && i < kListedChildren; ++i) {
        QMdiSubWindow* child = children[i];
        QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()));
        item->setProperty(kChildListItem, true);
        item->setCheckable(true);
        item->setChecked(child == active);
        QObject::connect(item, &QAction::triggered, m_pMdiArea,
                         [area = QPointer<QMdiArea>(m_pMdiArea), target = QPointer<QMdiSubWindow>(child)] {
                             if (area != nullptr && target != nullptr)
                                 area->setActiveSubWindow(target);
                         });
    }
}

void CMDIFrameWnd::OnWindowCascade()
{
    MDICascade();
}

void CMDIFrameWnd::OnWindowTile()
{
    MDITile();
}

// ---------------------------------------------------------------------------

QWidget* CMDIChildWnd::CreateFrameWidget(CWnd* pParentWnd)
{
    CWnd* parent = pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd();
    m_pMDIFrame = dynamic_cast<CMDIFrameWnd*>(parent);
    if (m_pMDIFrame == nullptr || m_pMDIFrame->GetMdiArea() == nullptr) {
        TRACE("CMDIChildWnd: no MDI frame to hold the child frame\n");
        return nullptr;
    }
    // As in a main frame, the views go into a client area whose layout
    // gives them the child frame's whole size.
    auto* widget = new CAfxWidget;
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* client = new QWidget(widget);
    auto* clientGrid = new QGridLayout(client);
    clientGrid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(client, 0, 0);
    afxui::SetClientArea(widget, client);
    m_pSubWindow = m_pMDIFrame->GetMdiArea()->addSubWindow(widget);
    m_pSubWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    // The area's keeper gives the child its default size and its place
    // when it goes away.
    CMdiChildKeeper::Of(m_pMDIFrame->GetMdiArea())->Watch(m_pSubWindow);
    return widget;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame != nullptr)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

void CMDIChildWnd::GiveDefaultSize()
{
    if (m_bSized || m_pSubWindow == nullptr || m_pMDIFrame == nullptr || m_pMDIFrame->GetMdiArea() == nullptr)
        return;
    m_bSized = true;
    // A hidden frame's client area has no size yet, and a child shown
    // maximised has no normal size to give: either is sized when it is
    // first shown at normal size in a shown area.
    m_pSubWindow->setProperty(kDefaultSizePending, true);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (m_pSubWindow == nullptr)
        return;
    GiveDefaultSize();
    if (nCmdShow == SW_SHOWMAXIMIZED)
        m_pSubWindow->showMaximized();
    else
        m_pSubWindow->show();
    m_hWnd->show();
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (m_hWnd == nullptr)
        return;
    CDocument* doc = GetActiveDocument();
    CString title = m_strTitle;
    if (bAddToTitle && (afxui::StoredStyle(m_hWnd) & FWS_ADDTOTITLE) && doc != nullptr)
        title = doc->GetTitle();
    m_hWnd->setWindowTitle(AfxToQt(title));
}

BOOL CMDIChildWnd::DestroyWindow()
{
    QPointer<QMdiSubWindow> sub = m_pSubWindow;
    CMDIFrameWnd* frame = m_pMDIFrame;
    // The frame object may delete itself while its window goes.
    const BOOL destroyed = CFrameWnd::DestroyWindow();
    if (sub) {
        sub->hide();
        sub->deleteLater();
    }
    if (frame != nullptr && frame->m_hWnd != nullptr)
        frame->OnUpdateFrameTitle(TRUE);
    return destroyed;
}
