#include "platform/ui/CTreeCtrl.h"

#include "platform/ui/CFillingControls.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/ControlWiring.h"
#include "platform/ui/QtBridge.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

constexpr int kTreeItemDataRole = Qt::UserRole;
constexpr int kTreeImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kLabelRole = Qt::UserRole + 3;   // the label last accepted
constexpr int kBoldRole = Qt::UserRole + 4;
constexpr int kOverlayRole = Qt::UserRole + 5;

// An item of a tree control. Its data word, images, accepted label and
// picture, which every item has, are members read and written through the
// item's roles: a plain item copies its list of roles to add one, setting
// the first four one by one made up much of the cost of inserting an item,
// and the list that would hold the picture cost a tree of thousands of
// items as much memory as their texts.
class CTreeItem final : public QTreeWidgetItem {
public:
    CTreeItem(const QString& text, qulonglong data, int image, int selectedImage)
        : m_label(text), m_data(data), m_image(image), m_selectedImage(selectedImage)
    {
        setText(0, text);
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case kTreeItemDataRole: return QVariant::fromValue<qulonglong>(m_data);
            case kTreeImageRole: return m_image;
            case kSelectedImageRole: return m_selectedImage;
            case kLabelRole: return m_label;
            case Qt::DecorationRole:
                if (m_hasIcon)
                    return m_icon;
                break;
            default: break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0) {
            switch (role) {
            case kTreeItemDataRole: m_data = value.toULongLong(); return;
            case kTreeImageRole: m_image = value.toInt(); return;
            case kSelectedImageRole: m_selectedImage = value.toInt(); return;
            case kLabelRole: m_label = value.toString(); return;
            case Qt::DecorationRole:
                // Another kind of picture (a pixmap, a colour) goes where a
                // plain item keeps it.
                if (value.metaType() == QMetaType::fromType<QIcon>()) {
                    m_icon = value.value<QIcon>();
                    m_hasIcon = true;
                    emitDataChanged();
                    return;
                }
                m_icon = QIcon();
                m_hasIcon = false;
                break;
            default: break;
            }
        }
        QTreeWidgetItem::setData(column, role, value);
    }

private:
    QString m_label;
    qulonglong m_data;
    int m_image;
    int m_selectedImage;
    QIcon m_icon;
    bool m_hasIcon = false;
};

// What a tree control keeps beyond its items; lives with the widget.
class CTreeState : public QObject {
public:
    explicit CTreeState(QTreeWidget* tree) : QObject(tree), style(afxui::StoredStyle(tree))
    {
        setObjectName(QStringLiteral("quorixTreeState"));
        tree->installEventFilter(this);
    }

    // The window style follows every change of the widget's stored style:
    // looking that up by name searches every property of the widget's
    // classes, too slow to do for each item inserted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && afxui::IsStyleChange(event))
            style = afxui::StoredStyle(static_cast<QWidget*>(watched));
        return false;
    }

    DWORD style = 0;
    QSet<QTreeWidgetItem*> items;      // every live item, to check handles
    CImageList* images = nullptr;
    CImageList* stateImages = nullptr;
    QTreeWidgetItem* dropTarget = nullptr;
    bool programmatic = false;        // a selection made by the program
    bool reverting = false;           // undoing a refused selection change
    QTreeWidgetItem* pressed = nullptr;
    QPoint pressedAt;
    QPoint lastButtonAt;              // where the last button went down or up
    QTreeWidgetItem* labelEdited = nullptr; // while the parent hears of its edit
    bool dragging = false;

    // The item text of these bytes, one string shared by every item that
    // shows the same text: a large tree repeats a few texts (a parameter's
    // name and unit under each of thousands of devices) and each copy
    // would cost as much as the item. Forgotten when the tree is emptied
    // and when it holds many texts, so that it stays small.
    QString SharedText(const char* bytes)
    {
        if (bytes == nullptr)
            bytes = "";
        const qsizetype length = static_cast<qsizetype>(std::strlen(bytes));
        const auto known = texts.constFind(QByteArray::fromRawData(bytes, length));
        if (known != texts.cend())
            return known.value();
        if (texts.size() >= kSharedTextsHeld)
            texts.clear();
        const QString text = QString::fromUtf8(bytes, length);
        texts.insert(QByteArray(bytes, length), text);
        return text;
    }
    void ForgetTexts() { texts.clear(); }

private:
    static constexpr qsizetype kSharedTextsHeld = 512;
    QHash<QByteArray, QString> texts;
};

// The state of the tree asked about last is remembered: building or
// emptying a tree asks for it a few times an item, and a search of the
// tree's children by name each time weighs on trees of thousands of items.
// The pointer clears itself when that state goes with its tree.
CTreeState* TreeStateOf(QTreeWidget* tree)
{
    static QPointer<CTreeState> last;
    if (last != nullptr && last->parent() == tree)
        return last;
    auto* state = tree->findChild<CTreeState*>(QStringLiteral("quorixTreeState"), Qt::FindDirectChildrenOnly);
    if (state == nullptr)
        state = new CTreeState(tree);
    last = state;
    return state;
}

QTreeWidget* Tree(HWND hWnd)
{
    return qobject_cast<QTreeWidget*>(hWnd);
}

HTREEITEM Handle(QTreeWidgetItem* item)
{
    return reinterpret_cast<HTREEITEM>(item);
}

bool IsSentinel(HTREEITEM hItem)
{
    return hItem == TVI_ROOT || hItem == TVI_FIRST || hItem == TVI_LAST || hItem == TVI_SORT;
}

// The item of a handle, or nullptr when it names no live item of the tree.
QTreeWidgetItem* ItemOf(QTreeWidget* tree, HTREEITEM hItem)
{
    if (tree == nullptr || hItem == nullptr || IsSentinel(hItem))
        return nullptr;
    auto* item = reinterpret_cast<QTreeWidgetItem*>(hItem);
    return TreeStateOf(tree)->items.contains(item) ? item : nullptr;
}

bool HasStateImage(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::CheckStateRole).isValid();
}

void FillTVItem(TVITEM& out, QTreeWidgetItem* item)
{
    out.hItem = Handle(item);
    out.mask = TVIF_HANDLE | TVIF_PARAM;
    out.lParam = item != nullptr ? static_cast<LPARAM>(item->data(0, kTreeItemDataRole).toULongLong()) : 0;
}

// The picture an item shows: its selected image while it is the current
// item, else its image, with its overlay drawn over.
QIcon ItemIcon(const CImageList* images, const QTreeWidgetItem* item, bool selected)
{
    if (images == nullptr)
        return QIcon();
    const QVariant index = item->data(0, selected ? kSelectedImageRole : kTreeImageRole);
    if (!index.isValid())
        return QIcon();
    const int overlay = item->data(0, kOverlayRole).toInt();
    return overlay > 0 ? images->OverlaidIcon(index.toInt(), images->GetOverlayImage(overlay))
                       : images->Icon(index.toInt());
}

void ApplyIcon(QTreeWidget* tree, QTreeWidgetItem* item)
{
    item->setIcon(0, ItemIcon(TreeStateOf(tree)->images, item, tree->currentItem() == item));
}

LRESULT SendTreeNotify(QTreeWidget* tree, int code, UINT action, QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem,
                       QPoint at = QPoint())
{
    NMTREEVIEW notify;
    notify.action = action;
    FillTVItem(notify.itemOld, oldItem);
    FillTVItem(notify.itemNew, newItem);
    notify.ptDrag = POINT{at.x(), at.y()};
    return afxui::NotifyParent(tree, notify.hdr, code);
}

void OnCurrentChanged(QTreeWidget* tree, QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    CTreeState* state = TreeStateOf(tree);
    if (state->reverting)
        return;
    const UINT action = state->programmatic ? TVC_UNKNOWN : TVC_BYMOUSE;
    if (SendTreeNotify(tree, TVN_SELCHANGING, action, previous, current) != 0) {
        state->reverting = true;
        tree->setCurrentItem(previous);
        state->reverting = false;
        return;
    }
    QSignalBlocker quiet(tree);
    if (previous != nullptr && state->items.contains(previous))
        ApplyIcon(tree, previous);
    if (current != nullptr)
        ApplyIcon(tree, current);
    quiet.unblock();
    SendTreeNotify(tree, TVN_SELCHANGED, action, previous, current);
}

// A label the user edited in place: the parent accepts it or not.
void OnItemChanged(QTreeWidget* tree, QTreeWidgetItem* item, int column)
{
    if (column != 0 || !TreeStateOf(tree)->items.contains(item))
        return;
    const QString accepted = item->data(0, kLabelRole).toString();
    const QString edited = item->text(0);
    if (edited == accepted)
        return;
    CString text = AfxFromQt(edited);
    NMTVDISPINFO info;
    info.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_HANDLE;
    info.item.hItem = Handle(item);
    info.item.pszText = text.GetBuffer();
    info.item.cchTextMax = text.GetLength() + 1;
    info.item.lParam = static_cast<LPARAM>(item->data(0, kTreeItemDataRole).toULongLong());
    CTreeState* state = TreeStateOf(tree);
    state->labelEdited = item;
    const bool keep = afxui::NotifyParent(tree, info.hdr, TVN_ENDLABELEDIT) != 0;
    text.ReleaseBuffer();
    // A parent that rebuilt its tree in answer took the item with it.
    const bool itemLives = state->labelEdited == item;
    state->labelEdited = nullptr;
    if (!itemLives)
        return;
    QSignalBlocker quiet(tree);
    if (keep)
        item->setData(0, kLabelRole, edited);
    else
        item->setText(0, accepted);
}

void NotifyExpansion(QTreeWidget* tree, QTreeWidgetItem* item, UINT action)
{
    SendTreeNotify(tree, TVN_ITEMEXPANDING, action, nullptr, item);
    SendTreeNotify(tree, TVN_ITEMEXPANDED, action, nullptr, item);
}

// Clicks, drags and keys, which QTreeWidget has no signals for in the form
// the parent expects.
class CTreeInputFilter : public QObject {
public:
    explicit CTreeInputFilter(QTreeWidget* tree) : QObject(tree), m_tree(tree) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_tree && event->type() == QEvent::KeyPress)
            return OnKey(static_cast<QKeyEvent*>(event));
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            OnPress(static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            return OnMove(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return OnClick(static_cast<QMouseEvent*>(event), false);
        case QEvent::MouseButtonDblClick:
            return OnClick(static_cast<QMouseEvent*>(event), true);
        default:
            break;
        }
        return false;
    }

private:
    void OnPress(QMouseEvent* mouse)
    {
        CTreeState* state = TreeStateOf(m_tree);
        state->pressed = mouse->button() == Qt::LeftButton ? m_tree->itemAt(mouse->position().toPoint()) : nullptr;
        state->pressedAt = mouse->position().toPoint();
        state->lastButtonAt = state->pressedAt;
        state->dragging = false;
    }

    // A tree does not select by dragging: while the left button holds an
    // item, moves only ever start a drag of that item.
    bool OnMove(QMouseEvent* mouse)
    {
        CTreeState* state = TreeStateOf(m_tree);
        if (state->pressed == nullptr || !(mouse->buttons() & Qt::LeftButton))
            return false;
        if (state->dragging || (state->style & TVS_DISABLEDRAGDROP))
            return true;
        const QPoint at = mouse->position().toPoint();
        if ((at - state->pressedAt).manhattanLength() < QApplication::startDragDistance())
            return true;
        state->dragging = true;
        SendTreeNotify(m_tree, TVN_BEGINDRAG, TVC_BYMOUSE, nullptr, state->pressed, state->pressedAt);
        return true;
    }

    // A handled left click (non-zero answer) does not reach the item's
    // check box.
    bool OnClick(QMouseEvent* mouse, bool doubleClick)
    {
        TreeStateOf(m_tree)->pressed = nullptr;
        TreeStateOf(m_tree)->lastButtonAt = mouse->position().toPoint();
        NMHDR header;
        int code = doubleClick ? NM_DBLCLK : mouse->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK;
        const LRESULT result = afxui::NotifyParent(m_tree, header, code);
        return code == NM_CLICK && result != 0;
    }

    bool OnKey(QKeyEvent* key)
    {
        NMTVKEYDOWN notify;
        notify.wVKey = afxui::VirtualKey(key->key());
        if (notify.wVKey != 0)
            afxui::NotifyParent(m_tree, notify.hdr, TVN_KEYDOWN);
        return false;
    }

    QTreeWidget* m_tree;
};

void Forget(CTreeState* state, QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        Forget(state, item->child(i));
    state->items.remove(item);
    if (state->dropTarget == item)
        state->dropTarget = nullptr;
    if (state->labelEdited == item)
        state->labelEdited = nullptr;
    if (state->pressed == item)
        state->pressed = nullptr;
}

// Every item that goes is announced, children before their parent, while
// its data can still be read.
void NotifyDeleted(QTreeWidget* tree, QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        NotifyDeleted(tree, item->child(i));
    SendTreeNotify(tree, TVN_DELETEITEM, TVC_UNKNOWN, item, nullptr);
}

int InsertIndex(QTreeWidget* tree, QTreeWidgetItem* parent, HTREEITEM hInsertAfter, const QString& text)
{
    const int count = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
    auto childAt = [&](int i) { return parent != nullptr ? parent->child(i) : tree->topLevelItem(i); };
    if (hInsertAfter == TVI_FIRST)
        return 0;
    if (hInsertAfter == TVI_SORT) {
        for (int i = 0; i < count; ++i)
            if (QString::compare(childAt(i)->text(0), text, Qt::CaseInsensitive) > 0)
                return i;
        return count;
    }
    QTreeWidgetItem* after = ItemOf(tree, hInsertAfter);
    for (int i = 0; after != nullptr && i < count; ++i)
        if (childAt(i) == after)
            return i + 1;
    return count;
}

void SortLevel(QTreeWidget* tree, QTreeWidgetItem* parent,
               const std::function<bool(QTreeWidgetItem*, QTreeWidgetItem*)>& less)
{
    QSignalBlocker quiet(tree);
    QTreeWidgetItem* current = tree->currentItem();
    std::vector<QTreeWidgetItem*> children;
    if (parent != nullptr) {
        while (parent->childCount() > 0)
            children.push_back(parent->takeChild(0));
    } else {
        while (tree->topLevelItemCount() > 0)
            children.push_back(tree->takeTopLevelItem(0));
    }
    std::stable_sort(children.begin(), children.end(), less);
    for (QTreeWidgetItem* child : children) {
        if (parent != nullptr)
            parent->addChild(child);
        else
            tree->addTopLevelItem(child);
    }
    if (current != nullptr)
        tree->setCurrentItem(current);
}

// The style's layout of an item's cell: where its check box and its
// image are drawn.
QStyleOptionViewItem CellOption(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualItemRect(item);
    option.font = item->font(0);
    option.fontMetrics = QFontMetrics(option.font);
    option.text = item->text(0);
    option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
    option.features = QStyleOptionViewItem::HasDisplay;
    if (HasStateImage(item))
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    if (!item->icon(0).isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    option.showDecorationSelected = true;
    return option;
}

UINT PartAt(QTreeWidget* tree, QTreeWidgetItem* item, QPoint at)
{
    const QStyleOptionViewItem option = CellOption(tree, item);
    QStyle* style = tree->style();
    if ((option.features & QStyleOptionViewItem::HasCheckIndicator) &&
        style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree).contains(at))
        return TVHT_ONITEMSTATEICON;
    if ((option.features & QStyleOptionViewItem::HasDecoration) &&
        style->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, tree).contains(at))
        return TVHT_ONITEMICON;
    return TVHT_ONITEMLABEL;
}

} // namespace

namespace afxui {

void WireTreeCtrl(QWidget* control)
{
    auto* tree = qobject_cast<QTreeWidget*>(control);
    if (tree == nullptr)
        return;
    TreeStateOf(tree);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [tree](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         OnCurrentChanged(tree, current, previous);
                     });
    QObject::connect(tree, &QTreeWidget::itemChanged, tree,
                     [tree](QTreeWidgetItem* item, int column) { OnItemChanged(tree, item, column); });
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree,
                     [tree](QTreeWidgetItem* item) { NotifyExpansion(tree, item, TVE_EXPAND); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree,
                     [tree](QTreeWidgetItem* item) { NotifyExpansion(tree, item, TVE_COLLAPSE); });
    auto* filter = new CTreeInputFilter(tree);
    tree->installEventFilter(filter);
    tree->viewport()->installEventFilter(filter);
}

} // namespace afxui

// ---------------------------------------------------------------------------

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::TreeCtrl, "", dwStyle, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* lpInsertStruct)
{
    if (lpInsertStruct == nullptr)
        return nullptr;
    const TVITEM& item = lpInsertStruct->item;
    return InsertItem(item.mask, item.pszText, item.iImage, item.iSelectedImage, item.state, item.stateMask,
                      item.lParam, lpInsertStruct->hParent, lpInsertStruct->hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (hParent != nullptr && hParent != TVI_ROOT) {
        parent = ItemOf(tree, hParent);
        if (parent == nullptr)
            return nullptr;
    }
    CTreeState* state = TreeStateOf(tree);
    const QString text = (nMask & TVIF_TEXT) ? state->SharedText(lpszItem) : QString();
    // The item is complete, picture included, before the tree's model sees
    // it: every change after that is one more notice to the view. A new
    // item is not the current one, so it shows its image.
    const qulonglong data = (nMask & TVIF_PARAM) ? static_cast<qulonglong>(lParam) : 0;
    auto* item = new CTreeItem(text, data, (nMask & TVIF_IMAGE) ? nImage : 0,
                               (nMask & TVIF_SELECTEDIMAGE) ? nSelectedImage : nImage);
    item->setIcon(0, ItemIcon(state->images, item, false));
    // A new item has no check box until the style or a state image gives it one.
    Qt::ItemFlags flags = item->flags() & ~Qt::ItemIsUserCheckable;
    if (state->style & TVS_EDITLABELS)
        flags |= Qt::ItemIsEditable;
    if (state->style & TVS_CHECKBOXES)
        flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    if (state->style & TVS_CHECKBOXES)
        item->setCheckState(0, Qt::Unchecked);
    {
        QSignalBlocker quiet(tree);
        const int index = InsertIndex(tree, parent, hInsertAfter, text);
        if (parent != nullptr)
            parent->insertChild(index, item);
        else
            tree->insertTopLevelItem(index, item);
        state->items.insert(item);
    }
    if ((nMask & TVIF_STATE) && nStateMask != 0)
        SetItemState(Handle(item), nState, nStateMask);
    return Handle(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return FALSE;
    if (hItem == TVI_ROOT || hItem == nullptr)
        return DeleteAllItems();
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    NotifyDeleted(tree, item);
    QSignalBlocker quiet(tree);
    Forget(TreeStateOf(tree), item);
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return FALSE;
    const CFillingControls filling;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        NotifyDeleted(tree, tree->topLevelItem(i));
    QSignalBlocker quiet(tree);
    CTreeState* state = TreeStateOf(tree);
    state->items.clear();
    state->ForgetTexts();
    state->dropTarget = nullptr;
    state->pressed = nullptr;
    state->labelEdited = nullptr;
    tree->clear();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    return tree != nullptr && tree->topLevelItemCount() > 0 ? Handle(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (hItem == nullptr || hItem == TVI_ROOT)
        return GetRootItem();
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    return item != nullptr && item->childCount() > 0 ? Handle(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    if (parent != nullptr) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? Handle(parent->child(index + 1)) : nullptr;
    }
    const int index = tree->indexOfTopLevelItem(item);
    return index + 1 < tree->topLevelItemCount() ? Handle(tree->topLevelItem(index + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return nullptr;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    if (index <= 0)
        return nullptr;
    return Handle(parent != nullptr ? parent->child(index - 1) : tree->topLevelItem(index - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(Tree(m_hWnd), hItem);
    return item != nullptr ? Handle(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return nullptr;
    switch (nCode) {
    case TVGN_ROOT:
        return GetRootItem();
    case TVGN_NEXT:
        return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS:
        return GetPrevSiblingItem(hItem);
    case TVGN_PARENT:
        return GetParentItem(hItem);
    case TVGN_CHILD:
        return GetChildItem(hItem);
    case TVGN_FIRSTVISIBLE:
        return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE:
        return GetNextVisibleItem(hItem);
    case TVGN_PREVIOUSVISIBLE: {
        QTreeWidgetItem* item = ItemOf(tree, hItem);
        return item != nullptr ? Handle(tree->itemAbove(item)) : nullptr;
    }
    case TVGN_DROPHILITE:
        return GetDropHilightItem();
    case TVGN_CARET:
        return GetSelectedItem();
    default:
        return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    return tree != nullptr ? Handle(tree->currentItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    return tree != nullptr ? Handle(TreeStateOf(tree)->dropTarget) : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    return tree != nullptr ? Handle(tree->itemAt(0, 0) != nullptr ? tree->itemAt(0, 0) : tree->topLevelItem(0))
                           : nullptr;
}

UINT CTreeCtrl::GetVisibleCount() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return 0;
    QTreeWidgetItem* top = tree->topLevelItem(0);
    const int rowHeight = top != nullptr && tree->visualItemRect(top).height() > 0 ? tree->visualItemRect(top).height()
                                                                                 : tree->fontMetrics().height() + 2;
    return static_cast<UINT>(tree->viewport()->height() / rowHeight);
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    return item != nullptr ? Handle(tree->itemBelow(item)) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(Tree(m_hWnd), hItem);
    return item != nullptr && item->childCount() > 0 ? TRUE : FALSE;
}

UINT CTreeCtrl::GetCount() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    return tree != nullptr ? static_cast<UINT>(TreeStateOf(tree)->items.size()) : 0;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return FALSE;
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (hItem != nullptr && item == nullptr)
        return FALSE;
    CTreeState* state = TreeStateOf(tree);
    const CFillingControls filling;
    state->programmatic = true;
    tree->setCurrentItem(item);
    state->programmatic = false;
    if (item != nullptr)
        tree->scrollToItem(item);
    return TRUE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    switch (nCode) {
    case TVGN_CARET:
        return SelectItem(hItem);
    case TVGN_DROPHILITE:
        return SelectDropTarget(hItem);
    case TVGN_FIRSTVISIBLE:
        return EnsureVisible(hItem);
    default:
        return FALSE;
    }
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return FALSE;
    CTreeState* state = TreeStateOf(tree);
    QSignalBlocker quiet(tree);
    if (state->dropTarget != nullptr)
        state->dropTarget->setBackground(0, QBrush());
    state->dropTarget = ItemOf(tree, hItem);
    if (state->dropTarget != nullptr)
        state->dropTarget->setBackground(0, tree->palette().highlight());
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    // Expanding from the program does not notify the parent.
    QSignalBlocker quiet(tree);
    switch (nCode & 0x3) {
    case TVE_EXPAND:
        item->setExpanded(true);
        break;
    case TVE_COLLAPSE:
        item->setExpanded(false);
        break;
    case TVE_TOGGLE:
        item->setExpanded(!item->isExpanded());
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    QSignalBlocker quiet(tree);
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    tree->scrollToItem(item);
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(Tree(m_hWnd), hItem);
    return item != nullptr ? AfxFromQt(item->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    QSignalBlocker quiet(tree);
    item->setText(0, AfxToQt(lpszItem));
    item->setData(0, kLabelRole, item->text(0));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(Tree(m_hWnd), hItem);
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kTreeItemDataRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    QSignalBlocker quiet(tree);
    item->setData(0, kTreeItemDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    QTreeWidgetItem* item = ItemOf(Tree(m_hWnd), hItem);
    if (item == nullptr)
        return FALSE;
    nImage = item->data(0, kTreeImageRole).toInt();
    nSelectedImage = item->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    QSignalBlocker quiet(tree);
    item->setData(0, kTreeImageRole, nImage);
    item->setData(0, kSelectedImageRole, nSelectedImage);
    ApplyIcon(tree, item);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetNextDepthFirstItem(HTREEITEM hItem) const
{
    if (HTREEITEM hChild = GetChildItem(hItem))
        return hChild;
    for (; hItem != nullptr; hItem = GetParentItem(hItem)) {
        if (HTREEITEM hNext = GetNextSiblingItem(hItem))
            return hNext;
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::FindItemByData(DWORD_PTR dwData) const
{
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextDepthFirstItem(hItem)) {
        if (GetItemData(hItem) == dwData)
            return hItem;
    }
    return nullptr;
}

void CTreeCtrl::ExpandAncestors(HTREEITEM hItem)
{
    for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent))
        Expand(hParent, TVE_EXPAND);
}

void CTreeCtrl::ShowFolderImage(HTREEITEM hItem, UINT nAction, int nClosedImage, int nOpenImage)
{
    int nImage = 0;
    int nSelected = 0;
    GetItemImage(hItem, nImage, nSelected);
    const int nNew = nAction == TVE_EXPAND && nImage == nClosedImage ? nOpenImage : nClosedImage;
    SetItemImage(hItem, nNew, nNew);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return 0;
    UINT state = 0;
    if (tree->currentItem() == item)
        state |= TVIS_SELECTED;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    if (item->data(0, kBoldRole).toBool())
        state |= TVIS_BOLD;
    if (HasStateImage(item))
        state |= INDEXTOSTATEIMAGEMASK(item->checkState(0) == Qt::Checked ? 2 : 1);
    if (tree != nullptr && TreeStateOf(tree)->dropTarget == item)
        state |= TVIS_DROPHILITED;
    state |= INDEXTOOVERLAYMASK(static_cast<UINT>(item->data(0, kOverlayRole).toInt()) & 0xF);
    return state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    if ((nStateMask & TVIS_SELECTED) && (nState & TVIS_SELECTED))
        SelectItem(hItem);
    QSignalBlocker quiet(tree);
    if (nStateMask & TVIS_EXPANDED)
        item->setExpanded((nState & TVIS_EXPANDED) != 0);
    if (nStateMask & TVIS_BOLD) {
        QFont font = item->font(0);
        font.setBold((nState & TVIS_BOLD) != 0);
        item->setFont(0, font);
        item->setData(0, kBoldRole, (nState & TVIS_BOLD) != 0);
    }
    if (nStateMask & TVIS_STATEIMAGEMASK) {
        const UINT image = (nState & TVIS_STATEIMAGEMASK) >> 12;
        if (image == 0) {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(0, Qt::CheckStateRole, QVariant());
        } else {
            // Only a check-box tree lets the user toggle the box himself.
            if (TreeStateOf(tree)->style & TVS_CHECKBOXES)
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, image == 2 ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (nStateMask & TVIS_OVERLAYMASK) {
        item->setData(0, kOverlayRole, static_cast<int>((nState & TVIS_OVERLAYMASK) >> 8));
        ApplyIcon(tree, item);
    }
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    if (pItem == nullptr)
        return FALSE;
    QTreeWidgetItem* item = ItemOf(Tree(m_hWnd), pItem->hItem);
    if (item == nullptr)
        return FALSE;
    if ((pItem->mask & TVIF_TEXT) && pItem->pszText != nullptr && pItem->cchTextMax > 0) {
        const CString text = AfxFromQt(item->text(0));
        const int count = qMin(text.GetLength(), pItem->cchTextMax - 1);
        std::memcpy(pItem->pszText, text.GetString(), static_cast<size_t>(count));
        pItem->pszText[count] = '\0';
    }
    if (pItem->mask & TVIF_PARAM)
        pItem->lParam = static_cast<LPARAM>(item->data(0, kTreeItemDataRole).toULongLong());
    if (pItem->mask & TVIF_IMAGE)
        pItem->iImage = item->data(0, kTreeImageRole).toInt();
    if (pItem->mask & TVIF_SELECTEDIMAGE)
        pItem->iSelectedImage = item->data(0, kSelectedImageRole).toInt();
    if (pItem->mask & TVIF_STATE)
        pItem->state = GetItemState(pItem->hItem, pItem->stateMask);
    if (pItem->mask & TVIF_CHILDREN)
        pItem->cChildren = item->childCount() > 0 ? 1 : 0;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(const TVITEM* pItem)
{
    if (pItem == nullptr || ItemOf(Tree(m_hWnd), pItem->hItem) == nullptr)
        return FALSE;
    if (pItem->mask & TVIF_TEXT)
        SetItemText(pItem->hItem, pItem->pszText);
    if (pItem->mask & TVIF_PARAM)
        SetItemData(pItem->hItem, static_cast<DWORD_PTR>(pItem->lParam));
    if (pItem->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        int image = 0;
        int selected = 0;
        GetItemImage(pItem->hItem, image, selected);
        SetItemImage(pItem->hItem, (pItem->mask & TVIF_IMAGE) ? pItem->iImage : image,
                     (pItem->mask & TVIF_SELECTEDIMAGE) ? pItem->iSelectedImage : selected);
    }
    if (pItem->mask & TVIF_STATE)
        SetItemState(pItem->hItem, pItem->state, pItem->stateMask);
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(Tree(m_hWnd), hItem);
    return item != nullptr && HasStateImage(item) && item->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return nullptr;
    CTreeState* state = TreeStateOf(tree);
    CImageList*& slot = nImageListType == TVSIL_STATE ? state->stateImages : state->images;
    CImageList* previous = slot;
    slot = pImageList;
    QSignalBlocker quiet(tree);
    for (QTreeWidgetItem* item : state->items)
        ApplyIcon(tree, item);
    return previous;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return nullptr;
    return nImageListType == TVSIL_STATE ? TreeStateOf(tree)->stateImages : TreeStateOf(tree)->images;
}

BOOL CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return FALSE;
    QSignalBlocker quiet(tree);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    quiet.unblock();
    tree->editItem(item, 0);
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return FALSE;
    QTreeWidgetItem* parent = hItem == nullptr || hItem == TVI_ROOT ? nullptr : ItemOf(tree, hItem);
    if (parent == nullptr && hItem != nullptr && hItem != TVI_ROOT)
        return FALSE;
    SortLevel(tree, parent, [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
    return TRUE;
}

BOOL CTreeCtrl::SortChildrenCB(const TVSORTCB* pSort)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || pSort == nullptr || pSort->lpfnCompare == nullptr)
        return FALSE;
    QTreeWidgetItem* parent = pSort->hParent == nullptr || pSort->hParent == TVI_ROOT ? nullptr
                                                                                      : ItemOf(tree, pSort->hParent);
    if (parent == nullptr && pSort->hParent != nullptr && pSort->hParent != TVI_ROOT)
        return FALSE;
    SortLevel(tree, parent, [pSort](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return pSort->lpfnCompare(static_cast<LPARAM>(a->data(0, kTreeItemDataRole).toULongLong()),
                                  static_cast<LPARAM>(b->data(0, kTreeItemDataRole).toULongLong()), pSort->lParam) < 0;
    });
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = tree != nullptr ? tree->itemAt(pt.x, pt.y) : nullptr;
    if (pFlags != nullptr)
        *pFlags = item != nullptr ? PartAt(tree, item, QPoint(pt.x, pt.y)) : TVHT_NOWHERE;
    return Handle(item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr || lpRect == nullptr)
        return FALSE;
    const QRect rect = tree->visualItemRect(item);
    *lpRect = RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    return TRUE;
}

UINT CTreeCtrl::GetIndent() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    return tree != nullptr ? static_cast<UINT>(tree->indentation()) : 0;
}

void CTreeCtrl::SetIndent(UINT nIndent)
{
    if (QTreeWidget* tree = Tree(m_hWnd))
        tree->setIndentation(static_cast<int>(nIndent));
}

BOOL CTreeCtrl::SetTextColor(COLORREF cr)
{
    if (m_hWnd == nullptr)
        return FALSE;
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Text, QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    m_hWnd->setPalette(palette);
    return TRUE;
}

BOOL CTreeCtrl::SetBkColor(COLORREF cr)
{
    if (m_hWnd == nullptr)
        return FALSE;
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    m_hWnd->setPalette(palette);
    return TRUE;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = ItemOf(tree, hItem);
    if (item == nullptr)
        return nullptr;
    const QRect rect = tree->visualItemRect(item);
    QImage picture(qMax(rect.width(), 1), qMax(rect.height(), 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const QIcon icon = item->icon(0);
    int x = 1;
    if (!icon.isNull()) {
        painter.drawPixmap(x, (picture.height() - 16) / 2, icon.pixmap(16, 16));
        x += 18;
    }
    painter.setFont(item->font(0));
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, 0, picture.width() - x, picture.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     item->text(0));
    painter.end();
    auto* pImages = new CImageList;
    pImages->Create(picture.width(), picture.height(), ILC_COLOR32, 1, 0);
    // A mask colour that the picture does not use keeps it opaque.
    pImages->AddImage(picture, RGB(1, 2, 3));
    return pImages;
}

void CTreeCtrl::ScrollLines(int nLines)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return;
    const QAbstractSlider::SliderAction action =
        nLines < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int i = 0; i < std::abs(nLines); ++i)
        tree->verticalScrollBar()->triggerAction(action);
}

CPoint CTreeCtrl::GetLastButtonPoint() const
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
        return CPoint(0, 0);
    const QPoint at = TreeStateOf(tree)->lastButtonAt;
    return CPoint(at.x(), at.y());
}

// ---------------------------------------------------------------------------
// Reflected notifications

BOOL CTreeCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (message != WM_NOTIFY || header == nullptr)
        return FALSE;
    *pResult = 0;
    // Only the tree view codes carry an NMTREEVIEW behind the header.
    auto treeNotify = [lParam]() -> NMTREEVIEW& { return *reinterpret_cast<NMTREEVIEW*>(lParam); };
    switch (static_cast<int>(header->code)) {
    case TVN_ITEMEXPANDING: return OnReflectedItemExpanding(treeNotify(), pResult);
    case TVN_ITEMEXPANDED: return OnReflectedItemExpanded(treeNotify(), pResult);
    case TVN_SELCHANGED: return OnReflectedSelChanged(treeNotify(), pResult);
    case TVN_ENDLABELEDIT: return OnReflectedEndLabelEdit(*reinterpret_cast<NMTVDISPINFO*>(lParam), pResult);
    case TVN_BEGINDRAG: return OnReflectedBeginDrag(treeNotify(), pResult);
    case TVN_BEGINRDRAG: return OnReflectedBeginRDrag(treeNotify(), pResult);
    case NM_CLICK: return OnReflectedClick(pResult);
    case NM_RCLICK: return OnReflectedRClick(pResult);
    default: return FALSE;
    }
}
