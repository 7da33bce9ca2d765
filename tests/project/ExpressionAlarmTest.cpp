// Expression alarms evaluated over their windows: which samples a window
// holds, how samples pair up, the three states and the actions each change
// runs, samples without data, disabled alarms, the evaluation minute
// against Python's clock across daylight-saving changes, and alarms read
// back from the project file ready to evaluate.

#include "AlarmTestSupport.h"

#include "project/Alarm.h"
#include "project/AlarmModule.h"
#include "project/AlarmSerialize.h"

#include "tests/core/ArchiveBytes.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/support/ChildProcess.h"


#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using alarmtest::CRecordingAction;
using alarmtest::CTestSampleProvider;

class ExpressionAlarm : public ::testing::Test {
protected:
    // An alarm of the module on the provider, with two recording actions
    // on each side.
    Alarm& AddAlarm(const std::string& alarmText, int nAlarmSeconds, const std::string& resetText = "",
                    int nResetSeconds = 0, bool bResetActions = true)
    {
        auto pAlarm = std::make_unique<Alarm>();
        EXPECT_TRUE(pAlarm->SetAlarmExpression(alarmText)) << alarmText;
        if (!resetText.empty()) {
            EXPECT_TRUE(pAlarm->SetResetExpression(resetText)) << resetText;
        }
        pAlarm->SetAlarmSeconds(nAlarmSeconds);
        pAlarm->SetResetSeconds(nResetSeconds);
        pAlarm->SetResetActionEnabled(bResetActions);
        pAlarm->SetAlarmAction1(std::make_unique<CRecordingAction>(runs, "alarm1"));
        pAlarm->SetAlarmAction2(std::make_unique<CRecordingAction>(runs, "alarm2"));
        pAlarm->SetResetAction1(std::make_unique<CRecordingAction>(runs, "reset1"));
        pAlarm->SetResetAction2(std::make_unique<CRecordingAction>(runs, "reset2"));
        module.AddAlarm(std::move(pAlarm));
        module.SetDataProvider(&provider);
        return *module.GetAlarm(module.GetAlarmCount() - 1);
    }

    // The actions one processing ran.
    std::string Process(CTime now)
    {
        runs.clear();
        module.ProcessAlarmsAt(nullptr, now);
        std::string text;
        for (const std::string& run : runs)
            text += (text.empty() ? "" : " ") + run;
        return text;
    }

    CCoreTestShell shell;
    CTestSampleProvider provider;
    AlarmModule module;
    std::vector<std::string> runs;
};

TEST_F(ExpressionAlarm, AWindowEndsAtTheCurrentMinutePlusOneSecond)
{
    CScopedTimeZone zone("UTC");
    const CTime at1437(2024, 5, 14, 14, 37, 42);
    const CTime evalTime(2024, 5, 14, 14, 37, 1);
    struct Case {
        int nWindow;
        std::vector<int> sampleSeconds;  // relative to 14:37:00
        int nInWindow;
    };
    const Case cases[] = {
        {60, {-60, 0}, 1},          // 14:36:00 is out, 14:37:00 in
        {60, {-59, 0, 1, 2}, 3},    // 14:36:01 and 14:37:01 are the ends
        {0, {0, 1, 2}, 1},          // only the evaluation second
        {3600, {-3600, -3599, 0}, 2},
    };
    for (const Case& c : cases) {
        provider.stored.clear();
        provider.requests.clear();
        module.RemoveAll();
        Alarm& alarm = AddAlarm("T_0_0>5", c.nWindow);
        for (int nSecond : c.sampleSeconds)
            provider.Add(0, 0, CTime(2024, 5, 14, 14, 37, 0) + CTimeSpan(nSecond), 10.0);
        Process(at1437);
        ASSERT_EQ(provider.requests.size(), 1u);
        EXPECT_EQ(provider.requests[0].end, evalTime);
        EXPECT_EQ(provider.requests[0].start, evalTime - CTimeSpan(c.nWindow));
        EXPECT_EQ(alarm.GetAlarmSampleCount(), c.nInWindow) << "window " << c.nWindow;
    }
}

TEST_F(ExpressionAlarm, SamplesPairByPositionOverTheShortestWindow)
{
    const CTime now(1'700'000'000);
    const CTime evalTime = AlarmModule::GetEvalTime(now);
    Alarm& alarm = AddAlarm("A_0_0>1 & B_2_3<5", 600);
    // A has 3 samples, B 5; B's fourth and fifth would fail the condition.
    for (int i = 0; i < 3; ++i)
        provider.Add(0, 0, evalTime - CTimeSpan(300 - 60 * i), 2.0);
    for (int i = 0; i < 5; ++i)
        provider.Add(2, 3, evalTime - CTimeSpan(500 - 20 * i), i < 3 ? 1.0 : 9.0);

    EXPECT_EQ(Process(now), "alarm1 alarm2");
    EXPECT_EQ(alarm.GetAlarmSampleCount(), 3);
    // The newest of A's first three (evalTime - 180) and B's (evalTime - 460).
    EXPECT_EQ(alarm.GetAlarmTime(), evalTime - CTimeSpan(180));
    ASSERT_EQ(provider.requests.size(), 2u);
    EXPECT_EQ(provider.requests[1].nDataSrc, 2);
    EXPECT_EQ(provider.requests[1].nParm, 3);
}

TEST_F(ExpressionAlarm, EachStateChangeRunsItsActionsOnce)
{
    struct Step {
        double value;
        const char* runs;
        bool bOn;
        bool bReset;
    };
    struct Case {
        const char* name;
        bool bResetActions;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"raise, hold, reset, hold, raise again", true,
         {{10, "alarm1 alarm2", true, false},
          {10, "", true, false},
          {3, "", true, false},  // neither condition: the state stays
          {1, "reset1 reset2", false, true},
          {1, "", false, true},
          {10, "alarm1 alarm2", true, false}}},
        {"reset first, from idle", true, {{1, "reset1 reset2", false, true}, {3, "", false, true}}},
        {"reset actions off", false,
         {{10, "alarm1 alarm2", true, false}, {1, "", false, true}, {10, "alarm1 alarm2", true, false}}},
        {"idle stays idle", true, {{3, "", false, false}, {4, "", false, false}}},
    };
    for (const Case& c : cases) {
        module.RemoveAll();
        provider.stored.clear();
        // Windows shorter than the minute between processings: one sample.
        Alarm& alarm = AddAlarm("L_0_0>5", 30, "L_0_0<2", 30, c.bResetActions);
        CTime now(1'700'000'000);
        for (const Step& step : c.steps) {
            now += CTimeSpan(60);
            provider.Add(0, 0, AlarmModule::GetEvalTime(now), step.value);
            EXPECT_EQ(Process(now), step.runs) << c.name << ", value " << step.value;
            EXPECT_EQ(alarm.IsOn(), step.bOn) << c.name;
            EXPECT_EQ(alarm.IsReset(), step.bReset) << c.name;
        }
    }
}

TEST_F(ExpressionAlarm, ConditionsThatCannotHoldLeaveTheAlarmAlone)
{
    const CTime now(1'700'000'000);
    provider.Add(0, 0, AlarmModule::GetEvalTime(now), 10.0);
    struct Case {
        const char* name;
        const char* text;
        bool bProvider;
    };
    const Case cases[] = {
        {"constants only", "1=1", true},
        {"a parameter that does not exist", "L_7_7>5", true},
        {"no provider", "L_0_0>5", false},
    };
    for (const Case& c : cases) {
        module.RemoveAll();
        Alarm& alarm = AddAlarm(c.text, 60);
        if (!c.bProvider)
            module.SetDataProvider(nullptr);
        EXPECT_EQ(Process(now), "") << c.name;
        EXPECT_EQ(alarm.GetAlarmSampleCount(), 0) << c.name;
        EXPECT_FALSE(alarm.IsOn()) << c.name;
    }
    // A text that does not parse keeps the one before.
    Alarm alarm;
    EXPECT_TRUE(alarm.SetAlarmExpression("L_0_0>5"));
    EXPECT_FALSE(alarm.SetAlarmExpression("L_0_0>"));
    EXPECT_EQ(alarm.GetAlarmExpression(), "L_0_0>5");
    EXPECT_EQ(alarm.GetAlarmTree(), nullptr);
    EXPECT_TRUE(alarm.GetAlarmVariables().empty());
}

TEST_F(ExpressionAlarm, SamplesWithoutDataTakeNoPartInAWindow)
{
    const CTime now(1'700'000'000);
    const CTime evalTime = AlarmModule::GetEvalTime(now);
    struct Case {
        DWORD dwStatus;
        const char* runs;
    };
    // A good reading of 6, then a record holding the no-data value.
    const Case cases[] = {
        {CTimeStampData::kNoData, "reset1 reset2"},
        {CTimeStampData::kNotValid, "reset1 reset2"},
        {CTimeStampData::kNoData | CTimeStampData::kNotValid, "reset1 reset2"},
    };
    for (const Case& c : cases) {
        provider.stored.clear();
        provider.Add(0, 0, evalTime - CTimeSpan(120), 6.0);
        provider.Add(0, 0, evalTime - CTimeSpan(60), -9999999.0, c.dwStatus);
        module.RemoveAll();
        Alarm& fresh = AddAlarm("DO_0_0<4", 600, "DO_0_0>=4", 600);
        EXPECT_EQ(Process(now), c.runs) << "status " << c.dwStatus;
        EXPECT_FALSE(fresh.IsOn());
        EXPECT_EQ(fresh.GetResetSampleCount(), 1);
    }
    // Only samples without data: the window is empty.
    provider.stored.clear();
    provider.Add(0, 0, evalTime - CTimeSpan(60), -9999999.0, CTimeStampData::kNoData);
    module.RemoveAll();
    Alarm& empty = AddAlarm("DO_0_0<4", 600, "DO_0_0>=4", 600);
    EXPECT_EQ(Process(now), "");
    EXPECT_EQ(empty.GetAlarmSampleCount(), 0);
    // Flags other than those of missing data leave the sample in.
    provider.stored.clear();
    provider.Add(0, 0, evalTime - CTimeSpan(60), 1.0, CTimeStampData::kSuspect);
    EXPECT_EQ(Process(now), "alarm1 alarm2");
}

TEST_F(ExpressionAlarm, DisabledAlarmsAreNotEvaluated)
{
    const CTime now(1'700'000'000);
    provider.Add(0, 0, AlarmModule::GetEvalTime(now), 10.0);
    Alarm& disabled = AddAlarm("L_0_0>5", 60);
    disabled.SetEnabled(false);
    Alarm& enabled = AddAlarm("L_0_0>6", 60);
    EXPECT_EQ(Process(now), "alarm1 alarm2");
    EXPECT_FALSE(disabled.IsOn());
    EXPECT_TRUE(enabled.IsOn());
    EXPECT_EQ(provider.requests.size(), 1u);
    disabled.SetEnabled(true);
    EXPECT_EQ(Process(now), "alarm1 alarm2");
    EXPECT_TRUE(disabled.IsOn());
}

// Removes an alarm of the module when it runs, as the user may while an
// action waits for a device.
class CRemovingAction : public AlarmAction {
public:
    CRemovingAction(AlarmModule& module, int nIndex) : AlarmAction(kEmail), m_module(module), m_nIndex(nIndex) {}
    bool doAlarmAction(CQuorixDoc*) override
    {
        m_module.RemoveAlarm(m_nIndex);
        return true;
    }
    bool LogResult(CQuorixDoc*) override { return true; }

private:
    AlarmModule& m_module;
    int m_nIndex;
};

TEST_F(ExpressionAlarm, AlarmsRemovedWhileAnActionRunsAreNotEvaluated)
{
    const CTime now(1'700'000'000);
    provider.Add(0, 0, AlarmModule::GetEvalTime(now), 10.0);
    Alarm& first = AddAlarm("L_0_0>5", 60);
    AddAlarm("L_0_0>6", 60);
    AddAlarm("L_0_0>7", 60);
    first.SetAlarmAction1(std::make_unique<CRemovingAction>(module, 1));
    first.SetAlarmAction2(nullptr);
    EXPECT_EQ(Process(now), "alarm1 alarm2");
    ASSERT_EQ(module.GetAlarmCount(), 2);
    EXPECT_TRUE(module.GetAlarm(1)->IsOn());
    // The removed alarm read no samples (a sanitizer build also sees that
    // nothing freed was touched).
    EXPECT_EQ(provider.requests.size(), 2u);
}

TEST(ExpressionAlarmNames, TheIndicesAreTheNumbersAfterTheLastTwoUnderscores)
{
    struct Case {
        const char* name;
        int nDataSrc;
        int nParm;
    };
    const Case cases[] = {
        {"Water_Temp[deg_C]_2_5", 2, 5},
        {"DO[mg/L]_0_12", 0, 12},
        {"", -1, -1},
        {"Temp", 0, 0},
        {"Temp_3", 0, 3},
        {"a_b_7x", 0, 7},
        {"x_12_", 12, 0},
        {"_4_9", 4, 9},
        {"T_99999999999_1", 2147483647, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Alarm::GetDataSrcIndex(c.name), c.nDataSrc) << c.name;
        EXPECT_EQ(Alarm::GetParmIndex(c.name), c.nParm) << c.name;
    }
}

// Python's reading of "the current local minute plus one second" for
// moments around every daylight-saving change of 2024 in the zone: lines
// of "<moment> <evaluation time>".
std::string PythonEvalTimes(const std::string& zone)
{
    const char* script = R"(
import time
start = int(time.mktime((2024, 1, 1, 0, 0, 0, 0, 0, -1)))
changes = []
for t in range(start, start + 366 * 86400, 900):
    if time.localtime(t).tm_isdst != time.localtime(t + 900).tm_isdst:
        changes.append(t + 900)
for change in changes:
    for t in range(change - 5400, change + 5400, 419):
        lt = time.localtime(t)
        e = time.mktime((lt.tm_year, lt.tm_mon, lt.tm_mday, lt.tm_hour, lt.tm_min, 1, 0, 0, lt.tm_isdst))
        print(t, int(e))
)";
    const CommandResult result = RunCommand({"env", "TZ=" + zone, "python3", "-c", script}, 60000);
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    return result.m_output;
}

TEST(ExpressionAlarmClock, TheEvaluationMinuteMatchesPythonsAcrossDaylightSavingChanges)
{
    for (const char* zone : {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "Asia/Kolkata"}) {
        const std::string expected = PythonEvalTimes(zone);
        CScopedTimeZone scoped(zone);
        std::istringstream lines(expected);
        int nCompared = 0;
        long long moment = 0;
        long long evalTime = 0;
        while (lines >> moment >> evalTime) {
            const CTime got = AlarmModule::GetEvalTime(CTime(moment));
            EXPECT_EQ(got.GetTime(), evalTime) << zone << " at " << moment;
            EXPECT_LE(got.GetTime(), moment + 1);
            EXPECT_GT(got.GetTime(), moment - 60);
            ++nCompared;
        }
        // Kolkata keeps no daylight saving: nothing to compare.
        if (std::string(zone) != "Asia/Kolkata") {
            EXPECT_GE(nCompared, 50) << zone;
        }
    }
}

TEST_F(ExpressionAlarm, AlarmsReadFromTheProjectFileEvaluateFromIdle)
{
    AddAlarm("L_0_0>5", 120, "L_0_0<2", 60);
    module.GetAlarm(0)->SetName("High level");
    const CTime now(1'700'000'000);
    provider.Add(0, 0, AlarmModule::GetEvalTime(now), 10.0);
    EXPECT_EQ(Process(now), "alarm1 alarm2");
    // The file keeps e-mail and logger actions only.
    Alarm& stored = *module.GetAlarm(0);
    auto pEmail = std::make_unique<AlarmActionEmail>();
    pEmail->SetAddress("ops@example.org");
    stored.SetAlarmAction1(std::move(pEmail));
    stored.SetAlarmAction2(nullptr);
    stored.SetResetAction1(nullptr);
    stored.SetResetAction2(nullptr);

    const auto bytes = archivebytes::Store([&](CArchive& ar) { SerializeAlarmObjs(ar, 37, module); });
    AlarmModule loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { SerializeAlarmObjs(ar, 37, loaded); });
    ASSERT_EQ(loaded.GetAlarmCount(), 1);
    Alarm& alarm = *loaded.GetAlarm(0);
    EXPECT_EQ(alarm.GetName(), "High level");
    EXPECT_EQ(alarm.GetAlarmVariables(), std::vector<std::string>{"L_0_0"});
    EXPECT_EQ(alarm.GetResetExpression(), "L_0_0<2");
    const auto* pLoadedEmail = dynamic_cast<AlarmActionEmail*>(alarm.GetAlarmAction1());
    ASSERT_NE(pLoadedEmail, nullptr);
    EXPECT_EQ(pLoadedEmail->GetAddress(), "ops@example.org");
    EXPECT_FALSE(alarm.IsOn());
    EXPECT_FALSE(alarm.IsReset());

    alarm.SetAlarmAction1(std::make_unique<CRecordingAction>(runs, "alarm1"));
    loaded.SetDataProvider(&provider);
    runs.clear();
    loaded.ProcessAlarmsAt(nullptr, now);
    EXPECT_EQ(runs, std::vector<std::string>{"alarm1"});
    EXPECT_TRUE(alarm.IsOn());
}

TEST_F(ExpressionAlarm, TextsThatNoLongerParseAreKeptWhenReadFromTheProjectFile)
{
    // Written when "A>1B" still read as 1>B, and damaged texts.
    struct Case {
        const char* alarmText;
        const char* resetText;
        bool bOn;
    };
    const Case cases[] = {
        {"L_0_0>1B", "L_0_0<2", false},
        {"L_0_0>5", "L_0_0<", true},
        {"(L_0_0>5))", "", false},
    };
    for (const Case& c : cases) {
        AlarmModule stored;
        auto pWritten = std::make_unique<Alarm>();
        pWritten->LoadExpressions(c.alarmText, c.resetText);
        stored.AddAlarm(std::move(pWritten));
        const auto bytes = archivebytes::Store([&](CArchive& ar) { SerializeAlarmObjs(ar, 37, stored); });

        AlarmModule loaded;
        archivebytes::Load(bytes, [&](CArchive& ar) { SerializeAlarmObjs(ar, 37, loaded); });
        ASSERT_EQ(loaded.GetAlarmCount(), 1);
        const Alarm& alarm = *loaded.GetAlarm(0);
        EXPECT_EQ(alarm.GetAlarmExpression(), c.alarmText);
        EXPECT_EQ(alarm.GetResetExpression(), c.resetText);
        // A text that does not parse has no condition and never holds; the
        // other one still works.
        provider.stored.clear();
        provider.Add(0, 0, AlarmModule::GetEvalTime(CTime(1'700'000'000)), 10.0);
        loaded.SetDataProvider(&provider);
        loaded.ProcessAlarmsAt(nullptr, CTime(1'700'000'000));
        EXPECT_EQ(alarm.IsOn(), c.bOn) << c.alarmText;
    }
}

} // namespace
