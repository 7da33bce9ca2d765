#pragma once
// Edits the project's sites or its interrogation groups: which data
// sources each group holds, its name and its common-comm flag. The caller
// fills m_DataSrcList with every data source of the project, copies its
// groups into m_GroupArray (and, for sites, the web-data-service records
// into m_WebInfoArray), sets m_nMode and runs the dialog; on IDOK it copies
// the working arrays back.
//
// A data source belongs to at most one group here: the available list
// shows only those that no group of the working array holds. The group on
// show keeps its members in the member list until another group is chosen
// or OK is pressed, when they are written back to it. Enter and Escape do
// not close the dialog; only its own OK and Cancel buttons do.

#include "datasrc/CGroupDataSrcArray.h"
#include "datasrc/CGroupFloxwebInfoArray.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CBaseDataSrc;
class CComboBox;
class CListBox;

class CDataSrcGroupDlg : public CDialog {
    DECLARE_DYNAMIC(CDataSrcGroupDlg)
public:
    enum { IDD = 487 };
    enum {
        IDC_AVAILABLE_LABEL = 2701,
        IDC_GROUP_LABEL = 2702,
        IDC_GROUP = 2703,
        IDC_AVAILABLE = 2704,
        IDC_ADD = 2705,
        IDC_REMOVE = 2706,
        IDC_MEMBERS = 2707,
        IDC_RENAME = 2708,
        IDC_DELETE = 2709,
        IDC_NEW = 2710,
        IDC_COMMON_COMM = 2711,
        IDC_OK_BUTTON = 2712,
        IDC_CANCEL_BUTTON = 2713,
    };
    static constexpr int kModeSites = 0;
    static constexpr int kModeGroups = 1;

    explicit CDataSrcGroupDlg(CWnd* pParent = nullptr);

    std::vector<CBaseDataSrc*> m_DataSrcList;
    CGroupDataSrcArray m_GroupArray;
    CGroupFloxwebInfoArray m_WebInfoArray;
    int m_nMode = kModeSites;

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape leave the dialog open; the close box is Cancel.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSelChangeGroup();
    afx_msg void OnSelChangeList();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnNewGroup();
    afx_msg void OnDeleteGroup();
    afx_msg void OnRenameGroup();
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    BOOL IsSiteMode() const { return m_nMode == kModeSites; }
    CComboBox& GroupCombo() const;
    CListBox& AvailableList() const;
    CListBox& MemberList() const;
    CGroupDataSrcObj* SelectedGroup() const;

    void ApplyModeTexts();
    void DropInvalidMembers();
    void MarkAvailable();
    void FillAvailableList();
    void FillGroupCombo();
    void ShowSelectedGroup();
    void StoreShownGroup();
    void UpdateButtons();
    CString ItemText(int nIndex) const;

    // Asks for a name no group has yet (exact comparison); FALSE on Cancel.
    BOOL AskNewName(CString& strName);
    BOOL NameExists(const CString& strName) const;

    std::vector<bool> m_bAvailable;
    CGroupDataSrcObj* m_pShownGroup = nullptr;
};
