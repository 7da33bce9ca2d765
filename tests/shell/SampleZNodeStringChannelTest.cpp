// The sample project's inlet logger with a Z-Node FR string on its 1-Wire
// port, set up as the Z-Node sheet leaves the device library's string (the
// nodes' serial numbers in string order, node i reading parameter group
// 200 + i): the simulated logger (tests/sim/prog_sim.py, the string's nodes
// given with --znodes) logs one temperature per node on that channel, and
// the run view's Interrogate stores every node's temperature with the
// logger's other values.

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

// The device library's Z-Node FR string.
constexpr DWORD kZNodeStringEntryNID = 0x00100108;
// Node i of the string reads parameter group 200 + i.
constexpr WORD kZNodeFirstGroup = 200;
// The string's nodes, in string order: serial number, sensor id, and the
// three coefficients.
const std::vector<DWORD> kZNodeSerials = {305, 12, 4711};
constexpr const char* kZNodeSensorIds[] = {"28a1b2c3d4e5f601", "28a1b2c3d4e5f602", "28a1b2c3d4e5f603"};
// The channel type the logger logs a Z-Node string as.
constexpr int kZNodeChannelType = 20;
constexpr long kZNodeRecords = 4;
constexpr long kZNodeStep = 900;

class SampleZNodeStringChannelTest : public QuorixAppTest {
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

    // The logger pair, the inlet logger with the Z-Node string on its ports
    // and logging it as its third channel; the records end now.
    void StartSimulators()
    {
        std::string nodes;
        for (size_t i = 0; i < kZNodeSerials.size(); ++i)
            nodes += std::to_string(kZNodeSerials[i]) + "/" + kZNodeSensorIds[i] + "/0/0/0;";
        const long now = static_cast<long>(std::time(nullptr));
        const long start = now / kZNodeStep * kZNodeStep - (kZNodeRecords - 1) * kZNodeStep;
        const std::string records = ",logn=" + std::to_string(kZNodeRecords) + ",logstart=" +
                                    std::to_string(start) + ",logstep=" + std::to_string(kZNodeStep);
        const std::string inlet = "addr=5,id=4660,model=800,ver=1/5,logch=12:2/7:1/" +
                                  std::to_string(kZNodeChannelType) + ":" + std::to_string(kZNodeSerials.size()) +
                                  records + ",logvalues=" + InletValues().string();
        const std::string outfall = "addr=7,id=4661,model=800,ver=1/5,behind=5/3,logch=12:2/7:1" + records +
                                    ",logvalues=" + (simFolder.Path() / "outfall.txt").string();
        std::string error;
        ASSERT_TRUE(loggers.Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py",
                                  {"--znodes", nodes, "--device", inlet, "--device", outfall}, error))
            << error;
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());
    }

    // The string under the logger as the Z-Node sheet leaves the library's
    // entry: the nodes' serial numbers and one parameter group per node.
    void AddZNodeString(CQuorixDoc& doc, CKiv_DevNode& logger)
    {
        const CKiv_DevLib* pLib = GetAppDevLib();
        ASSERT_NE(pLib, nullptr);
        const CKiv_DevLibNode* pEntry = pLib->FindDevLibNode(kZNodeStringEntryNID);
        ASSERT_NE(pEntry, nullptr);
        std::unique_ptr<CKiv_DevNode> pNode = loggersensornode::MakeSensorNode(logger, *pEntry);
        CKiv_DevLibNode& copy = pNode->GetLibNode();
        copy.m_dwValueList.RemoveAll();
        CDWordArray nids;
        for (size_t i = 0; i < kZNodeSerials.size(); ++i) {
            copy.m_dwValueList.Add(kZNodeSerials[i]);
            nids.Add(MakeParmNID(static_cast<WORD>(kZNodeFirstGroup + i), 0));
        }
        copy.SetParmNIDList(nids);
        copy.SetLogValueType(logger.GetLibNode().GetLogValueType());
        CBaseDataSrc& dataSrc = *doc.GetDataSrc(logger.GetDataSrcIdx());
        CSensorChannelAdder adder(logger.GetDataSrcIdx(), dataSrc, *pNode);
        ASSERT_TRUE(adder.AddSensorChannels());
        CKiv_DevNode& node = *pNode.release();
        loggersensornode::AttachSensorNode(logger, node, logger.GetDataSrcIdx(), "String", "");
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
    CSimProcess loggers;
    std::unique_ptr<CScopedEnv> comPort;
};

TEST_F(SampleZNodeStringChannelTest, TheLoggerStoresTheTemperatureOfEveryNodeOfItsString)
{
    ASSERT_NO_FATAL_FAILURE(StartSimulators());
    ASSERT_TRUE(Start({"/nodoc"}));
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    app->m_pMainWnd->m_hWnd->resize(900, 600);
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    CBaseDataSrc& dataSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    ASSERT_NO_FATAL_FAILURE(AddZNodeString(*doc, logger));

    // The logger's third channel is the Z-Node string, its nodes in string
    // order, one value per node after the sample's three.
    const int nNodes = static_cast<int>(kZNodeSerials.size());
    const CKorvaneConfig& config = *dynamic_cast<CKorvaneParmSrc&>(*dataSrc.GetParmSrc()).GetKorvaneConfig();
    ASSERT_EQ(config.Get420maConfigs().GetSize(), sampleproject::kSensorCount + 1);
    const C420maConfig& channel = *config.Get420maConfigs().GetAt(sampleproject::kSensorCount);
    EXPECT_EQ(channel.m_nType, C420maConfig::TypeZNode);
    EXPECT_EQ(channel.GetNumParm(), nNodes);
    ASSERT_EQ(channel.m_NodeList.GetSize(), nNodes);
    for (int i = 0; i < nNodes; ++i)
        EXPECT_EQ(channel.m_NodeList.GetAt(i), kZNodeSerials[i]) << i;
    const int nParms = sampleproject::kParmCount + nNodes;
    ASSERT_EQ(dataSrc.GetParmObjCount(), nParms);

    ASSERT_NO_FATAL_FAILURE(Interrogate(*doc, logger));
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "SampleZNodeString-interrogated.png");

    const LoggedValues logged = ReadLoggedValues(InletValues());
    ASSERT_EQ(logged.size(), static_cast<size_t>(kZNodeRecords));
    const std::vector<double>& last = logged.rbegin()->second;
    ASSERT_EQ(last.size(), static_cast<size_t>(nParms));

    // The project stores the last record: the sample's values and each
    // node's temperature under its own parameter, at the logger's time.
    for (int p = 0; p < nParms; ++p) {
        const CTimeStampData* pStored = dataSrc.GetParmObj(p)->GetLastRec();
        ASSERT_NE(pStored, nullptr) << p << DiagText();
        EXPECT_EQ(static_cast<long>(pStored->GetTime().GetTime()), logged.rbegin()->first) << p;
        EXPECT_FLOAT_EQ(static_cast<float>(pStored->GetValue()), static_cast<float>(last[p])) << p;
    }
    // Every node's value differs, so none was stored under another node.
    for (int i = 1; i < nNodes; ++i)
        EXPECT_NE(last[sampleproject::kParmCount + i], last[sampleproject::kParmCount + i - 1]) << i;
}

} // namespace
