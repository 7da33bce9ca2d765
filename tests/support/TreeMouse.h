#pragma once
// Mouse events on a tree control's items, as the user's hand makes them.

#include "platform/ui/CTreeCtrl.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTreeWidget>

// Mouse events on the tree's items, as the user's hand makes them.
class TreeMouse {
public:
    explicit TreeMouse(CTreeCtrl& tree) : m_tree(tree) {}

    QWidget* Viewport() const { return qobject_cast<QTreeWidget*>(m_tree.m_hWnd)->viewport(); }

    void Send(QEvent::Type type, CPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) const
    {
        const QPointF local(at.x, at.y);
        QMouseEvent event(type, local, Viewport()->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &event);
    }
    void Press(CPoint at, Qt::MouseButton button = Qt::LeftButton) const { Send(QEvent::MouseButtonPress, at, button, button); }
    void MoveHeld(CPoint at) const { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(CPoint at, Qt::MouseButton button = Qt::LeftButton) const
    {
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void Click(CPoint at) const
    {
        Press(at);
        Release(at);
    }

    CPoint LabelOf(HTREEITEM item) const
    {
        CRect rect;
        m_tree.GetItemRect(item, &rect, TRUE);
        for (int x = rect.right - 2; x > rect.left; --x) {
            UINT flags = 0;
            if (m_tree.HitTest(CPoint(x, rect.CenterPoint().y), &flags) == item && (flags & TVHT_ONITEMLABEL))
                return CPoint(x, rect.CenterPoint().y);
        }
        return rect.CenterPoint();
    }

    // A point on the item's check box, or (-1, -1) when it has none.
    CPoint CheckBoxOf(HTREEITEM item) const
    {
        CRect rect;
        m_tree.GetItemRect(item, &rect, TRUE);
        for (int x = rect.left; x < rect.right; ++x) {
            UINT flags = 0;
            if (m_tree.HitTest(CPoint(x, rect.CenterPoint().y), &flags) == item && (flags & TVHT_ONITEMSTATEICON))
                return CPoint(x + 3, rect.CenterPoint().y);
        }
        return CPoint(-1, -1);
    }

    // Presses on one item and drags the pointer onto another.
    void StartDrag(HTREEITEM from, CPoint to) const
    {
        const CPoint at = LabelOf(from);
        Press(at);
        MoveHeld(CPoint(at.x, at.y + 12));
        MoveHeld(to);
    }

private:
    CTreeCtrl& m_tree;
};
