// A parameter's cache with the threshold alarms registered: its project
// record holds the alarms and reads them back.

#include "AlarmRecordBytes.h"

#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "drivers/korvane/sampledb/CParmData.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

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
