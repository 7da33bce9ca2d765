// The sample project's inlet logger with a StageMax level sensor added on
// its RS-485 port, as the setup wizard's Sensor page adds the device
// library's wave gauge: the simulated logger (tests/sim/prog_sim.py) logs,
// on that channel, what the simulated StageMax behind its port 7
// (tests/sim/stagemax_sim.py) answers, and the run view's Interrogate then
// stores the sensor's pressure and temperature with the logger's other
// values. The logger computes the wave gauge's results itself (the system
// setting), so the program stores what it logged instead of working them
// out from a burst.

#include "QuorixAppFixture.h"
#include "SampleLoggerPair.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "model/CKiv_DevLib.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CParmNID.h"
#include "model/DevLibServices.h"
#include "project/channels/LoggerSensorNode.h"
#include "project/channels/SensorChannelAdder.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "shell/CMainFrame.h"
#include "shell/CNavigatorBar.h"
#include "shell/CRunDevOpView.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TreeMouse.h"
#include "tools/sampleproject/SampleProject.h"

#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// The device library's wave gauge read through the logger's RS-485 port.
constexpr DWORD kStageMaxEntryNID = 0x0027001a;
constexpr int kStageMaxAddress = 3;
// Its parameters in the shipped parameter library: Pressure in bar, Water
// Temperature in degrees C.
constexpr int kStageMaxPressureGroup = 14;
constexpr int kStageMaxPressureBar = 2;
constexpr int kStageMaxTemperatureGroup = 3;
// Values a float holds exactly, so that what the sensor answers, what the
// logger logs and what the project stores compare equal.
constexpr float kStageMaxPressure = 2.375F;
constexpr float kStageMaxTemperature = 11.625F;
constexpr long kStageMaxRecords = 4;
constexpr long kStageMaxStep = 900;

class SampleStageMaxChannelTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
        const CommandResult made =
            RunCommand({QUORIX_BIN_DIR "/make_sample_project", ProjectPath().string(), "3600"}, 60000);
        ASSERT_TRUE(made.Succeeded()) << made.Describe();
    }

    fs::path ProjectPath() const { return UsersFolder() / "Sample1.qpr"; }
    fs::path InletValues() const { return simFolder.Path() / "inlet.txt"; }

    // The StageMax on a pseudo-terminal, and the logger pair with the inlet
    // logger's third channel reading it; the records end now.
    void StartSimulators()
    {
        std::string error;
        ASSERT_TRUE(sensor.Start(QUORIX_SOURCE_DIR "/tests/sim/stagemax_sim.py",
                                 {"--address", std::to_string(kStageMaxAddress), "--pressure",
                                  std::to_string(kStageMaxPressure), "--temperature",
                                  std::to_string(kStageMaxTemperature)},
                                 error))
            << error;
        const long now = static_cast<long>(std::time(nullptr));
        const long start = now / kStageMaxStep * kStageMaxStep - (kStageMaxRecords - 1) * kStageMaxStep;
        const std::string records = ",logn=" + std::to_string(kStageMaxRecords) + ",logstart=" +
                                    std::to_string(start) + ",logstep=" + std::to_string(kStageMaxStep);
        const std::string inlet = "addr=5,id=4660,model=800,ver=1/5,logch=12:2/7:1/23:2" + records +
                                  ",logvalues=" + InletValues().string() + ",stagemax=2/" +
                                  std::to_string(kStageMaxAddress);
        const std::string outfall = "addr=7,id=4661,model=800,ver=1/5,behind=5/3,logch=12:2/7:1" + records +
                                    ",logvalues=" + (simFolder.Path() / "outfall.txt").string();
        ASSERT_TRUE(loggers.Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py",
                                  {"--rs485", sensor.PtyPath(), "--device", inlet, "--device", outfall}, error))
            << error;
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());
    }

    // The StageMax under the logger as the Sensor page adds the library's
    // entry: its pressure (bar) and temperature (degrees C).
    void AddStageMax(CQuorixDoc& doc, CKiv_DevNode& logger)
    {
        const CKiv_DevLib* pLib = GetAppDevLib();
        ASSERT_NE(pLib, nullptr);
        const CKiv_DevLibNode* pEntry = pLib->FindDevLibNode(kStageMaxEntryNID);
        ASSERT_NE(pEntry, nullptr);
        std::unique_ptr<CKiv_DevNode> pNode = loggersensornode::MakeSensorNode(logger, *pEntry);
        CKiv_DevLibNode& copy = pNode->GetLibNode();
        CDWordArray nids;
        nids.Add(MakeParmNID(kStageMaxPressureGroup, kStageMaxPressureBar));
        nids.Add(MakeParmNID(kStageMaxTemperatureGroup, 0));
        copy.SetParmNIDList(nids);
        copy.SetLogValueType(logger.GetLibNode().GetLogValueType());
        CBaseDataSrc& dataSrc = *doc.GetDataSrc(logger.GetDataSrcIdx());
        CSensorChannelAdder adder(logger.GetDataSrcIdx(), dataSrc, *pNode);
        ASSERT_TRUE(adder.AddSensorChannels());
        CKiv_DevNode& node = *pNode.release();
        loggersensornode::AttachSensorNode(logger, node, logger.GetDataSrcIdx(), "StageMax", "");
        loggersensornode::GiveSensorUID(dataSrc, node);
    }

    CRunDevOpView* RunView(CQuorixDoc& doc) const
    {
        POSITION pos = doc.GetFirstViewPosition();
        while (pos != nullptr) {
            if (auto* view = dynamic_cast<CRunDevOpView*>(doc.GetNextView(pos)))
                return view;
        }
        return nullptr;
    }

    // The user selects the logger in the site tree and presses Interrogate.
    void Interrogate(CQuorixDoc& doc, const CKiv_DevNode& logger)
    {
        CRunDevOpView* view = RunView(doc);
        ASSERT_NE(view, nullptr);
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        CKiv2_SiteTreeCtrl& tree =
            dynamic_cast<CNavigatorBar&>(*frame->GetPanel(CMainFrame::kPanelNavigation)).GetPanel().GetSiteTree();
        HTREEITEM site = tree.GetRootItem();
        ASSERT_NE(site, nullptr);
        tree.Expand(site, TVE_EXPAND);
        HTREEITEM item = projectmaptest::FindDeviceItem(tree, site, doc, logger);
        ASSERT_NE(item, nullptr);
        tree.EnsureVisible(item);
        TreeMouse mouse(tree);
        mouse.Click(mouse.LabelOf(item));
        ASSERT_EQ(doc.GetCurDataSrc(), doc.GetDataSrc(logger.GetDataSrcIdx()));
        responder.ClearMessageBoxes();
        CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    }

    COdbcIniSandbox odbcFiles;
    TestFolder simFolder;
    CSimProcess sensor;
    CSimProcess loggers;
    std::unique_ptr<CScopedEnv> comPort;
};

TEST_F(SampleStageMaxChannelTest, TheLoggerStoresTheStageMaxReadingsOfItsChannel)
{
    ASSERT_NO_FATAL_FAILURE(StartSimulators());
    ASSERT_TRUE(Start({"/nodoc"}));
    GetAppProfile().m_bCalculateWaveInPelk = TRUE;
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    app->m_pMainWnd->m_hWnd->resize(900, 600);
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    CBaseDataSrc& dataSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    ASSERT_NO_FATAL_FAILURE(AddStageMax(*doc, logger));

    // The logger's third channel is the wave gauge on its RS-485 port, at
    // the sensor's address, with the two values after the sample's three.
    const CKorvaneConfig& config =
        *dynamic_cast<CKorvaneParmSrc&>(*dataSrc.GetParmSrc()).GetKorvaneConfig();
    ASSERT_EQ(config.Get420maConfigs().GetSize(), sampleproject::kSensorCount + 1);
    const C420maConfig& channel = *config.Get420maConfigs().GetAt(sampleproject::kSensorCount);
    EXPECT_EQ(channel.m_nType, C420maConfig::TypeWaveGauge);
    EXPECT_EQ(channel.GetNumParm(), 2);
    const int nParms = sampleproject::kParmCount + 2;
    ASSERT_EQ(dataSrc.GetParmObjCount(), nParms);

    ASSERT_NO_FATAL_FAILURE(Interrogate(*doc, logger));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "SampleStageMax-interrogated.png");

    // Every record the logger logged asked the sensor, in its own frames,
    // for the pressure (reading 1) and the temperature (reading 4).
    EXPECT_EQ(sensor.CountEvents("REQ 034901"), kStageMaxRecords) << ::testing::PrintToString(sensor.Events());
    EXPECT_EQ(sensor.CountEvents("REQ 034904"), kStageMaxRecords) << ::testing::PrintToString(sensor.Events());
    const LoggedValues logged = ReadLoggedValues(InletValues());
    ASSERT_EQ(logged.size(), static_cast<size_t>(kStageMaxRecords));
    const std::vector<double>& last = logged.rbegin()->second;
    ASSERT_EQ(last.size(), static_cast<size_t>(nParms));
    EXPECT_EQ(last[nParms - 2], kStageMaxPressure);
    EXPECT_EQ(last[nParms - 1], kStageMaxTemperature);

    // The project stores the last record: the sample's values and the
    // StageMax's, at the logger's time.
    for (int p = 0; p < nParms; ++p) {
        const CTimeStampData* pStored = dataSrc.GetParmObj(p)->GetLastRec();
        ASSERT_NE(pStored, nullptr) << p << DiagText();
        EXPECT_EQ(static_cast<long>(pStored->GetTime().GetTime()), logged.rbegin()->first) << p;
        EXPECT_FLOAT_EQ(static_cast<float>(pStored->GetValue()), static_cast<float>(last[p])) << p;
    }
    EXPECT_EQ(static_cast<float>(dataSrc.GetParmObj(nParms - 2)->GetLastRec()->GetValue()), kStageMaxPressure);
    EXPECT_EQ(static_cast<float>(dataSrc.GetParmObj(nParms - 1)->GetLastRec()->GetValue()), kStageMaxTemperature);
}

} // namespace
