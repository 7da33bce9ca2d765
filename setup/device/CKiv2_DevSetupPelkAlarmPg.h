#pragma once
// The Pelk logger's own alarm: the conditions on its parameters, the action
// it runs when they hold, and whether the alarm is on. The page edits a
// working copy of the logger configuration's alarm object 0; "Update Pelk"
// and OnApply write a copy of the configuration with the set-alarm request
// raised when the copy differs, and "Acknowledge Alarm" acknowledges the
// logger's alert.

#include "drivers/korvane/loggers/CPelkAlarm.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CPropertySheet.h"

class CBaseDataSrc;

class CKiv2_DevSetupPelkAlarmPg : public CPropertyPage {
    DECLARE_DYNCREATE(CKiv2_DevSetupPelkAlarmPg)
public:
    enum { IDD = 23211 };
    enum {
        IDC_ENABLE = 2299,
        IDC_CONDITIONS = 2595,
        IDC_ADD = 1260,
        IDC_REMOVE = 1261,
        IDC_EDIT_CONDITION = 1259,
        IDC_ACTION_TEXT = 2597,
        IDC_EDIT_ACTION = 2596,
        IDC_UPDATE = 1492,
        IDC_ACKNOWLEDGE = 1493,
    };
    // The kind of a new action.
    static constexpr int kNewActionKind = 18;
    static constexpr const char* kNotDefined = "Not defined";
    static constexpr const char* kConfirmRemove = "Are you sure you want to remove the selected alarm condition?";
    static constexpr const char* kRemoved = "Successfully removed the seleted alarm condition.";
    static constexpr const char* kRemoveFailed = "Fail to remove the seleted alarm condition.";
    static constexpr const char* kNeedCondition = "Please add at least 1 alarm condition.";
    static constexpr const char* kNoAction = "No alarm action is defined.";
    static constexpr const char* kCaption = "Pelk Alarm Configuration";
    static constexpr const char* kUpdating = "Updating the Pelk alarm configuration.";
    static constexpr const char* kUpdateFailed = "Fail updating the Pelk alarm configuration.";
    static constexpr const char* kAcknowledging = "Acknowledging the Pelk alarm condition...";
    static constexpr const char* kAcknowledged = "Successfully acknowledging the Pelk alarm condition.";
    static constexpr const char* kAcknowledgeFailed = "Fail acknowledging the Pelk alarm condition.";

    CKiv2_DevSetupPelkAlarmPg();
    explicit CKiv2_DevSetupPelkAlarmPg(CBaseDataSrc* pDataSrc);

    // One list line: "Parameter '%2d' - <label> <relation> <threshold>".
    static CString ConditionLine(const CPelkAlarmCond& cond, const CBaseDataSrc* pDataSrc);

    const CPelkAlarmObj& GetWorkingAlarm() const { return m_Alarm; }

    // Sends the working alarm when it differs from the configuration's
    // alarm object 0. FALSE after its message when there are conditions but
    // no action, or when the logger refused the write.
    BOOL WriteAlarmConfig();

    CListBox m_CondList;
    CString m_strAction;
    int m_bEnable = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    afx_msg void OnEnableAlarm();
    afx_msg void OnSelchangeConditions();
    afx_msg void OnAddCondition();
    afx_msg void OnRemoveCondition();
    afx_msg void OnEditCondition();
    afx_msg void OnEditAction();
    afx_msg void OnUpdateLogger();
    afx_msg void OnAcknowledge();
    DECLARE_MESSAGE_MAP()

private:
    void RefreshConditionList();
    CString GetActionText() const;
    void UpdateButtons();
    // The index of the condition the selected line names, or -1.
    int SelectedCondition() const;
    void EnableControl(int nID, BOOL bEnable);

    CBaseDataSrc* m_pDataSrc = nullptr;
    CPelkAlarmObj m_Alarm;
};
