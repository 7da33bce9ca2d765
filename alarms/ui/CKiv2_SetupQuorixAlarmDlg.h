#pragma once
// "Quorix Alarm": the threshold alarms of one device's parameters. The
// alarms are edited in a working set and reach the device only on OK;
// Cancel drops every edit (what Copy All wrote into other devices stays).
// Test Alarm runs the selected alarm's actions once through the main
// frame's executors and leaves the alarm's state as it was.

#include "alarms/CParmAlarmSet.h"
#include "alarms/ui/CParmRuleSetupDlg.h"

#include <memory>

class CKiv2_SetupQuorixAlarmDlg : public CParmRuleSetupDlg {
    DECLARE_DYNAMIC(CKiv2_SetupQuorixAlarmDlg)
public:
    enum { IDD = 804 };
    enum {
        IDC_ALARM_LIST = 2584,
        IDC_EDIT = 1258,
        IDC_ADD = 1046,
        IDC_REMOVE = 2500,
        IDC_COPY_ALL = 2720,
        IDC_COPY_ONE = 1048,
        IDC_TEST = 1049,
    };

    CKiv2_SetupQuorixAlarmDlg(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParent = nullptr);
    ~CKiv2_SetupQuorixAlarmDlg() override;

    CParmAlarmSet* GetWorkingSet() const { return m_pSet.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void FillList(int nParm) override;
    void UpdateButtons() override;
    afx_msg void OnSelChangeList();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnCopyOne();
    afx_msg void OnCopyAll();
    afx_msg void OnTest();
    DECLARE_MESSAGE_MAP()

private:
    // The selected alarm of the selected parameter, or null.
    CAlarmObj* GetSelAlarm() const;
    int GetPrecision(int nParm) const;
    // Refills the list and selects the line again when it still exists.
    void RefillKeepingLine(int nLine);

    std::unique_ptr<CParmAlarmSet> m_pSet;
};
