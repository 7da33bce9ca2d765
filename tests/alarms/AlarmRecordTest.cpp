// The archive records of conditions, actions, alarms and alarm arrays in
// every version, laid out byte by byte, and damaged records refused.

#include "AlarmRecordBytes.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmActPtrArray.h"
#include "alarms/CAlarmCond.h"
#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <functional>

using alarmtest::LoadRecord;
using alarmtest::RecordBytes;
using alarmtest::StoreRecord;

namespace {

RecordBytes CondV3(double set1, double reset, int flag, int range, double set2)
{
    return RecordBytes().Int(3).Double(set1).Double(reset).Int(flag).Int(range).Double(set2);
}

// An action record of the version, holding what that version holds.
RecordBytes ActionRecord(int version, int type)
{
    RecordBytes bytes;
    bytes.Int(version).Int(type).Str("flash").Int(7).Int(8).Str("horn.wav");
    bytes.Strings({"555-1"}).Strings({"555-2", "555-3"});
    bytes.Int(2).Int(3).Int(9).Int(10).Strings({"ops@example.org"}).Int(30).Int(60);
    if (version > 1)
        bytes.Str("msg");
    if (version > 2)
        bytes.Str("/tmp/alarm.txt");
    if (version > 3)
        bytes.Int(4).Int(250);
    if (version > 4)
        bytes.Int(5).Int(11).Int(500).Int(42);
    return bytes;
}

RecordBytes ActionList(std::initializer_list<int> types)
{
    RecordBytes bytes;
    bytes.Int(1).Int(static_cast<int>(types.size()));
    for (int type : types)
        bytes.Append(ActionRecord(5, type));
    return bytes;
}

// An alarm record of the version: enabled, the fields the version holds,
// then the last sample, a version-3 condition and the action list.
RecordBytes AlarmRecord(int version, const RecordBytes& actions)
{
    RecordBytes bytes;
    bytes.Int(version).Int(1);
    if (version > 1)
        bytes.Str("extra").Str("Lake").Str("Level (m)").Int(3);
    if (version > 2)
        bytes.Int(1).Int(CAlarmObj::kHighThreshold).Int(4);
    if (version > 3)
        bytes.Int(1);
    bytes.Sample(0x4, 1700000000, 12.5);
    bytes.Append(CondV3(8.0, 6.0, 2, 1, 20.0));
    bytes.Append(actions);
    return bytes;
}

template <class T>
void ExpectRefused(const RecordBytes& bytes, const char* what)
{
    T object;
    try {
        LoadRecord(object, bytes);
        ADD_FAILURE() << what << ": loaded";
    } catch (CArchiveException* e) {
        e->Delete();
    }
}

} // namespace

TEST(AlarmCondRecord, EachVersionReadsItsFieldsAndLeavesTheRestAtDefaults)
{
    struct Case {
        int version;
        RecordBytes bytes;
        int flag;
        BOOL range;
        double set2;
    };
    const Case cases[] = {
        {1, RecordBytes().Int(1).Double(5.0).Double(10.0), 0, FALSE, 0.0},
        {2, RecordBytes().Int(2).Double(5.0).Double(10.0).Int(4), 4, FALSE, 0.0},
        {3, CondV3(5.0, 10.0, 4, 1, -2.5), 4, TRUE, -2.5},
    };
    for (const Case& c : cases) {
        CAlarmCond cond;
        LoadRecord(cond, c.bytes);
        EXPECT_EQ(cond.GetSetValue1(), 5.0) << c.version;
        EXPECT_EQ(cond.GetResetValue(), 10.0) << c.version;
        EXPECT_EQ(cond.GetFlagIndex(), c.flag) << c.version;
        EXPECT_EQ(cond.IsRangeCond(), c.range) << c.version;
        EXPECT_EQ(cond.GetSetValue2(), c.set2) << c.version;
    }
}

TEST(AlarmCondRecord, StoresVersion3InTheFileOrder)
{
    CAlarmCond cond;
    cond.SetSetValue1(5.0);
    cond.SetResetValue(10.0);
    cond.SetFlagIndex(4);
    cond.SetRangeCond(TRUE);
    cond.SetSetValue2(-2.5);
    EXPECT_EQ(StoreRecord(cond), CondV3(5.0, 10.0, 4, 1, -2.5).Get());
}

TEST(AlarmActRecord, DefaultsAreThoseOfANewAction)
{
    CAlarmAct action;
    EXPECT_EQ(action.GetType(), CAlarmAct::kNone);
    EXPECT_EQ(action.GetBottle(), 1);
    EXPECT_EQ(action.GetVolume(), 100);
    EXPECT_EQ(action.GetPulseWidth(), 200);
    EXPECT_EQ(action.GetDIOChannel(), 0);
    EXPECT_EQ(action.GetPelkID(), 0);
    EXPECT_EQ(action.IsFailed(), FALSE);
    EXPECT_EQ(action.GetTries(), 0);
    EXPECT_TRUE(action.GetMessage().IsEmpty());
    EXPECT_EQ(action.GetAddresses().GetSize(), 0);
}

TEST(AlarmActRecord, EachVersionReadsItsFieldsAndLeavesTheRestAtDefaults)
{
    for (int version = 1; version <= 5; ++version) {
        CAlarmAct action;
        LoadRecord(action, ActionRecord(version, CAlarmAct::kSendEmail));
        EXPECT_EQ(action.GetType(), CAlarmAct::kSendEmail) << version;
        EXPECT_EQ(action.GetFlashMessage(), "flash") << version;
        EXPECT_EQ(action.GetSoundFile(), "horn.wav") << version;
        ASSERT_EQ(action.GetPhoneNumbers().GetSize(), 2) << version;
        EXPECT_EQ(action.GetPhoneNumbers().GetAt(1), "555-3") << version;
        EXPECT_EQ(action.GetPortA(), 2) << version;
        EXPECT_EQ(action.GetModemPort(), 3) << version;
        EXPECT_EQ(action.GetAddresses().GetAt(0), "ops@example.org") << version;
        EXPECT_EQ(action.GetSecondsA(), 30) << version;
        EXPECT_EQ(action.GetSecondsB(), 60) << version;
        EXPECT_EQ(action.GetMessage(), version > 1 ? "msg" : "") << version;
        EXPECT_EQ(action.GetFileName(), version > 2 ? "/tmp/alarm.txt" : "") << version;
        EXPECT_EQ(action.GetBottle(), version > 3 ? 4 : 1) << version;
        EXPECT_EQ(action.GetVolume(), version > 3 ? 250 : 100) << version;
        EXPECT_EQ(action.GetDIOChannel(), version > 4 ? 5 : 0) << version;
        EXPECT_EQ(action.GetPulseWidth(), version > 4 ? 500 : 200) << version;
        EXPECT_EQ(action.GetPelkID(), version > 4 ? 42 : 0) << version;
    }
}

TEST(AlarmActRecord, StoresVersion5InTheFileOrderAndReservedFieldsSurvive)
{
    CAlarmAct action;
    LoadRecord(action, ActionRecord(5, CAlarmAct::kSendEmail));
    EXPECT_EQ(StoreRecord(action), ActionRecord(5, CAlarmAct::kSendEmail).Get());
}

TEST(AlarmActRecord, CopyTakesEverySettingButNotTheRetryState)
{
    CAlarmAct source;
    LoadRecord(source, ActionRecord(5, CAlarmAct::kPulsePelkDIOOnce));
    source.SetFailed(TRUE);
    source.SetTries(3);
    CAlarmAct copy;
    copy.SetTries(1);
    copy.Copy(source);
    EXPECT_EQ(StoreRecord(copy), ActionRecord(5, CAlarmAct::kPulsePelkDIOOnce).Get());
    EXPECT_EQ(copy.IsFailed(), FALSE);
    EXPECT_EQ(copy.GetTries(), 1);
}

TEST(AlarmObjRecord, ANewAlarmHasTheDefaultsAndTwoDefaultActions)
{
    CAlarmObj alarm;
    EXPECT_FALSE(alarm.IsEnabled());
    EXPECT_FALSE(alarm.IsActive());
    EXPECT_EQ(alarm.GetWasActive(), 0);
    EXPECT_EQ(alarm.GetPrecision(), 1);
    EXPECT_EQ(alarm.GetCategory(), CAlarmObj::kAlarm);
    EXPECT_EQ(alarm.GetCondType(), CAlarmObj::kLowThreshold);
    EXPECT_EQ(alarm.GetCount(), 1);
    EXPECT_FALSE(alarm.IsPostProcess());
    EXPECT_EQ(alarm.GetLastSample().GetStatus(), 0u);
    EXPECT_EQ(alarm.GetLastSample().GetValue(), -1.0);
    ASSERT_EQ(alarm.GetActionCount(), 2);
    EXPECT_EQ(alarm.GetAction(1)->GetType(), CAlarmAct::kNone);
    EXPECT_EQ(alarm.GetAction(2), nullptr);
    EXPECT_EQ(alarm.GetAction(-1), nullptr);
}

TEST(AlarmObjRecord, StoresVersion4InTheFileOrder)
{
    CAlarmObj alarm;
    const RecordBytes expected =
        RecordBytes()
            .Int(4).Int(0).Str("").Str("").Str("").Int(1).Int(0).Int(0).Int(1).Int(0)
            .Sample(0, 0, -1.0)
            .Append(CondV3(0.0, 0.0, 0, 0, 0.0))
            .Int(1).Int(2)
            .Append(RecordBytes()
                        .Int(5).Int(0).Str("").Int(0).Int(0).Str("").Strings({}).Strings({})
                        .Int(0).Int(0).Int(0).Int(0).Strings({}).Int(0).Int(0).Str("").Str("")
                        .Int(1).Int(100).Int(0).Int(0).Int(200).Int(0))
            .Append(RecordBytes()
                        .Int(5).Int(0).Str("").Int(0).Int(0).Str("").Strings({}).Strings({})
                        .Int(0).Int(0).Int(0).Int(0).Strings({}).Int(0).Int(0).Str("").Str("")
                        .Int(1).Int(100).Int(0).Int(0).Int(200).Int(0));
    EXPECT_EQ(StoreRecord(alarm), expected.Get());
}

TEST(AlarmObjRecord, EachVersionReadsItsFieldsAndLeavesTheRestAtDefaults)
{
    for (int version = 1; version <= 4; ++version) {
        CAlarmObj alarm;
        LoadRecord(alarm, AlarmRecord(version, ActionList({CAlarmAct::kSendEmail, CAlarmAct::kCreateFile})));
        EXPECT_TRUE(alarm.IsEnabled()) << version;
        EXPECT_EQ(alarm.GetExtraText(), version > 1 ? "extra" : "") << version;
        EXPECT_EQ(alarm.GetDeviceName(), version > 1 ? "Lake" : "") << version;
        EXPECT_EQ(alarm.GetParmName(), version > 1 ? "Level (m)" : "") << version;
        EXPECT_EQ(alarm.GetPrecision(), version > 1 ? 3 : 1) << version;
        EXPECT_EQ(alarm.GetCategory(), version > 2 ? 1 : 0) << version;
        EXPECT_EQ(alarm.GetCondType(), version > 2 ? CAlarmObj::kHighThreshold : CAlarmObj::kLowThreshold) << version;
        EXPECT_EQ(alarm.GetCount(), version > 2 ? 4 : 1) << version;
        EXPECT_EQ(alarm.IsPostProcess(), version > 3 ? TRUE : FALSE) << version;
        // The sample, condition and actions are in every version.
        EXPECT_EQ(alarm.GetLastSample().GetStatus(), 0x4u) << version;
        EXPECT_EQ(alarm.GetLastSample().GetValue(), 12.5) << version;
        EXPECT_EQ(alarm.GetCond().GetSetValue2(), 20.0) << version;
        ASSERT_EQ(alarm.GetActionCount(), 2) << version;
        EXPECT_EQ(alarm.GetAction(1)->GetType(), CAlarmAct::kCreateFile) << version;
        // States are not archived.
        EXPECT_FALSE(alarm.IsActive()) << version;
    }
}

TEST(AlarmObjRecord, OneStoredActionGetsADefaultSecondAndOtherCountsStayAsStored)
{
    struct Case {
        RecordBytes actions;
        int count;
    };
    const Case cases[] = {
        {ActionList({}), 0},
        {ActionList({CAlarmAct::kSendSMS}), 2},
        {ActionList({CAlarmAct::kSendSMS, CAlarmAct::kCreateFile, CAlarmAct::kFlashMessage}), 3},
    };
    for (const Case& c : cases) {
        CAlarmObj alarm;
        LoadRecord(alarm, AlarmRecord(4, c.actions));
        ASSERT_EQ(alarm.GetActionCount(), c.count);
        if (c.count == 2) {
            EXPECT_EQ(alarm.GetAction(0)->GetType(), CAlarmAct::kSendSMS);
            EXPECT_EQ(alarm.GetAction(1)->GetType(), CAlarmAct::kNone);
            EXPECT_EQ(alarm.GetAction(1)->GetPulseWidth(), 200);
        }
    }
}

TEST(AlarmObjArrayRecord, LoadsEachAlarmAndStoresTheSameBytes)
{
    const RecordBytes alarm = AlarmRecord(4, ActionList({CAlarmAct::kSendEmail, CAlarmAct::kCreateFile}));
    const RecordBytes record = RecordBytes().Int(1).Int(2).Append(alarm).Append(alarm);
    CAlarmObjArray alarms;
    LoadRecord(alarms, record);
    ASSERT_EQ(alarms.GetSize(), 2);
    EXPECT_EQ(alarms.GetAt(1)->GetCount(), 4);
    EXPECT_EQ(StoreRecord(alarms), record.Get());
}

TEST(AlarmRecords, DamagedRecordsAreRefusedWithAnArchiveError)
{
    const RecordBytes goodAlarm = AlarmRecord(4, ActionList({CAlarmAct::kSendEmail}));
    ExpectRefused<CAlarmCond>(RecordBytes().Int(0).Double(1).Double(2), "condition version 0");
    ExpectRefused<CAlarmCond>(CondV3(1, 2, 0, 0, 0).Truncated(12), "condition cut short");
    ExpectRefused<CAlarmCond>(RecordBytes().Int(4).Double(1).Double(2).Int(0).Int(0).Double(0), "condition version 4");
    ExpectRefused<CAlarmAct>(RecordBytes().Int(6), "action version 6");
    ExpectRefused<CAlarmAct>(RecordBytes().Int(-1), "action version -1");
    ExpectRefused<CAlarmAct>(ActionRecord(5, 1).Truncated(40), "action cut short");
    ExpectRefused<CAlarmObj>(RecordBytes().Int(5).Int(1), "alarm version 5");
    ExpectRefused<CAlarmObj>(goodAlarm.Truncated(goodAlarm.Size() - 1), "alarm cut short");
    ExpectRefused<CAlarmActPtrArray>(RecordBytes().Int(2).Int(0), "action list version 2");
    ExpectRefused<CAlarmActPtrArray>(RecordBytes().Int(1).Int(-1), "negative action count");
    ExpectRefused<CAlarmObjArray>(RecordBytes().Int(1).Int(-5), "negative alarm count");
    ExpectRefused<CAlarmObjArray>(RecordBytes().Int(1).Int(0x7FFFFFFF).Append(goodAlarm), "huge alarm count");
}

TEST(AlarmRecords, ADamagedListLeavesTheAlarmsItHeld)
{
    CAlarmObjArray alarms;
    LoadRecord(alarms, RecordBytes().Int(1).Int(1).Append(AlarmRecord(4, ActionList({2, 3}))));
    const RecordBytes damaged = RecordBytes().Int(1).Int(3).Append(AlarmRecord(4, ActionList({1, 1})));
    EXPECT_THROW(
        try { LoadRecord(alarms, damaged); } catch (CArchiveException* e) {
            e->Delete();
            throw 1;
        },
        int);
    ASSERT_EQ(alarms.GetSize(), 1);
    EXPECT_EQ(alarms.GetAt(0)->GetAction(0)->GetType(), 2);
}
