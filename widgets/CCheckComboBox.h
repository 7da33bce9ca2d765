#pragma once
// A drop-down list whose items carry check boxes; its closed field shows
// the texts of the checked items joined by the list separator. An item's
// check state is its item data (0 unchecked, anything else checked).
//
// Clicking an item of the open list, or pressing the space bar on the item
// under the selection bar, toggles it and tells the parent CBN_SELCHANGE;
// the list stays open, and the combo never takes a selection from it (no
// key, wheel or Enter selects an item). The window text (WM_GETTEXT,
// WM_GETTEXTLENGTH) is the joined text; it follows items that are added,
// removed or emptied as well as the check states.
//
// Each combo watches its own drop-down list, so no state is shared between
// combos. The control paints its items and its closed field itself, so a
// dialog declares it as a plain "dropdownlist" combo and attaches the class
// (SubclassDlgItem) or creates it (Create).

#include "platform/ui/CComboBox.h"

#include <QPointer>

#include <memory>

class QObject;

class CCheckComboBox : public CComboBox {
    DECLARE_DYNAMIC(CCheckComboBox)
public:
    static constexpr int kMaxLocaleSeparator = 10;

    CCheckComboBox();
    ~CCheckComboBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Stores the state as the item's data; for an existing item the joined
    // text is rebuilt and the control repainted. Returns the item-data
    // call's result (CB_ERR for a bad index).
    int SetCheck(int nIndex, BOOL bCheck);
    BOOL GetCheck(int nIndex) const;

    // The closed field's text: the checked items' texts in list order.
    const CString& GetJoinedText();

    // The separator from a locale's list separator: at most ten characters,
    // ";" for none, trailing blanks replaced by exactly one.
    static CString MakeSeparator(const CString& localeSeparator);
    // POSIX locales name no list separator; as desktops do, it is ";" where
    // the decimal point is "," and "," everywhere else.
    static CString LocaleListSeparator();

    // The height of one list item: the font's height, its leading and 2.
    int GetItemHeight() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // What the open list does with a click at a point of its viewport, or a
    // space on the item under its selection bar: toggles the item and tells
    // the parent. FALSE when no item is there.
    BOOL ToggleItemAt(int nIndex);

private:
    void TakeOverList();
    void NotifySelChange();
    void BuildText();

    CString m_strText;
    bool m_bTextValid = false;
    std::unique_ptr<QObject> m_listFilter;
    std::unique_ptr<QObject> m_fieldFilter;
    // The list's item delegate asks this object for check states and item
    // heights; the list can outlive it (its window goes later), so the
    // delegate is told when this object goes.
    QPointer<QObject> m_itemDelegate;
};
