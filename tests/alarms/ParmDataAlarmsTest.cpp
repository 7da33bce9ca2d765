// A parameter's cache with the threshold alarms registered: its project
// record holds the alarms and reads them back; the parameter tells which
// of its alarms are active, by level.

#include "AlarmRecordBytes.h"

#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The cache's load reads the application settings.
class ParmDataAlarms : public ::testing::Test {
protected:
    ParmDataAlarms() { SetSettingsServices(&settings); }
    ~ParmDataAlarms() override { SetSettingsServices(nullptr); }

    CSettingsSet settings;
    CThresholdAlarmRegistration registration;
};

TEST_F(ParmDataAlarms, TheCacheRecordKeepsItsAlarmsAndTheListChecksSamples)
{
    CParmData stored(4);
    auto& embedded = dynamic_cast<CAlarmObj&>(*stored.GetEmbeddedAlarm(1));
    embedded.SetEnabled(TRUE);
    embedded.GetCond().SetSetValue1(3.0);
    auto alarm = std::make_unique<CAlarmObj>();
    alarm->SetEnabled(TRUE);
    alarm->SetCondType(CAlarmObj::kHighThreshold);
    alarm->GetCond().SetSetValue1(10.0);
    alarm->GetCond().SetResetValue(5.0);
    alarm->GetAction(0)->SetType(CAlarmAct::kSendEmail);
    alarm->GetAction(0)->GetAddresses().Add("ops@example.org");
    stored.GetAlarmList()->Add(std::move(alarm));

    const std::vector<BYTE> bytes = alarmtest::StoreRecord(stored);
    std::vector<BYTE> copy = bytes;
    CParmData loaded;
    {
        CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_TRUE(loaded.GetEmbeddedAlarm(1)->IsEnabled());
    EXPECT_FALSE(loaded.GetEmbeddedAlarm(0)->IsEnabled());
    auto& alarms = dynamic_cast<CAlarmObjArray&>(*loaded.GetAlarmList());
    ASSERT_EQ(alarms.GetSize(), 1);
    EXPECT_EQ(alarms.GetAt(0)->GetAction(0)->GetAddresses().GetAt(0), "ops@example.org");
    EXPECT_EQ(alarmtest::StoreRecord(loaded), bytes);
    EXPECT_TRUE(alarms.CheckAll(CTimeStampData(0, CTime(static_cast<__time64_t>(1700000000)), 12.0)));
}

// The run views colour a parameter with any active alarm; the web data
// service's status tells an active alarm (level 0) from an alert (level 1).
// Inactive alarms count for neither.
TEST_F(ParmDataAlarms, TheParameterTellsItsActiveAlarmsByLevel)
{
    struct Alarm {
        int nCategory;
        BOOL bActive;
    };
    struct Case {
        const char* name;
        std::vector<Alarm> alarms;
        bool bInAlarm;
        bool bAlarm;
        bool bAlert;
    } const cases[] = {
        {"none", {}, false, false, false},
        {"inactive of both levels", {{0, FALSE}, {1, FALSE}}, false, false, false},
        {"active alarm", {{1, FALSE}, {0, TRUE}}, true, true, false},
        {"active alert", {{0, FALSE}, {1, TRUE}}, true, false, true},
        {"both active", {{1, TRUE}, {0, TRUE}}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CParmData data(4);
        for (const Alarm& a : c.alarms) {
            auto alarm = std::make_unique<CAlarmObj>();
            alarm->SetCategory(a.nCategory);
            alarm->SetActive(a.bActive);
            data.GetAlarmList()->Add(std::move(alarm));
        }
        CParmObj parm;
        parm.SetParmData(&data);
        EXPECT_EQ(parm.IsInAlarm() != FALSE, c.bInAlarm);
        EXPECT_EQ(parm.IsAlarmActive() != FALSE, c.bInAlarm);
        EXPECT_EQ(parm.HasActiveAlarm() != FALSE, c.bAlarm);
        EXPECT_EQ(parm.HasActiveAlert() != FALSE, c.bAlert);
    }
    CParmObj unbound;
    EXPECT_FALSE(unbound.IsInAlarm()) << "a parameter without live values has no alarms";
}

// Most parameters never set up the two alarms every record carries: the
// cache makes them only when asked for, and writes an alarm it never made
// as a fresh one, so a record reads and writes back to the same bytes
// whether or not its alarms were ever looked at, and one that was set up
// keeps its settings.
TEST_F(ParmDataAlarms, EmbeddedAlarmsNeverSetUpAreWrittenAsFreshOnes)
{
    CParmData untouched(4);
    CParmData looked(4);
    ASSERT_NE(looked.GetEmbeddedAlarm(0), nullptr);
    ASSERT_NE(looked.GetEmbeddedAlarm(1), nullptr);
    const std::vector<BYTE> freshBytes = alarmtest::StoreRecord(untouched);
    EXPECT_EQ(alarmtest::StoreRecord(looked), freshBytes);

    CParmData setUp(4);
    auto& embedded = dynamic_cast<CAlarmObj&>(*setUp.GetEmbeddedAlarm(0));
    embedded.SetEnabled(TRUE);
    embedded.GetCond().SetSetValue1(7.0);
    const std::vector<BYTE> setUpBytes = alarmtest::StoreRecord(setUp);
    EXPECT_NE(setUpBytes, freshBytes);

    for (const std::vector<BYTE>* bytes : {&freshBytes, &setUpBytes}) {
        std::vector<BYTE> copy = *bytes;
        CParmData loaded;
        {
            CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
            CArchive ar(&file, CArchive::load);
            loaded.Serialize(ar);
        }
        EXPECT_EQ(alarmtest::StoreRecord(loaded), *bytes);
        auto& first = dynamic_cast<CAlarmObj&>(*loaded.GetEmbeddedAlarm(0));
        EXPECT_EQ(first.IsEnabled(), bytes == &setUpBytes ? TRUE : FALSE);
        EXPECT_DOUBLE_EQ(first.GetCond().GetSetValue1(), bytes == &setUpBytes ? 7.0 : CAlarmObj().GetCond().GetSetValue1());
        EXPECT_FALSE(loaded.GetEmbeddedAlarm(1)->IsEnabled());
        EXPECT_EQ(alarmtest::StoreRecord(loaded), *bytes);
    }
}
