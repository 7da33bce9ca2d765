#include "shell/CMyTreeCtrl.h"

#include "platform/ui/CImageList.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CMyTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CMyTreeCtrl, CTreeCtrl)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Turns the mouse on the tree's items into the steps of a drag.
class CTreeDragMouse : public QObject {
public:
    explicit CTreeDragMouse(CMyTreeCtrl& tree) : m_tree(tree) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            OnPress(static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::MouseMove:
            return OnMove(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return OnRelease();
        default:
            return false;
        }
    }

private:
    static CPoint ToPoint(const QPoint& at) { return CPoint(at.x(), at.y()); }

    void OnPress(QMouseEvent* mouse)
    {
        const bool dragButton = mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton;
        m_bArmed = dragButton && m_tree.HitTest(ToPoint(mouse->position().toPoint())) != nullptr;
        m_pressedAt = mouse->position().toPoint();
    }

    bool OnMove(QMouseEvent* mouse)
    {
        const QPoint at = mouse->position().toPoint();
        if (m_tree.IsDragging()) {
            m_tree.DragOver(ToPoint(at));
            return true;
        }
        if (!m_bArmed || !(mouse->buttons() & (Qt::LeftButton | Qt::RightButton)))
            return false;
        if ((at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        m_bArmed = false;
        m_tree.BeginDrag(ToPoint(m_pressedAt));
        m_tree.DragOver(ToPoint(at));
        return true;
    }

    bool OnRelease()
    {
        m_bArmed = false;
        if (!m_tree.IsDragging())
            return false;
        m_tree.EndDrag();
        return true;
    }

    CMyTreeCtrl& m_tree;
    bool m_bArmed = false;
    QPoint m_pressedAt;
};

} // namespace

CMyTreeCtrl::CMyTreeCtrl() = default;
CMyTreeCtrl::~CMyTreeCtrl() = default;

BOOL CMyTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    StartMouseDrag();
    return TRUE;
}

BOOL CMyTreeCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CTreeCtrl::SubclassDlgItem(nID, pParent))
        return FALSE;
    StartMouseDrag();
    return TRUE;
}

void CMyTreeCtrl::StartMouseDrag()
{
    auto* tree = qobject_cast<QTreeWidget*>(m_hWnd);
    if (tree == nullptr)
        return;
    m_mouse = std::make_unique<CTreeDragMouse>(*this);
    tree->viewport()->installEventFilter(m_mouse.get());
}

void CMyTreeCtrl::SetStyleBits(DWORD dwStyle, BOOL bOn)
{
    if (bOn)
        ModifyStyle(0, dwStyle);
    else
        ModifyStyle(dwStyle, 0);
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CMyTreeCtrl::SetOwnedImageList(std::unique_ptr<CImageList> pImageList)
{
    SetImageList(pImageList.get(), TVSIL_NORMAL);
    m_pImageList = std::move(pImageList);
}

LRESULT CMyTreeCtrl::OnEndLabelEdit(TVITEM* pItem)
{
    if (pItem != nullptr && pItem->pszText != nullptr)
        SetItemText(pItem->hItem, pItem->pszText);
    return 1;
}

BOOL CMyTreeCtrl::OnReflectedEndLabelEdit(NMTVDISPINFO& info, LRESULT* pResult)
{
    *pResult = OnEndLabelEdit(&info.item);
    return TRUE;
}

void CMyTreeCtrl::BeginDrag(CPoint point)
{
    m_hitemDrag = HitTest(point);
    m_hitemDrop = nullptr;
    m_bDragging = m_hitemDrag != nullptr;
    if (m_bDragging && m_hWnd != nullptr)
        m_hWnd->setCursor(Qt::DragMoveCursor);
}

void CMyTreeCtrl::DragOver(CPoint point)
{
    if (!m_bDragging)
        return;
    HTREEITEM hItem = HitTest(point);
    if (hItem == nullptr)
        return;
    SelectDropTarget(hItem);
    m_hitemDrop = hItem;
}

BOOL CMyTreeCtrl::EndDrag()
{
    if (!m_bDragging)
        return FALSE;
    m_bDragging = FALSE;
    if (m_hWnd != nullptr)
        m_hWnd->unsetCursor();
    BOOL moved = FALSE;
    if (!IsValidDrop(m_hitemDrag, m_hitemDrop)) {
        RefuseDrop();
    } else {
        HTREEITEM hMoved = MoveBranch(m_hitemDrag, m_hitemDrop);
        DeleteItem(m_hitemDrag);
        SelectItem(hMoved);
        moved = TRUE;
    }
    SelectDropTarget(nullptr);
    m_hitemDrag = nullptr;
    m_hitemDrop = nullptr;
    return moved;
}

BOOL CMyTreeCtrl::IsValidDrop(HTREEITEM hDrag, HTREEITEM hDrop) const
{
    if (hDrag == nullptr || hDrop == nullptr || hDrop == hDrag)
        return FALSE;
    if (GetParentItem(hDrag) == hDrop)
        return FALSE;
    for (HTREEITEM hAbove = GetParentItem(hDrop); hAbove != nullptr; hAbove = GetParentItem(hAbove))
        if (hAbove == hDrag)
            return FALSE;
    return TRUE;
}

// Copies hItem and its branch under hNewParent; the caller deletes the
// original branch.
HTREEITEM CMyTreeCtrl::MoveBranch(HTREEITEM hItem, HTREEITEM hNewParent)
{
    int nImage = 0;
    int nSelectedImage = 0;
    GetItemImage(hItem, nImage, nSelectedImage);
    HTREEITEM hNew = InsertItem(GetItemText(hItem), nImage, nSelectedImage, hNewParent, TVI_SORT);
    SetItemData(hNew, GetItemData(hItem));
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        MoveBranch(hChild, hNew);
    return hNew;
}

void CMyTreeCtrl::RefuseDrop()
{
    QApplication::beep();
}

void CMyTreeCtrl::OnDestroy()
{
    if (m_pImageList != nullptr) {
        SetImageList(nullptr, TVSIL_NORMAL);
        m_pImageList.reset();
    }
}
