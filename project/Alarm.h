#pragma once
// An expression alarm: its name and id, the alarm and reset conditions with
// their windows, whether it is enabled and whether its reset actions run,
// its four action slots (two alarm actions, two reset actions), and its
// state.
//
// Each evaluation reads, for every variable of a condition, the samples of
// the condition's window that ends at the evaluation time, and evaluates
// the condition once per sample position (sample k of every variable). The
// alarm condition true at every position raises the alarm; failing that,
// the reset condition true at every position resets it. Entering a state
// runs its actions once. Samples without data take no part.

#include "project/AlarmAction.h"
#include "project/AlarmExpression.h"

#include "core/CTimeStampData.h"
#include "platform/afx/CTime.h"

#include <memory>
#include <string>
#include <vector>

class AlarmSampleProvider;
class CQuorixDoc;

class Alarm {
public:
    Alarm();
    ~Alarm();

    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& strName) { m_strName = strName; }
    int GetID() const { return m_nID; }
    void SetID(int nID) { m_nID = nID; }

    // The setters parse the text; a text that does not parse leaves the
    // tree null and the previous text stored. Both return whether the text
    // parsed.
    const std::string& GetAlarmExpression() const { return m_alarm.strText; }
    bool SetAlarmExpression(const std::string& strText);
    const std::string& GetResetExpression() const { return m_reset.strText; }
    bool SetResetExpression(const std::string& strText);

    // The two texts as a project file holds them: each is parsed, and kept
    // even when it does not parse (its condition then never holds), so that
    // a text this program reads differently is not lost when the project is
    // saved again.
    void LoadExpressions(const std::string& strAlarmText, const std::string& strResetText);

    // Windows in seconds.
    int GetAlarmSeconds() const { return m_alarm.nSeconds; }
    void SetAlarmSeconds(int nSeconds) { m_alarm.nSeconds = nSeconds; }
    int GetResetSeconds() const { return m_reset.nSeconds; }
    void SetResetSeconds(int nSeconds) { m_reset.nSeconds = nSeconds; }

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

    // Not owned; null leaves every window empty.
    void SetDataProvider(AlarmSampleProvider* pProvider) { m_pProvider = pProvider; }
    AlarmSampleProvider* GetDataProvider() const { return m_pProvider; }
    void SetEvalTime(CTime time) { m_evalTime = time; }
    CTime GetEvalTime() const { return m_evalTime; }

    // One evaluation at the evaluation time; the document goes to the
    // actions.
    void Evaluate(CQuorixDoc* pDoc);
    // Writes the current sample's value of the variable into the node (0
    // for a name the condition does not know); always true.
    bool LookupVariable(AlarmExpressionVariable& variable);

    // The indices a variable name ends with: "..._<data source>_<parameter>";
    // -1 for an empty name.
    static int GetDataSrcIndex(const std::string& strName);
    static int GetParmIndex(const std::string& strName);

    // The state: Idle (neither), Alarm (on) or Reset (reset).
    bool IsOn() const { return m_bOn; }
    bool IsReset() const { return m_bReset; }
    // The last evaluation changed the state.
    bool IsChanged() const { return m_bChanged; }
    // The newest sample time of the evaluation that last raised,
    // respectively reset, the alarm.
    CTime GetAlarmTime() const { return m_alarmTime; }
    CTime GetResetTime() const { return m_resetTime; }
    // The sample positions of the last evaluation's windows.
    int GetAlarmSampleCount() const { return m_alarm.nSampleCount; }
    int GetResetSampleCount() const { return m_reset.nSampleCount; }
    AlarmExpression* GetAlarmTree() const { return m_alarm.pTree.get(); }
    AlarmExpression* GetResetTree() const { return m_reset.pTree.get(); }
    const std::vector<std::string>& GetAlarmVariables() const { return m_alarm.names; }
    const std::vector<std::string>& GetResetVariables() const { return m_reset.names; }

private:
    // One condition with its window and the samples of the last
    // evaluation, one list per variable in the order of the names.
    struct Condition {
        std::string strText;
        int nSeconds = 0;
        std::unique_ptr<AlarmExpression> pTree;
        std::vector<std::string> names;
        std::vector<std::unique_ptr<CTimeStampDataArray>> samples;
        int nSampleCount = 0;
    };

    static bool SetExpression(Condition& condition, const std::string& strText);
    void FetchSamples(Condition& condition);
    // True when the tree held at every sample position (at least one);
    // then newest is the newest sample time used.
    bool HoldsForWindow(Condition& condition, CTime& newest);
    void SetState(bool bOn, bool bReset);
    void RunActions(CQuorixDoc* pDoc);

    std::string m_strName;
    int m_nID = 0;
    Condition m_alarm;
    Condition m_reset;
    bool m_bEnabled = true;
    bool m_bResetActionEnabled = false;
    std::unique_ptr<AlarmAction> m_pAlarmAction1;
    std::unique_ptr<AlarmAction> m_pAlarmAction2;
    std::unique_ptr<AlarmAction> m_pResetAction1;
    std::unique_ptr<AlarmAction> m_pResetAction2;

    AlarmSampleProvider* m_pProvider = nullptr;
    CTime m_evalTime;
    CTime m_alarmTime;
    CTime m_resetTime;
    int m_nCurrentSample = 0;
    bool m_bEvaluatingReset = false;
    bool m_bOn = false;
    bool m_bReset = false;
    bool m_bChanged = false;
};
