// Logger-side alarms on the simulated logger: the condition, reset and
// action records of one alarm object, the follow-up writes, and the older
// one-at-a-time sequence.

#include "comm/PelkAlarmRecords.h"
#include "tests/comm/OrraTestRig.h"

namespace {

class LoggerAlarmsTest : public COrraTest {};

std::string Hex(const BYTE* p, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", p[i]);
        out += pair;
    }
    return out;
}

} // namespace

TEST_F(LoggerAlarmsTest, HysteresisBecomesAnExplicitResetCondition)
{
    struct Case {
        int op;
        float threshold;
        float hysteresis;
        const char* reset;
    };
    const Case cases[] = {
        {4, 25.0F, 0.5F, "070200000000c441"}, // > 25 resets at <= 24.5
        {7, 5.0F, 1.0F, "040200000000c040"},  // <= 5 resets at > 6
        {3, 1.0F, 0.5F, "080200000000c03f"},  // < 1 resets at >= 1.5
        {1, 2.0F, 0.5F, "000200000000003f"},  // unsupported: hysteresis as it is
    };
    for (const Case& c : cases) {
        PelkAlarmCondition cond;
        cond.nOperator = c.op;
        cond.fThreshold = c.threshold;
        cond.fResetValue = c.hysteresis;
        cond.nDeactivateCount = 2;
        BYTE record[8];
        BuildAlarmResetRecord(cond, record);
        EXPECT_EQ(Hex(record, 8), c.reset) << c.op;
    }
    EXPECT_NE(m_shell.diag.find("Unsupported alarm cond: 1"), std::string::npos);
    PelkAlarmAction act;
    act.nType = 4;
    act.nTarget = 2;
    act.nPulseWidthMs = 250;
    BYTE record[4];
    BuildAlarmActionRecord(act, record);
    EXPECT_EQ(Hex(record, 4), "04021900");
}

TEST_F(LoggerAlarmsTest, OneAlarmObjectWithItsMessageWrites)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    PelkAlarmCondition cond1;
    cond1.nOperator = 4;
    cond1.fThreshold = 25.0F;
    cond1.fResetValue = 0.5F;
    PelkAlarmCondition cond2 = cond1;
    cond2.nOperator = 7;
    PelkAlarmAction sms;
    sms.nType = 20;
    sms.msgFormat = "Level %f";
    sms.destination = "5551234";
    PelkAlarmAction pulse;
    pulse.nType = 4;
    pulse.nPulseWidthMs = 250;
    PelkAlarmAction interval;
    interval.nType = 18;
    interval.nAlarmSampleIntervalSec = 60;
    interval.nAlarmLogIntervalSec = 300;
    PelkAlarmProgram alarm;
    alarm.conditions = {&cond1, &cond2};
    alarm.actions = {&sms, &pulse, &interval};
    ASSERT_TRUE(m_comm.InitAlarms(1));
    ASSERT_TRUE(m_comm.ProgramAlarms(alarm, 1));
    ASSERT_TRUE(m_comm.StartAlarms(1));
    const std::vector<std::string> objects = Ops(154);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], "0200");
    EXPECT_EQ(objects[1].size(), 2u * 48u);
    EXPECT_EQ(objects[1].substr(0, 8), "01ff0203");
    EXPECT_EQ(objects[2], "0300");
    EXPECT_EQ(Ops(79).back(), "0a5c533a35353531323334"); // 10, \, S, :, seven digits
    EXPECT_EQ(Ops(63).back(), "084c6576656c202566");
    EXPECT_EQ(Ops(158).back(), "3c0000002c010000");
}

TEST_F(LoggerAlarmsTest, UnusableAlarmsAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    PelkAlarmAction act;
    PelkAlarmProgram nullConds;
    nullConds.conditions = {nullptr, nullptr};
    nullConds.actions = {&act};
    EXPECT_FALSE(m_comm.ProgramAlarms(nullConds, 1));
    EXPECT_NE(m_shell.diag.find("NULL PelkAlarmCond object at idx '1'"), std::string::npos);
    EXPECT_TRUE(Ops(154).empty());

    PelkAlarmAction longFormat;
    longFormat.msgFormat = CString(std::string(64, 'x').c_str());
    EXPECT_FALSE(m_comm.WrAlarmMsgFmt(longFormat, 1));
    longFormat.msgFormat = CString(std::string(63, 'x').c_str());
    EXPECT_TRUE(m_comm.WrAlarmMsgFmt(longFormat, 1));
    EXPECT_EQ(Ops(63).size(), 1u);
    EXPECT_EQ(Ops(63).back().size(), 2u * 64u);

    // Sixteen conditions and one action do not fit one command.
    PelkAlarmCondition cond;
    cond.nOperator = 3;
    PelkAlarmProgram big;
    big.conditions.assign(16, &cond);
    big.actions = {&act};
    EXPECT_FALSE(m_comm.ProgramAlarms(big, 1));
    EXPECT_TRUE(Ops(154).empty());
}

TEST_F(LoggerAlarmsTest, OlderFirmwareSequenceFallsBackToOneEmptyCondition)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--nak", "143=2e00"}));
    PelkAlarmCondition cond;
    cond.nOperator = 8;
    cond.fThreshold = 2.5F;
    PelkAlarmAction act;
    act.nType = 1;
    PelkAlarmProgram alarm;
    alarm.conditions = {&cond};
    alarm.actions = {&act};
    EXPECT_TRUE(m_comm.WrAlarmConfig(alarm, 1)); // the fallback write's result
    const std::vector<std::string> conds = Ops(59);
    ASSERT_EQ(conds.size(), 2u);
    EXPECT_EQ(conds[0], "08000a0000002040");
    EXPECT_EQ(conds[1], "00000a0000000000");
    EXPECT_NE(m_shell.diag.find("Fail setting alarm.  Reset PelkAlarm..."), std::string::npos);
}
