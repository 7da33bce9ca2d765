#pragma once
// The common part of the dialogs that edit per-parameter rules of one
// device (its threshold alarms, its data flags): a tree of the device's
// parameters (tree 1130, item data the parameter index) beside a list box
// of the selected parameter's rules, and buttons enabled by what is
// selected. The dialogs fill the list and name their buttons.

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CTreeCtrl.h"

#include <initializer_list>

class CBaseDataSrc;
class CQuorixDoc;

class CParmRuleSetupDlg : public CDialog {
    DECLARE_DYNAMIC(CParmRuleSetupDlg)
public:
    enum { IDC_PARM_TREE = 1130 };

protected:
    CParmRuleSetupDlg(UINT nIDTemplate, int nListID, CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParent);

    BOOL OnInitDialog() override;
    afx_msg void OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The lines of the parameter's rules.
    virtual void FillList(int nParm) = 0;
    virtual void UpdateButtons() = 0;

    // The parameter index of the selected tree item; -1 for none.
    int GetSelParm() const;
    BOOL IsValidParm(int nParm) const;
    // Refills the list for the selected parameter, then the buttons.
    void RefillList();
    // Enables the first buttons while a parameter is selected, the second
    // while a line of the list is selected too.
    void EnableButtons(std::initializer_list<int> parmButtons, std::initializer_list<int> lineButtons);
    int GetParmCount() const;

    CBaseDataSrc* m_pDataSrc;
    CQuorixDoc* m_pDoc;
    CTreeCtrl m_tree;
    CListBox m_list;

private:
    int m_nListID;
};
