// The logger side of a sensor added to one of the maker's loggers: which
// records a sensor takes and which parameters each carries, what reaches
// the logger's data source, channel list and the sensor node, and that a
// refused Add leaves all three as they were.

#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/ui/ResourceStore.h"
#include "project/channels/SensorChannelAdder.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Plan = CSensorChannelAdder::Plan;

const DWORD kTemperature = MakeParmNID(3, 0);
const DWORD kConductance = MakeParmNID(4, 0);
const DWORD kBattery = MakeParmNID(35, 0);
// No parameter of the library: the logger's data source refuses it.
constexpr DWORD kUnknownParm = 0x7FFF0000;
constexpr int kLoggerIndex = 4;

// The record the fake builder refuses to make (its first parameter), or -1.
int g_nRefusedRecord = -1;

C420maConfig* FakeRecord(const CKiv_DevLibNode&, int k)
{
    if (k == g_nRefusedRecord)
        return nullptr;
    auto* pRecord = new C420maConfig;
    pRecord->m_nChannel = 100 + k;
    return pRecord;
}

void SetEntry(CKiv_DevLibNode& entry, DWORD dwNID, int nType, int nSubType, int nConn, const std::vector<DWORD>& parms)
{
    entry.m_dwNID = dwNID;
    entry.m_nType = nType;
    entry.m_nSubType = nSubType;
    entry.m_CurConn.m_nConnType = nConn;
    entry.m_DefParmList.DeleteAll();
    for (DWORD dwParm : parms)
        entry.m_DefParmList.Add(new CKiv_DevParm(dwParm));
}

// The runs of default parameters a plan puts into records.
std::vector<std::pair<int, int>> Runs(const Plan& plan)
{
    std::vector<std::pair<int, int>> runs;
    for (const CSensorChannelAdder::RecordPlan& record : plan.records)
        runs.emplace_back(record.nFirstParm, record.nParmCount);
    return runs;
}

Plan FakePlan(std::vector<std::pair<int, int>> runs)
{
    Plan plan;
    plan.kind = Plan::kRecords;
    for (auto [nFirst, nCount] : runs)
        plan.records.push_back({&FakeRecord, nFirst, nCount});
    return plan;
}

class SensorChannelAdderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSettingsServices(&settings);
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        ASSERT_TRUE(GetParmDB().Load()) << "the build's parameter library";
        MakeLogger();
    }
    void TearDown() override { SetSettingsServices(nullptr); }

    // A logger that already reads one sensor on one channel, and a new
    // sensor node.
    void MakeLogger()
    {
        g_nRefusedRecord = -1;
        pLogger = std::make_unique<CPelkDataSrc>();
        pLogger->createParmSrc();
        ASSERT_TRUE(pLogger->AddParmObj(kBattery, -1));
        auto* pOld = new C420maConfig;
        pOld->m_ParmNIDs.RemoveAll();
        pOld->m_ParmNIDs.Add(kBattery);
        Channels().Add(pOld);
        pNode = std::make_unique<CKiv_DevNode>(0x00200001, CAT_SECONDARY);
    }

    C420maConfigPtrArray& Channels()
    {
        return dynamic_cast<CKorvaneConfig&>(*pLogger->GetDevConfig()).Get420maConfigs();
    }

    std::vector<DWORD> LoggerParms() const
    {
        std::vector<DWORD> nids;
        CDWordArray list;
        pLogger->GetParmNIDList(list);
        for (int i = 0; i < list.GetSize(); ++i)
            nids.push_back(list.GetAt(i));
        return nids;
    }

    std::vector<std::pair<int, int>> NodeAddrs() const
    {
        std::vector<std::pair<int, int>> addrs;
        for (int i = 0; i < pNode->GetParmAddrCount(); ++i)
            addrs.emplace_back(pNode->GetParmAddr(i)->m_nDataSrcIdx, pNode->GetParmAddr(i)->m_nParmIdx);
        return addrs;
    }

    CCoreTestShell shell;
    CSettingsSet settings;
    std::unique_ptr<CPelkDataSrc> pLogger;
    std::unique_ptr<CKiv_DevNode> pNode;
};

// Which records each kind of sensor takes: one for all its parameters, one
// for the first, one per parameter, the thermistor-plus-pair of a Q630
// entry, a derived parameter, or none.
TEST_F(SensorChannelAdderTest, DeviceTypeChoosesTheRecords)
{
    const std::vector<DWORD> three = {kTemperature, kConductance, kBattery};
    struct Case {
        const char* what;
        DWORD dwNID;
        int nType;
        int nSubType;
        int nConn;
        size_t nParms;
        Plan::Kind kind;
        std::vector<std::pair<int, int>> runs;
    };
    const Case cases[] = {
        {"4-20 mA, one record per parameter", 0x00200001, DEVTYPE_4_20MA, 0, DEVCONN_SE, 3, Plan::kRecords,
         {{0, 1}, {1, 1}, {2, 1}}},
        {"generic mV", 0x00200002, DEVTYPE_GENMV, 0, DEVCONN_DE, 2, Plan::kRecords, {{0, 1}, {1, 1}}},
        {"wind record, one record for both", 0x00200003, DEVTYPE_4_20MA, 3, DEVCONN_SE, 2, Plan::kRecords, {{0, 2}}},
        {"battery", 0x00200004, DEVTYPE_GENMV, 0, DEVCONN_VBAT, 1, Plan::kRecords, {{0, 1}}},
        {"SDI-12", 0x00200005, DEVTYPE_SDI12, 0, DEVCONN_SDI12, 3, Plan::kRecords, {{0, 3}}},
        {"multiparameter on SDI-12", 0x00200006, DEVTYPE_MULTIPARAMETER, 0, DEVCONN_SDI12, 3, Plan::kRecords,
         {{0, 3}}},
        {"single parameter on a slave logger", 0x00200007, DEVTYPE_SINGLEPARAMETER, 0, DEVCONN_SLAVEPELK, 2,
         Plan::kRecords, {{0, 2}}},
        {"rain, the first parameter only", 0x00200008, DEVTYPE_RAIN, 0, DEVCONN_RAINCOUNTER, 2, Plan::kRecords,
         {{0, 1}}},
        {"Q630 with three parameters", 0x00200009, DEVTYPE_MULTIPARAMETER, 0, DEVCONN_Q630, 3, Plan::kRecords,
         {{0, 1}, {1, 2}}},
        {"Q630 with two parameters", 0x0020000A, DEVTYPE_MULTIPARAMETER, 0, DEVCONN_Q630, 2, Plan::kRefused, {}},
        {"KS230 string", 0x00100104, DEVTYPE_MULTIPARAMETER, 0, DEVCONN_RS232, 3, Plan::kRecords, {{0, 3}}},
        {"multiparameter of no row", 0x0020000B, DEVTYPE_MULTIPARAMETER, 0, DEVCONN_RS485, 3, Plan::kRefused, {}},
        {"Modbus", 0x0020000C, DEVTYPE_MODBUS, 0, DEVCONN_RS485, 3, Plan::kRecords, {{0, 3}}},
        {"4-20 mA wave", 0x0020000D, DEVTYPE_420MAWAVE, 0, DEVCONN_SE, 2, Plan::kRecords, {{0, 2}}},
        {"logger calculation", 0x002F0008, DEVTYPE_CALCPARAMETER, 0, DEVCONN_CALCPARAMETER, 1, Plan::kRecords,
         {{0, 1}}},
        {"program calculation", 0x002F0100, DEVTYPE_CALCPARAMETER, 0, DEVCONN_CALCQUORIXPARAMETER, 1,
         Plan::kDerived, {}},
        {"calculation of no row", 0x002F0050, DEVTYPE_CALCPARAMETER, 0, DEVCONN_CALCPARAMETER, 1, Plan::kRefused,
         {}},
        {"0-20 mA", 0x0020000E, DEVTYPE_0_20MA, 0, DEVCONN_SE, 1, Plan::kUnsupported, {}},
        {"single parameter on RS-232", 0x0020000F, DEVTYPE_SINGLEPARAMETER, 0, DEVCONN_RS232, 1, Plan::kUnsupported,
         {}},
        {"data logger", 0x00100001, DEVTYPE_DATALOGGER, 0, DEVCONN_RS232, 1, Plan::kUnsupported, {}},
    };
    for (const Case& c : cases) {
        CKiv_DevLibNode entry;
        SetEntry(entry, c.dwNID, c.nType, c.nSubType, c.nConn,
                 std::vector<DWORD>(three.begin(), three.begin() + static_cast<long>(c.nParms)));
        const Plan plan = CSensorChannelAdder::PlanFor(entry);
        EXPECT_EQ(plan.kind, c.kind) << c.what;
        EXPECT_EQ(Runs(plan), c.runs) << c.what;
    }
}

// A sensor that lands: its parameters appended to the logger, one address
// each into the logger's data source, its records after the logger's own.
TEST_F(SensorChannelAdderTest, AcceptedSensorReachesLoggerAndNode)
{
    SetEntry(pNode->GetLibNode(), 0x00200001, DEVTYPE_4_20MA, 0, DEVCONN_SE, {kTemperature, kConductance, kBattery});
    CSensorChannelAdder adder(kLoggerIndex, *pLogger, *pNode);
    ASSERT_TRUE(adder.Apply(FakePlan({{0, 1}, {1, 2}})));

    EXPECT_EQ(LoggerParms(), (std::vector<DWORD>{kBattery, kTemperature, kConductance, kBattery}));
    EXPECT_EQ(NodeAddrs(), (std::vector<std::pair<int, int>>{{kLoggerIndex, 1}, {kLoggerIndex, 2}, {kLoggerIndex, 3}}));
    ASSERT_EQ(Channels().GetSize(), 3);
    EXPECT_EQ(Channels().GetAt(1)->m_nChannel, 100);
    EXPECT_EQ(Channels().GetAt(2)->m_nChannel, 101);
    EXPECT_TRUE(shell.boxes.empty());
}

// A refused parameter or record takes back everything the Add had already
// put in: the records of earlier parameters, the parameters of the record
// being built and of those before it, and the node's addresses.
TEST_F(SensorChannelAdderTest, RefusedSensorLeavesLoggerAsItWas)
{
    struct Case {
        const char* what;
        std::vector<DWORD> parms;
        std::vector<std::pair<int, int>> runs;
        int nRefusedRecord;
    };
    const Case cases[] = {
        {"one record per parameter, the third refused", {kTemperature, kConductance, kUnknownParm},
         {{0, 1}, {1, 1}, {2, 1}}, -1},
        {"one record for all, the second refused", {kTemperature, kUnknownParm, kConductance}, {{0, 3}}, -1},
        {"thermistor then a pair, the pair's second refused", {kTemperature, kConductance, kUnknownParm},
         {{0, 1}, {1, 2}}, -1},
        {"the second record not built", {kTemperature, kConductance}, {{0, 1}, {1, 1}}, 1},
        {"a parameter past the entry's list", {kTemperature}, {{0, 2}}, -1},
    };
    for (const Case& c : cases) {
        MakeLogger();
        SetEntry(pNode->GetLibNode(), 0x00200001, DEVTYPE_4_20MA, 0, DEVCONN_SE, c.parms);
        const std::vector<DWORD> parmsBefore = LoggerParms();
        const int nChannelsBefore = Channels().GetSize();
        g_nRefusedRecord = c.nRefusedRecord;

        CSensorChannelAdder adder(kLoggerIndex, *pLogger, *pNode);
        EXPECT_FALSE(adder.Apply(FakePlan(c.runs))) << c.what;
        EXPECT_EQ(LoggerParms(), parmsBefore) << c.what;
        EXPECT_EQ(pLogger->GetParmObjCount(), static_cast<int>(parmsBefore.size())) << c.what;
        EXPECT_EQ(Channels().GetSize(), nChannelsBefore) << c.what;
        EXPECT_EQ(Channels().GetAt(0)->GetNumParm(), 1) << c.what << ": the logger's own record keeps its parameter";
        EXPECT_EQ(pNode->GetParmAddrCount(), 0) << c.what;
        // The logger can take the next sensor where the failed one was.
        g_nRefusedRecord = -1;
        SetEntry(pNode->GetLibNode(), 0x00200001, DEVTYPE_4_20MA, 0, DEVCONN_SE, {kConductance});
        EXPECT_TRUE(adder.Apply(FakePlan({{0, 1}}))) << c.what;
        EXPECT_EQ(NodeAddrs(), (std::vector<std::pair<int, int>>{{kLoggerIndex, 1}})) << c.what;
    }
}

// A 4-20 mA sensor of three parameters on single-ended inputs 0 to 2
// through the real builders: three channel records, one per parameter, on
// the inputs the parameters name; with the third parameter refused by the
// logger, the two records already in the channel list go again.
TEST_F(SensorChannelAdderTest, AnalogSensorOnTheLoggersInputs)
{
    struct Case {
        DWORD dwThirdParm;
        BOOL bAdded;
    };
    for (const Case& c : {Case{kBattery, TRUE}, Case{kUnknownParm, FALSE}}) {
        MakeLogger();
        CKiv_DevLibNode& entry = pNode->GetLibNode();
        SetEntry(entry, 0x00200001, DEVTYPE_4_20MA, 0, DEVCONN_SE, {kTemperature, kConductance, c.dwThirdParm});
        for (int k = 0; k < 3; ++k) {
            CKiv_DevParm& parm = *entry.m_DefParmList.GetAt(k);
            parm.m_nConnType = DEVCONN_SE;
            parm.m_nDevAddr = k;
            for (float fValue : {4.0f, 0.0f, 20.0f, 100.0f}) {
                auto* pArg = new CKiv_DevArg;
                pArg->m_fValue = fValue;
                parm.m_ArgList.Add(pArg);
            }
        }
        CSensorChannelAdder adder(kLoggerIndex, *pLogger, *pNode);
        EXPECT_EQ(adder.AddSensorChannels(), c.bAdded) << std::hex << c.dwThirdParm;
        if (!c.bAdded) {
            EXPECT_EQ(LoggerParms(), (std::vector<DWORD>{kBattery}));
            EXPECT_EQ(Channels().GetSize(), 1);
            EXPECT_EQ(pNode->GetParmAddrCount(), 0);
            continue;
        }
        EXPECT_EQ(LoggerParms(), (std::vector<DWORD>{kBattery, kTemperature, kConductance, kBattery}));
        EXPECT_EQ(NodeAddrs(),
                  (std::vector<std::pair<int, int>>{{kLoggerIndex, 1}, {kLoggerIndex, 2}, {kLoggerIndex, 3}}));
        ASSERT_EQ(Channels().GetSize(), 4);
        for (int k = 0; k < 3; ++k) {
            const C420maConfig& record = *Channels().GetAt(k + 1);
            EXPECT_EQ(record.m_nChannel, k);
            ASSERT_EQ(record.GetNumParm(), 1);
            EXPECT_EQ(record.GetParmIDs().GetAt(0), entry.m_DefParmList.GetAt(k)->m_dwNID);
        }
    }
}

// Types the logger has no channel for are refused with a message and add
// nothing; entries that fit no row of their type are refused silently.
TEST_F(SensorChannelAdderTest, UnsupportedTypesAreRefused)
{
    struct Case {
        DWORD dwNID;
        int nType;
        int nConn;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {0x0020000E, DEVTYPE_0_20MA, DEVCONN_SE, {"Unsupported device type."}},
        {0x0020000F, DEVTYPE_SINGLEPARAMETER, DEVCONN_RS232, {"Unsupported device type."}},
        {0x0020000B, DEVTYPE_MULTIPARAMETER, DEVCONN_RS485, {}},
        {0x002F0050, DEVTYPE_CALCPARAMETER, DEVCONN_CALCPARAMETER, {}},
    };
    for (const Case& c : cases) {
        shell.boxes.clear();
        SetEntry(pNode->GetLibNode(), c.dwNID, c.nType, 0, c.nConn, {kTemperature});
        CSensorChannelAdder adder(kLoggerIndex, *pLogger, *pNode);
        EXPECT_FALSE(adder.AddSensorChannels()) << c.nType;
        EXPECT_EQ(shell.boxes, c.messages) << c.nType;
        EXPECT_EQ(pLogger->GetParmObjCount(), 1) << c.nType;
        EXPECT_EQ(Channels().GetSize(), 1) << c.nType;
        EXPECT_EQ(pNode->GetParmAddrCount(), 0) << c.nType;
    }
}

} // namespace
