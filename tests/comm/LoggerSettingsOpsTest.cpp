// The logger's I/O, configuration, radio, winch and pressure-sensor
// commands on the simulated logger: the bytes each sends, and the replies
// it decodes or refuses.

#include "tests/comm/OrraTestRig.h"

#include <functional>

namespace {

class LoggerSettingsOpsTest : public COrraTest {
protected:
    struct Case {
        const char* name;
        std::function<BOOL()> run;
        int cmd;
        const char* args;
    };

    void ExpectSent(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const size_t nBefore = Ops(c.cmd).size();
            EXPECT_TRUE(c.run());
            const std::vector<std::string> sent = Ops(c.cmd);
            ASSERT_EQ(sent.size(), nBefore + 1);
            EXPECT_EQ(sent.back(), c.args);
        }
    }
};

} // namespace

TEST_F(LoggerSettingsOpsTest, WritesSendTheirArgumentBytes)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    CWordArray slaves;
    slaves.Add(0x0A05);
    slaves.Add(0x1409);
    CCommKorvane::SampLogIntv intervals;
    intervals.nSampleSec = 60;
    intervals.nLogSec = 900;
    intervals.nAddress = 1;
    ExpectSent({
        {"factory reset", [&] { return m_comm.FactoryReset(1, TRUE); }, 13, "0f"},
        {"battery thresholds", [&] { return m_comm.WrBatteryThresholds(11.75, 13.0, 1); }, 124, "7582"},
        {"log mode trigger cut", [&] { return m_comm.WrLogModeEx(3, "ABCDEFGHIJKLMNOPQRST", 1); }, 155,
         "0346474849" "4a4b4c4d4e4f5051525354" "00"},
        {"log mode escapes", [&] { return m_comm.WrLogModeEx(2, "OK\\r\\n", 1); }, 155, "024f4b0d0a00"},
        {"port config", [&] { return m_comm.SetPortCfg(1, 7, 2, 1); }, 126, "01030702"},
        {"baud alone", [&] { return m_comm.SetDevBaud(0, 5, 1); }, 126, "00810500"},
        {"frame alone", [&] { return m_comm.SetDevFrame(0, 2, 1); }, 126, "00820002"},
        {"slave list", [&] { return m_comm.WrSlaveList(slaves, 1); }, 167, "0200050a0914"},
        {"intervals", [&] { return m_comm.SetSampLogIntv(intervals); }, 140, "3c00000084030000"},
        {"iridium interval", [&] { return m_comm.SetIridiumTxInterval(300, 1); }, 176, "022c01"},
        {"maintenance switch", [&] { return m_comm.SetMaintSwitch(1, 3, 1); }, 139, "0103"},
        {"radio key 12", [&] { return m_comm.SetRadioFreqKey(12, 1); }, 77, "0a3330631b1b1b"},
        {"radio zones", [&] { return m_comm.SetRadioFreqZones(0x0005, 1); }, 77,
         "0a33306633" "31303130303030303030303030303030" "1b1b1b"},
        {"radio repeater", [&] { return m_comm.SetRadioMode(TRUE, 1); }, 77, "0a30371b3561310d1b1b"},
        {"winch depth 2.5 m", [&] { return m_comm.HoistrelGotoDepth(2.5F, 1, 1); }, 183, "040100002040"},
        {"link 12 V", [&] { return m_comm.SetLinkSW12V(TRUE, 1); }, 163, "0100"},
        {"pressure address", [&] { return m_comm.CCommKorvane::SetPT500Addr(9, 3, 1); }, 192, "030509"},
        {"pulse 1005 ms", [&] { return m_comm.PulseDIO(2, 1005, 1); }, 144, "0002016400"},
        {"persistent line 3", [&] { return m_comm.SetClearDIOPersist(3, TRUE, FALSE, 1, TRUE); }, 145, "80080800"},
    });
    ASSERT_TRUE(m_comm.SetDIO(1, TRUE, 1)); // direction, then level
    EXPECT_EQ(Ops(116), (std::vector<std::string>{"000202", "010202"}));
    EXPECT_NE(m_shell.diag.find("Successfully set DIO1 HIGH."), std::string::npos);
    EXPECT_EQ(intervals.nAlarmSampleSec, -1); // an 8-byte reply has no alarm intervals
}

TEST_F(LoggerSettingsOpsTest, RefusedInputSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    EXPECT_FALSE(m_comm.SetRadioFreqKey(15, 1));
    EXPECT_FALSE(m_comm.SetRadioFreqKey(-1, 1));
    EXPECT_FALSE(m_comm.SetRadioHopTable(8, 1));
    EXPECT_FALSE(m_comm.SetRadioFreqZones(0x10000, 1));
    EXPECT_FALSE(m_comm.SetClearDIOPersist(4, TRUE, TRUE, 1, FALSE));
    EXPECT_TRUE(Ops(77).empty());
    EXPECT_TRUE(Ops(145).empty());
    EXPECT_NE(m_shell.diag.find("Bad radio frequency key '15'."), std::string::npos);
    EXPECT_NE(m_shell.diag.find("Zero frequency zone."), std::string::npos);
    EXPECT_EQ(CCommKorvane::ModbusTypeRegCount(0), 1);
    EXPECT_EQ(CCommKorvane::ModbusTypeRegCount(7), 2);
    EXPECT_EQ(CCommKorvane::ModbusTypeRegCount(8), 255);
}

TEST_F(LoggerSettingsOpsTest, RepliesAreDecoded)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "167=0200050a0914", "--reply", "97=7c1e",
                                  "--reply", "32=00005a0100000000", "--reply", "107=01000002785634120000204000004842",
                                  "--reply", "155=02414243090d00", "--reply", "176=00002c013c00", "--reply",
                                  "98=0cfe", "--reply", "163=0100", "--reply", "85=" + std::string(64 * 2, '1')}));
    CWordArray slaves;
    ASSERT_TRUE(m_comm.RdSlaveList(slaves, 1));
    ASSERT_EQ(slaves.GetSize(), 2);
    EXPECT_EQ(slaves[0], 0x0A05);
    EXPECT_EQ(slaves[1], 0x1409);
    double fMain = 0, fRtc = 0;
    ASSERT_TRUE(m_comm.RdBatteryVoltages(fMain, fRtc, 1));
    EXPECT_DOUBLE_EQ(fMain, 12.4);
    EXPECT_DOUBLE_EQ(fRtc, 3.0);
    double fTotal = 5, fPerTip = 0;
    int nUnit = 0;
    ASSERT_TRUE(m_comm.RdRainCounter(fTotal, fPerTip, nUnit, 1));
    EXPECT_EQ(fTotal, 0.0); // no tips, whatever the per-tip volume
    EXPECT_DOUBLE_EQ(fPerTip, 0.09);
    EXPECT_EQ(nUnit, 1);
    DWORD stamp = 0;
    CDWordArray values;
    ASSERT_TRUE(m_comm.RdRTData(stamp, values, 1));
    EXPECT_EQ(stamp, 0x12345678u);
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_FLOAT_EQ(FloatOf(values[0]), 2.5F);
    EXPECT_FLOAT_EQ(FloatOf(values[1]), 50.0F);
    int nMode = 0;
    CString trigger;
    ASSERT_TRUE(m_comm.RdLogModeEx(nMode, trigger, 1));
    EXPECT_EQ(nMode, 2);
    EXPECT_EQ(std::string(trigger), "ABC\\t\\r");
    int nMinutes = 0;
    ASSERT_TRUE(m_comm.RdIridiumTxInterval(nMinutes, 1));
    EXPECT_EQ(nMinutes, 300);
    ASSERT_TRUE(m_comm.RdIridiumTxOffset(nMinutes, 1));
    EXPECT_EQ(nMinutes, 60);
    double fDegC = 0;
    ASSERT_TRUE(m_comm.RdTempC(fDegC, 3, 1));
    EXPECT_DOUBLE_EQ(fDegC, -15.0); // 0xFE0C = -500: (-500 - 1000) / 100
    BOOL bLinked = FALSE;
    ASSERT_TRUE(m_comm.RdLinkSW12V(bLinked, 1)); // stored inverted: 0 is linked
    EXPECT_TRUE(bLinked);
    // Set code 9 is sent as 6 and expects eight channels; the model is read
    // first when it is not known yet.
    ASSERT_TRUE(m_comm.RdAnalogChannels(values, 9, 1, FALSE));
    EXPECT_EQ(values.GetSize(), 8);
    EXPECT_EQ(Ops(85).back(), "0601");
    EXPECT_EQ(Ops(1).size(), 1u);
}

TEST_F(LoggerSettingsOpsTest, ThermistorReadsReturnIeeeSingles)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "157=0000c441", "--reply", "146=0000c841"}));
    CCommKorvane::GenThermistorRequest request;
    request.nChannel = 2;
    request.fResistor = 56.0F;
    request.fSecond = 2000.0F;
    request.coefficients[0] = 2.5F;
    request.nAddress = 1;
    ASSERT_TRUE(m_comm.RdTempCGenThermistor(request));
    EXPECT_FLOAT_EQ(request.fDegC, 24.5F);
    EXPECT_EQ(Ops(157).back(), "020500d00700002040" + std::string(16, '0'));
    float fDegC = 0;
    ASSERT_TRUE(m_comm.RdTempCExtCkt(fDegC, 1, 56.0, 2000.0, 1));
    EXPECT_FLOAT_EQ(fDegC, 25.0F);
    EXPECT_EQ(Ops(146).back(), "010500d007");
}

TEST_F(LoggerSettingsOpsTest, ShortAndMalformedRepliesFail)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "167=0200050a09", "--reply", "183=010203",
                                  "--reply", "184=01", "--nak", "61=", "--reply", "155=024142"}));
    CWordArray slaves;
    EXPECT_FALSE(m_comm.RdSlaveList(slaves, 1));
    EXPECT_NE(m_shell.diag.find("Illegal number of argument."), std::string::npos);
    DWORD value = 0;
    EXPECT_FALSE(m_comm.RdHoistrelStatus(value, 1, 1));
    EXPECT_NE(m_shell.diag.find("Recv ACK with 3 bytes.  Expect 4 or more bytes."), std::string::npos);
    short state = 0;
    EXPECT_FALSE(m_comm.RdProfilerState(state, 1));
    EXPECT_NE(m_shell.diag.find("Recv ACK with 1 bytes.  Expect 2 or more bytes."), std::string::npos);
    EXPECT_EQ(m_comm.StartProfiling(1), 0); // echoed acknowledgement
    BYTE mode = 0;
    EXPECT_FALSE(m_comm.RdDevMode(mode, 1));
    int nMode = 0;
    CString trigger;
    EXPECT_FALSE(m_comm.RdLogModeEx(nMode, trigger, 1)); // no closing 0
}
