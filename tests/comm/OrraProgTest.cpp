// Writing, reading back and calibrating a logger's channel program, its
// lookup tables, the temperature-string table and the second-generation
// program, against the simulated logger of tests/sim/prog_sim.py on a
// pseudo-terminal.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOrraProgComNumber = 61;
constexpr int kAddress = 1;

std::unique_ptr<CPelkChannelCfg> Analog(DWORD nid, BYTE code)
{
    auto cfg = std::make_unique<CPelkChannelCfg>();
    cfg->nids = {nid};
    cfg->channelCode = code;
    cfg->adType = 0;
    cfg->resolution = 0.5;
    cfg->const1 = 1.5;
    cfg->const2 = 2.0;
    return cfg;
}

class OrraProgTest : public ::testing::Test {
protected:
    void Open(std::vector<std::string> args = {})
    {
        ASSERT_TRUE(StartProgSim(m_sim, m_port, kOrraProgComNumber, std::move(args)));
        CCommPortInfo info;
        info.SetPortIndex(kOrraProgComNumber - 1);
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

TEST_F(OrraProgTest, BulkProgramGoesInCriticalSectionWithZeroedExtensionTailAndReadsBack)
{
    Open();
    CPelkChannelList list;
    list.channels.push_back(Analog(0x00120003, 0x05));
    list.channels.push_back(Analog(0x00130000, 0x06));
    list.GetAt(1)->switchOutput = 2;
    list.GetAt(1)->switchTime = 15;
    list.bInternalTemp = TRUE;
    list.bBatteryVolt = TRUE;
    ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, 450, FALSE));

    EXPECT_EQ((std::vector<std::string>{"0001", "0000"}), Ops(118));
    const std::vector<std::string> recs = Ops(114);
    ASSERT_EQ(1u, recs.size());
    EXPECT_EQ("0404"
              "00" "03001200" "05" "01" "3200" "0000c03f" "00000040"
              "01" "00001300" "06" "a1" "3200" "0000c03f" "00000040"
              "02" "00000300" "00" "02" "0000" "00000000" "00000000"
              "03" "00002300" "00" "05" "0000" "00000000" "00000000",
              recs[0]);
    const std::vector<std::string> exts = Ops(120);
    ASSERT_EQ(1u, exts.size());
    EXPECT_EQ("0404"
              "00" "0000" "00" "00" "00000000" "00000000" "00000000"
              "01" "0f00" "00" "00" "00000000" "00000000" "00000000" +
                  std::string(34 * 2, '0'),
              exts[0]);

    CPelkChannelList readBack;
    ASSERT_TRUE(m_comm.RdProgRecs(readBack, kAddress));
    ASSERT_EQ(4, readBack.GetSize());
    EXPECT_EQ(0x00130000u, readBack.GetAt(1)->GetNID());
    EXPECT_EQ(0, readBack.GetAt(1)->adType);
    EXPECT_DOUBLE_EQ(0.5, readBack.GetAt(1)->resolution);
    EXPECT_DOUBLE_EQ(2.0, readBack.GetAt(1)->const2);
    EXPECT_EQ(5, readBack.GetAt(2)->adType); // internal temperature, logger type 2
    EXPECT_EQ(7, readBack.GetAt(3)->adType); // battery, logger type 5
}

TEST_F(OrraProgTest, PayloadLimitAndCriticalSectionFollowTheFirmware)
{
    struct Case {
        int firmware;
        int channels;
        size_t wrAdProgRequests; // 1 in bulk, one per channel otherwise
        bool criticalSection;
    } const cases[] = {
        {500, 8, 1, false}, // 138 bytes under the 144 limit
        {500, 9, 9, false}, // 155 bytes
        {600, 6, 1, true},  // 104 bytes under the 120 limit
        {600, 7, 7, true},  // 121 bytes
        {443, 2, 1, false},
        {444, 2, 1, true},
        {599, 2, 1, true},
        {543, 2, 1, false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firmware << "/" << c.channels);
        const size_t before114 = Ops(114).size();
        const size_t before118 = Ops(118).size();
        CPelkChannelList list;
        for (int i = 0; i < c.channels; ++i)
            list.channels.push_back(Analog(0x00120000 + static_cast<DWORD>(i), static_cast<BYTE>(i)));
        list.bInternalTemp = TRUE; // left out: configured channels only
        ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, c.firmware, TRUE));
        EXPECT_EQ(c.wrAdProgRequests, Ops(114).size() - before114);
        EXPECT_EQ(c.criticalSection ? 2u : 0u, Ops(118).size() - before118);
    }
    // One at a time: [total, 1, index, record].
    EXPECT_EQ("0701" "06" "06001200" "06" "01" "3200" "0000c03f" "00000040", Ops(114).at(1 + 9 + 1 + 6));
}

TEST_F(OrraProgTest, ForcedSingleRecordsAndTheInternalChannelsAfterThem)
{
    Open();
    m_settings.alwaysProgSingle = TRUE;
    CPelkChannelList list;
    list.channels.push_back(Analog(0x00120003, 0x05));
    list.bRain = TRUE;
    ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, 300, FALSE));
    EXPECT_EQ((std::vector<std::string>{"020100" "03001200" "05" "01" "3200" "0000c03f" "00000040",
                                        "020101" "02002e00" "00" "06" "0000" "00000000" "00000000"}),
              Ops(114));
    EXPECT_EQ(1u, Ops(120).size()); // the internal channel has no extension record
}

TEST_F(OrraProgTest, ChannelOverSensorLimitLeavesTheProgramUnwrittenAndTheSectionClosed)
{
    Open();
    for (BOOL bSingle : {FALSE, TRUE}) {
        m_settings.alwaysProgSingle = bSingle;
        CPelkChannelList list;
        for (int i = 0; i < 13; ++i) {
            auto cfg = Analog(0x00030000, static_cast<BYTE>(i));
            cfg->adType = 12;
            list.channels.push_back(std::move(cfg));
        }
        EXPECT_FALSE(m_comm.WrProgRecs(list, kAddress, 600, TRUE));
    }
    EXPECT_TRUE(Ops(114).empty());
    EXPECT_TRUE(Ops(120).empty());
    EXPECT_EQ((std::vector<std::string>{"0001", "0000", "0001", "0000"}), Ops(118));
    EXPECT_TRUE(m_shell.Showed("Only 12 modbus sensors are allowed."));
}

TEST_F(OrraProgTest, RefusedProgrammingFlagEndsBeforeAnyRecord)
{
    Open({"--device", "addr=1,refuseflag=1"});
    CPelkChannelList list;
    list.channels.push_back(Analog(0x00120003, 0x05));
    // The logger gives the flag on the second ask, after the 5 s pause.
    ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, 460, TRUE));
    EXPECT_EQ((std::vector<std::string>{"0001", "0001", "0000"}), Ops(118));
    EXPECT_EQ(1u, Ops(114).size());
}

TEST_F(OrraProgTest, LookupChannelTableFollowsTheProgram)
{
    Open();
    CPelkChannelList list;
    auto cfg = Analog(0x03E70000, 0x07);
    cfg->adType = 15;
    cfg->lookupTable = {{0x3F800000, 0x40000000}, {0x40400000, 0x40800000}};
    list.channels.push_back(std::move(cfg));
    ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, 300, TRUE));
    EXPECT_EQ((std::vector<std::string>{"0100020002000000" "0000803f00000040" "0000404000008040"}), Ops(147));
}

TEST_F(OrraProgTest, ReadBackRefusesInconsistentTotalsAndEmptiesTheList)
{
    Open({"--device", "addr=1,rdtotal=3"});
    CPelkChannelList list;
    list.channels.push_back(Analog(0x00120003, 0x05));
    list.channels.push_back(Analog(0x00120004, 0x06));
    ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, 300, TRUE));
    EXPECT_FALSE(m_comm.RdProgRecs(list, kAddress));
    EXPECT_EQ(0, list.GetSize());
    EXPECT_TRUE(m_shell.Showed("Pelk returns inconsistent total ADProgRec:  '2' vs '3'."));
}

TEST_F(OrraProgTest, ReadBackPagesThroughLongPrograms)
{
    Open({"--device", "addr=1,rdblock=3"});
    CPelkChannelList list;
    for (int i = 0; i < 8; ++i)
        list.channels.push_back(Analog(0x00120000 + static_cast<DWORD>(i), static_cast<BYTE>(i)));
    ASSERT_TRUE(m_comm.WrProgRecs(list, kAddress, 300, TRUE));
    CPelkChannelList readBack;
    ASSERT_TRUE(m_comm.RdProgRecs(readBack, kAddress));
    EXPECT_EQ((std::vector<std::string>{"00", "03", "06"}), Ops(113));
    ASSERT_EQ(8, readBack.GetSize());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<BYTE>(i), readBack.GetAt(i)->channelCode);
}

TEST_F(OrraProgTest, LookupTablesGoInBlocksOf29AndReadBackIsChecked)
{
    // A winch table of 5 records in a table of size 6, then a good one.
    Open({"--lookup", "0003060005000800" + std::string(5 * 16, '1')});
    std::vector<PelkLookupEntry> table;
    for (DWORD i = 0; i < 30; ++i)
        table.push_back({i, 100 + i});
    ASSERT_TRUE(m_comm.wrWinchLookupTable(&table, kAddress));
    ASSERT_TRUE(m_comm.wrCalcParmLookupTable(nullptr, kAddress));
    const std::vector<std::string> writes = Ops(147);
    ASSERT_EQ(3u, writes.size());
    EXPECT_EQ(16u + 29 * 16, writes[0].size());
    EXPECT_EQ("01031e001d000000" "0000000064000000", writes[0].substr(0, 32));
    EXPECT_EQ("01031e1d01000000" "1d00000081000000", writes[1]);
    EXPECT_EQ("0100000000000000", writes[2]);

    std::vector<PelkLookupEntry> held{{1, 2}};
    EXPECT_FALSE(m_comm.RdLookupTable(&held, kAddress));
    EXPECT_EQ((std::vector<PelkLookupEntry>{{1, 2}}), held);
    EXPECT_EQ("00000000ff000000", Ops(147).back());
    EXPECT_FALSE(m_comm.RdLookupTable(nullptr, kAddress));
}

TEST_F(OrraProgTest, WinchTableReadsBack)
{
    Open({"--lookup", "0003020002000800" "0000803f10000000" "0000004020000000"});
    std::vector<PelkLookupEntry> table{{9, 9}};
    ASSERT_TRUE(m_comm.RdLookupTable(&table, kAddress)) << m_shell.diag;
    EXPECT_EQ((std::vector<PelkLookupEntry>{{0x3F800000, 16}, {0x40000000, 32}}), table);
}

TEST_F(OrraProgTest, StringTableGoesInBlocksOfElevenThenUnlocks)
{
    Open();
    std::vector<PelkStringSensor> sensors(25);
    for (size_t i = 0; i < sensors.size(); ++i) {
        sensors[i].id = {0x28, static_cast<BYTE>(i), 0, 0, 0, 0, 0, 0xAA};
        sensors[i].position = static_cast<BYTE>(i + 1);
    }
    ASSERT_TRUE(m_comm.WrKS230Table(sensors, kAddress));
    const std::vector<std::string> ops = Ops(150);
    ASSERT_EQ(5u, ops.size());
    EXPECT_EQ("01001900", ops[0]);
    EXPECT_EQ("050000000b00", ops[1].substr(0, 12));
    EXPECT_EQ((6 + 11 * 22) * 2u, ops[1].size());
    EXPECT_EQ("05000b000b00", ops[2].substr(0, 12));
    EXPECT_EQ("050016000300" "28160000000000aa" "1700" "000000000000000000000000", ops[3].substr(0, 12 + 16 + 4 + 24));
    EXPECT_EQ("0300", ops[4]);
}

TEST_F(OrraProgTest, SecondGenerationProgramIsSentInPackets)
{
    Open();
    std::vector<PelkV2SensRec> records(13);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].sens.fill(static_cast<BYTE>(i));
        records[i].parms.resize(i == 0 ? 7 : 0);
    }
    EXPECT_FALSE(m_comm.WrV2ProgRecs(records, kAddress, 799));
    EXPECT_TRUE(Ops(214).empty());
    ASSERT_TRUE(m_comm.WrV2ProgRecs(records, kAddress, 800));
    const std::vector<std::string> ops = Ops(214);
    ASSERT_EQ(6u, ops.size());
    EXPECT_EQ("01000d00" "0700" + std::string(12 * 4, '0'), ops[0]);
    EXPECT_EQ((4 + 12 * 20) * 2u, ops[1].size());
    EXPECT_EQ(std::string("02001400") + "0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c", ops[2]);
    EXPECT_EQ((4 + 6 * 40) * 2u, ops[3].size());
    EXPECT_EQ((4 + 1 * 40) * 2u, ops[4].size());
    EXPECT_EQ("0401", ops[5]);

    std::vector<PelkV2SensRec> tooMany(126);
    EXPECT_FALSE(m_comm.StartV2Prog(tooMany, kAddress));
    EXPECT_TRUE(m_shell.Showed("Too many sensor."));
    EXPECT_EQ(6u, Ops(214).size());
}

TEST_F(OrraProgTest, SecondGenerationErrorCodeFailsTheStep)
{
    Open({"--device", "addr=1,v2code=3"});
    std::vector<PelkV2SensRec> records(1);
    EXPECT_FALSE(m_comm.WrV2ProgRecs(records, kAddress, 800));
    EXPECT_EQ(1u, Ops(214).size());
}

TEST_F(OrraProgTest, SensorCalibrationRecords)
{
    Open();
    CPelkChannelCfg cfg;
    cfg.nids = {0x00120003};
    cfg.channelCode = 0x05;
    cfg.resolution = 0.5;
    cfg.const1 = 1.5;
    cfg.const2 = 2.0;
    cfg.inputHigh = 4.0;
    cfg.adType = 0;
    ASSERT_TRUE(m_comm.WrSensorCal(cfg, 3, kAddress));
    cfg.adType = 16;
    ASSERT_TRUE(m_comm.WrSensorCal(cfg, 4, kAddress));
    cfg.adType = 1;
    ASSERT_TRUE(m_comm.WrSensorCal(cfg, 5, kAddress));
    cfg.adType = 2;
    EXPECT_FALSE(m_comm.WrSensorCal(cfg, 6, kAddress));
    EXPECT_EQ((std::vector<std::string>{"03" "03001200" "05" "01" "3200" "0000c03f" "00000040",
                                        "04" "03001200" "05" "12" "3200" "0000c03f" "0000003e",
                                        "05" "03001200" "05" "04" "0000" "0000c03f" "0000003e"}),
              Ops(115));
}

} // namespace
