// The shipped sample project in the project setup wizard, beside the
// simulated logger pair `make run` starts (scripts/run-with-logger, here
// through StartSampleLoggerPair): each logger carries the sensors of its
// channels, so the Sensor page moves on without asking, the Log page shows
// the intervals the logger runs with, a control output added on the Output
// page is programmed by the Finish page's Program Pelk together with the
// channels, which the simulated logger takes, and an Interrogate from the
// run view afterwards stores what the logger logged. Both the logger on the
// port and the one relayed behind its port 3 are programmed so.

#include "tests/setup/ControlOutputTestSupport.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/shell/SampleProjectFixture.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "model/CParmNID.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_ProjSetup_LogPg.h"
#include "shell/CMainFrame.h"
#include "shell/CNavigatorBar.h"
#include "shell/CRunDevOpView.h"
#include "tests/support/Screenshot.h"
#include "tools/sampleproject/SampleProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SampleWizardBasePg = CKiv2_ProjSetup_BasePg;

const char* const kSampleWizardNoSensorQuestion =
    "No sensor exists in the project.  If you want to add a new sensor, select 'Yes' then follow the instruction "
    "on top of this wizard.\n\nDo you want to go back and add sensor to the project?";

// One logger of the sample as the test programs it: its place in the site,
// its bus address and the file its simulator writes its values to.
struct SampleWizardLogger {
    int nDev;
    int nAddress;
    const char* valuesFile;
};

// What the wizard showed and did on the way.
struct SampleWizardSeen {
    int nPageAfterSensor = -1;
    CString logInterval;
    CString sampleInterval;
    int bAverage = 0;
    std::vector<std::string> outputs;
    std::vector<CString> messages;
    BOOL bReprogramAfter = TRUE;
};

class SampleWizardProgramTest : public SampleProjectTest {
protected:
    CKorvaneConfig& Config(CQuorixDoc& doc, int nDataSrc) const
    {
        return *dynamic_cast<CKorvaneParmSrc&>(*doc.GetDataSrc(nDataSrc)->GetParmSrc()).GetKorvaneConfig();
    }

    CKiv2_SiteTreeCtrl& MainSiteTree() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        return dynamic_cast<CNavigatorBar&>(*frame->GetPanel(CMainFrame::kPanelNavigation)).GetPanel().GetSiteTree();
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

    // The user walks the wizard on the logger: Next through the Sensor
    // page to the Output page, adds a control output (two conditions, a
    // pulsed line), reads the Log page, and programs the logger on the
    // Finish page, then finishes.
    SampleWizardSeen ProgramThroughTheWizard(CQuorixDoc& doc, CKiv_DevNode& logger, const std::string& shotPrefix)
    {
        using namespace controloutputtest;
        SampleWizardSeen seen;
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
            for (int i = 0; i < 4; ++i)
                CUserInput::Press(window, ID_WIZNEXT);
            seen.nPageAfterSensor = sheet.GetActiveIndex();
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_outputPg);
            CKiv2_ProjSetup_OutputPg& output = sheet.m_outputPg;
            projectmaptest::ClickDevice(output, doc, logger);
            responder.ExpectWindow([&](CWnd& dialog) {
                CUserInput::SetCheck(dialog, OutputDlg::IDC_ENABLE, BST_CHECKED);
                CUserInput::Type(dialog, OutputDlg::IDC_NAME, "Pump 1");
                responder.ExpectWindow(FillCondition(0, 4, "25", "0.5"));
                CUserInput::Press(dialog, OutputDlg::IDC_ADD);
                responder.ExpectWindow(FillCondition(1, 7, "5", "1"));
                CUserInput::Press(dialog, OutputDlg::IDC_ADD);
                responder.ExpectWindow(FillOutputAction(4, 1, "250"));
                CUserInput::Press(dialog, OutputDlg::IDC_EDIT_OUTPUT);
                CUserInput::Press(dialog, IDOK);
            });
            CUserInput::Press(output, CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_ADD);
            seen.outputs = ListTexts(output);

            CUserInput::Press(window, ID_WIZNEXT);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_logPg);
            projectmaptest::ClickDevice(sheet.m_logPg, doc, logger);
            seen.logInterval = projectmaptest::Text(sheet.m_logPg, CKiv2_ProjSetup_LogPg::IDC_LOG_INTERVAL);
            seen.sampleInterval = projectmaptest::Text(sheet.m_logPg, CKiv2_ProjSetup_LogPg::IDC_SAMPLE_INTERVAL);
            seen.bAverage = sheet.m_logPg.IsDlgButtonChecked(CKiv2_ProjSetup_LogPg::IDC_AVERAGE);
            quorix_test::SaveScreenshot(window.m_hWnd, (shotPrefix + "-log.png").c_str());

            CUserInput::Press(window, ID_WIZNEXT);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
            projectmaptest::ClickDevice(sheet.m_finishPg, doc, logger);
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
            seen.bReprogramAfter = doc.GetDataSrc(logger.GetDataSrcIdx())->IsReprogramRequired();
            quorix_test::SaveScreenshot(window.m_hWnd, (shotPrefix + "-programmed.png").c_str());
            seen.messages = responder.MessageTexts();
            CUserInput::Press(window, ID_WIZFINISH);
            if (sheet.m_hWnd != nullptr && sheet.GetActivePage() != nullptr)
                CUserInput::Press(window, IDCANCEL);
        });
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return seen;
    }

    void ProgramAndInterrogate(const SampleWizardLogger& which)
    {
        CQuorixDoc* doc = OpenSample();
        ASSERT_NE(doc, nullptr) << DiagText();
        CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(which.nDev);
        CBaseDataSrc& dataSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
        const CString name = NodeNameWithID(*doc, logger);
        const std::string shotPrefix = "SampleWizard-" + std::to_string(which.nAddress);

        const SampleWizardSeen seen = ProgramThroughTheWizard(*doc, logger, shotPrefix);

        EXPECT_EQ(seen.nPageAfterSensor, 4) << "the Sensor page let Next through";
        for (const CString& text : seen.messages)
            EXPECT_NE(text, kSampleWizardNoSensorQuestion);
        EXPECT_EQ(seen.outputs, std::vector<std::string>{"0 - Pump 1"});
        // Every 15 minutes, sampled every minute and averaged.
        EXPECT_EQ(seen.logInterval, "15");
        EXPECT_EQ(seen.sampleInterval, "1");
        EXPECT_EQ(seen.bAverage, BST_CHECKED);
        CString ask;
        ask.Format("Device '%s' has not been programmed.  Would you like to program it?", name.GetString());
        CString done;
        done.Format("Successfully programmed '%s'.", name.GetString());
        EXPECT_EQ(seen.messages, (std::vector<CString>{ask, done}))
            << DiagText() << ::testing::PrintToString(loggers.Events());
        EXPECT_FALSE(seen.bReprogramAfter);

        // A firmware 8 logger takes the second-generation program of its
        // sensors and logs from it: the probe's two values and the
        // battery's one.
        EXPECT_TRUE(loggers.WaitEvent("V2 END", 30000)) << ::testing::PrintToString(loggers.Events());
        std::vector<std::string> records;
        for (const std::string& event : loggers.Events()) {
            if (event.rfind("V2 SENS ", 0) == 0 || event.rfind("V2 PARM ", 0) == 0)
                records.push_back(event.substr(0, event.find(' ', 8)));
        }
        EXPECT_EQ(records, (std::vector<std::string>{"V2 SENS 0", "V2 SENS 1", "V2 PARM 0.0", "V2 PARM 0.1",
                                                      "V2 PARM 1.0"}))
            << ::testing::PrintToString(loggers.Events());
        const std::string program = "LOGPROGRAM " + std::to_string(which.nAddress) + " ";
        EXPECT_TRUE(loggers.WaitEvent(program, 30000)) << ::testing::PrintToString(loggers.Events());
        // The control output between the initialise and start commands:
        // above 25 resets at or below 24.5; at most 5 resets above 6; pulse
        // the second line for 250 ms.
        ASSERT_TRUE(loggers.WaitEvent("LOGGER 154 0300", 30000)) << ::testing::PrintToString(loggers.Events());
        const std::vector<std::string> expected = {
            "INIT",
            "OUTPUT 2 1",
            "COND 1 4 1 10 0 25.000",
            "RESET 2 7 1 24.500",
            "COND 0 7 1 10 1 5.000",
            "RESET 0 4 1 6.000",
            "ACT 4 1 250",
            "START",
        };
        EXPECT_EQ(controloutputtest::DecodeAlarmCommands(loggers.EventsAfter("LOGGER 154 ")), expected)
            << ::testing::PrintToString(loggers.Events());

        // The run view's Interrogate on the logger stores its last record.
        CRunDevOpView* view = RunView(*doc);
        ASSERT_NE(view, nullptr);
        responder.ClearMessageBoxes();
        CKiv2_SiteTreeCtrl& tree = MainSiteTree();
        HTREEITEM site = tree.GetRootItem();
        ASSERT_NE(site, nullptr);
        tree.Expand(site, TVE_EXPAND);
        HTREEITEM item = projectmaptest::FindDeviceItem(tree, site, *doc, logger);
        ASSERT_NE(item, nullptr);
        tree.EnsureVisible(item);
        TreeMouse mouse(tree);
        mouse.Click(mouse.LabelOf(item));
        ASSERT_EQ(doc->GetCurDataSrc(), &dataSrc);
        CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, (shotPrefix + "-interrogated.png").c_str());

        const LoggedValues logged = ReadLoggedValues(simFolder.Path() / which.valuesFile);
        ASSERT_FALSE(logged.empty());
        const std::vector<double>& last = logged.rbegin()->second;
        ASSERT_EQ(last.size(), static_cast<size_t>(sampleproject::kParmCount));
        ASSERT_EQ(dataSrc.GetParmObjCount(), sampleproject::kParmCount);
        for (int p = 0; p < sampleproject::kParmCount; ++p) {
            const CTimeStampData* pStored = dataSrc.GetParmObj(p)->GetLastRec();
            ASSERT_NE(pStored, nullptr) << p << DiagText();
            EXPECT_EQ(static_cast<long>(pStored->GetTime().GetTime()), logged.rbegin()->first) << p;
            EXPECT_FLOAT_EQ(static_cast<float>(pStored->GetValue()), static_cast<float>(last[p])) << p;
        }
    }
};

// The sample's loggers are what the wizard would have built: one sensor
// node per channel of the logger, in channel order, addressing that
// channel's parameters; the node's log settings are the logger's.
TEST_F(SampleWizardProgramTest, EachLoggerCarriesTheSensorsOfItsChannels)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    ASSERT_EQ(site.GetDevCount(), sampleproject::kLoggerCount);
    for (int d = 0; d < site.GetDevCount(); ++d) {
        SCOPED_TRACE(d);
        const CKiv_DevNode& logger = *site.GetDev(d);
        const CKorvaneConfig& config = Config(*doc, logger.GetDataSrcIdx());
        const C420maConfigPtrArray& channels = config.Get420maConfigs();
        EXPECT_EQ(logger.GetParmAddrCount(), 0) << "the parameters belong to the sensors";
        ASSERT_EQ(logger.GetChildCount(), channels.GetSize());
        ASSERT_EQ(logger.GetChildCount(), sampleproject::kSensorCount);
        int nParm = 0;
        for (int s = 0; s < logger.GetChildCount(); ++s) {
            const CKiv_DevNode& sensor = *logger.GetChild(s);
            const C420maConfig& channel = *channels.GetAt(s);
            EXPECT_EQ(sensor.GetName(), sampleproject::kSensors[s].name);
            EXPECT_EQ(sensor.GetDevNID(), sampleproject::kSensors[s].dwDevNID);
            EXPECT_EQ(sensor.GetDataSrcIdx(), logger.GetDataSrcIdx());
            ASSERT_EQ(sensor.GetParmAddrCount(), channel.GetNumParm());
            for (int a = 0; a < sensor.GetParmAddrCount(); ++a, ++nParm) {
                const sampleproject::SampleParm& parm = sampleproject::kParms[nParm];
                EXPECT_EQ(channel.m_nType, parm.channelType);
                EXPECT_EQ(channel.GetParmIDs().GetAt(a), MakeParmNID(parm.group, parm.unit));
                EXPECT_EQ(sensor.GetParmAddr(a)->m_nDataSrcIdx, logger.GetDataSrcIdx());
                EXPECT_EQ(sensor.GetParmAddr(a)->m_nParmIdx, nParm);
                EXPECT_EQ(sensor.GetLibNode().GetDefParmList().GetAt(a)->m_dwNID, MakeParmNID(parm.group, parm.unit));
            }
        }
        EXPECT_EQ(nParm, sampleproject::kParmCount);
        const CKiv_DevLibNode& entry = logger.GetLibNode();
        EXPECT_EQ(entry.GetLogInterval(), static_cast<int>(config.m_dwLogInterval));
        EXPECT_EQ(entry.GetSampleInterval(), static_cast<int>(config.m_dwSampleInterval));
        EXPECT_EQ(entry.GetLogInterval(), sampleproject::kLogSeconds);
        EXPECT_EQ(entry.GetSampleInterval(), sampleproject::kSampleSeconds);
        EXPECT_FALSE(entry.IsLogToPC());
        EXPECT_EQ(entry.GetLogMemoryMode(), static_cast<int>(config.m_dwLogMemoryMode));
        EXPECT_EQ(entry.GetLogMode(), static_cast<int>(config.m_dwLogMode));
    }
}

TEST_F(SampleWizardProgramTest, TheInletLoggerIsProgrammedWithAControlOutputAndStillInterrogated)
{
    ProgramAndInterrogate({0, 5, "inlet.txt"});
}

TEST_F(SampleWizardProgramTest, TheRelayedOutfallLoggerIsProgrammedWithAControlOutputAndStillInterrogated)
{
    ProgramAndInterrogate({1, 7, "outfall.txt"});
}

} // namespace
