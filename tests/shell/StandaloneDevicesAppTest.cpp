// The maker's stand-alone devices in the running program, each through the
// link the program registers at start-up and a simulator on its own COM
// port: a nano-Q logger on a serial 1-Wire adapter (tests/sim/onewire_sim.py)
// holding a rolled-over mission, a QualSense sensor (tests/sim/pelk_sim.py)
// and a Hoistrel winch behind a logger's RS-485 port (tests/sim/prog_sim.py
// and the libmodbus slave). The project holding them is made and saved by
// the program, then opened with File > Open; Project > Interrogate All
// downloads the mission, reads the sensor and uploads the winch's records,
// and the site tree's Calibrate calibrates the sensor.

#include "MenuBarClicks.h"
#include "QuorixAppFixture.h"
#include "SiteTreeClicks.h"

#include "tests/datasrc/DataFileReaders.h"
#include "tests/sim/HoistrelBlocks.h"
#include "tests/sim/ModbusSlaveProcess.h"
#include "tests/sim/NanoQMissionScript.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CHoistrelDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmNID.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr DWORD kNanoQType = 0x10085;
constexpr DWORD kQualSenseType = 0x10086;
constexpr int kNanoQCom = 21;
constexpr int kQualSenseCom = 22;
constexpr int kWinchCom = 23;
constexpr int kWinchLogger = 5;
constexpr int kWinchSlave = 1;
constexpr int kQualSenseSensorAddr = 7;
// The data sources in the order the fixture adds them.
constexpr int kNanoQSrc = 0;
constexpr int kQualSenseSrc = 1;
constexpr int kWinchSrc = 2;

const std::string kStandaloneSimDir = std::string(QUORIX_SOURCE_DIR) + "/tests/sim/";

class StandaloneDevicesAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartNanoQ());
        ASSERT_NO_FATAL_FAILURE(StartQualSense());
        ASSERT_NO_FATAL_FAILURE(StartWinch());
        projectPath = MakeProject("Lake.qpr");
        ASSERT_NO_FATAL_FAILURE(MakeDevicesProject());
    }

    void TearDown() override
    {
        QuorixAppTest::TearDown();
        std::error_code ignored;
        fs::remove(missionSpec, ignored);
        fs::remove(sensorMemory, ignored);
    }

    // A type 5 logger whose 16-bit temperature mission has rolled over,
    // and what its download must give.
    void StartNanoQ()
    {
        const std::string tag = std::to_string(::getpid());
        missionSpec = (fs::temp_directory_path() / ("standalone-nanoq-" + tag + ".json")).string();
        ASSERT_TRUE(nanoqmission::Generate(missionSpec));
        const std::vector<nanoqmission::Channel> channels = nanoqmission::Convert(missionSpec);
        ASSERT_FALSE(channels.empty());
        mission = channels.front();
        ASSERT_EQ(mission.name, "temperature");
        std::string error;
        ASSERT_TRUE(nanoQ.Start(kStandaloneSimDir + "onewire_sim.py", {"--logger", missionSpec}, error)) << error;
        nanoQPort = std::make_unique<CScopedComPort>(kNanoQCom, nanoQ.PtyPath());
    }

    // A pH sensor with a GLP ring of one entry.
    void StartQualSense()
    {
        sensorMemory = (fs::temp_directory_path() / ("standalone-qualsense-" + std::to_string(::getpid()) + ".ee")).string();
        std::string error;
        ASSERT_TRUE(qualSense.Start(kStandaloneSimDir + "pelk_sim.py",
                                    {"--device", "kind=qualsense,addr=" + std::to_string(kQualSenseSensorAddr) +
                                                     ",eedump=" + sensorMemory + ",type=2,glp=16/1/1"},
                                    error))
            << error;
        qualSensePort = std::make_unique<CScopedComPort>(kQualSenseCom, qualSense.PtyPath());
    }

    // The winch on the logger's RS-485 port, two days of records back.
    void StartWinch()
    {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        winchFirst = (static_cast<long>(timegm(&local)) - 2 * 86400) / 60 * 60;
        blocks.Add(2, 24, HoistrelRecords(winchFirst, 2));
        blocks.Add(1, 12, HoistrelRecords(winchFirst + 120, 1));
        std::string error;
        ASSERT_TRUE(rs485.Start(error)) << error;
        ASSERT_TRUE(winch.Start({rs485.EndB(), std::to_string(kWinchSlave), "19200", "--blocks", blocks.Path()}, error))
            << error;
        ASSERT_TRUE(winchLogger.Start(kStandaloneSimDir + "prog_sim.py",
                                      {"--latency", "1", "--device", "addr=" + std::to_string(kWinchLogger), "--rs485",
                                       rs485.EndA()},
                                      error))
            << error;
        winchPort = std::make_unique<CScopedComPort>(kWinchCom, winchLogger.PtyPath());
    }

    // One device on its port, found and set up as the program sets up a
    // new one, then added to the project.
    void AddDevice(CQuorixDoc& document, CBaseDataSrc* pFresh, DWORD dwType, int nCom, int nBaud, int nAddress,
                   const char* routeHop, const std::vector<DWORD>& nids, const char* name,
                   CBaseDevConfig* pWorkingConfig = nullptr)
    {
        CCommPortInfo portInfo;
        portInfo.SetPortIndex(nCom - 1);
        portInfo.SetBaudRate(nBaud);
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        if (routeHop != nullptr) {
            auto* pRoute = new CCommConnection(CONN_PELK_ROUTE);
            pRoute->SetNumber(routeHop);
            chain.AddConnection(pRoute);
        }
        CCreateDevContext context;
        context.m_dwDevNID = dwType;
        context.m_pPortInfo = &portInfo;
        context.m_pCommOption = &chain;
        context.m_nUniqueID = document.NewDevUniqueID();
        context.m_nDevAddr = nAddress;
        context.m_pDevConfig = pWorkingConfig;
        // A device that cannot be asked takes the parameters it is given.
        for (DWORD nid : nids)
            context.m_ParmNIDs.Add(nid);
        context.m_bCtxParmList = nids.empty() ? FALSE : TRUE;
        CBaseDataSrc* pDataSrc =
            pFresh != nullptr ? document.SetupNewDataSrc(&context, pFresh) : document.CreateDataSrc(&context);
        ASSERT_NE(pDataSrc, nullptr) << name << ::testing::PrintToString(Messages()) << DiagText();
        context.m_strName = name;
        context.m_nIntervalSec = 600;
        ASSERT_TRUE(document.AddNewDataSrc(pDataSrc, &context)) << name;
        pDataSrc->GetInterrogateSch()->SetEnabled(FALSE);
    }

    // The fixture: the three devices as sensors of the site's computer,
    // each with its parameters in the site tree, made by the program and
    // saved.
    void MakeDevicesProject()
    {
        ASSERT_TRUE(Start({projectPath.string()}));
        CQuorixDoc* doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        // The logger's settings as its wizard page hands them on.
        CNanoQConfig nanoQSettings;
        ASSERT_NO_FATAL_FAILURE(
            AddDevice(*doc, nullptr, kNanoQType, kNanoQCom, 9600, 0, nullptr, {}, "Dock nano-Q", &nanoQSettings));
        ASSERT_NO_FATAL_FAILURE(
            AddDevice(*doc, nullptr, kQualSenseType, kQualSenseCom, 9600, 0, nullptr, {}, "Dock QualSense"));
        const std::string hop = std::to_string(kWinchLogger) + " 7";
        ASSERT_NO_FATAL_FAILURE(AddDevice(*doc, new CHoistrelDataSrc, CHoistrelDataSrc::kDevType, kWinchCom, 19200, kWinchLogger, hop.c_str(),
                                          {MakeParmNID(15, 0), MakeParmNID(3, 0)}, "Dock winch"));
        ASSERT_EQ(doc->GetDataSrcCount(), 3);

        constexpr DWORD kComputerNID = 0x2D0000;
        constexpr int kPrimaryNode = 1;
        constexpr int kSecondaryNode = 2;
        auto* pComputer = new CKiv_DevNode;
        pComputer->m_dwNID = kComputerNID;
        pComputer->m_nCategory = kPrimaryNode;
        pComputer->SetName("Computer");
        pComputer->SetDataSrcIdx(-1);
        for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
            CBaseDataSrc* pDataSrc = doc->GetDataSrc(i);
            auto* pSensor = new CKiv_DevNode;
            pSensor->m_dwNID = pDataSrc->GetDevType();
            pSensor->m_nCategory = kSecondaryNode;
            pSensor->SetName(pDataSrc->GetName());
            pSensor->SetDataSrcIdx(i);
            for (int nParm = 0; nParm < pDataSrc->GetParmObjCount(); ++nParm)
                pSensor->AddParmAddr(i, nParm);
            pSensor->SetParent(pComputer);
            pComputer->AddChild(pSensor);
        }
        doc->m_SiteArray.GetSiteAt(0)->AddDevNode(pComputer);
        ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
        EndApp();
    }

    // The program started without a project, then File > Open.
    CQuorixDoc* StartAndOpen()
    {
        EXPECT_TRUE(Start({}));
        EXPECT_EQ(OpenFromFileMenu(projectPath), "");
        CQuorixDoc* doc = OpenDoc();
        EXPECT_NE(doc, nullptr) << ::testing::PrintToString(Messages()) << DiagText();
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        responder.ClearMessageBoxes();
        return doc;
    }

    // Every record stored for a parameter, oldest first.
    std::vector<StoredRecord> Stored(CQuorixDoc& doc, int nSrc, int nParm) const
    {
        std::vector<StoredRecord> records;
        CBaseDataSrc* pDataSrc = doc.GetDataSrc(nSrc);
        if (pDataSrc == nullptr || pDataSrc->GetParmObj(nParm) == nullptr)
            return records;
        for (const CString& folder : CDataStorage::ExistingMonthFolders(projectPath.c_str())) {
            const CString path = CDataStorage::MakeStorageFileName(folder, *pDataSrc, *pDataSrc->GetParmObj(nParm));
            for (const StoredRecord& record : ReadStoredRecords(path.GetString()))
                records.push_back(record);
        }
        std::sort(records.begin(), records.end(),
                  [](const StoredRecord& a, const StoredRecord& b) { return a.time < b.time; });
        return records;
    }

    std::vector<long> StoredTimesOf(CQuorixDoc& doc, int nSrc, int nParm) const
    {
        std::vector<long> times;
        for (const StoredRecord& record : Stored(doc, nSrc, nParm))
            times.push_back(record.time);
        return times;
    }

    // The site tree's item of a parameter of a sensor of the site's first
    // device.
    HTREEITEM FindParmItem(CKiv2_SiteTreeCtrl& tree, HTREEITEM item, int nSensor, int nParm) const
    {
        for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
            tree.Expand(item, TVE_EXPAND);
            const CKiv2_SiteTreeAddr* addr = tree.GetAddrOfItem(item);
            if (addr != nullptr && addr->m_nSiteIdx == 0 && addr->m_nDevIdx == 0 && addr->m_nSensorIdx == nSensor &&
                addr->m_nParmIdx == nParm)
                return item;
            if (HTREEITEM below = FindParmItem(tree, tree.GetChildItem(item), nSensor, nParm))
                return below;
        }
        return nullptr;
    }

    // The sensor's EE pages as it holds them now.
    std::string SensorPages(int nPage, int nCount) const
    {
        std::ifstream file(sensorMemory, std::ios::binary);
        const std::string image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const size_t nFrom = static_cast<size_t>(4 * nPage);
        const size_t nLength = static_cast<size_t>(4 * nCount);
        return image.size() >= nFrom + nLength ? image.substr(nFrom, nLength) : std::string();
    }

    void Screenshot(const char* file) const
    {
        quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, file);
    }

    fs::path projectPath;
    std::string missionSpec;
    std::string sensorMemory;
    nanoqmission::Channel mission;
    long winchFirst = 0;
    CSimProcess nanoQ;
    CSimProcess qualSense;
    CSimProcess winchLogger;
    CPtyPair rs485;
    CModbusSlaveProcess winch;
    CHoistrelBlockFile blocks;
    std::unique_ptr<CScopedComPort> nanoQPort;
    std::unique_ptr<CScopedComPort> qualSensePort;
    std::unique_ptr<CScopedComPort> winchPort;
};

} // namespace

TEST_F(StandaloneDevicesAppTest, InterrogateAllDownloadsTheMissionReadsTheSensorAndResumesTheWinch)
{
    CQuorixDoc* doc = StartAndOpen();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 3);
    // The sensor's reading is stored when its log is due.
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(*doc->GetDataSrc(kQualSenseSrc)));
    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    Screenshot("standalone-devices-interrogated.png");

    // The whole rolled-over mission, oldest first, as the second reading
    // converts the logger's memory.
    const std::vector<StoredRecord> temperatures = Stored(*doc, kNanoQSrc, 0);
    ASSERT_EQ(temperatures.size(), mission.values.size()) << DiagText();
    for (size_t k = 0; k < temperatures.size(); ++k) {
        ASSERT_EQ(temperatures[k].time, mission.nFirst + static_cast<long>(k) * mission.nIntervalMinutes * 60) << k;
        ASSERT_NEAR(temperatures[k].value, mission.values[k], 1e-3) << k;
    }

    // The sensor's three readings, one each.
    for (int nParm = 0; nParm < doc->GetDataSrc(kQualSenseSrc)->GetParmObjCount(); ++nParm)
        EXPECT_EQ(Stored(*doc, kQualSenseSrc, nParm).size(), 1u) << nParm;
    EXPECT_TRUE(qualSense.HasEvent("QS ADC"));

    // The winch's three records; a later upload asks from a second after
    // the newest stored one and stores only what is new.
    const long t0 = HoistrelStampAsLocal(winchFirst);
    const long t2 = HoistrelStampAsLocal(winchFirst + 120);
    EXPECT_EQ(StoredTimesOf(*doc, kWinchSrc, 0), (std::vector<long>{t0, t0 + 60, t2})) << DiagText();
    const std::vector<StoredRecord> depths = Stored(*doc, kWinchSrc, 0);
    ASSERT_EQ(depths.size(), 3u);
    EXPECT_DOUBLE_EQ(depths[1].value, 2.5);

    blocks.Add(2, 24, HoistrelRecords(winchFirst + 180, 2));
    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    const long t3 = HoistrelStampAsLocal(winchFirst + 180);
    EXPECT_EQ(StoredTimesOf(*doc, kWinchSrc, 0), (std::vector<long>{t0, t0 + 60, t2, t3, t3 + 60}));
    EXPECT_EQ(StoredTimesOf(*doc, kWinchSrc, 1), (std::vector<long>{t0, t0 + 60, t2, t3, t3 + 60}));
    // The mission was stored once.
    EXPECT_EQ(Stored(*doc, kNanoQSrc, 0).size(), mission.values.size());
    EXPECT_EQ(DiagText().find("NULL PORT."), std::string::npos);
    Screenshot("standalone-devices-interrogated-again.png");
}

TEST_F(StandaloneDevicesAppTest, CalibrateOnTheSiteTreeCalibratesTheSensor)
{
    CQuorixDoc* doc = StartAndOpen();
    ASSERT_NE(doc, nullptr);
    const std::string before = SensorPages(43, 13);
    ASSERT_FALSE(before.empty());

    CKiv2_SiteTreeCtrl& tree = sitetreeclicks::SiteTree(*app->m_pMainWnd);
    // The sensor's pH: its temperature cannot be calibrated.
    CBaseDataSrc* pSensor = doc->GetDataSrc(kQualSenseSrc);
    int nCalParm = 0;
    while (nCalParm < pSensor->GetParmObjCount() && !pSensor->GetParmObj(nCalParm)->CanCalibrate())
        ++nCalParm;
    ASSERT_LT(nCalParm, pSensor->GetParmObjCount());
    ASSERT_NO_FATAL_FAILURE(sitetreeclicks::ClickItem(tree, FindParmItem(tree, tree.GetRootItem(), kQualSenseSrc, nCalParm)));
    quorix_test::SaveScreenshot(tree.GetParent()->m_hWnd, "standalone-devices-calibrate-chosen.png");
    app->m_pMainWnd->SendMessage(WM_COMMAND, CKiv2_SiteTreeCtrl::ID_TREE_CALIBRATE, 0);

    // The sensor holds a new current calibration, and its GLP ring one
    // more entry.
    ASSERT_TRUE(WaitFor([&] { return SensorPages(43, 13) != before; }, 20000))
        << DiagText().substr(DiagText().size() > 1500 ? DiagText().size() - 1500 : 0) << ::testing::PrintToString(Messages())
        << ::testing::PrintToString(qualSense.Events());
    const std::string current = SensorPages(43, 13);
    EXPECT_EQ(current[0], 'V');
    EXPECT_EQ(SensorPages(527, 13), current);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    Screenshot("standalone-devices-calibrated.png");
}
