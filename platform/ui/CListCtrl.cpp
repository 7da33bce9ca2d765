#include "platform/ui/CListCtrl.h"

#include "platform/ui/CImageList.h"
#include "platform/ui/ControlWiring.h"
#include "platform/ui/QtBridge.h"

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

constexpr int kListItemDataRole = Qt::UserRole;
constexpr int kListImageRole = Qt::UserRole + 1;
constexpr int kCheckedRole = Qt::UserRole + 2; // the check state last reported

// What a list control keeps beyond its items: lives with the widget.
class CListCtrlState : public QObject {
public:
    explicit CListCtrlState(QTreeWidget* view) : QObject(view) { setObjectName(QStringLiteral("quorixListState")); }

    DWORD exStyle = LVS_EX_FULLROWSELECT;
    CImageList* images = nullptr;
    CImageList* smallImages = nullptr;
    CImageList* stateImages = nullptr;
    int selectionMark = -1;
    QSet<QTreeWidgetItem*> selected;
};

CListCtrlState* ListStateOf(QTreeWidget* view)
{
    auto* state = view->findChild<CListCtrlState*>(QStringLiteral("quorixListState"), Qt::FindDirectChildrenOnly);
    return state != nullptr ? state : new CListCtrlState(view);
}

QTreeWidget* View(HWND hWnd)
{
    return qobject_cast<QTreeWidget*>(hWnd);
}

QTreeWidgetItem* ItemAt(QTreeWidget* view, int nItem)
{
    if (view == nullptr || nItem < 0 || nItem >= view->topLevelItemCount())
        return nullptr;
    return view->topLevelItem(nItem);
}

bool HasCheckBoxes(QTreeWidget* view)
{
    return (ListStateOf(view)->exStyle & LVS_EX_CHECKBOXES) != 0;
}

void MakeCheckable(QTreeWidgetItem* item)
{
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    if (!item->data(0, Qt::CheckStateRole).isValid())
        item->setCheckState(0, Qt::Unchecked);
    item->setData(0, kCheckedRole, item->checkState(0) == Qt::Checked);
}

UINT CheckStateImage(bool checked)
{
    return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
}

void SendItemChanged(QTreeWidget* view, QTreeWidgetItem* item, UINT oldState, UINT newState)
{
    NMLISTVIEW notify;
    notify.iItem = view->indexOfTopLevelItem(item);
    notify.uChanged = LVIF_STATE;
    notify.uOldState = oldState;
    notify.uNewState = newState;
    notify.lParam = static_cast<LPARAM>(item->data(0, kListItemDataRole).toULongLong());
    afxui::NotifyParent(view, notify.hdr, LVN_ITEMCHANGED);
}

// Compares the selection with the one last reported and reports each item
// whose selected state changed.
void ReportSelection(QTreeWidget* view)
{
    CListCtrlState* state = ListStateOf(view);
    QSet<QTreeWidgetItem*> now;
    for (QTreeWidgetItem* item : view->selectedItems())
        now.insert(item);
    QSet<QTreeWidgetItem*> before = state->selected;
    state->selected = now;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        const bool was = before.contains(item);
        const bool is = now.contains(item);
        if (was != is)
            SendItemChanged(view, item, was ? LVIS_SELECTED : 0, is ? LVIS_SELECTED : 0);
    }
}

void ReportCheck(QTreeWidget* view, QTreeWidgetItem* item, int column)
{
    if (column != 0 || !HasCheckBoxes(view))
        return;
    const bool was = item->data(0, kCheckedRole).toBool();
    const bool is = item->checkState(0) == Qt::Checked;
    if (was == is)
        return;
    QSignalBlocker quiet(view);
    item->setData(0, kCheckedRole, is);
    quiet.unblock();
    SendItemChanged(view, item, CheckStateImage(was), CheckStateImage(is));
}

// Clicks anywhere in the list, also where no item is.
class CListClickFilter : public QObject {
public:
    explicit CListClickFilter(QTreeWidget* view) : QObject(view), m_view(view) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        QTreeWidgetItem* item = m_view->itemAt(at);
        NMITEMACTIVATE notify;
        notify.iItem = item != nullptr ? m_view->indexOfTopLevelItem(item) : -1;
        notify.iSubItem = m_view->columnAt(at.x());
        notify.ptAction = POINT{at.x(), at.y()};
        int code = NM_CLICK;
        if (type == QEvent::MouseButtonDblClick)
            code = NM_DBLCLK;
        else if (mouse->button() == Qt::RightButton)
            code = NM_RCLICK;
        afxui::NotifyParent(m_view, notify.hdr, code);
        return false;
    }

private:
    QTreeWidget* m_view;
};

Qt::Alignment ColumnAlignment(int nFormat)
{
    switch (nFormat & 0x3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void ApplyImage(QTreeWidget* view, QTreeWidgetItem* item)
{
    CImageList* images = ListStateOf(view)->smallImages;
    if (images == nullptr)
        images = ListStateOf(view)->images;
    const QVariant index = item->data(0, kListImageRole);
    item->setIcon(0, images != nullptr && index.isValid() ? images->Icon(index.toInt()) : QIcon());
}

} // namespace

namespace afxui {

void WireListCtrl(QWidget* control)
{
    auto* view = qobject_cast<QTreeWidget*>(control);
    if (view == nullptr)
        return;
    ListStateOf(view);
    QObject::connect(view, &QTreeWidget::itemSelectionChanged, view, [view] { ReportSelection(view); });
    // The selection mark follows the item the user selects, by mouse or
    // keyboard; the focus alone moves the current item without selecting.
    QObject::connect(view, &QTreeWidget::currentItemChanged, view, [view](QTreeWidgetItem* current) {
        if (current != nullptr && current->isSelected())
            ListStateOf(view)->selectionMark = view->indexOfTopLevelItem(current);
    });
    QObject::connect(view, &QTreeWidget::itemChanged, view,
                     [view](QTreeWidgetItem* item, int column) { ReportCheck(view, item, column); });
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [view](int section) {
        NMLISTVIEW notify;
        notify.iItem = -1;
        notify.iSubItem = section;
        afxui::NotifyParent(view, notify.hdr, LVN_COLUMNCLICK);
    });
    view->viewport()->installEventFilter(new CListClickFilter(view));
}

} // namespace afxui

// ---------------------------------------------------------------------------

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::ListCtrl, "", dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr || nCol < 0)
        return -1;
    const int count = GetColumnCount();
    const int column = nCol > count ? count : nCol;
    QSignalBlocker quiet(view);
    view->setColumnCount(count + 1);
    QTreeWidgetItem* header = view->headerItem();
    // The cells right of the new column move one column on.
    for (int c = count; c > column; --c) {
        header->setText(c, header->text(c - 1));
        header->setTextAlignment(c, Qt::Alignment(header->textAlignment(c - 1)));
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = view->topLevelItem(i);
            item->setText(c, item->text(c - 1));
            item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c - 1)));
        }
    }
    header->setText(column, AfxToQt(lpszColumnHeading));
    header->setTextAlignment(column, ColumnAlignment(nFormat));
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        view->topLevelItem(i)->setText(column, QString());
        view->topLevelItem(i)->setTextAlignment(column, ColumnAlignment(nFormat));
    }
    if (nWidth >= 0)
        view->setColumnWidth(column, nWidth);
    else
        view->resizeColumnToContents(column);
    return column;
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    QTreeWidget* view = View(m_hWnd);
    const int count = GetColumnCount();
    if (view == nullptr || nCol < 0 || nCol >= count)
        return FALSE;
    QSignalBlocker quiet(view);
    QTreeWidgetItem* header = view->headerItem();
    for (int c = nCol; c + 1 < count; ++c) {
        header->setText(c, header->text(c + 1));
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            view->topLevelItem(i)->setText(c, view->topLevelItem(i)->text(c + 1));
    }
    view->setColumnCount(count - 1);
    return TRUE;
}

int CListCtrl::GetColumnCount() const
{
    QTreeWidget* view = View(m_hWnd);
    return view != nullptr ? view->columnCount() : 0;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    QTreeWidget* view = View(m_hWnd);
    return view != nullptr && nCol >= 0 && nCol < view->columnCount() ? view->columnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr || nCol < 0 || nCol >= view->columnCount())
        return FALSE;
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        view->resizeColumnToContents(nCol);
    else
        view->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    QTreeWidget* view = View(m_hWnd);
    return view != nullptr ? view->topLevelItemCount() : 0;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    if (pItem == nullptr)
        return -1;
    return InsertItem(pItem->mask, pItem->iItem, pItem->pszText, pItem->state, pItem->stateMask, pItem->iImage,
                      pItem->lParam);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr || nItem < 0)
        return -1;
    if (view->columnCount() == 0)
        view->setColumnCount(1);
    const int index = nItem > view->topLevelItemCount() ? view->topLevelItemCount() : nItem;
    auto* item = new QTreeWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    for (int c = 0; c < view->columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(view->headerItem()->textAlignment(c)));
    if (nMask & LVIF_TEXT)
        item->setText(0, AfxToQt(lpszItem));
    item->setData(0, kListItemDataRole, QVariant::fromValue<qulonglong>((nMask & LVIF_PARAM) ? static_cast<qulonglong>(lParam) : 0));
    if (nMask & LVIF_IMAGE)
        item->setData(0, kListImageRole, nImage);
    {
        QSignalBlocker quiet(view);
        view->insertTopLevelItem(index, item);
        if (HasCheckBoxes(view))
            MakeCheckable(item);
        ApplyImage(view, item);
    }
    if ((nMask & LVIF_STATE) && nStateMask != 0)
        SetItemState(index, nState, nStateMask);
    return index;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr)
        return FALSE;
    {
        QSignalBlocker quiet(view);
        ListStateOf(view)->selected.remove(item);
        delete view->takeTopLevelItem(nItem);
    }
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return FALSE;
    QSignalBlocker quiet(view);
    ListStateOf(view)->selected.clear();
    view->clear();
    return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr || nSubItem < 0 || nSubItem >= view->columnCount())
        return FALSE;
    QSignalBlocker quiet(view);
    item->setText(nSubItem, AfxToQt(lpszText));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr || nSubItem < 0 || nSubItem >= view->columnCount())
        return CString();
    return AfxFromQt(item->text(nSubItem));
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    if (lpszText == nullptr || nLen <= 0)
        return 0;
    const CString text = GetItemText(nItem, nSubItem);
    const int count = text.GetLength() < nLen - 1 ? text.GetLength() : nLen - 1;
    std::memcpy(lpszText, text.GetString(), static_cast<size_t>(count));
    lpszText[count] = '\0';
    return count;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr)
        return FALSE;
    QSignalBlocker quiet(view);
    item->setData(0, kListItemDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    QTreeWidgetItem* item = ItemAt(View(m_hWnd), nItem);
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kListItemDataRole).toULongLong()) : 0;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    if (pItem == nullptr)
        return FALSE;
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, pItem->iItem);
    if (item == nullptr)
        return FALSE;
    if ((pItem->mask & LVIF_TEXT) && !SetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText))
        return FALSE;
    if (pItem->mask & LVIF_PARAM)
        SetItemData(pItem->iItem, static_cast<DWORD_PTR>(pItem->lParam));
    if (pItem->mask & LVIF_IMAGE) {
        QSignalBlocker quiet(view);
        item->setData(0, kListImageRole, pItem->iImage);
        ApplyImage(view, item);
    }
    if (pItem->mask & LVIF_STATE)
        SetItemState(pItem->iItem, pItem->state, pItem->stateMask);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    if (pItem == nullptr)
        return FALSE;
    QTreeWidgetItem* item = ItemAt(View(m_hWnd), pItem->iItem);
    if (item == nullptr)
        return FALSE;
    if (pItem->mask & LVIF_TEXT)
        GetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText, pItem->cchTextMax);
    if (pItem->mask & LVIF_PARAM)
        pItem->lParam = static_cast<LPARAM>(GetItemData(pItem->iItem));
    if (pItem->mask & LVIF_IMAGE)
        pItem->iImage = item->data(0, kListImageRole).toInt();
    if (pItem->mask & LVIF_STATE)
        pItem->state = GetItemState(pItem->iItem, pItem->stateMask);
    return TRUE;
}

void CListCtrl::SetItemCount(int)
{
    // Only a hint for the control's memory; Qt grows as items come.
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return FALSE;
    if (nItem == -1) {
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            SetItemState(i, nState, nMask);
        return TRUE;
    }
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr)
        return FALSE;
    if (nMask & LVIS_SELECTED)
        item->setSelected((nState & LVIS_SELECTED) != 0);
    if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED))
        view->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if ((nMask & LVIS_STATEIMAGEMASK) && HasCheckBoxes(view)) {
        const UINT image = (nState & LVIS_STATEIMAGEMASK) >> 12;
        if (image == 1 || image == 2)
            item->setCheckState(0, image == 2 ? Qt::Checked : Qt::Unchecked);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr)
        return 0;
    UINT state = 0;
    if (item->isSelected())
        state |= LVIS_SELECTED;
    if (view->currentItem() == item)
        state |= LVIS_FOCUSED;
    if (HasCheckBoxes(view))
        state |= CheckStateImage(item->checkState(0) == Qt::Checked);
    return state & nMask;
}

BOOL CListCtrl::GetCheck(int nItem) const
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    return item != nullptr && HasCheckBoxes(view) && item->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr || !HasCheckBoxes(view))
        return FALSE;
    item->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

UINT CListCtrl::GetSelectedCount() const
{
    QTreeWidget* view = View(m_hWnd);
    return view != nullptr ? static_cast<UINT>(view->selectedItems().size()) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return -1;
    if (nFlags & LVNI_FOCUSED) {
        QTreeWidgetItem* current = view->currentItem();
        const int index = current != nullptr ? view->indexOfTopLevelItem(current) : -1;
        return index > nItem ? index : -1;
    }
    for (int i = nItem + 1; i < view->topLevelItemCount(); ++i) {
        if (!(nFlags & LVNI_SELECTED) || view->topLevelItem(i)->isSelected())
            return i;
    }
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return first >= 0 ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(first) + 1) : nullptr;
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int index = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    const int next = GetNextItem(index, LVNI_SELECTED);
    pos = next >= 0 ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(next) + 1) : nullptr;
    return index;
}

int CListCtrl::GetSelectionMark() const
{
    QTreeWidget* view = View(m_hWnd);
    return view != nullptr ? ListStateOf(view)->selectionMark : -1;
}

int CListCtrl::SetSelectionMark(int iIndex)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return -1;
    const int previous = ListStateOf(view)->selectionMark;
    ListStateOf(view)->selectionMark = iIndex;
    return previous;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    QTreeWidget* view = View(m_hWnd);
    return view != nullptr ? ListStateOf(view)->exStyle : 0;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return 0;
    CListCtrlState* state = ListStateOf(view);
    const DWORD previous = state->exStyle;
    state->exStyle = dwNewStyle;
    if (dwNewStyle & LVS_EX_CHECKBOXES) {
        QSignalBlocker quiet(view);
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            MakeCheckable(view->topLevelItem(i));
    }
    view->setSelectionBehavior((dwNewStyle & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                                    : QAbstractItemView::SelectItems);
    return previous;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return nullptr;
    CListCtrlState* state = ListStateOf(view);
    CImageList** slot = nImageListType == LVSIL_SMALL   ? &state->smallImages
                        : nImageListType == LVSIL_STATE ? &state->stateImages
                                                        : &state->images;
    CImageList* previous = *slot;
    *slot = pImageList;
    QSignalBlocker quiet(view);
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        ApplyImage(view, view->topLevelItem(i));
    return previous;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return nullptr;
    CListCtrlState* state = ListStateOf(view);
    return nImageListType == LVSIL_SMALL ? state->smallImages : nImageListType == LVSIL_STATE ? state->stateImages
                                                                                               : state->images;
}

static BOOL SetPaletteColor(HWND hWnd, QPalette::ColorRole role, COLORREF cr)
{
    if (hWnd == nullptr)
        return FALSE;
    QPalette palette = hWnd->palette();
    palette.setColor(role, QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    hWnd->setPalette(palette);
    return TRUE;
}

BOOL CListCtrl::SetTextColor(COLORREF cr)
{
    return SetPaletteColor(m_hWnd, QPalette::Text, cr);
}

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    return SetPaletteColor(m_hWnd, QPalette::Base, cr);
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
    return SetPaletteColor(m_hWnd, QPalette::Base, cr);
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL)
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr)
        return FALSE;
    view->scrollToItem(item);
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr)
        return 0;
    QTreeWidgetItem* top = view->itemAt(0, 0);
    return top != nullptr ? view->indexOfTopLevelItem(top) : 0;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = ItemAt(view, nItem);
    if (item == nullptr || lpRect == nullptr)
        return FALSE;
    const QRect rect = view->visualItemRect(item);
    *lpRect = RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    QTreeWidget* view = View(m_hWnd);
    QTreeWidgetItem* item = view != nullptr ? view->itemAt(pt.x, pt.y) : nullptr;
    if (pFlags != nullptr)
        *pFlags = item != nullptr ? LVHT_ONITEM : LVHT_NOWHERE;
    return item != nullptr ? view->indexOfTopLevelItem(item) : -1;
}

int CListCtrl::FindItem(const LVFINDINFO* pFindInfo, int nStart) const
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr || pFindInfo == nullptr)
        return -1;
    const QString text = AfxToQt(pFindInfo->psz);
    for (int i = nStart + 1; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        if (pFindInfo->flags & LVFI_PARAM) {
            if (static_cast<LPARAM>(item->data(0, kListItemDataRole).toULongLong()) == pFindInfo->lParam)
                return i;
            continue;
        }
        const bool match = (pFindInfo->flags & LVFI_PARTIAL) ? item->text(0).startsWith(text, Qt::CaseInsensitive)
                                                              : item->text(0).compare(text, Qt::CaseInsensitive) == 0;
        if (match)
            return i;
    }
    return -1;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    QTreeWidget* view = View(m_hWnd);
    if (view == nullptr || pfnCompare == nullptr)
        return FALSE;
    QSignalBlocker quiet(view);
    QTreeWidgetItem* current = view->currentItem();
    std::vector<QTreeWidgetItem*> items;
    std::vector<bool> selected;
    while (view->topLevelItemCount() > 0) {
        selected.push_back(view->topLevelItem(0)->isSelected());
        items.push_back(view->takeTopLevelItem(0));
    }
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto dataOf = [&items](size_t i) { return static_cast<LPARAM>(items[i]->data(0, kListItemDataRole).toULongLong()); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pfnCompare(dataOf(a), dataOf(b), static_cast<LPARAM>(dwData)) < 0;
    });
    for (size_t i : order)
        view->addTopLevelItem(items[i]);
    for (size_t i : order)
        items[i]->setSelected(selected[i]);
    if (current != nullptr)
        view->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    return TRUE;
}
