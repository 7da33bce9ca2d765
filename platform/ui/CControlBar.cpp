#include "platform/ui/CControlBar.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/COXSkinStyle.h"
#include "platform/ui/CommandIcons.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/InputState.h"
#include "platform/ui/MenuItems.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

QMainWindow* MainWindowOf(CWnd* pParentWnd)
{
    return pParentWnd != nullptr ? qobject_cast<QMainWindow*>(pParentWnd->m_hWnd) : nullptr;
}

// The tip of a command: the string after the "\n" of its string, or the
// whole string.
QString TipOf(UINT nID)
{
    CString text;
    if (nID == 0 || !text.LoadString(nID))
        return {};
    const QString all = AfxToQt(text);
    return all.contains(QLatin1Char('\n')) ? all.section(QLatin1Char('\n'), 1, 1) : all;
}

QString PromptOf(UINT nID)
{
    CString text;
    if (nID == 0 || !text.LoadString(nID))
        return {};
    return AfxToQt(text).section(QLatin1Char('\n'), 0, 0);
}

// The sides of a frame that a bar may dock on.
Qt::DockWidgetAreas DockAreasOf(DWORD dwDockStyle)
{
    Qt::DockWidgetAreas areas;
    if (dwDockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightDockWidgetArea;
    return areas;
}

} // namespace

namespace {

// The key of a caps, num or scroll lock pane; 0 for another pane.
int LockKeyOf(UINT nID)
{
    switch (nID) {
    case ID_INDICATOR_CAPS:
        return VK_CAPITAL;
    case ID_INDICATOR_NUM:
        return VK_NUMLOCK;
    case ID_INDICATOR_SCRL:
        return VK_SCROLL;
    default:
        return 0;
    }
}

// What a lock pane shows when the program's strings give it no text.
const char* DefaultLockText(UINT nID)
{
    switch (nID) {
    case ID_INDICATOR_CAPS:
        return "CAP";
    case ID_INDICATOR_NUM:
        return "NUM";
    default:
        return "SCRL";
    }
}

// A lock pane: its text shows while the lock is on, drawn by the skin when
// one is current.
class CLockPaneLabel : public QLabel {
public:
    using QLabel::QLabel;
    void SetOn(bool bOn)
    {
        m_bOn = bOn;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (dynamic_cast<const COXSkinStyle*>(style()) == nullptr) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        COXSkinStyle::DrawLockPaneText(this, painter, text(), m_bOn);
    }

private:
    bool m_bOn = true;
};

} // namespace

// Updates a status bar pane.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusCmdUI(CStatusBar& bar, int index) : m_bar(bar), m_index(index) {}

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        CStatusBar::Pane& pane = m_bar.m_panes[static_cast<size_t>(m_index)];
        pane.nStyle = bOn ? (pane.nStyle & ~SBPS_DISABLED) : (pane.nStyle | SBPS_DISABLED);
        // A disabled pane shows no text.
        pane.label->setText(bOn ? AfxToQt(pane.text) : QString());
        if (auto* lock = dynamic_cast<CLockPaneLabel*>(pane.label))
            lock->SetOn(bOn != FALSE);
    }
    void SetCheck(int nCheck) override
    {
        CStatusBar::Pane& pane = m_bar.m_panes[static_cast<size_t>(m_index)];
        pane.nStyle = nCheck ? (pane.nStyle | SBPS_POPOUT) : (pane.nStyle & ~SBPS_POPOUT);
    }
    void SetText(LPCTSTR lpszText) override { m_bar.SetPaneText(m_index, lpszText); }

private:
    CStatusBar& m_bar;
    int m_index;
};

// ---------------------------------------------------------------------------

CControlBar::~CControlBar()
{
    if (m_pFrame != nullptr)
        m_pFrame->RemoveControlBar(this);
}

BOOL CControlBar::OnQtEvent(QEvent* event)
{
    if (event->type() != QEvent::Close)
        return CWnd::OnQtEvent(event);
    event->ignore();
    if (m_pFrame != nullptr)
        m_pFrame->ShowControlBar(this, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CControlBar::Register(CFrameWnd* pFrame)
{
    m_pFrame = pFrame;
    if (pFrame != nullptr)
        pFrame->AddControlBar(this);
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    if (auto* bar = qobject_cast<QToolBar*>(m_hWnd)) {
        bar->setMovable(dwDockStyle != 0);
        return;
    }
    if (auto* dock = qobject_cast<QDockWidget*>(m_hWnd))
        dock->setAllowedAreas(DockAreasOf(dwDockStyle));
}

BOOL CControlBar::IsFloating() const
{
    if (auto* dock = qobject_cast<QDockWidget*>(m_hWnd))
        return dock->isFloating() ? TRUE : FALSE;
    return m_hWnd != nullptr && m_hWnd->isWindow() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    QMainWindow* window = MainWindowOf(pParentWnd);
    if (window == nullptr)
        return CreateInWindow(pParentWnd, dwStyle, nID);
    auto* bar = new QToolBar(window);
    afxui::MarkWindow(bar, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    window->addToolBar((dwStyle & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea, bar);
    Attach(bar);
    m_dwStyle = dwStyle;
    bar->setVisible((dwStyle & WS_VISIBLE) != 0);
    Register(static_cast<CFrameWnd*>(pParentWnd));
    return TRUE;
}

// A tool bar inside another window: the parent places it and its commands
// go to the owner.
BOOL CToolBar::CreateInWindow(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    QWidget* client = afxui::ClientArea(pParentWnd->m_hWnd);
    auto* bar = new QToolBar(client != nullptr ? client : pParentWnd->m_hWnd);
    afxui::MarkWindow(bar, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    bar->setMovable(false);
    Attach(bar);
    m_dwStyle = dwStyle;
    m_pCmdOwner = pParentWnd;
    bar->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

void CToolBar::SendCommand(UINT nID)
{
    if (m_pCmdOwner != nullptr)
        m_pCmdOwner->SendMessage(WM_COMMAND, nID, 0);
    else if (m_pFrame != nullptr)
        m_pFrame->SendMessage(WM_COMMAND, nID, 0);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const CToolBarTemplate* toolbar = AfxFindToolBarTemplate(nIDResource);
    if (toolbar == nullptr) {
        TRACE("CToolBar::LoadToolBar: tool bar %u is not in the resources\n", nIDResource);
        return FALSE;
    }
    if (!SetButtons(toolbar->buttons.data(), static_cast<int>(toolbar->buttons.size())))
        return FALSE;
    const CString bitmap = AfxFindBitmapFile(nIDResource);
    if (bitmap.IsEmpty())
        return TRUE;
    // The strip holds square images, one per button that is not a separator.
    const QImage strip(AfxToQt(bitmap));
    CImageList images;
    images.Create(strip.height(), strip.height(), ILC_MASK, 0, 0);
    images.AddFile(bitmap, RGB(192, 192, 192));
    int image = 0;
    for (QAction* action : Buttons()) {
        if (action->isSeparator())
            continue;
        // A strip short of pictures leaves the last buttons theirs.
        const QIcon icon = images.Icon(image++);
        if (!icon.isNull())
            action->setIcon(icon);
    }
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QToolBar*>(m_hWnd);
    if (bar == nullptr || (lpIDArray == nullptr && nIDCount > 0))
        return FALSE;
    bar->clear();
    for (int i = 0; i < nIDCount; ++i) {
        const UINT nID = lpIDArray[i];
        if (nID == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        const QString tip = TipOf(nID);
        QAction* action = afxui::MakeCommandAction(nID, tip.isEmpty() ? QString::number(nID) : tip, bar);
        action->setToolTip(tip);
        // The command's own picture until an image strip gives the bar
        // others; a button without one would show its text instead.
        action->setIcon(AfxCommandIcon(nID));
        bar->addAction(action);
        // The bar object may be gone before Qt deletes the widget.
        QObject::connect(action, &QAction::triggered, bar, [this, bar, nID] {
            if (afxui::PermanentWnd(bar) == this)
                SendCommand(nID);
        });
        QObject::connect(action, &QAction::hovered, bar, [this, bar, nID] {
            if (afxui::PermanentWnd(bar) == this && m_pFrame != nullptr)
                m_pFrame->SetMessageText(AfxFromQt(PromptOf(nID)));
        });
    }
    return TRUE;
}

BOOL CToolBar::SetImageLists(const CImageList* pNormal, const CImageList* pHot, const CImageList* pDisabled)
{
    if (pNormal == nullptr || !pNormal->GetSafeHandle() || m_hWnd == nullptr)
        return FALSE;
    int image = 0;
    for (QAction* action : Buttons()) {
        if (action->isSeparator())
            continue;
        QIcon icon;
        const auto addLook = [&icon, image](const CImageList* pList, QIcon::Mode mode) {
            if (pList == nullptr || image >= pList->GetImageCount())
                return;
            for (const QSize& size : pList->Icon(image).availableSizes())
                icon.addPixmap(pList->Icon(image).pixmap(size), mode);
        };
        addLook(pNormal, QIcon::Normal);
        addLook(pHot, QIcon::Active);
        addLook(pDisabled, QIcon::Disabled);
        if (!icon.isNull())
            action->setIcon(icon);
        ++image;
    }
    return TRUE;
}

QImage CToolBar::GetButtonImage(int nIndex, BOOL bDisabled) const
{
    const std::vector<QAction*> buttons = Buttons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()))
        return {};
    const QIcon icon = buttons[static_cast<size_t>(nIndex)]->icon();
    const QList<QSize> sizes = icon.availableSizes(bDisabled ? QIcon::Disabled : QIcon::Normal);
    if (sizes.isEmpty())
        return {};
    return icon.pixmap(sizes.front(), bDisabled ? QIcon::Disabled : QIcon::Normal).toImage();
}

std::vector<QAction*> CToolBar::Buttons() const
{
    std::vector<QAction*> buttons;
    if (auto* bar = qobject_cast<QToolBar*>(m_hWnd))
        for (QAction* action : bar->actions())
            buttons.push_back(action);
    return buttons;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(Buttons().size());
}

UINT CToolBar::GetItemID(int nIndex) const
{
    const std::vector<QAction*> buttons = Buttons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()))
        return 0;
    return buttons[static_cast<size_t>(nIndex)]->isSeparator() ? ID_SEPARATOR
                                                               : afxui::CommandOf(buttons[static_cast<size_t>(nIndex)]);
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    const std::vector<QAction*> buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i]->isSeparator() && afxui::CommandOf(buttons[i]) == nIDFind)
            return static_cast<int>(i);
    return -1;
}

void CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    const std::vector<QAction*> buttons = Buttons();
    if (nIndex >= 0 && nIndex < static_cast<int>(buttons.size()))
        buttons[static_cast<size_t>(nIndex)]->setText(AfxToQt(lpszText));
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (QAction* action : Buttons())
        if (!action->isSeparator())
            afxui::UpdateAction(action, pTarget, bDisableIfNoHndler);
}

// ---------------------------------------------------------------------------

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    QMainWindow* window = MainWindowOf(pParentWnd);
    if (window == nullptr || m_hWnd != nullptr)
        return FALSE;
    auto* bar = new QStatusBar(window);
    afxui::MarkWindow(bar, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    window->setStatusBar(bar);
    Attach(bar);
    m_dwStyle = dwStyle;
    bar->setVisible((dwStyle & WS_VISIBLE) != 0);
    Register(static_cast<CFrameWnd*>(pParentWnd));
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QStatusBar*>(m_hWnd);
    if (bar == nullptr || (lpIDArray == nullptr && nIDCount > 0))
        return FALSE;
    for (Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.nID = lpIDArray[i];
        pane.label = LockKeyOf(pane.nID) != 0 ? new CLockPaneLabel(bar) : new QLabel(bar);
        if (pane.nID == ID_SEPARATOR) {
            pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
            bar->addWidget(pane.label, 1);
        } else {
            if (!pane.text.LoadString(pane.nID) && LockKeyOf(pane.nID) != 0)
                pane.text = DefaultLockText(pane.nID);
            pane.label->setText(AfxToQt(pane.text));
            pane.label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            bar->addPermanentWidget(pane.label);
        }
        m_panes.push_back(pane);
    }
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.text = lpszNewText;
    if (!(pane.nStyle & SBPS_DISABLED))
        pane.label->setText(AfxToQt(pane.text));
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    return m_panes[static_cast<size_t>(nIndex)].text;
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const
{
    rString = GetPaneText(nIndex);
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

int CStatusBar::GetCount() const
{
    return static_cast<int>(m_panes.size());
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    if (!(nStyle & SBPS_STRETCH) && cxWidth > 0)
        pane.label->setMinimumWidth(cxWidth);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = GetItemID(nIndex);
    nStyle = nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
    cxWidth = nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].label->width() : 0;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[static_cast<size_t>(i)].nID == ID_SEPARATOR)
            continue;
        CStatusCmdUI state(*this, i);
        state.m_nID = m_panes[static_cast<size_t>(i)].nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_pOther = this;
        // A lock pane shows its text while its lock is on, unless the
        // program's own handler says otherwise.
        if (const int nKey = LockKeyOf(state.m_nID); nKey != 0)
            state.Enable((GetKeyState(nKey) & 1) != 0);
        state.DoUpdate(pTarget, FALSE);
    }
}
