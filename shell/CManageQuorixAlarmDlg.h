#pragma once
// "Manage Quorix Alarm": every e-mail and SMS threshold alarm of a project
// in a tree of devices, the addresses of the selected alarm, addresses
// added to or deleted from every ticked alarm at once, the addresses of one
// alarm replaced, and the text report of all alarm settings. It changes the
// project's alarm actions in place; only "Close" ends it.

#include "alarms/AlarmContacts.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/CTreeCtrl.h"

#include <functional>

class CAlarmObj;
class CQuorixDoc;

class CManageQuorixAlarmDlg : public CDialog {
    DECLARE_DYNAMIC(CManageQuorixAlarmDlg)
public:
    enum { IDD = 835 };
    static constexpr int IDC_TREE = 2704;
    static constexpr int IDC_EMAIL = 2711;
    static constexpr int IDC_SMS = 2712;
    static constexpr int IDC_OTHERS = 2708;
    static constexpr int IDC_ADDRESSES = 2709;
    static constexpr int IDC_DUMP_ALL = 2705;
    static constexpr int IDC_DEL_ADDRESS = 2706;
    static constexpr int IDC_ADD_ADDRESS = 2707;
    static constexpr int IDC_UPDATE_ADDRESS = 2710;
    static constexpr int IDC_CLOSE = 1259;
    // The high half of a device item's datum.
    static constexpr DWORD kDeviceMark = 0xFFFF0000;

    CManageQuorixAlarmDlg(CQuorixDoc* pDoc, CWnd* pParent);

    CTreeCtrl m_Tree;

protected:
    BOOL OnInitDialog() override;
    // Enter and Escape leave the dialog open.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnClose();
    afx_msg void OnFilterClicked();
    afx_msg void OnDumpAll();
    afx_msg void OnAddAddress();
    afx_msg void OnDelAddress();
    afx_msg void OnUpdateAddress();
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ReadFilter();
    void BuildTree();
    // The alarm of an alarm item; null for a device item or a gone alarm.
    CAlarmObj* AlarmOfItem(HTREEITEM hItem) const;
    // Runs the action on every ticked alarm item.
    void ForEachTickedAlarm(const std::function<void(CAlarmObj&)>& action);
    // The address lines of a bulk change, after its confirmation; empty
    // when the user refused or there is no text.
    std::vector<CString> AskBulkLines(LPCTSTR emptyText, LPCTSTR questionFormat);

    CQuorixDoc* m_pDoc;
    CAlarmContactFilter m_Filter;
};
