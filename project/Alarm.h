#pragma once
// An expression alarm as the project keeps it: its name and id, the alarm
// and reset expressions with their windows, whether it is enabled and
// whether its reset actions run, and its four action slots (two alarm
// actions, two reset actions), each empty or holding an action the alarm
// owns.
//
// The expressions are kept as their texts; parsing, evaluation and the
// alarm's run-time state come with the alarm subsystem.

#include "project/AlarmAction.h"

#include <memory>
#include <string>

class Alarm {
public:
    Alarm() = default;

    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& strName) { m_strName = strName; }
    int GetID() const { return m_nID; }
    void SetID(int nID) { m_nID = nID; }

    const std::string& GetAlarmExpression() const { return m_strAlarmExpression; }
    void SetAlarmExpression(const std::string& strText) { m_strAlarmExpression = strText; }
    const std::string& GetResetExpression() const { return m_strResetExpression; }
    void SetResetExpression(const std::string& strText) { m_strResetExpression = strText; }

    // Windows in seconds.
    int GetAlarmSeconds() const { return m_nAlarmSeconds; }
    void SetAlarmSeconds(int nSeconds) { m_nAlarmSeconds = nSeconds; }
    int GetResetSeconds() const { return m_nResetSeconds; }
    void SetResetSeconds(int nSeconds) { m_nResetSeconds = nSeconds; }

    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsResetActionEnabled() const { return m_bResetActionEnabled; }
    void SetResetActionEnabled(bool bEnabled) { m_bResetActionEnabled = bEnabled; }

    // Each setter deletes the action the slot held and takes the new one
    // (null empties the slot); the getters keep ownership.
    AlarmAction* GetAlarmAction1() const { return m_pAlarmAction1.get(); }
    void SetAlarmAction1(std::unique_ptr<AlarmAction> pAction) { m_pAlarmAction1 = std::move(pAction); }
    AlarmAction* GetAlarmAction2() const { return m_pAlarmAction2.get(); }
    void SetAlarmAction2(std::unique_ptr<AlarmAction> pAction) { m_pAlarmAction2 = std::move(pAction); }
    AlarmAction* GetResetAction1() const { return m_pResetAction1.get(); }
    void SetResetAction1(std::unique_ptr<AlarmAction> pAction) { m_pResetAction1 = std::move(pAction); }
    AlarmAction* GetResetAction2() const { return m_pResetAction2.get(); }
    void SetResetAction2(std::unique_ptr<AlarmAction> pAction) { m_pResetAction2 = std::move(pAction); }

private:
    std::string m_strName;
    int m_nID = 0;
    std::string m_strAlarmExpression;
    std::string m_strResetExpression;
    int m_nAlarmSeconds = 0;
    int m_nResetSeconds = 0;
    bool m_bEnabled = true;
    bool m_bResetActionEnabled = false;
    std::unique_ptr<AlarmAction> m_pAlarmAction1;
    std::unique_ptr<AlarmAction> m_pAlarmAction2;
    std::unique_ptr<AlarmAction> m_pResetAction1;
    std::unique_ptr<AlarmAction> m_pResetAction2;
};
