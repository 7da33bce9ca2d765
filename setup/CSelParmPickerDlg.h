#pragma once
// The parameter picker that the parameter selection dialogs share: a
// sorted list of the parameter groups (979, item data the group id) and
// sixteen unit radio buttons captioned with the units of the selected
// group; with a selected list (981, item data the NID), Add (997) and
// Remove (998) move parameters from one list to the other.
//
// A dialog built on it ends with its own buttons, OK 977 and Cancel 1000:
// Enter and Escape leave it open.
//
// How a dialog uses it: pass the group-list mode (kCallerGroups: the caller
// fills m_GroupList; anything else: the parameter library's full list) and
// whether group 0 stays on offer once added; in OnInitDialog call
// LoadGroupList, RemoveSelectedGroups, FillAvailableList and
// FillSelectedList as it needs them.

#include "core/CMyArrays.h"
#include "platform/ui/CDialog.h"
#include "setup/ParmUnitButtons.h"

#include <QFont>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class CListBox;
class CMyStatic;

class CSelParmPickerDlg : public CDialog {
    DECLARE_DYNAMIC(CSelParmPickerDlg)
public:
    static constexpr int IDC_AVAILABLE = 979;
    static constexpr int IDC_SELECTED = 981;
    static constexpr int IDC_ADD = 997;
    static constexpr int IDC_REMOVE = 998;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int UnitButtonCount = kParmUnitButtonCount;
    static constexpr const int (&kUnitButtonIDs)[UnitButtonCount] = kParmUnitButtonIDs;
    // The group-list mode in which the caller fills the group list.
    static constexpr int kCallerGroups = -2;

    static constexpr const char* kEmptyListMessage = "Empty parameter list.";

    ~CSelParmPickerDlg() override;

    CMyWordArray m_GroupList;
    // The unit radio group; -1 while no unit is chosen.
    int m_nUnit = -1;
    // The parameters of the selected list, in list order.
    CMyDWordArray m_SelNIDs;

protected:
    CSelParmPickerDlg(UINT nIDTemplate, int nGroupMode, bool bGroup0Stays, CWnd* pParent);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnCancelButton();

    // ---- Building the lists
    // The library's groups, unless the caller fills them.
    void LoadGroupList();
    // Takes the groups of the selected NIDs off the group list (group 0
    // stays when it is always on offer).
    void RemoveSelectedGroups();
    // Both fills stop at the first entry the list refuses.
    BOOL FillAvailableList();
    BOOL FillSelectedList();

    // ---- The units
    // Hides all buttons, shows the group's units on the first of them and
    // sets the unit index to 0.
    void ShowGroupUnits(WORD wGroup);
    void HideUnitButtons();
    // The group of the available selection, or -1 (none, or item data -1).
    int SelectedGroup() const;
    void ShowSelectedGroupUnits();

    // ---- Add and Remove (each reads the controls first and shows them last)
    void UpdateAddButton();
    void UpdateRemoveButton();
    afx_msg void OnSelChangeAvailable();
    afx_msg void OnSelChangeSelected();
    afx_msg void OnAdd();
    afx_msg void OnRemove();

    // Restyles the static labels: bold "MS San Serif" 8 points, black on
    // opaque yellow, with the texts given.
    void MakeBoldLabels(std::initializer_list<std::pair<int, const char*>> labels);
    // Shows or hides a control of the dialog.
    void ShowItem(int nID, bool bShow);

    CListBox& AvailableList() const;
    CListBox& SelectedList() const;

    DECLARE_MESSAGE_MAP()

private:
    // Selects nIndex, or the entry before it when nIndex is past the end.
    static void SelectNear(CListBox& list, int nIndex);

    int m_nGroupMode;
    bool m_bGroup0Stays;
    QFont m_labelFont;
    std::vector<std::unique_ptr<CMyStatic>> m_labels;
};
