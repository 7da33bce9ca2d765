// A logger with firmware 8.00 programmed through its logger-family source
// with the records the library's builder makes from the channels' device
// nodes, against the simulated logger of tests/sim/prog_sim.py on a
// pseudo-terminal, which reads the program's packets back into records;
// and the registration of that builder.

#include "LoggerProgramTestSupport.h"
#include "V2ProgTestSupport.h"

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/DevNodeV2ProgBuilder.h"
#include "drivers/korvane/loggers/LoggerProgramHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace v2progtest;

constexpr int kV2SensorProgramClearCounter = 33;
constexpr int kV2SensorProgramSetRainPerTip = 35;
constexpr int kV2SensorProgramReadRainPerTip = 39;
constexpr int kV2SensorProgramEraseLogMemory = 40;
constexpr int kV2SensorProgramV2Program = 214;
constexpr int kV2SensorProgramFirmware = 800;

const std::string kV2SensorProgramOne = "0000803f";
const std::string kV2SensorProgramZero = "00000000";
const std::string kV2SensorProgramPlainValues = kV2SensorProgramOne + kV2SensorProgramZero + kV2SensorProgramZero + kV2SensorProgramZero + kV2SensorProgramOne + kV2SensorProgramOne;

class V2SensorProgramTest : public loggerprogtest::LoggerProgramTest {
protected:
    BOOL Write(C420maConfigPtrArray& list)
    {
        m_src.config.m_wFirmware = static_cast<WORD>(kV2SensorProgramFirmware);
        return m_src.wrSensorProgram(list, FALSE);
    }

    // The simulator's events that begin with the text.
    std::vector<std::string> Events(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_sim.Events()) {
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }

    std::vector<std::unique_ptr<CKiv_DevNode>> m_nodes;
};

// A 4-20 mA sensor, a listed SDI-12 sonde with seven parameters and a rain
// gauge: one start, one packet of sensor records, two of parameter records
// (six and three), the end, then the rain gauge and the log memory as for
// any program.
TEST_F(V2SensorProgramTest, ProgramMadeFromTheDeviceNodesReachesTheLogger)
{
    Open();
    ASSERT_NE(nullptr, dynamic_cast<CDevNodeV2ProgBuilder*>(GetV2ProgRecordBuilder()));
    m_nodes.push_back(MakeNode(0x00010001, {DEVTYPE_4_20MA, 0, DEVCONN_SE, 1, 1}));
    m_nodes.push_back(MakeNode(0x00180006, {DEVTYPE_SDI12, 0, DEVCONN_SDI12, 1, 1}));
    m_nodes.push_back(MakeNode(0x00070001, {DEVTYPE_RAIN, 0, DEVCONN_RAINCOUNTER, 1, 1}));

    C420maConfigPtrArray list;
    C420maConfig* pLoop = MakeChannel(m_nodes[0].get(), {5, 250.0, {0.0, -1.5, 42.0, 4.0, 20.0}, 0});
    SetParms(*pLoop, {0x00100001}, 3);
    list.Add(pLoop);
    C420maConfig* pSonde = MakeChannel(m_nodes[1].get(), {1, 0.0, {}, 0});
    pSonde->m_nType = C420maConfig::TypeSDI12;
    SetParms(*pSonde, {0x00500000, 0x00510000, 0x00520000, 0x00530000, 0x00540000, 0x00550000, 0x00560000}, 10);
    list.Add(pSonde);
    // A tipping bucket of 0.2 per tip, in inches.
    C420maConfig* pRain = MakeChannel(m_nodes[2].get(), {0, 1.0, {}, 0});
    pRain->m_nType = C420maConfig::TypeRain;
    pRain->m_Scaling.dInLow = 0.2;
    SetParms(*pRain, {0x002E0002}, 20);
    list.Add(pRain);

    ASSERT_TRUE(Write(list)) << m_shell.diag;
    EXPECT_EQ(CommandsOf({kV2SensorProgramClearCounter, kV2SensorProgramSetRainPerTip, kV2SensorProgramReadRainPerTip, kV2SensorProgramEraseLogMemory, kV2SensorProgramV2Program}),
              (std::vector<int>{kV2SensorProgramV2Program, kV2SensorProgramV2Program, kV2SensorProgramV2Program, kV2SensorProgramV2Program, kV2SensorProgramV2Program, kV2SensorProgramSetRainPerTip,
                                kV2SensorProgramReadRainPerTip, kV2SensorProgramClearCounter, kV2SensorProgramEraseLogMemory}));
    const std::vector<std::string> ops = Ops(kV2SensorProgramV2Program);
    ASSERT_EQ(5u, ops.size());
    EXPECT_EQ("01000300" "0100" "0700" "0100", ops[0]);
    EXPECT_EQ("0401", ops[4]);

    EXPECT_EQ(Events("V2 START"), std::vector<std::string>{"V2 START 3 1,7,1"});
    EXPECT_EQ(Events("V2 SENS"),
              (std::vector<std::string>{
                  "V2 SENS 0 01000100" "0302" "0b00" "01" "07" "00" "05" "0000" "02" "08" "8403" "1e00",
                  "V2 SENS 1 06001800" "0302" "0b00" "05" "16" "00" "31" "0001" "02" "08" "8403" "1e00",
                  "V2 SENS 2 01000700" "0302" "0b00" "07" "04" "00" "01" "0000" "02" "08" "8403" "1e00"}));
    const std::vector<std::string> parms = Events("V2 PARM");
    ASSERT_EQ(9u, parms.size());
    EXPECT_EQ("V2 PARM 0.0 01001000" "0300" "0b40" "0302" "50" "05" + kV2SensorProgramZero + kV2SensorProgramOne +
                  "00007a43" "00008040" "0000c0bf" "0000a041" "00002842",
              parms[0]);
    EXPECT_EQ("V2 PARM 1.0 00005000" "0a00" "0b00" "0302" "0a" "00" + kV2SensorProgramZero + kV2SensorProgramPlainValues, parms[1]);
    EXPECT_EQ("V2 PARM 1.6 00005600" "1000" "0b00" "0302" "0a" "00" + kV2SensorProgramZero + kV2SensorProgramPlainValues, parms[7]);
    EXPECT_EQ("V2 PARM 2.0 02002e00" "1400" "0b00" "0302" "00" "00" + kV2SensorProgramZero + kV2SensorProgramPlainValues, parms[8]);
    EXPECT_EQ(Events("V2 END"), std::vector<std::string>{"V2 END"});
    EXPECT_TRUE(Events("V2 ERROR").empty());
    for (const char* line : {"Start V2Prog: Ecode=0\r\n", "Sens V2Prog: Ecode=0\r\n", "Parm V2Prog: Ecode=0\r\n"})
        EXPECT_TRUE(m_shell.DiagHas(line)) << line;
    EXPECT_TRUE(m_shell.boxes.empty());
}

// A sensor the logger cannot take stops the programming before anything is
// sent, and the user is told which kind; so does a channel not bound to its
// sensor, without a box.
TEST_F(V2SensorProgramTest, RefusedSensorSendsNothing)
{
    Open();
    m_nodes.push_back(MakeNode(0x00010001, {DEVTYPE_4_20MA, 0, DEVCONN_SE, 1, 1}));
    m_nodes.push_back(MakeNode(0x00080001, {DEVTYPE_THERMISTER, 0, DEVCONN_THERMISTER, 1, 1}));
    C420maConfigPtrArray list;
    list.Add(MakeChannel(m_nodes[0].get(), {0, 120.0, {}, 0}));
    list.Add(MakeChannel(m_nodes[1].get(), {24, 0.0, {}, 0}));
    EXPECT_FALSE(Write(list));
    EXPECT_EQ(m_shell.boxes,
              std::vector<std::string>{"Analog and Thermister sensors are not yetsupported by the Pelk-V2"});

    list.GetAt(1)->SetSensorNode(nullptr);
    m_shell.boxes.clear();
    EXPECT_FALSE(Write(list));
    EXPECT_TRUE(m_shell.boxes.empty());
    EXPECT_TRUE(m_shell.DiagHas("Sensor channel 1 has no device node.\r\n"));

    EXPECT_TRUE(Ops(kV2SensorProgramV2Program).empty());
    EXPECT_EQ(0u, Count(kV2SensorProgramEraseLogMemory));
}

// The new-device wizard's channels are bound to no sensor of the project
// tree: each describes its sensor itself (the library type and connection
// of its channel type, the input, the SDI-12 address, its switched power,
// a new library entry's intervals) and the parameters are numbered in the
// order the logger logs them. A kind the logger cannot take is refused as
// from a device node.
TEST_F(V2SensorProgramTest, UnboundChannelsDescribeTheirSensorsThemselves)
{
    Open();
    C420maConfigPtrArray list;
    list.m_bUnboundSensors = TRUE;
    C420maConfig* pLoop = MakeChannel(nullptr, {5, 250.0, {0.0, -1.5, 42.0, 4.0, 20.0}, 0});
    SetParms(*pLoop, {0x00100001}, 30);
    list.Add(pLoop);
    C420maConfig* pSdi = MakeChannel(nullptr, {3, 0.0, {}, 0});
    pSdi->m_nType = C420maConfig::TypeSDI12;
    pSdi->m_dwOutputSelector = 2;
    pSdi->m_dwOutputTime = 30;
    SetParms(*pSdi, {0x00500000, 0x00510000}, 30);
    list.Add(pSdi);
    C420maConfig* pBattery = MakeChannel(nullptr, {0, 0.0, {}, 0});
    pBattery->m_nType = C420maConfig::TypeBattery;
    SetParms(*pBattery, {0x00230000}, 30);
    list.Add(pBattery);

    ASSERT_TRUE(Write(list)) << m_shell.diag;
    EXPECT_EQ(Events("V2 START"), std::vector<std::string>{"V2 START 3 1,2,1"});
    EXPECT_EQ(Events("V2 SENS"),
              (std::vector<std::string>{
                  "V2 SENS 0 00000000" "0000" "0b00" "01" "07" "00" "05" "0000" "00" "08" "0807" "0a00",
                  "V2 SENS 1 00000000" "0100" "0b00" "05" "15" "00" "33" "0001" "02" "08" "0807" "1e00",
                  "V2 SENS 2 00000000" "0200" "0b00" "01" "0b" "00" "00" "0000" "00" "08" "0807" "0a00"}));
    const std::vector<std::string> parms = Events("V2 PARM");
    ASSERT_EQ(4u, parms.size());
    EXPECT_EQ("V2 PARM 0.0 01001000" "0100" "0b40" "0000" "50" "05" + kV2SensorProgramZero + kV2SensorProgramOne +
                  "00007a43" "00008040" "0000c0bf" "0000a041" "00002842",
              parms[0]);
    EXPECT_EQ("V2 PARM 1.0 00005000" "0200" "0b00" "0100" "00" "00" + kV2SensorProgramZero + kV2SensorProgramPlainValues, parms[1]);
    EXPECT_EQ("V2 PARM 1.1 00005100" "0300" "0b00" "0100" "00" "00" + kV2SensorProgramZero + kV2SensorProgramPlainValues, parms[2]);
    EXPECT_EQ("V2 PARM 2.0 00002300" "0400" "0b00" "0200" "00" "00" + kV2SensorProgramZero + kV2SensorProgramPlainValues, parms[3]);
    EXPECT_EQ(Events("V2 END"), std::vector<std::string>{"V2 END"});
    EXPECT_TRUE(m_shell.boxes.empty());

    const size_t nProgramsBefore = Ops(kV2SensorProgramV2Program).size();
    C420maConfigPtrArray refused;
    refused.m_bUnboundSensors = TRUE;
    C420maConfig* pThermistor = MakeChannel(nullptr, {24, 0.0, {}, 0});
    pThermistor->m_nType = C420maConfig::TypeThermistor;
    refused.Add(pThermistor);
    EXPECT_FALSE(Write(refused));
    EXPECT_EQ(m_shell.boxes,
              std::vector<std::string>{"Analog and Thermister sensors are not yetsupported by the Pelk-V2"});
    EXPECT_EQ(Ops(kV2SensorProgramV2Program).size(), nProgramsBefore);
}

// Making a logger-family source registers the library's builder, unless
// another builder is registered already.
TEST(V2ProgBuilderRegistration, SourceRegistersTheLibraryBuilderOnce)
{
    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    loggerprogtest::CRegisteredSettings appSettings;
    SetV2ProgRecordBuilder(nullptr);
    {
        korvanesrctest::CTestKorvaneSource source;
    }
    CV2ProgRecordBuilder* pBuilder = GetV2ProgRecordBuilder();
    ASSERT_NE(nullptr, pBuilder);
    EXPECT_NE(nullptr, dynamic_cast<CDevNodeV2ProgBuilder*>(pBuilder));
    {
        korvanesrctest::CTestKorvaneSource another;
    }
    EXPECT_EQ(pBuilder, GetV2ProgRecordBuilder());

    CDevNodeV2ProgBuilder own;
    SetV2ProgRecordBuilder(&own);
    {
        korvanesrctest::CTestKorvaneSource third;
    }
    EXPECT_EQ(&own, GetV2ProgRecordBuilder());
    SetV2ProgRecordBuilder(nullptr);
}

} // namespace
