// The smart-sensor detection against tests/sim/pelk_sim.py on a
// pseudo-terminal: a sonde on the logger's SDI-12 bus found and its paged
// parameter list read after the switched power's warm-up, no sensor on the
// bus, and pages that come back garbled; each time the power switched on
// goes off again before the link closes. A sonde on an RS-232 port that
// never reaches its command line.

#include "drivers/instruments/sondes/CSmartSensorDetector.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CCommSonde.h"
#include "comm/CCommTimingTable.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CParmNID.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComNumber = 58;
constexpr DWORD kPagedSonde = 0x00140014;

// The sonde's parameter codes as the test's lookup knows them.
const std::map<DWORD, DWORD> kSondeCodes = {
    {1, MakeParmNID(3, 0)}, {6, MakeParmNID(10, 1)}, {12, MakeParmNID(9, 0)}, {22, MakeParmNID(52, 0)}};

class CCodeLookup : public CSondeParmLookup {
public:
    DWORD FindParmIndex(DWORD dwParmID) override
    {
        auto it = kSondeCodes.find(dwParmID);
        return it != kSondeCodes.end() ? it->second : 0xFFFFFFFF;
    }
};

class SmartSensorDetectorTest : public ::testing::Test {
protected:
    SmartSensorDetectorTest() { SetSondeParmLookup(&lookup); }
    ~SmartSensorDetectorTest() override { SetSondeParmLookup(nullptr); }

    // The simulated logger at address 1, reached by a direct hop.
    void StartLogger(const std::string& fields)
    {
        std::string error;
        // The old port's scope ends first: it puts back what it found.
        port.reset();
        sim = std::make_unique<CSimProcess>();
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py", {"--device", fields}, error)) << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim->PtyPath());
        portInfo.SetPortIndex(kComNumber - 1);
        portInfo.SetBaudRate(9600);
        // A new chain has its direct hop.
        while (option.GetConnectionCount() > 1)
            option.RemoveConnection(1);
        option.GetConnection(0)->SetType(CONN_DIRECT);
        option.GetConnection(0)->SetPortNo(1);
    }

    // A sonde at SDI-12 address 0 with power on channel 1 for a second.
    static void MakeSonde(CKiv_DevLibNode& entry, int nConnType)
    {
        entry.m_dwNID = kPagedSonde;
        entry.m_CurConn.m_nConnType = nConnType;
        entry.m_CurConn.m_nDevAddr = 0;
        entry.m_nPwrChannel = 1;
        entry.m_nPwrDuration = 1;
    }

    CSmartSensorDetector::Teller Recorder()
    {
        return [this](LPCTSTR text) { told.emplace_back(text); };
    }

    CKorvaneTestShell shell;
    CCodeLookup lookup;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
    CCommPortInfo portInfo;
    CCommOption option;
    std::vector<std::string> told;
};

TEST(SmartSensorDetectorProcedure, OnlySondesOnSDI12OrRS232AreDetected)
{
    struct Case {
        DWORD dwNID;
        int nConnType;
        CSmartSensorDetector::Procedure procedure;
    };
    const Case cases[] = {
        {0x00140000, DEVCONN_SDI12, CSmartSensorDetector::Procedure::SondeSDI12},
        {0x0014007F, DEVCONN_RS232, CSmartSensorDetector::Procedure::SondeRS232},
        {0x0014007F, DEVCONN_RS485, CSmartSensorDetector::Procedure::None},
        {0x00140080, DEVCONN_SDI12, CSmartSensorDetector::Procedure::None},
        {0x0013FFFF, DEVCONN_SDI12, CSmartSensorDetector::Procedure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwNID);
        CKiv_DevLibNode entry;
        entry.m_dwNID = c.dwNID;
        entry.m_CurConn.m_nConnType = c.nConnType;
        EXPECT_EQ(CSmartSensorDetector::ProcedureFor(entry), c.procedure);
    }
}

// Found, not there, and garbled: the list only when the pages read, the
// page's one message otherwise, and the power off again every time.
TEST_F(SmartSensorDetectorTest, SDI12SondeParametersAfterTheWarmup)
{
    struct Case {
        const char* name;
        const char* fields;
        std::vector<DWORD> nids;
        std::vector<std::string> told;
    };
    const std::vector<std::string> failed = {"Fail to query sonde SDI-12 parameter settings."};
    const Case cases[] = {
        {"found",
         "addr=1,sdi=0,sdipara=1/6/12/22",
         {MakeParmNID(3, 0), MakeParmNID(10, 1), MakeParmNID(9, 0), MakeParmNID(52, 0)},
         {}},
        {"not there", "addr=1", {}, failed},
        {"garbled", "addr=1,sdi=0,sdipara=1/6,sdiparaodd=bad", {}, failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        ASSERT_NO_FATAL_FAILURE(StartLogger(c.fields));
        CKiv_DevLibNode entry;
        MakeSonde(entry, DEVCONN_SDI12);
        CSmartSensorDetector detector(entry, Recorder());
        CDWordArray nids;
        int nOpened = 0;
        const BOOL bFound = detector.DetectSondeSDI12(option, portInfo, nullptr, nids, [&] { ++nOpened; });
        EXPECT_EQ(bFound != FALSE, !c.nids.empty());
        EXPECT_EQ(std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize()), c.nids);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(nOpened, 1);
        // Output 0 (channel 1) on for the warm-up, then off again.
        EXPECT_EQ(sim->EventsAfter("SWITCHPWR "), (std::vector<std::string>{"1 000101", "1 000001"}));
    }
}

// A logger that is not on the port: one message tells which step failed
// and nothing is found.
TEST_F(SmartSensorDetectorTest, NoLoggerOnThePortIsTold)
{
    CPtyPair silent;
    std::string error;
    ASSERT_TRUE(silent.Start(error)) << error;
    port = std::make_unique<CScopedComPort>(kComNumber, silent.EndA());
    portInfo.SetPortIndex(kComNumber - 1);
    CKiv_DevLibNode entry;
    MakeSonde(entry, DEVCONN_SDI12);
    CSmartSensorDetector detector(entry, Recorder());
    CDWordArray nids;
    EXPECT_FALSE(detector.DetectSondeSDI12(option, portInfo, nullptr, nids, {}));
    EXPECT_EQ(nids.GetSize(), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Fail to ", 0), 0u) << told[0];
}

// A sonde on the logger's RS-232 port that never shows its command line:
// the user is told so in words, and nothing is found.
TEST_F(SmartSensorDetectorTest, RS232SondeWithoutItsCommandLineIsTold)
{
    // The sonde's screen waits are the long ones; nothing answers them here.
    for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
            shell.timing.GetRecord(d, t)->SetValue(CCommTiming::LONG_TIMEOUT_1, 100);
    }
    ASSERT_NO_FATAL_FAILURE(StartLogger("addr=1"));
    CKiv_DevLibNode entry;
    MakeSonde(entry, DEVCONN_RS232);
    CSmartSensorDetector detector(entry, Recorder());
    CDWordArray nids;
    EXPECT_FALSE(detector.DetectSondeRS232(option, portInfo, nids));
    EXPECT_EQ(nids.GetSize(), 0);
    EXPECT_EQ(told, std::vector<std::string>{"Unable to enter sonde command mode."});
}

} // namespace
