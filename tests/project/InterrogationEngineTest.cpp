// The interrogation engine of the project document: the order in which the
// devices of a site are read, the refusals, what each result does, the time
// window, the database around a run, the dynamic menus, and a close asked
// for while a device is read.

#include "EngineTestSupport.h"

#include "datasrc/CBaseDataSrc.h"

#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/TestSqliteDatabase.h"

#include "platform/afx/StringTable.h"
#include "platform/ui/CCmdTarget.h"

#include <gtest/gtest.h>

namespace {

using namespace enginetest;

class InterrogationEngine : public ::testing::Test, public CEngineFixture {};

// A command source that remembers what its update handler said.
class CInterrogationEngineTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetText(LPCTSTR text) override { this->text = text; }
    BOOL enabled = -1;
    std::string text;
};

TEST_F(InterrogationEngine, SitesAreWalkedInOrderWithChildrenBeforeTheirNode)
{
    for (const char* name : {"Logger", "SensorB", "SensorA", "Orphan", "Station", "Sonde"})
        AddDevice(name, static_cast<WORD>(doc->GetDataSrcCount() + 1));
    CKiv2_SiteObj& north = AddSite();
    // A node with no data source of its own stands for its children only.
    AddNode(north, -1, {3, 1});
    // A child naming its node's own data source is read once, as the node;
    // a child whose data source does not exist is skipped.
    AddNode(north, 0, {2, 0, 17});
    CKiv2_SiteObj& south = AddSite();
    AddNode(south, 4);
    AddNode(south, 5);

    EXPECT_TRUE(doc->IsAnyDeviceDue());
    EXPECT_EQ(doc->AutoInterrogate(FALSE), 1);

    EXPECT_EQ(Reads(), (CallLog{"read Orphan", "read SensorB", "read SensorA", "read Logger", "read Station",
                                "read Sonde"}));
    // Both sites brought new data: the project is saved once, after the
    // last walk, then the rain totals and the web post follow.
    const std::string save = std::string("save ") + kProjectPath;
    EXPECT_EQ(Entries(log, "save"), CallLog{save});
    EXPECT_GT(IndexOf(log, save), IndexOf(log, "read Sonde"));
    EXPECT_LT(IndexOf(log, save), IndexOf(log, "rain"));
    EXPECT_EQ(Entries(log, "rain").size(), 1u);
    EXPECT_EQ(Entries(log, "web post").size(), 1u);
    EXPECT_FALSE(doc->m_bInOperation);
    EXPECT_FALSE(doc->m_bAcquiringData);

    // One site walked on its own is saved after its walk.
    log.clear();
    BOOL bNothingAttempted = TRUE;
    BOOL bNewData = FALSE;
    EXPECT_FALSE(doc->AutoInterrogateDue(&south, FALSE, bNothingAttempted, bNewData));
    EXPECT_TRUE(bNewData);
    EXPECT_EQ(Reads(), (CallLog{"read Station", "read Sonde"}));
    EXPECT_EQ(Entries(log, "save"), CallLog{save});
    EXPECT_TRUE(Entries(log, "rain").empty());
}

// A run's one save is made however the run ends: what the first site
// brought is saved when a Cancel or a pause stops the run in the second;
// a run that read nothing new saves nothing.
TEST(InterrogationEngineCases, ARunSavesOnceWhateverStopsIt)
{
    struct Case {
        const char* what;
        std::function<void(CEngineFixture&)> whileReadingThree;
        BOOL bNewData; // the devices bring new data; else each read fails
        std::size_t nSaves;
    };
    const std::vector<Case> cases = {
        {"to the end", nullptr, TRUE, 1},
        {"cancelled", [](CEngineFixture& f) { f.boxes.state.cancelled = true; }, TRUE, 1},
        {"paused", [](CEngineFixture& f) { f.doc->m_bPauseAutoInterrogation = TRUE; }, TRUE, 1},
        {"every read failed", nullptr, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEngineFixture f;
        f.appSettings.Settings().GetAppProfile().m_bShowAutoInterrogationProgress = FALSE;
        f.AddSiteOfDevices({"One", "Two"});
        f.AddSiteOfDevices({"Three", "Four"});
        if (c.whileReadingThree)
            f.parmSrcs[2]->whileReading = [&f, &c] { c.whileReadingThree(f); };
        if (!c.bNewData) {
            for (const auto& pParmSrc : f.parmSrcs)
                pParmSrc->result = FALSE;
        }
        f.doc->AutoInterrogate(FALSE);
        const CallLog reads = c.whileReadingThree ? CallLog{"read One", "read Two", "read Three"}
                                                  : CallLog{"read One", "read Two", "read Three", "read Four"};
        EXPECT_EQ(f.Reads(), reads);
        EXPECT_EQ(Entries(f.log, "save").size(), c.nSaves);
    }
}

TEST_F(InterrogationEngine, EachResultMarksItsDeviceAndTellsTheViews)
{
    AddSiteOfDevices({"Good", "Idle", "Broken", "Off"});
    DataSrc(1).Interrogate().due = FALSE;
    parmSrcs[2]->result = FALSE;
    DataSrc(2).SetLastFailed(FALSE);
    DataSrc(0).SetLastFailed(TRUE);
    DataSrc(0).SetConsecutiveFailCount(4);
    DataSrc(3).SetEnabled(FALSE);

    EXPECT_EQ(doc->AutoInterrogate(FALSE), 0);

    EXPECT_EQ(Reads(), (CallLog{"read Good", "read Broken"}));
    EXPECT_EQ(Entries(log, "hint"), (CallLog{"hint 2 Good", "hint 13"}));
    EXPECT_FALSE(DataSrc(0).IsLastFailed());
    EXPECT_EQ(DataSrc(0).GetConsecutiveFailCount(), 0);
    EXPECT_TRUE(DataSrc(2).IsLastFailed());
    EXPECT_EQ(DataSrc(2).GetConsecutiveFailCount(), 1);
    EXPECT_EQ(DataSrc(2).GetStatus(), CBaseDataSrc::kStatusFailed);
    // A device that was not due counts as no attempt and keeps its state.
    EXPECT_EQ(DataSrc(1).GetStatus(), CQuorixDoc::kResultNotDue);
    EXPECT_EQ(Entries(log, "quality").size(), 2u);
    EXPECT_TRUE(shell.DiagHas("Update data.\r\n"));
    EXPECT_TRUE(shell.DiagHas("Fail interrogation.\r\n"));
    EXPECT_EQ(Entries(log, "save").size(), 1u);
    EXPECT_EQ(Entries(log, "rain").size(), 1u);
}

TEST(InterrogationEngineCases, TheFlashingWarningFollowsAutomaticRunsOnly)
{
    struct Case {
        const char* what;
        BOOL bManual;
        BOOL bFail;
        BOOL bDue;
        BOOL bDisabled;
        CallLog warning; // what happened to the warning
    };
    const std::vector<Case> cases = {
        {"automatic failure shows it", FALSE, TRUE, TRUE, FALSE,
         {"flash", "warning '  Auto-interrogation Failed!  '"}},
        {"automatic success clears it", FALSE, FALSE, TRUE, FALSE, {"flash", "clear warning"}},
        {"nothing due leaves it", FALSE, FALSE, FALSE, FALSE, {"flash"}},
        {"only refused devices leave it", FALSE, FALSE, TRUE, TRUE, {"flash"}},
        {"a manual failure leaves it", TRUE, TRUE, TRUE, FALSE, {}},
        {"a manual success clears it", TRUE, FALSE, TRUE, FALSE, {"clear warning"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEngineFixture f;
        f.appSettings.Settings().GetAppProfile().m_bEnableFlashWarning = TRUE;
        f.project.activeWarnings = 1;
        f.AddSiteOfDevices({"Lake"});
        f.parmSrcs[0]->result = !c.bFail;
        f.DataSrc(0).Interrogate().due = c.bDue;
        f.DataSrc(0).SetEnabled(!c.bDisabled);
        f.doc->AutoInterrogate(c.bManual);
        CallLog warning;
        for (const std::string& entry : f.log) {
            if (entry == "flash" || entry == "clear warning" || entry.rfind("warning", 0) == 0)
                warning.push_back(entry);
        }
        EXPECT_EQ(warning, c.warning);
    }
}

TEST_F(InterrogationEngine, AnAutomaticRunShowsProgressOnlyForDueDevicesWhenSet)
{
    AddSiteOfDevices({"Lake"});
    doc->AutoInterrogate(FALSE);
    EXPECT_EQ(boxes.state.lines, (std::vector<std::string>{"0:Auto-Interrogate", "2:Uploading data from Lake [1]...",
                                                           "1:", "1:Uploading data from Lake [1]...",
                                                           "1:Connecting...  Please wait."}));
    EXPECT_FALSE(boxes.state.shown);
    EXPECT_EQ(parmSrcs[0]->lastManual, 0);
    EXPECT_EQ(parmSrcs[0]->lastProject, kProjectPath);
    EXPECT_TRUE(parmSrcs[0]->lastHadBox);
    EXPECT_TRUE(parmSrcs[0]->lastHadDatabase);

    boxes.state.lines.clear();
    appSettings.Settings().GetAppProfile().m_bShowAutoInterrogationProgress = FALSE;
    doc->AutoInterrogate(FALSE);
    EXPECT_TRUE(boxes.state.lines.empty());
    EXPECT_EQ(Reads().size(), 2u);
}

TEST_F(InterrogationEngine, CancelStopsTheRunAfterTheCurrentDevice)
{
    AddSiteOfDevices({"One", "Two"});
    AddSiteOfDevices({"Three"});
    appSettings.Settings().GetAppProfile().m_bShowAutoInterrogationProgress = FALSE;
    parmSrcs[0]->whileReading = [this] { boxes.state.cancelled = true; };
    doc->AutoInterrogate(FALSE);
    EXPECT_EQ(Reads(), (CallLog{"read One"}));
}

TEST_F(InterrogationEngine, TheTimeWindowPromptCanCancelWithoutTouchingAnything)
{
    AddSiteOfDevices({"Lake"});
    EXPECT_EQ(doc->InterrogateCmd(TRUE), 0);
    EXPECT_EQ(Entries(log, "ask window").size(), 1u);
    EXPECT_TRUE(Reads().empty());
    EXPECT_TRUE(Entries(log, "hint").empty());
    EXPECT_TRUE(Entries(log, "save").empty());
    EXPECT_FALSE(doc->m_bAcquiringData);

    project.windowAnswer = TRUE;
    project.windowFrom = CTime(1'600'000'000);
    project.windowTo = CTime(1'600'086'400);
    EXPECT_EQ(doc->InterrogateCmd(TRUE), 1);
    EXPECT_EQ(parmSrcs[0]->lastFrom, project.windowFrom);
    EXPECT_EQ(parmSrcs[0]->lastTo, project.windowTo);
    EXPECT_EQ(parmSrcs[0]->lastManual, 1);
    // One device's new data: the views, a save, the rain totals and the
    // web post, in that order.
    const int nHint = IndexOf(log, "hint 2");
    const int nSave = IndexOf(log, std::string("save ") + kProjectPath);
    ASSERT_GE(nHint, 0);
    EXPECT_LT(nHint, nSave);
    EXPECT_LT(nSave, IndexOf(log, "rain"));
    EXPECT_LT(IndexOf(log, "rain"), IndexOf(log, "web post"));
}

TEST_F(InterrogationEngine, ACloseAskedForWhileAManualRunReadsIsCarriedOutWhenTheRunEnds)
{
    AddSiteOfDevices({"One", "Two"});
    parmSrcs[0]->whileReading = [this] { RequestClose(); };

    doc->OnInterrogateAll();

    // The request cancelled the reading and was refused meanwhile; the walk
    // stopped after the device it came in.
    EXPECT_EQ(Reads(), (CallLog{"read One"}));
    EXPECT_TRUE(boxes.state.cancelled);
    ASSERT_TRUE(docDeleted);
    // When the run had ended, the close was carried out: the project saved,
    // its devices stopped last first, the link ended, the document deleted,
    // then the shell's bars emptied.
    const CallLog closing = {"supervisor", "custom views", std::string("save ") + kProjectPath, "stop Two",
                             "stop One", "hide help", "send quit", "close server socket", "deleted",
                             "reset alarms", "detach nav panel", "hide companion bar"};
    ASSERT_GE(log.size(), closing.size());
    EXPECT_EQ(CallLog(log.end() - static_cast<std::ptrdiff_t>(closing.size()), log.end()), closing);
}

TEST_F(InterrogationEngine, ACloseDuringTheRunViewsInterrogateWaitsForItsLastStep)
{
    AddSiteOfDevices({"Lake"});
    parmSrcs[0]->whileReading = [this] { RequestClose(); };

    EXPECT_EQ(doc->InterrogateCmd(FALSE), 1);

    // The web post of the new data still ran on the open document; the
    // close came after it.
    ASSERT_TRUE(docDeleted);
    EXPECT_LT(IndexOf(log, "web post"), IndexOf(log, "deleted"));
    EXPECT_EQ(project.docMsg, "Cancelling data acquisition and preparing to close...\nPlease wait.");
}

TEST_F(InterrogationEngine, AFailedDeferredCloseLetsTheProjectGoOn)
{
    AddSiteOfDevices({"One", "Two"});
    parmSrcs[0]->whileReading = [this] {
        RequestClose();
        project.customViewsMayClose = FALSE; // the user cancels the second time
    };

    doc->OnInterrogateAll();

    ASSERT_FALSE(docDeleted);
    EXPECT_FALSE(doc->m_bClosing);
    EXPECT_FALSE(boxes.state.cancelled);
    EXPECT_TRUE(project.docMsg.empty());
    log.clear();
    parmSrcs[0]->whileReading = nullptr;
    EXPECT_EQ(doc->AutoInterrogate(FALSE), 1);
    EXPECT_EQ(Reads(), (CallLog{"read One", "read Two"}));
}

TEST_F(InterrogationEngine, DevicesAreFoundByTheirDeviceID)
{
    AddSiteOfDevices({"One", "Two"});
    EXPECT_EQ(doc->InterrogateDeviceById(9), 0);
    EXPECT_EQ(doc->InterrogateDeviceById(-1), 0);
    EXPECT_TRUE(Reads().empty());

    EXPECT_EQ(doc->InterrogateDeviceById(2), 1);
    EXPECT_EQ(Reads(), (CallLog{"read Two"}));
    EXPECT_EQ(parmSrcs[1]->lastManual, 1);
    EXPECT_EQ(Entries(log, "hint"), (CallLog{"hint 2"}));
}

TEST_F(InterrogationEngine, TheDynamicMenusInterrogateOneDeviceOrAll)
{
    AddSiteOfDevices({"One", "Two"});
    DataSrc(0).Interrogate().due = FALSE;

    EXPECT_TRUE(doc->OnCmdMsg(CQuorixDoc::kFirstInterrogateCmd + 1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Reads(), (CallLog{"read Two"}));
    EXPECT_EQ(Entries(log, "hint"), (CallLog{"hint 2"}));

    // "ALL" reads every due device as a manual run.
    log.clear();
    EXPECT_TRUE(doc->OnCmdMsg(CQuorixDoc::kFirstInterrogateCmd + 2, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Reads(), (CallLog{"read One", "read Two"}));
    EXPECT_EQ(parmSrcs[0]->lastManual, 1);

    CInterrogationEngineTestCmdUI ui;
    EXPECT_TRUE(doc->OnCmdMsg(CQuorixDoc::kFirstImportCmd + 1, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_TRUE(ui.enabled);
    doc->m_bAcquiringData = TRUE;
    EXPECT_TRUE(doc->OnCmdMsg(CQuorixDoc::kFirstInterrogateCmd + 2, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_FALSE(ui.enabled);
    doc->m_bAcquiringData = FALSE;
    // Past the devices and "ALL" the ids are not the document's.
    EXPECT_FALSE(doc->OnCmdMsg(CQuorixDoc::kFirstInterrogateCmd + 3, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(doc->OnCmdMsg(CQuorixDoc::kFirstImportCmd + 2, CN_COMMAND, nullptr, nullptr));
}

TEST(DynamicCommandPrompt, RangesNameTheirStrings)
{
    AfxSetStringResolver([](UINT nID) -> std::optional<std::string> { return "string " + std::to_string(nID); });
    const std::vector<std::pair<UINT, const char*>> cases = {
        {32900, "string 32900"}, {33100, "string 32900"}, {33200, "string 33200"}, {33400, "string 33200"},
        {33800, "string 33800"}, {34000, "string 33800"}, {34100, "string 34100"}, {34300, "string 34100"},
        {32899, nullptr},        {33101, nullptr},        {34301, nullptr},
    };
    for (const auto& [nID, expected] : cases) {
        SCOPED_TRACE(nID);
        CString text;
        EXPECT_EQ(GetDynamicCommandPrompt(nID, text) != FALSE, expected != nullptr);
        if (expected != nullptr) {
            EXPECT_EQ(std::string(text), expected);
        }
    }
    AfxSetStringResolver(nullptr);
}

TEST_F(InterrogationEngine, LiveDataOpensTheChannelAndClosesItAfterFiveMinutes)
{
    AddSiteOfDevices({"Lake"});
    doc->m_nDefSampleIntervalSec = 4;
    doc->m_nLiveDataState = 1;

    EXPECT_EQ(doc->RunLiveData(), 1);
    EXPECT_TRUE(doc->m_bRTConnectionOpen);
    EXPECT_EQ(DataSrc(0).GetSampleInterval(), 4);
    EXPECT_EQ(Entries(log, "hint"), (CallLog{"hint 9"}));
    EXPECT_EQ(doc->m_nLiveDataState, 0);

    // While it runs, every step acquires once.
    acq.now = acq.now + CTimeSpan(299);
    DataSrc(0).Sample().next = acq.now;
    log.clear();
    EXPECT_EQ(doc->RunLiveData(), 1);
    EXPECT_EQ(Entries(log, "hint"), (CallLog{"hint 11"}));
    EXPECT_TRUE(parmSrcs[0]->channelOpen);

    acq.now = acq.now + CTimeSpan(1);
    log.clear();
    doc->RunLiveData();
    EXPECT_TRUE(shell.DiagHas("Auto disconnect timeout.  Exiting live data mode."));
    EXPECT_FALSE(parmSrcs[0]->channelOpen);
    EXPECT_FALSE(doc->m_bRTConnectionOpen);
    EXPECT_EQ(DataSrc(0).GetSampleInterval(), 0);
    EXPECT_EQ(Entries(log, "hint").back(), "hint 10");
}

TEST_F(InterrogationEngine, WithTheDatabaseClosedBetweenRunsARunOpensItOnlyWhenItReads)
{
    COdbcIniSandbox sandbox;
    ASSERT_TRUE(sandbox.IsReady()) << sandbox.Failure();
    CTestSqliteDatabase database;
    ASSERT_TRUE(database.Start()) << database.Failure();

    AddSiteOfDevices({"Lake"});
    appSettings.Settings().GetAppProfile().m_bKeepConnectionOpen = FALSE;
    CODBCConfig& config = doc->m_ODBC.GetConfig();
    config.SetEnabled(TRUE);
    config.SetDSN(database.ConnectString().c_str());
    BOOL bOpenWhileReading = FALSE;
    parmSrcs[0]->whileReading = [&] { bOpenWhileReading = doc->m_ODBC.IsOpen(); };

    // Nothing due: an automatic run neither opens nor closes it.
    DataSrc(0).Interrogate().due = FALSE;
    doc->AutoInterrogate(FALSE);
    EXPECT_FALSE(shell.DiagHas("Interrogation: opening ODBC connection"));
    EXPECT_FALSE(shell.DiagHas("Interrogation: Close ODBC connection"));

    DataSrc(0).Interrogate().due = TRUE;
    doc->AutoInterrogate(FALSE);
    EXPECT_TRUE(bOpenWhileReading);
    EXPECT_FALSE(doc->m_ODBC.IsOpen());
    EXPECT_TRUE(shell.DiagHas("Interrogation: opening ODBC connection"));
    EXPECT_TRUE(shell.DiagHas("Interrogation: Close ODBC connection"));
    EXPECT_FALSE(config.IsReconnectable());

    // A connection string that is empty opens nothing.
    config.SetDSN("");
    EXPECT_FALSE(doc->OpenInterrogationODBC(TRUE));
    EXPECT_TRUE(shell.DiagHas("Interrogation: ODBC connection string is empty."));
    database.Stop();
}

} // namespace
