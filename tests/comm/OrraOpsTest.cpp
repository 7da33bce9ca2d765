// The smart-sensor and logger operations against the simulated logger:
// the bytes each command sends, the replies it decodes and the replies it
// refuses.

#include "tests/comm/OrraTestRig.h"

#include <functional>

namespace {

class OrraOpsTest : public COrraTest {};

} // namespace

TEST_F(OrraOpsTest, CommandsSendTheirArgumentBytes)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    struct Case {
        const char* name;
        std::function<BOOL()> run;
        int cmd;
        const char* args;
    };
    const BYTE six[6] = {1, 2, 3, 4, 5, 6};
    const Case cases[] = {
        {"rain 0.3 clamps", [&] { return m_comm.WrRainPerTip(0.3, 0, 1); }, 35, "ff00"},
        {"rain 0.254", [&] { return m_comm.WrRainPerTip(0.254, 1, 1); }, 35, "fe01"},
        {"rain 0.0014", [&] { return m_comm.WrRainPerTip(0.0014, 0, 1); }, 35, "0100"},
        {"offset 254 s", [&] { return m_comm.SetIntervalOffset(254, 1); }, 172, "fe00"},
        {"offset 255 s", [&] { return m_comm.SetIntervalOffset(255, 1); }, 172, "0401"},
        {"offset 15239 s", [&] { return m_comm.SetIntervalOffset(15239, 1); }, 172, "fd01"},
        {"offset 15240 s", [&] { return m_comm.SetIntervalOffset(15240, 1); }, 172, "0402"},
        {"DO baro", [&] { return m_comm.CalDOBaro(760.9, 1, 5); }, 18, "f80201"},
        {"DO baro ex", [&] { return m_comm.CalDOBaroEx(760.9, 1, 2); }, 18, "f8020200"},
        {"DO mg/L", [&] { return m_comm.CalDOmgL(8.25, 1, 1); }, 19, "390301"},
        {"tempco", [&] { return m_comm.SetTempco(1.5, 1); }, 21, "9600"},
        {"sample interval", [&] { return m_comm.SetSampleInterval(7, 1); }, 43, "07"},
        {"sonde setup", [&] { return m_comm.WrSondeSetup(six, 1); }, 57, "010203040506"},
        {"bottle", [&] { return m_comm.ResetBottleNumber(1); }, 60, "01"},
        {"ext circuit", [&] { DWORD v = 0; return m_comm.RdTempCExtCkt(v, 1, 3, 6, 2000); }, 146, "030600d007"},
        {"DO readings", [&] { CDWordArray a; return m_comm.RdDOReadings(a, 1, 6, FALSE); }, 99, "0002"},
        {"analog code 9", [&] { double v = 0; return m_comm.RdAnalogValue(v, 9, 1, 1); }, 85, "0601"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t nBefore = Ops(c.cmd).size();
        ASSERT_TRUE(c.run());
        const std::vector<std::string> sent = Ops(c.cmd);
        ASSERT_EQ(sent.size(), nBefore + 1);
        EXPECT_EQ(sent.back(), c.args);
    }
    EXPECT_NE(m_shell.diag.find("Adjust rain per tip to 0.255 (mm)."), std::string::npos);
    EXPECT_EQ(m_shell.diag.find("(in)"), std::string::npos); // 0.254 needs no adjustment
}

TEST_F(OrraOpsTest, ReadingsAreDecodedAndScaled)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    CDWordArray values;
    ASSERT_TRUE(m_comm.RdDOReadings(values, 1, 0, TRUE));
    ASSERT_EQ(values.GetSize(), 4);
    EXPECT_FLOAT_EQ(FloatOf(values[0]), 25.0F); // (3500 - 1000) / 100
    EXPECT_FLOAT_EQ(FloatOf(values[1]), 8.12F);
    EXPECT_FLOAT_EQ(FloatOf(values[2]), 9.05F);
    EXPECT_FLOAT_EQ(FloatOf(values[3]), 0.0F);

    ASSERT_TRUE(m_comm.RdDODiagValues(values, 1));
    ASSERT_EQ(values.GetSize(), 3);
    EXPECT_FLOAT_EQ(FloatOf(values[0]), 40000.0F);
    EXPECT_FLOAT_EQ(FloatOf(values[2]), 1234.0F);

    ASSERT_TRUE(m_comm.RdTempCChannel(values, 1, 2));
    EXPECT_FLOAT_EQ(FloatOf(values[0]), 24.5F);

    DWORD circuit = 0;
    ASSERT_TRUE(m_comm.RdTempCExtCkt(circuit, 1, 0, 6, 2000));
    EXPECT_EQ(circuit, 0xABCD1234u);

    double analog = 0;
    ASSERT_TRUE(m_comm.RdAnalogValue(analog, 5, 1, 1));
    EXPECT_DOUBLE_EQ(analog, 3000000000.0); // unsigned, not negative

    // 10 tips of 0.2 mm reported in inches.
    ASSERT_TRUE(m_comm.RdRainTotal(values, 1, FALSE));
    EXPECT_NEAR(FloatOf(values[0]), 2.0 / 25.4, 1e-6);
    ASSERT_TRUE(m_comm.WrRainPerTip(0.01, 1, 1));
    ASSERT_TRUE(m_comm.RdRainTotal(values, 1, TRUE)); // read and clear
    EXPECT_NEAR(FloatOf(values[0]), 0.1, 1e-6);
    ASSERT_TRUE(m_comm.RdRainTotal(values, 1, FALSE));
    EXPECT_FLOAT_EQ(FloatOf(values[0]), 0.0F);
    double perTip = 0;
    int unit = -1;
    ASSERT_TRUE(m_comm.RdRainPerTip(perTip, unit, 1));
    EXPECT_DOUBLE_EQ(perTip, 0.01);
    EXPECT_EQ(unit, 1);

    int seconds = 0;
    ASSERT_TRUE(m_comm.SetIntervalOffset(255, 1));
    ASSERT_TRUE(m_comm.RdIntervalOffset(seconds, 1)); // a 3-byte reply
    EXPECT_EQ(seconds, 240);

    BYTE code = 9;
    float elevation = 0;
    ASSERT_TRUE(m_comm.RdWrElevation(code, elevation, 1, FALSE));
    EXPECT_EQ(code, 1);
    EXPECT_FLOAT_EQ(elevation, 12.5F);
    code = 2;
    elevation = 101.25F;
    ASSERT_TRUE(m_comm.RdWrElevation(code, elevation, 1, TRUE));
}

TEST_F(OrraOpsTest, RepliesOfTheWrongLengthFailWithoutTouchingOutputs)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "44=0102", "--reply", "98=01", "--reply",
                                  "110=02000000", "--reply", "99=0102", "--reply", "39=05"}));
    BYTE code = 77;
    EXPECT_FALSE(m_comm.RdSampleInterval(code, 1));
    EXPECT_EQ(code, 77);
    CDWordArray values;
    values.Add(123);
    EXPECT_FALSE(m_comm.RdTempC(values, 1));
    EXPECT_NE(m_shell.diag.find("RDTEMPC Returned bad arg len"), std::string::npos);
    EXPECT_FALSE(m_comm.RdDOReadings(values, 1, 0, FALSE));
    ASSERT_EQ(values.GetSize(), 1);
    EXPECT_EQ(values[0], 123u);
    float elevation = 3.0F;
    EXPECT_FALSE(m_comm.RdWrElevation(code, elevation, 1, FALSE));
    EXPECT_NE(m_shell.diag.find("Bad arg returned."), std::string::npos);
    double perTip = 7;
    int unit = 7;
    EXPECT_FALSE(m_comm.RdRainPerTip(perTip, unit, 1));
    EXPECT_EQ(perTip, 7);
}

TEST_F(OrraOpsTest, ElevationWriteMustBeEchoedAndGoesSettingsStopAtTheFirstFailure)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "110=0100004841", "--nak", "193=0500"}));
    BYTE code = 2;
    float elevation = 7.0F;
    EXPECT_FALSE(m_comm.RdWrElevation(code, elevation, 1, TRUE));
    EXPECT_NE(m_shell.diag.find("Fail verify set elevation."), std::string::npos);

    EXPECT_FALSE(m_comm.SetGOESParms(TRUE, FALSE, 5, 2, 7, 15, 300, 1));
    ASSERT_EQ(Ops(186).size(), 1u);
    EXPECT_EQ(Ops(186)[0], "15031a"); // (5 << 2) + 1, 7 & 3, 2 | 0x18
    ASSERT_EQ(Ops(193).size(), 1u);
    EXPECT_EQ(Ops(193)[0], "840300002c010000"); // 900 s, 300
    EXPECT_NE(m_shell.diag.find("Fail to set GOES interval and offset."), std::string::npos);
}

TEST_F(OrraOpsTest, ClockYearPivotAndErrorCode)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,rtc=69/6/15/6/12/30/45"}));
    CTime time;
    int nError = -1;
    ASSERT_TRUE(m_comm.RdRTC(time, 1, &nError));
    EXPECT_EQ(nError, 0);
    EXPECT_EQ(time.GetYear(), 2069);
    EXPECT_FALSE(m_comm.RdRTC(time, 9, &nError)); // nobody answers
    EXPECT_EQ(nError, 4);
}
