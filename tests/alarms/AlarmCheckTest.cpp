// The check of one sample against an alarm, the alarm list's check and
// state operations, and the list texts of alarms and actions.

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "core/CTimeStampData.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmAlarmFactory.h"
#include "platform/afx/StringTable.h"
#include "AlarmStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kGood = 0;
constexpr DWORD kNewMark = CTimeStampData::kNew;
constexpr DWORD kErrorBit = CTimeStampData::kError; // bit 2

CTimeStampData Sample(double value, DWORD status = kGood)
{
    return CTimeStampData(status, CTime(static_cast<__time64_t>(1700000000)), value);
}

struct AlarmSetup {
    int condType;
    double set1;
    double reset;
    BOOL range = FALSE;
    double set2 = 0.0;
    int count = 1;
    int flag = 0;
};

void Configure(CAlarmObj& alarm, const AlarmSetup& setup)
{
    alarm.SetEnabled(TRUE);
    alarm.SetCondType(setup.condType);
    alarm.SetCount(setup.count);
    alarm.GetCond().SetSetValue1(setup.set1);
    alarm.GetCond().SetResetValue(setup.reset);
    alarm.GetCond().SetRangeCond(setup.range);
    alarm.GetCond().SetSetValue2(setup.set2);
    alarm.GetCond().SetFlagIndex(setup.flag);
}

struct Step {
    double value;
    DWORD status;
    BOOL active;
};

struct CheckCase {
    const char* name;
    AlarmSetup setup;
    std::vector<Step> steps;
};

} // namespace

TEST(AlarmCheck, SampleSequencesMoveTheAlarmAsTheConditionSays)
{
    const CheckCase cases[] = {
        {"low fires at the set point and clears at the reset point",
         {CAlarmObj::kLowThreshold, 5.0, 10.0},
         {{6.0, kGood, FALSE}, {5.0, kGood, TRUE}, {9.99, kGood, TRUE}, {10.0, kGood, FALSE}}},
        {"low with the set point above the reset point never fires",
         {CAlarmObj::kLowThreshold, 10.0, 5.0},
         {{0.0, kGood, FALSE}, {-100.0, kGood, FALSE}, {10.0, kGood, FALSE}}},
        {"low range: not at or below the far limit, fires above it, stays active below it",
         {CAlarmObj::kLowThreshold, 5.0, 10.0, TRUE, 0.0},
         {{0.0, kGood, FALSE}, {-1.0, kGood, FALSE}, {0.1, kGood, TRUE}, {-3.0, kGood, TRUE}, {10.0, kGood, FALSE}}},
        {"high fires at the set point and clears at the reset point",
         {CAlarmObj::kHighThreshold, 10.0, 5.0},
         {{9.0, kGood, FALSE}, {10.0, kGood, TRUE}, {5.01, kGood, TRUE}, {5.0, kGood, FALSE}}},
        {"high with the set point below the reset point never fires",
         {CAlarmObj::kHighThreshold, 5.0, 10.0},
         {{100.0, kGood, FALSE}, {5.0, kGood, FALSE}}},
        {"high range: not at or above the far limit",
         {CAlarmObj::kHighThreshold, 10.0, 5.0, TRUE, 20.0},
         {{20.0, kGood, FALSE}, {19.9, kGood, TRUE}, {30.0, kGood, TRUE}, {4.0, kGood, FALSE}}},
        {"count 3: the third matching sample fires; a clear one restarts the count",
         {CAlarmObj::kLowThreshold, 5.0, 10.0, FALSE, 0.0, 3},
         {{1.0, kGood, FALSE}, {1.0, kGood, FALSE}, {7.0, kGood, FALSE}, {1.0, kGood, FALSE},
          {1.0, kGood, FALSE}, {1.0, kGood, TRUE}}},
        {"count 3: a bad sample neither restarts nor advances the count",
         {CAlarmObj::kLowThreshold, 5.0, 10.0, FALSE, 0.0, 3},
         {{1.0, kGood, FALSE}, {1.0, kGood, FALSE}, {7.0, kErrorBit, FALSE}, {1.0, kErrorBit, FALSE},
          {1.0, kGood, TRUE}}},
        {"a bad sample does not clear an active threshold alarm",
         {CAlarmObj::kLowThreshold, 5.0, 10.0},
         {{1.0, kGood, TRUE}, {50.0, CTimeStampData::kNotValid, TRUE}, {50.0, kGood, FALSE}}},
        {"the new mark alone keeps a sample good",
         {CAlarmObj::kLowThreshold, 5.0, 10.0},
         {{1.0, kNewMark, TRUE}}},
        {"data flag on bit 2 fires on a sample that is not good and clears with the flag",
         {CAlarmObj::kDataFlag, 0.0, 0.0, FALSE, 0.0, 1, 2},
         {{1.0, kGood, FALSE}, {1.0, kErrorBit, TRUE}, {1.0, kErrorBit | CTimeStampData::kNotValid, TRUE},
          {1.0, CTimeStampData::kNotValid, FALSE}}},
        {"data flag with count 2",
         {CAlarmObj::kDataFlag, 0.0, 0.0, FALSE, 0.0, 2, 2},
         {{1.0, kErrorBit, FALSE}, {1.0, kGood, FALSE}, {1.0, kErrorBit, FALSE}, {1.0, kErrorBit, TRUE}}},
        {"an unknown condition type never fires",
         {7, 5.0, 10.0},
         {{1.0, kGood, FALSE}, {100.0, kGood, FALSE}}},
    };
    for (const CheckCase& c : cases) {
        CAlarmObj alarm;
        Configure(alarm, c.setup);
        BOOL previous = FALSE;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            EXPECT_EQ(alarm.Check(Sample(step.value, step.status), nullptr), step.active) << c.name << ", step " << i;
            EXPECT_EQ(alarm.IsActive(), step.active) << c.name << ", step " << i;
            // Bad samples leave a threshold alarm's was active alone.
            const bool evaluated = c.setup.condType == CAlarmObj::kDataFlag || (step.status & ~kNewMark) == 0;
            if (evaluated) {
                EXPECT_EQ(alarm.GetWasActive(), previous) << c.name << ", step " << i;
            }
            previous = alarm.IsActive();
            // Every sample is kept, good or not.
            EXPECT_EQ(alarm.GetLastSample().GetValue(), step.value) << c.name << ", step " << i;
        }
    }
}

TEST(AlarmCheck, ADisabledAlarmResetsBothStatesWhateverTheSample)
{
    CAlarmObj alarm;
    Configure(alarm, {CAlarmObj::kLowThreshold, 5.0, 10.0});
    ASSERT_TRUE(alarm.Check(Sample(1.0), nullptr));
    ASSERT_TRUE(alarm.Check(Sample(1.0), nullptr));
    alarm.SetEnabled(FALSE);
    EXPECT_FALSE(alarm.Check(Sample(1.0), nullptr));
    EXPECT_FALSE(alarm.IsActive());
    EXPECT_EQ(alarm.GetWasActive(), 0);
    EXPECT_EQ(alarm.GetLastSample().GetValue(), 1.0);
}

TEST(AlarmCheck, APostProcessAlarmReturnsInactiveAndKeepsItsState)
{
    CAlarmObj alarm;
    Configure(alarm, {CAlarmObj::kHighThreshold, 10.0, 5.0, FALSE, 0.0, 24});
    alarm.SetPostProcess(TRUE);
    alarm.SetActive(TRUE);
    alarm.SetWasActive(1);
    EXPECT_FALSE(alarm.Check(Sample(100.0), nullptr));
    EXPECT_TRUE(alarm.IsActive());
    EXPECT_EQ(alarm.GetWasActive(), 1);
    EXPECT_EQ(alarm.GetLastSample().GetValue(), -1.0);
}

TEST(AlarmCheck, WithoutAParameterTheTextsAreEmptiedAndPrecisionIsOne)
{
    CAlarmObj alarm;
    Configure(alarm, {CAlarmObj::kLowThreshold, 5.0, 10.0});
    alarm.SetExtraText("left over");
    CParmObj parm;
    parm.SetPrecision(3);
    alarm.Check(Sample(1.0), &parm);
    EXPECT_EQ(alarm.GetPrecision(), 3);
    EXPECT_TRUE(alarm.GetExtraText().IsEmpty());
    alarm.Check(Sample(1.0), nullptr);
    EXPECT_EQ(alarm.GetPrecision(), 1);
    EXPECT_TRUE(alarm.GetDeviceName().IsEmpty());
    EXPECT_TRUE(alarm.GetParmName().IsEmpty());
}

TEST(AlarmObjArray, CheckAllEvaluatesEveryAlarmAndTheStateOperationsReachEach)
{
    CAlarmObjArray alarms;
    for (double set1 : {5.0, 3.0, 1.0}) {
        auto* pAlarm = new CAlarmObj();
        Configure(*pAlarm, {CAlarmObj::kLowThreshold, set1, 10.0});
        alarms.Add(pAlarm);
    }
    // The first alarm is active; the later ones are still evaluated.
    EXPECT_TRUE(alarms.CheckAll(Sample(2.0), nullptr));
    EXPECT_TRUE(alarms.GetAt(0)->IsActive());
    EXPECT_TRUE(alarms.GetAt(1)->IsActive());
    EXPECT_FALSE(alarms.GetAt(2)->IsActive());
    EXPECT_EQ(alarms.GetAt(2)->GetLastSample().GetValue(), 2.0);
    EXPECT_FALSE(static_cast<CParmAlarmList&>(alarms).CheckAll(Sample(20.0)));

    alarms.SetWasActiveAll(1);
    EXPECT_EQ(alarms.SaveWasActive(), 3);
    alarms.SetWasActiveAll(0);
    EXPECT_EQ(alarms.RestoreWasActive(), 3);
    EXPECT_EQ(alarms.GetAt(2)->GetWasActive(), 1);
    alarms.SetActiveAll(TRUE);
    EXPECT_TRUE(alarms.GetAt(1)->IsActive());
}

TEST(AlarmObjArray, TheFactoryMakesAlarmsTheListTakesAndClones)
{
    CThresholdAlarmRegistration registration;
    CParmAlarmFactory* pFactory = GetParmAlarmFactory();
    ASSERT_NE(pFactory, nullptr);
    auto list = pFactory->CreateAlarmList();
    auto alarm = pFactory->CreateAlarm();
    static_cast<CAlarmObj&>(*alarm).SetEnabled(TRUE);
    static_cast<CAlarmObj&>(*alarm).GetAction(0)->SetType(CAlarmAct::kSendEmail);
    auto clone = alarm->Clone();
    list->Add(std::move(alarm));
    list->Add(std::move(clone));
    ASSERT_EQ(list->GetSize(), 2);
    auto& alarms = static_cast<CAlarmObjArray&>(*list);
    EXPECT_NE(alarms.GetAt(0)->GetAction(0), alarms.GetAt(1)->GetAction(0));
    EXPECT_TRUE(alarms.GetAt(1)->IsEnabled());
    EXPECT_EQ(alarms.GetAt(1)->FindAction(CAlarmAct::kSendEmail), alarms.GetAt(1)->GetAction(0));
    EXPECT_EQ(alarms.GetAt(1)->FindAction(CAlarmAct::kCreateFile), nullptr);
}

TEST(AlarmTexts, AlarmLinesNameTypeCategoryDetailAndEnabledState)
{
    struct Case {
        int condType;
        int category;
        BOOL enabled;
        int flag;
        const char* line;
    };
    const Case cases[] = {
        {CAlarmObj::kLowThreshold, 0, TRUE, 0, "Low threshold alarm: Set point = 1.0; reset point=2.0; enable"},
        {CAlarmObj::kHighThreshold, 1, FALSE, 0, "High threshold alert: Set point = 1.0; reset point=2.0; disable"},
        {CAlarmObj::kDataFlag, 0, TRUE, 4, "Data flag alarm: 'No sensor comm' flag; enable"},
        {CAlarmObj::kDataFlag, 5, TRUE, 9, "Data flag: 'Unknown' flag; enable"},
    };
    for (const Case& c : cases) {
        CAlarmObj alarm;
        alarm.SetCondType(c.condType);
        alarm.SetCategory(c.category);
        alarm.SetEnabled(c.enabled);
        alarm.GetCond().SetFlagIndex(c.flag);
        alarm.GetCond().SetSetValue1(1.0);
        alarm.GetCond().SetResetValue(2.0);
        EXPECT_EQ(alarm.Describe(), c.line);
    }
    const char* names[] = {"Empty", "Invalid", "Error", "Delete", "No sensor comm", "Disable", "Unknown", "Unknown"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(GetAlarmFlagName(i), names[i]) << i;
    EXPECT_EQ(GetAlarmFlagName(-1), "Unknown");
}

TEST(AlarmTexts, ActionLinesAndTheActionList)
{
    InstallAlarmStrings();
    const int codes[] = {0, 2, 1, 3, 11, 14, 15, 17, 18, 6};
    const char* names[] = {"None", "Sound PC speaker", "Flash message", "Play wave file", "Send email message",
                           "Create file", "Send SMS message.", "Pulse Pelk DIO Once", "Pulse Pelk DIO Multiple",
                           "Dial phone"};
    for (int row = 0; row < kAlarmActTypeCount; ++row) {
        EXPECT_EQ(GetAlarmActCode(row), codes[row]);
        EXPECT_EQ(GetAlarmActName(row), names[row]);
        EXPECT_EQ(FindAlarmActRow(codes[row]), row);
    }
    EXPECT_EQ(FindAlarmActRow(16), -1);
    EXPECT_EQ(GetAlarmActCode(10), -1);

    auto describe = [](int type, auto&& setUp) {
        CAlarmAct action(type);
        setUp(action);
        return std::string(action.Describe());
    };
    auto none = [](CAlarmAct&) {};
    EXPECT_EQ(describe(1, [](CAlarmAct& a) { a.SetFlashMessage("%d high"); }), "Flash message - %d high");
    EXPECT_EQ(describe(3, [](CAlarmAct& a) { a.SetSoundFile("horn.wav"); }), "Play wave file - horn.wav");
    EXPECT_EQ(describe(5, none), " - Unspecify number");
    EXPECT_EQ(describe(6, [](CAlarmAct& a) {
                  a.GetPhoneNumbers().Add("1");
                  a.GetPhoneNumbers().Add("2");
              }),
              "Dial phone - 1; 2");
    EXPECT_EQ(describe(7, [](CAlarmAct& a) { a.SetPortA(1); }), " - COM2");
    EXPECT_EQ(describe(8, none), " - COM1");
    EXPECT_EQ(describe(11, none), "Send email message - Unspecify email address");
    EXPECT_EQ(describe(15, [](CAlarmAct& a) { a.GetAddresses().Add("555"); }), "Send SMS message. - 555");
    EXPECT_EQ(describe(12, [](CAlarmAct& a) { a.SetSecondsA(30); }), " - 30 secs");
    EXPECT_EQ(describe(13, [](CAlarmAct& a) { a.SetSecondsB(45); }), " - 45 secs");
    EXPECT_EQ(describe(14, none), "Create file - unspecified");
    EXPECT_EQ(describe(14, [](CAlarmAct& a) { a.SetFileName("/tmp/a"); }), "Create file - /tmp/a");
    EXPECT_EQ(describe(16, none), " - bottle 1; 100 mL");
    EXPECT_EQ(describe(17, [](CAlarmAct& a) { a.SetPelkID(7); }), "Pulse Pelk DIO Once - DIO0; 200 ms; PelkID [7]");
    EXPECT_EQ(describe(2, none), "Sound PC speaker");
    EXPECT_EQ(describe(42, none), "");
    AfxSetStringResolver({});
}
