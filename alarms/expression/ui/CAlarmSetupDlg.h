#pragma once
// Edits one expression alarm: its name, the alarm and reset conditions
// with their windows in minutes, whether it is disabled and whether its
// reset actions run, and copies of its four actions. Conditions are typed
// or built with the buttons, which append tokens to the condition the
// radio buttons choose; the list offers the variable names of the
// project's enabled data sources.
//
// The caller gives the provider and, to edit, the alarm (not owned) before
// DoModal, and after IDOK reads the fields and clones the action copies.
// OK refuses a missing name, a missing or badly formed condition, minutes
// that are not a whole number, and an alarm without an alarm action.

#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"
#include "project/AlarmAction.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Alarm;
class CAlarmDataProvider;
class CQuorixDoc;

class CAlarmSetupDlg : public CDialog {
    DECLARE_DYNAMIC(CAlarmSetupDlg)
public:
    enum { IDD = 843 };
    enum {
        IDC_VARIABLES = 2595,
        IDC_NAME = 2777,
        IDC_EDIT_ALARM = 2759,
        IDC_ALARM_EXPRESSION = 2755,
        IDC_ALARM_MINUTES = 2773,
        IDC_EDIT_RESET = 2760,
        IDC_RESET_EXPRESSION = 2761,
        IDC_RESET_MINUTES = 2774,
        IDC_ENABLE_RESET = 2781,
        IDC_DISABLE_ALARM = 2782,
        IDC_VALUE = 2772,
        IDC_GREATER_EQUAL = 2748,
        IDC_LESS_EQUAL = 2749,
        IDC_OPEN = 2750,
        IDC_CLOSE = 2751,
        IDC_OR = 2756,
        IDC_AND = 2757,
        IDC_INSERT_PARAMETER = 2752,
        IDC_INSERT_VALUE = 2753,
        IDC_DELETE_LAST = 2775,
    };
    // The action slots: alarm action 1 and 2, reset action 1 and 2.
    enum Slot : int { kAlarmAction1 = 0, kAlarmAction2 = 1, kResetAction1 = 2, kResetAction2 = 3, kSlotCount = 4 };
    static constexpr std::array<int, kSlotCount> kSlotNameIDs{2829, 1685, 2830, 1686};
    static constexpr std::array<int, kSlotCount> kSlotEditIDs{2827, 2828, 2831, 2832};
    // Appended after every inserted token.
    static constexpr const char* kSeparator = "     ";
    static constexpr const char* kErrorCaption = "Setup Error";

    CAlarmSetupDlg(CQuorixDoc* pDoc, CWnd* pParent = nullptr);
    ~CAlarmSetupDlg() override;

    void SetDataProvider(CAlarmDataProvider* pProvider) { m_pProvider = pProvider; }
    // The alarm to edit; null for a new one.
    void SetAlarm(Alarm* pAlarm) { m_pAlarm = pAlarm; }

    // The dialog's copy of a slot's action; null for an empty slot.
    AlarmAction* GetAction(int nSlot) const { return m_actions.at(static_cast<std::size_t>(nSlot)).get(); }
    const std::vector<std::string>& GetVariableNames() const { return m_names; }
    int GetVariableCount() const { return static_cast<int>(m_names.size()); }

    // Whether a condition text is well formed: it gives a postfix text and
    // that makes one tree.
    static bool IsWellFormed(const std::string& strText);
    // Whether a data value may be inserted; the value with its spaces
    // removed.
    static bool AcceptValue(CString& strValue);
    // The expression without its last inserted token.
    static CString DeleteLastToken(const CString& strExpression);
    // "Only digits", and at least one: what the minutes fields take.
    static bool IsWholeNumber(const CString& strText);

    CString m_strName;
    CString m_strAlarmExpression;
    CString m_strAlarmMinutes;
    CString m_strResetExpression;
    CString m_strResetMinutes;
    CString m_strValue;
    // 0 inserts into the alarm condition, 1 into the reset condition.
    int m_nEditChoice = 0;
    int m_bEnableReset = 0;
    int m_bDisableAlarm = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnEditChoice();
    afx_msg void OnGreaterEqual();
    afx_msg void OnLessEqual();
    afx_msg void OnOpen();
    afx_msg void OnClose();
    afx_msg void OnOr();
    afx_msg void OnAnd();
    afx_msg void OnInsertParameter();
    afx_msg void OnInsertValue();
    afx_msg void OnDeleteLast();
    afx_msg void OnEditAlarmAction1();
    afx_msg void OnEditAlarmAction2();
    afx_msg void OnEditResetAction1();
    afx_msg void OnEditResetAction2();

    DECLARE_MESSAGE_MAP()

private:
    void FillVariables();
    void TakeAlarm();
    void ShowActionNames();
    // Reads the controls, appends the token and the separator to the chosen
    // condition, and shows it.
    void AppendToken(const CString& strToken);
    CString& ChosenExpression() { return m_nEditChoice == 1 ? m_strResetExpression : m_strAlarmExpression; }
    void EditAction(int nSlot);
    CString CollectErrors() const;

    CQuorixDoc* m_pDoc;
    CAlarmDataProvider* m_pProvider = nullptr;
    Alarm* m_pAlarm = nullptr;
    std::array<std::unique_ptr<AlarmAction>, kSlotCount> m_actions;
    std::vector<std::string> m_names;
};

// The variable name of parameter j of data source i in an alarm condition:
// name and unit with spaces as '_', "%s(%s)_%d_%d", then '(' as '[' and ')'
// as ']'.
std::string MakeAlarmVariableName(const CString& strName, const CString& strUnit, int i, int j);
