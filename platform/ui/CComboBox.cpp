#include "platform/ui/CComboBox.h"

#include "platform/ui/QtBridge.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <cstring>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

constexpr int kItemDataRole = Qt::UserRole;

// Where a sorted box puts a new text: before the first item that compares
// greater, ignoring case.
int SortedIndex(const std::function<QString(int)>& textAt, int count, const QString& text)
{
    for (int i = 0; i < count; ++i)
        if (QString::compare(textAt(i), text, Qt::CaseInsensitive) > 0)
            return i;
    return count;
}

// The search starts after nStartAfter and wraps around once.
int FindText(const std::function<QString(int)>& textAt, int count, int nStartAfter, const QString& text, bool exact)
{
    if (count == 0)
        return -1;
    const int first = nStartAfter < 0 || nStartAfter >= count ? 0 : nStartAfter + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const QString item = textAt(i);
        const bool match = exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return -1;
}

int CopyText(const QString& text, LPTSTR buffer)
{
    const CString bytes = AfxFromQt(text);
    if (buffer != nullptr)
        std::memcpy(buffer, bytes.GetString(), static_cast<size_t>(bytes.GetLength()) + 1);
    return bytes.GetLength();
}

} // namespace

// ---------------------------------------------------------------------------

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::ComboBox, "", dwStyle, rect, pParentWnd, nID);
}

static QComboBox* Combo(HWND hWnd)
{
    return qobject_cast<QComboBox*>(hWnd);
}

int CComboBox::GetCount() const
{
    QComboBox* combo = Combo(m_hWnd);
    return combo != nullptr ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    QComboBox* combo = Combo(m_hWnd);
    return combo != nullptr ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr)
        return CB_ERR;
    QSignalBlocker quiet(combo);
    if (nSelect < 0 || nSelect >= combo->count()) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        return CB_ERR;
    }
    combo->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr)
        return CB_ERR;
    int index = combo->count();
    if (afxui::StoredStyle(m_hWnd) & CBS_SORT)
        index = SortedIndex([combo](int i) { return combo->itemText(i); }, combo->count(), AfxToQt(lpszString));
    return InsertString(index, lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || nIndex > combo->count())
        return CB_ERR;
    const int index = nIndex < 0 ? combo->count() : nIndex;
    // Qt selects the first item put into an empty box; Win32 leaves the
    // box without a selection.
    QSignalBlocker quiet(combo);
    const int selected = combo->currentIndex();
    const QString editText = combo->isEditable() ? combo->currentText() : QString();
    combo->insertItem(index, AfxToQt(lpszString), QVariant::fromValue<qulonglong>(0));
    if (selected < 0) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(editText);
    }
    return index;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || static_cast<int>(nIndex) >= combo->count())
        return CB_ERR;
    QSignalBlocker quiet(combo);
    combo->removeItem(static_cast<int>(nIndex));
    return combo->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = Combo(m_hWnd)) {
        QSignalBlocker quiet(combo);
        combo->clear();
        if (combo->isEditable())
            combo->setEditText(QString());
    }
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    QComboBox* combo = Combo(m_hWnd);
    rString = combo != nullptr && nIndex >= 0 && nIndex < combo->count() ? AfxFromQt(combo->itemText(nIndex)) : CString();
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || nIndex < 0 || nIndex >= combo->count())
        return CB_ERR;
    return CopyText(combo->itemText(nIndex), lpszText);
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    CString text;
    GetLBText(nIndex, text);
    QComboBox* combo = Combo(m_hWnd);
    return combo != nullptr && nIndex >= 0 && nIndex < combo->count() ? text.GetLength() : CB_ERR;
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr)
        return CB_ERR;
    return FindText([combo](int i) { return combo->itemText(i); }, combo->count(), nStartAfter, AfxToQt(lpszString), false);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr)
        return CB_ERR;
    return FindText([combo](int i) { return combo->itemText(i); }, combo->count(), nIndexStart, AfxToQt(lpszFind), true);
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    const int found = FindString(nStartAfter, lpszString);
    if (found < 0)
        return CB_ERR;
    return SetCurSel(found);
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || nIndex < 0 || nIndex >= combo->count())
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(combo->itemData(nIndex, kItemDataRole).toULongLong());
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || nIndex < 0 || nIndex >= combo->count())
        return CB_ERR;
    combo->setItemData(nIndex, QVariant::fromValue<qulonglong>(dwItemData), kItemDataRole);
    return 0;
}

void* CComboBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || combo->lineEdit() == nullptr)
        return FALSE;
    combo->lineEdit()->setMaxLength(nMaxChars > 0 ? nMaxChars : 32767);
    return TRUE;
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    if (QComboBox* combo = Combo(m_hWnd))
        bShowIt ? combo->showPopup() : combo->hidePopup();
}

BOOL CComboBox::GetDroppedState() const
{
    QComboBox* combo = Combo(m_hWnd);
    return combo != nullptr && combo->view() != nullptr && combo->view()->isVisible() ? TRUE : FALSE;
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || combo->lineEdit() == nullptr)
        return FALSE;
    QLineEdit* edit = combo->lineEdit();
    if (nStartChar < 0) {
        edit->deselect();
        return TRUE;
    }
    const int length = static_cast<int>(edit->text().size());
    const int end = nEndChar < 0 || nEndChar > length ? length : nEndChar;
    edit->setSelection(nStartChar, end - nStartChar);
    return TRUE;
}

// ---------------------------------------------------------------------------

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::ListBox, "", dwStyle, rect, pParentWnd, nID);
}

static QListWidget* List(HWND hWnd)
{
    return qobject_cast<QListWidget*>(hWnd);
}

int CListBox::GetCount() const
{
    QListWidget* list = List(m_hWnd);
    return list != nullptr ? list->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
        return LB_ERR;
    if (list->selectionMode() != QAbstractItemView::SingleSelection)
        return list->currentRow();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

int CListBox::SetCurSel(int nSelect)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
        return LB_ERR;
    QSignalBlocker quiet(list);
    list->clearSelection();
    if (nSelect < 0 || nSelect >= list->count())
        return nSelect == -1 ? 0 : LB_ERR;
    list->setCurrentRow(nSelect);
    list->item(nSelect)->setSelected(true);
    list->scrollToItem(list->item(nSelect));
    return nSelect;
}

int CListBox::GetSel(int nIndex) const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    return list->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
        return LB_ERR;
    QSignalBlocker quiet(list);
    if (nIndex == -1) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(bSelect != FALSE);
        return 0;
    }
    if (nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    list->item(nIndex)->setSelected(bSelect != FALSE);
    return 0;
}

int CListBox::GetSelCount() const
{
    QListWidget* list = List(m_hWnd);
    return list != nullptr ? static_cast<int>(list->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || rgIndex == nullptr)
        return LB_ERR;
    int count = 0;
    for (int i = 0; i < list->count() && count < nMaxItems; ++i)
        if (list->item(i)->isSelected())
            rgIndex[count++] = i;
    return count;
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
        return LB_ERR;
    int index = list->count();
    if (afxui::StoredStyle(m_hWnd) & LBS_SORT)
        index = SortedIndex([list](int i) { return list->item(i)->text(); }, list->count(), AfxToQt(lpszItem));
    return InsertString(index, lpszItem);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex > list->count())
        return LB_ERR;
    const int index = nIndex < 0 ? list->count() : nIndex;
    auto* item = new QListWidgetItem(AfxToQt(lpszItem));
    item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(0));
    QSignalBlocker quiet(list);
    list->insertItem(index, item);
    return index;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || static_cast<int>(nIndex) >= list->count())
        return LB_ERR;
    QSignalBlocker quiet(list);
    delete list->takeItem(static_cast<int>(nIndex));
    return list->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* list = List(m_hWnd)) {
        QSignalBlocker quiet(list);
        list->clear();
    }
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    QListWidget* list = List(m_hWnd);
    rString = list != nullptr && nIndex >= 0 && nIndex < list->count() ? AfxFromQt(list->item(nIndex)->text()) : CString();
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    return CopyText(list->item(nIndex)->text(), lpszBuffer);
}

int CListBox::GetTextLen(int nIndex) const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    return AfxFromQt(list->item(nIndex)->text()).GetLength();
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
        return LB_ERR;
    return FindText([list](int i) { return list->item(i)->text(); }, list->count(), nStartAfter, AfxToQt(lpszItem), false);
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
        return LB_ERR;
    return FindText([list](int i) { return list->item(i)->text(); }, list->count(), nIndexStart, AfxToQt(lpszFind), true);
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    const int found = FindString(nStartAfter, lpszItem);
    if (found < 0)
        return LB_ERR;
    return SetCurSel(found);
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex < 0 || nIndex >= list->count())
        return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(list->item(nIndex)->data(kItemDataRole).toULongLong());
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    list->item(nIndex)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(dwItemData));
    return 0;
}

void* CListBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CListBox::GetTopIndex() const
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
        return LB_ERR;
    QListWidgetItem* top = list->itemAt(0, 0);
    return top != nullptr ? list->row(top) : 0;
}

int CListBox::SetTopIndex(int nIndex)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    list->scrollToItem(list->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::GetCaretIndex() const
{
    QListWidget* list = List(m_hWnd);
    return list != nullptr ? list->currentRow() : LB_ERR;
}

int CListBox::SetCaretIndex(int nIndex, BOOL)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || nIndex < 0 || nIndex >= list->count())
        return LB_ERR;
    QSignalBlocker quiet(list);
    list->setCurrentRow(nIndex, QItemSelectionModel::NoUpdate);
    return 0;
}
