// The logger-side alarm records a logger configuration keeps: older
// records, deep copies, and lists a damaged file holds.

#include "drivers/korvane/loggers/CPelkAlarm.h"

#include "ConfigRecordBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace cfgbytes;

TEST(PelkAlarmRecord, OlderConditionsReadMissingFieldsAsZero)
{
    struct Case {
        int version;
        float hysteresis;
        int deactivateCount, deactivateOperator, join;
    } const cases[] = {{1, 0.0f, 0, 0, 0}, {2, 0.25f, 3, 0, 0}, {3, 0.25f, 3, 7, 2}};
    for (const Case& c : cases) {
        Bytes b;
        U32(b, static_cast<std::uint32_t>(c.version));
        for (std::uint32_t v : {4u, 1u, 12u, 6u, 5u})
            U32(b, v);
        F32(b, 9.5f);
        F32(b, 1.0f);
        F32(b, 2.0f);
        if (c.version >= 2) {
            F32(b, 0.25f);
            U32(b, 3);
        }
        if (c.version >= 3) {
            U32(b, 7);
            U32(b, 2);
        }
        CPelkAlarmCond cond;
        ASSERT_EQ(-1, LoadFailure(cond, b)) << c.version;
        EXPECT_EQ(4, cond.m_nOperator);
        EXPECT_EQ(12, cond.m_nSetting3);
        EXPECT_EQ(5, cond.m_nActivateCount);
        EXPECT_FLOAT_EQ(2.0f, cond.m_fValue3);
        EXPECT_FLOAT_EQ(c.hysteresis, cond.m_fHysteresis) << c.version;
        EXPECT_EQ(c.deactivateCount, cond.m_nDeactivateCount) << c.version;
        EXPECT_EQ(c.deactivateOperator, cond.m_nDeactivateOperator) << c.version;
        EXPECT_EQ(c.join, cond.m_nJoin) << c.version;
    }
}

TEST(PelkAlarmRecord, AnAlarmOfVersionOneHasNoNameAndOldActionsNoIntervals)
{
    Bytes b;
    U32(b, 1); // alarm
    U32(b, 1); // enabled
    U32(b, 1); // condition list, empty
    U32(b, 0);
    U32(b, 1); // action list with one action of version 1
    U32(b, 1);
    U32(b, 1);
    for (std::uint32_t v : {17u, 2u, 250u})
        U32(b, v);
    Str(b, "msg");
    Str(b, "+15550100");
    CPelkAlarmObj alarm;
    alarm.m_strName = "kept?";
    ASSERT_EQ(-1, LoadFailure(alarm, b));
    EXPECT_TRUE(alarm.m_strName.IsEmpty());
    EXPECT_EQ(1, alarm.m_nEnabled);
    ASSERT_EQ(1, alarm.GetActCount());
    EXPECT_EQ(17, alarm.GetAct(0)->m_nAction);
    EXPECT_EQ(0, alarm.GetAct(0)->m_nLogInterval);
    EXPECT_EQ(nullptr, alarm.GetAct(1));
    EXPECT_EQ(nullptr, alarm.GetCond(-1));
}

TEST(PelkAlarmRecord, ListsRoundTripAndCopyDeep)
{
    Alarm low;
    low.name = "Low";
    low.value = 0.5000001f;
    const Bytes expected = AlarmListRecord({Alarm{}, low});
    CPelkAlarmArray list;
    ASSERT_EQ(-1, LoadFailure(list, expected));
    EXPECT_EQ(expected, Stored(list));

    CPelkAlarmArray copy;
    copy.CopyFrom(list);
    EXPECT_TRUE(copy.IsEqual(list));
    copy.GetAt(1)->GetCond(0)->m_fValue3 = 0.5000001f;
    EXPECT_FALSE(copy.IsEqual(list)); // floats compare exactly
    EXPECT_FLOAT_EQ(0.5f, list.GetAt(1)->GetCond(0)->m_fValue3);
}

TEST(PelkAlarmRecord, DamagedListsLeaveTheListAsItWas)
{
    CPelkAlarmArray list;
    ASSERT_EQ(-1, LoadFailure(list, AlarmListRecord({Alarm{}})));
    const Bytes before = Stored(list);

    const Bytes whole = AlarmListRecord({Alarm{}, Alarm{}});
    EXPECT_EQ(CArchiveException::badIndex, LoadFailure(list, Patched(whole, 4, 0xFFFFFFFF)));
    EXPECT_EQ(before, Stored(list));
    EXPECT_EQ(CArchiveException::badSchema, LoadFailure(list, Patched(whole, 0, 2)));
    EXPECT_EQ(before, Stored(list));
    EXPECT_EQ(CArchiveException::badSchema, LoadFailure(list, Patched(whole, 8, 3))); // alarm version
    EXPECT_EQ(before, Stored(list));
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_NE(-1, LoadFailure(list, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
        EXPECT_EQ(before, Stored(list)) << length;
    }
}

} // namespace
