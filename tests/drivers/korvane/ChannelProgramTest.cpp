// A logger's sensor list programmed into the simulated logger of
// tests/sim/prog_sim.py on a pseudo-terminal, through the record builder of
// the communication layer, and read back into channels again.

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "comm/PelkProgRecords.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComNumber = 71;
constexpr int kAddress = 1;
constexpr int kFirmware = 450;

C420maConfig* AnalogChannel(int channel, DWORD nid, DWORD logged)
{
    auto* pEntry = new C420maConfig;
    pEntry->m_nChannel = channel;
    pEntry->SetParmNID(nid);
    pEntry->m_dwLoggedValue = logged;
    pEntry->m_Scaling = {250.0, -1.5, 42.0, 0.0, 100.0};
    return pEntry;
}

class ChannelProgramTest : public ::testing::Test {
protected:
    void Open()
    {
        ASSERT_TRUE(StartProgSim(m_sim, m_port, kComNumber));
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
    }

    std::vector<std::string> Ops(int nCmd) const { return OrraOps(m_sim, nCmd); }

    CKorvaneTestShell m_shell;
    CTestOrraSettings m_settings;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
};

TEST_F(ChannelProgramTest, ChannelsGoOutAsTheirRecordsAndComeBackAsChannels)
{
    Open();
    C420maConfigPtrArray sensors;
    sensors.Add(AnalogChannel(17, 0x00100001, 2)); // AD2-AD3, minimum
    C420maConfig* pThermistor = AnalogChannel(26, 0x00130000, 1); // T2, average
    pThermistor->m_dwOutputSelector = 2;
    pThermistor->m_dwOutputTime = 15;
    sensors.Add(pThermistor);
    sensors.m_dwBatteryRecord = 1;

    CPelkChannelList list;
    sensors.FillChannelList(list);
    ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, kFirmware, FALSE));

    // Code 0xC1 and 0x22; kind 1 (scaled analog), the second with its
    // switched output 2; working value 250 as 25000; output low and high as
    // floats; then the battery record.
    const std::vector<std::string> recs = Ops(114);
    ASSERT_EQ(1u, recs.size());
    EXPECT_EQ("0303"
              "00" "01001000" "c1" "01" "a861" "0000c0bf" "00002842"
              "01" "00001300" "22" "a1" "a861" "0000c0bf" "00002842"
              "02" "00002300" "00" "05" "0000" "00000000" "00000000",
              recs[0]);
    EXPECT_EQ("0303"
              "00" "0000" "00" "00" "00000000" "00000000" "00000000"
              "01" "0f00" "00" "00" "00000000" "00000000" "00000000" +
                  std::string(17 * 2, '0'),
              Ops(120).at(0));

    CPelkChannelList readBack;
    ASSERT_TRUE(m_comm.RdProgRecs(readBack, kAddress));
    C420maConfigPtrArray back;
    back.TakeReadBack(readBack);
    ASSERT_EQ(3, back.GetSize());

    const C420maConfig* pFirst = back.GetAt(0);
    EXPECT_EQ(0x00100001u, pFirst->GetParmNID());
    EXPECT_EQ(17, pFirst->m_nChannel);
    EXPECT_EQ(2u, pFirst->m_dwLoggedValue);
    EXPECT_EQ(0, pFirst->m_nType);
    EXPECT_DOUBLE_EQ(250.0, pFirst->m_Scaling.dWorking);
    EXPECT_DOUBLE_EQ(-1.5, pFirst->m_Scaling.dOutLow);
    EXPECT_DOUBLE_EQ(42.0, pFirst->m_Scaling.dOutHigh);
    EXPECT_EQ(sensors.GetAt(0)->GetChannelCode(), pFirst->GetChannelCode());

    // The logger knows T2 only as input 2: the code survives, the table
    // index becomes the single-ended input of that number.
    const C420maConfig* pSecond = back.GetAt(1);
    EXPECT_EQ(0x22, pSecond->GetChannelCode());
    EXPECT_EQ(2, pSecond->m_nChannel);
    EXPECT_EQ(1u, pSecond->m_dwLoggedValue);

    EXPECT_EQ(C420maConfigPtrArray::BatteryNID, back.GetAt(2)->GetParmNID());
    EXPECT_EQ(C420maConfig::TypeBattery, back.GetAt(2)->m_nType);
}

TEST(ChannelProgramFields, EveryFieldTheBuilderTakes)
{
    C420maConfig entry;
    entry.m_nType = 26;
    entry.m_nChannel = 5;
    entry.m_ParmNIDs.Add(0x2A0003);
    entry.m_dwLoggedValue = 3;
    entry.m_dwSDI12Kind = 12;
    entry.m_Scaling = {1.5, 2.5, 3.5, 4.5, 5.5};
    entry.m_dwSecondChannel = 25; // T1
    entry.m_Scaling2 = {56.0, 6.5, 7.5, 8.5, 9.5};
    entry.m_dwOutputSelector = 4;
    entry.m_dwOutputTime = 0x12345;
    entry.m_LookupTable.Add(new CCalcParmLookupTableEntry(1.0f, 2.0f));
    entry.m_dwSetupDone = 1;
    entry.m_nExtraInt = 6;
    entry.m_dwConflictMark = 1;

    CPelkChannelCfg cfg;
    entry.FillChannelCfg(cfg);
    EXPECT_EQ((std::vector<DWORD>{0x7F0000, 0x2A0003}), cfg.nids);
    EXPECT_EQ(0x65, cfg.channelCode);
    EXPECT_EQ(5, cfg.channelIndex);
    EXPECT_EQ(1, cfg.secondaryChannelCode);
    EXPECT_EQ(26, cfg.adType);
    EXPECT_EQ(12, cfg.subType);
    EXPECT_DOUBLE_EQ(1.5, cfg.resolution);
    EXPECT_DOUBLE_EQ(2.5, cfg.const1);
    EXPECT_DOUBLE_EQ(3.5, cfg.const2);
    EXPECT_DOUBLE_EQ(4.5, cfg.inputLow);
    EXPECT_DOUBLE_EQ(5.5, cfg.inputHigh);
    EXPECT_DOUBLE_EQ(6.5, cfg.out2Low);
    EXPECT_DOUBLE_EQ(9.5, cfg.in2High);
    EXPECT_EQ(4, cfg.switchOutput);
    EXPECT_EQ(0x2345, cfg.switchTime);
    EXPECT_EQ(3, cfg.options);
    EXPECT_EQ((std::vector<PelkLookupEntry>{{0x3F800000, 0x40000000}}), cfg.lookupTable);
    EXPECT_TRUE(cfg.leaveSdiSettings);
    EXPECT_EQ(6, cfg.group);
    EXPECT_TRUE(cfg.powerConflict);

    // What the builder notes while it programs comes back.
    cfg.group = 2;
    cfg.powerConflict = FALSE;
    entry.TakeProgrammingMarks(cfg);
    EXPECT_EQ(2, entry.m_nExtraInt);
    EXPECT_EQ(0u, entry.m_dwConflictMark);
}

} // namespace
