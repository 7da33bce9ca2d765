#pragma once
// "Alarm Setting": the devices of the project in a tree, each with its
// parameters, beside a panel for one high and one low alarm. The project
// command hands it the devices' names only, so it lists the devices and
// changes nothing. Enter, Esc and the close box leave it open.

#include "alarms/CParmAlarmSet.h"
#include "core/COwnedPtrArray.h"
#include "core/ui/CBaseDlg.h"
#include "platform/ui/CTreeCtrl.h"

// The working sets of the dialog, one per group; owns them.
class CAlarmGroupSettingArray : public COwnedPtrArray<CParmAlarmSet> {};

class CAlarmSettingDlg2 : public CBaseDlg {
    DECLARE_DYNAMIC(CAlarmSettingDlg2)
public:
    enum { IDD = 20012 };
    enum {
        IDC_TREE = 1130,
        IDC_HIGH_ENABLE = 1180,
        IDC_HIGH_SET = 1176,
        IDC_HIGH_RESET = 1177,
        IDC_HIGH_ACTION = 1122,
        IDC_HIGH_EDIT_ACTION = 1182,
        IDC_LOW_ENABLE = 1181,
        IDC_LOW_SET = 1178,
        IDC_LOW_RESET = 1179,
        IDC_LOW_ACTION = 1132,
        IDC_LOW_EDIT_ACTION = 1183,
    };

    explicit CAlarmSettingDlg2(CWnd* pParent = nullptr);

    CAlarmGroupSettingArray m_Groups;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEnableClicked();
    afx_msg void OnEditHighAction();
    afx_msg void OnEditLowAction();
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()

private:
    // The selected parameter item's data (set in the high word, parameter
    // in the low word), or -1 for none or a device item.
    int GetSelParmItem() const;
    void ApplyPanelEnabling();
    void EditAction(const COwnedPtrArray<CAlarmObj> CParmAlarmSet::*pList, int nTextID);

    CTreeCtrl m_tree;
    int m_bHighEnable = FALSE;
    int m_bLowEnable = FALSE;
    double m_dHighSet = 0.0;
    double m_dHighReset = 0.0;
    double m_dLowSet = 0.0;
    double m_dLowReset = 0.0;
    CString m_strHighAction;
    CString m_strLowAction;
};
