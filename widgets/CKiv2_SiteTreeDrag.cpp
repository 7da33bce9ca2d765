// The site tree's mouse and the keys of its label edits: right-button
// selection, the context menu, and the drag-and-drop of sites, devices and
// sensors with its two timers.

#include "widgets/CKiv2_SiteTreeCtrl.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/win/WinUser.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The two cursors of a drag, as handles the control can compare.
const Qt::CursorShape kArrowShape = Qt::ArrowCursor;
const Qt::CursorShape kNoDropShape = Qt::ForbiddenCursor;

HCURSOR CursorHandle(const Qt::CursorShape& shape)
{
    return const_cast<Qt::CursorShape*>(&shape);
}

CPoint ToPoint(const QPoint& at)
{
    return CPoint(at.x(), at.y());
}

// Turns the mouse on the tree's items into the control's mouse messages.
// It sees the events before the tree's own handling does, so a drag's moves
// and its release stay with the drag, and a right button press selects
// without the default handling.
class CSiteTreeMouse : public QObject {
public:
    explicit CSiteTreeMouse(CKiv2_SiteTreeCtrl& tree) : m_tree(tree) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return watched == m_tree.m_hWnd && KeepEditKey(static_cast<QKeyEvent*>(event));
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool dragging = m_tree.IsDragging() != FALSE;
            m_tree.OnMouseMove(0, ToPoint(mouse->position().toPoint()));
            return dragging;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton)
                return false;
            m_tree.OnRButtonDown(0, ToPoint(mouse->position().toPoint()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !m_tree.IsDragging())
                return false;
            m_tree.OnLButtonUp(0, ToPoint(mouse->position().toPoint()));
            return true;
        }
        case QEvent::ContextMenu: {
            auto* menu = static_cast<QContextMenuEvent*>(event);
            m_tree.OnContextMenu(&m_tree, ToPoint(menu->globalPos()));
            return true;
        }
        default:
            return false;
        }
    }

private:
    // While a label is edited, Return, Enter, Delete, Escape and any key
    // with Control that the editor left alone stop at the tree, so that the
    // host dialog does not take them (its default button, its close).
    bool KeepEditKey(QKeyEvent* key) const
    {
        auto* tree = qobject_cast<QTreeWidget*>(m_tree.m_hWnd);
        auto* editor = tree != nullptr ? tree->viewport()->findChild<QLineEdit*>() : nullptr;
        if (editor == nullptr || !editor->isVisible())
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Escape:
            break;
        default:
            if (!(key->modifiers() & Qt::ControlModifier))
                return false;
        }
        key->accept();
        return true;
    }

    CKiv2_SiteTreeCtrl& m_tree;
};

} // namespace

CKiv2_SiteTreeCtrl::CKiv2_SiteTreeCtrl()
    : m_hCursorArrow(CursorHandle(kArrowShape)), m_hCursorNoDrop(CursorHandle(kNoDropShape))
{
}

void CKiv2_SiteTreeCtrl::StartMouseInput()
{
    auto* tree = qobject_cast<QTreeWidget*>(m_hWnd);
    if (tree == nullptr)
        return;
    m_mouse = std::make_unique<CSiteTreeMouse>(*this);
    tree->viewport()->installEventFilter(m_mouse.get());
    tree->installEventFilter(m_mouse.get());
}

void CKiv2_SiteTreeCtrl::SetDragCursor(HCURSOR hCursor)
{
    m_hCursor = hCursor;
    auto* tree = qobject_cast<QTreeWidget*>(m_hWnd);
    if (tree != nullptr && hCursor != nullptr)
        tree->viewport()->setCursor(*static_cast<const Qt::CursorShape*>(hCursor));
}

// ---------------------------------------------------------------------------
// Drop rules

BOOL CKiv2_SiteTreeCtrl::CanDropSite(const CKiv2_SiteTreeAddr& drag, const CKiv2_SiteTreeAddr& target)
{
    return target.IsSiteItemAddr() && target.m_nSiteIdx != drag.m_nSiteIdx;
}

BOOL CKiv2_SiteTreeCtrl::CanDropDevice(const CKiv2_SiteTreeAddr& drag, const CKiv2_SiteTreeAddr& target)
{
    if (target.IsSiteItemAddr())
        return target.m_nSiteIdx != drag.m_nSiteIdx;
    return target.IsDeviceItemAddr();
}

BOOL CKiv2_SiteTreeCtrl::CanDropSensor(const CKiv2_SiteTreeAddr& drag, const CKiv2_SiteTreeAddr& target)
{
    if (target.IsSensorItemAddr())
        return TRUE;
    if (!target.IsDeviceItemAddr())
        return FALSE;
    return target.m_nSiteIdx != drag.m_nSiteIdx || target.m_nDevIdx != drag.m_nDevIdx;
}

BOOL CKiv2_SiteTreeCtrl::CanDrop(const CKiv2_SiteTreeAddr& target) const
{
    if (m_dragAddr.IsSiteItemAddr())
        return CanDropSite(m_dragAddr, target);
    if (m_dragAddr.IsDeviceItemAddr())
        return CanDropDevice(m_dragAddr, target);
    if (m_dragAddr.IsSensorItemAddr())
        return CanDropSensor(m_dragAddr, target);
    return FALSE;
}

namespace {

BOOL SendMove(CWnd* pNotify, UINT message, const CKiv2_SiteTreeAddr& drag, const CKiv2_SiteTreeAddr& target)
{
    if (pNotify == nullptr)
        return FALSE;
    CKiv2_SiteTreeNotify record;
    record.Clear();
    record.m_addr.CopyIndexes(drag);
    record.m_addr2.CopyIndexes(target);
    // The owner rebuilds the tree after a move; its answer is not needed.
    pNotify->SendMessage(message, 0, reinterpret_cast<LPARAM>(&record));
    return TRUE;
}

} // namespace

BOOL CKiv2_SiteTreeCtrl::SendMoveSite(const CKiv2_SiteTreeAddr& target)
{
    if (!m_dragAddr.IsSiteItemAddr() || !CanDropSite(m_dragAddr, target))
        return FALSE;
    return SendMove(NotifyWnd(), WM_SITETREE_MOVESITE, m_dragAddr, target);
}

BOOL CKiv2_SiteTreeCtrl::SendMoveDevice(const CKiv2_SiteTreeAddr& target)
{
    if (!m_dragAddr.IsDeviceItemAddr() || !CanDropDevice(m_dragAddr, target))
        return FALSE;
    return SendMove(NotifyWnd(), WM_SITETREE_MOVEDEVICE, m_dragAddr, target);
}

BOOL CKiv2_SiteTreeCtrl::SendMoveSensor(const CKiv2_SiteTreeAddr& target)
{
    if (!m_dragAddr.IsSensorItemAddr() || !CanDropSensor(m_dragAddr, target))
        return FALSE;
    return SendMove(NotifyWnd(), WM_SITETREE_MOVESENSOR, m_dragAddr, target);
}

// ---------------------------------------------------------------------------
// The drag

// Only items with children can be dragged: a parameter never has any, nor
// does a site without devices or a device without sensors or parameters.
void CKiv2_SiteTreeCtrl::OnBeginDrag(const NMTREEVIEW& notify)
{
    if (m_bDragging)
        return;
    HTREEITEM hItem = notify.itemNew.hItem;
    const CKiv2_SiteTreeAddr* pAddr = GetAddrOfItem(hItem);
    if (!ItemHasChildren(hItem) || pAddr == nullptr || pAddr->IsParmItemAddr())
        return;
    m_hDragItem = hItem;
    m_hDropItem = nullptr;
    m_dragAddr.Clear();
    m_dragAddr.CopyIndexes(*pAddr);
    m_pDragImage.reset(CreateDragImage(hItem));
    if (m_pDragImage == nullptr) {
        m_hDragItem = nullptr;
        return;
    }
    m_bDragging = TRUE;
    m_pDragImage->BeginDrag(0, CPoint(-15, -15));
    CPoint at(notify.ptDrag.x, notify.ptDrag.y);
    ClientToScreen(&at);
    CImageList::DragEnter(nullptr, at);
    // The tree keeps the mouse while its button is down, which serves as
    // the capture of the drag.
    m_nScrollTimer = SetTimer(kScrollTimerID, kScrollTimerMs);
}

void CKiv2_SiteTreeCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_nHoverTimer != 0) {
        KillTimer(m_nHoverTimer);
        m_nHoverTimer = 0;
    }
    if (!m_bDragging) {
        SetDragCursor(m_hCursorArrow);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CImageList::DragMove(screen);
    m_nHoverTimer = SetTimer(kHoverTimerID, kHoverTimerMs);
    m_ptHover = point;
    HTREEITEM hItem = HitTest(point);
    if (hItem == nullptr)
        return;
    CImageList::DragShowNolock(FALSE);
    const CKiv2_SiteTreeAddr* pTarget = GetAddrOfItem(hItem);
    const BOOL bAllowed = hItem != m_hDragItem && pTarget != nullptr && CanDrop(*pTarget);
    if (!bAllowed) {
        if (m_hCursor != m_hCursorNoDrop) {
            SetDragCursor(m_hCursorNoDrop);
            SelectDropTarget(nullptr);
        }
    } else {
        if (m_hCursor != m_hCursorArrow)
            SetDragCursor(m_hCursorArrow);
        SelectDropTarget(hItem);
    }
    m_hDropItem = hItem;
    CImageList::DragShowNolock(TRUE);
}

void CKiv2_SiteTreeCtrl::EndDragState()
{
    KillTimer(m_nScrollTimer);
    m_nScrollTimer = 0;
    m_bDragging = FALSE;
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    m_pDragImage.reset();
    SelectDropTarget(nullptr);
}

void CKiv2_SiteTreeCtrl::CancelDrag()
{
    if (!m_bDragging)
        return;
    EndDragState();
    m_hDragItem = nullptr;
    m_hDropItem = nullptr;
    m_dragAddr.Clear();
}

// The drag ends before the question is asked; the move goes to the owner
// only when the user confirms it and the drop rule still holds.
void CKiv2_SiteTreeCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    EndDragState();
    HTREEITEM hDrop = m_hDropItem;
    const CKiv2_SiteTreeAddr* pTarget = GetAddrOfItem(hDrop);
    if (hDrop == m_hDragItem || HitTest(point) == nullptr || pTarget == nullptr)
        return;
    const CKiv2_SiteTreeAddr target = *pTarget;
    const char* format = m_dragAddr.IsSiteItemAddr()     ? "Are you sure you want to move site '%s'"
                         : m_dragAddr.IsDeviceItemAddr() ? "Are you sure you want to move device '%s'"
                                                         : "Are you sure you want to move sensor '%s'";
    CString question;
    question.Format(format, GetItemText(m_hDragItem).GetString());
    if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    if (m_dragAddr.IsSiteItemAddr())
        SendMoveSite(target);
    else if (m_dragAddr.IsDeviceItemAddr())
        SendMoveDevice(target);
    else if (m_dragAddr.IsSensorItemAddr())
        SendMoveSensor(target);
}

void CKiv2_SiteTreeCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHoverTimerID)
        OnHoverExpand();
    else if (nIDEvent == kScrollTimerID && m_bDragging)
        OnScrollTick();
    else
        CTreeCtrl::OnTimer(nIDEvent);
}

// An item under a pointer that rested during a drag opens; a timer still
// armed when the drag ended fires once more and does the same.
void CKiv2_SiteTreeCtrl::OnHoverExpand()
{
    KillTimer(kHoverTimerID);
    m_nHoverTimer = 0;
    if (HTREEITEM hItem = HitTest(m_ptHover))
        Expand(hItem, TVE_EXPAND);
}

// The pointer's place is that of the drag's last move: while the button is
// down every move of the mouse reaches the tree, inside it or not. The
// farther the pointer is beyond the inner edge of a zone, the fewer ticks
// between two lines.
void CKiv2_SiteTreeCtrl::OnScrollTick()
{
    ++m_nScrollTicks;
    CRect client;
    GetClientRect(&client);
    CPoint screen = m_ptHover;
    ClientToScreen(&screen);
    CImageList::DragMove(screen);
    const int y = m_ptHover.y;
    auto divisorFor = [](int distance) { return std::max(1, 6 - distance / 20); };
    if (y < client.top + kScrollZone) {
        if (m_nScrollTicks % static_cast<UINT>(divisorFor(client.top + kScrollZone - y)) == 0)
            ScrollAndHighlight(TRUE);
    } else if (y > client.bottom - kScrollZone) {
        if (m_nScrollTicks % static_cast<UINT>(divisorFor(y - (client.bottom - kScrollZone))) == 0)
            ScrollAndHighlight(FALSE);
    }
}

void CKiv2_SiteTreeCtrl::ScrollAndHighlight(BOOL bUp)
{
    HTREEITEM hFirst = GetFirstVisibleItem();
    CImageList::DragShowNolock(FALSE);
    ScrollLines(bUp ? -1 : 1);
    HTREEITEM hTarget = hFirst;
    if (!bUp) {
        const UINT nVisible = GetVisibleCount();
        for (UINT i = 1; hTarget != nullptr && i < nVisible; ++i)
            hTarget = GetNextVisibleItem(hTarget);
    }
    if (hTarget != nullptr) {
        SelectDropTarget(hTarget);
        m_hDropItem = hTarget;
    }
    CImageList::DragShowNolock(TRUE);
}
