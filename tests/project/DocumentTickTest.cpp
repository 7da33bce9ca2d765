// The document tick: busy ticks and their hourly state log, the paused and
// live-data branches, the client ping countdown, a close asked for during a
// tick, the pause and interrogate-all commands and the project monitor step.

#include "EngineTestSupport.h"

#include "platform/ui/CCmdTarget.h"

#include <gtest/gtest.h>

namespace {

using namespace enginetest;

class DocumentTick : public ::testing::Test, public CEngineFixture {
protected:
    // How often a diagnostic text was written.
    int DiagCount(const std::string& text) const
    {
        int nCount = 0;
        for (std::size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++nCount;
        return nCount;
    }
    void Advance(int nSeconds) { acq.now = acq.now + CTimeSpan(nSeconds); }
    // The live alarm schedule due from a second ago.
    void ArmLiveAlarms()
    {
        doc->m_QLVAlarmSch.SetEnabled(TRUE);
        doc->m_QLVAlarmSch.GetNextSch().Set(TRUE, acq.now - CTimeSpan(1));
    }
};

class CDocumentTickTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetText(LPCTSTR text) override { this->text = text; }
    BOOL enabled = -1;
    std::string text;
};

TEST(DocumentTickCases, ABusyTickDoesNoWorkAndLogsItsStateOnceAnHour)
{
    const std::vector<std::pair<const char*, std::function<void(CQuorixDoc&)>>> cases = {
        {"closing", [](CQuorixDoc& d) { d.m_bClosing = TRUE; }},
        {"setup", [](CQuorixDoc& d) { d.m_bSetup = TRUE; }},
        {"acquiring", [](CQuorixDoc& d) { d.m_bAcquiringData = TRUE; }},
        {"calibrating", [](CQuorixDoc& d) { d.m_bCalibrating = TRUE; }},
        {"ticking", [](CQuorixDoc& d) { d.m_bAutoAcquiringData = TRUE; }},
        {"not ready", [](CQuorixDoc& d) { d.m_bDoneInit = FALSE; }},
    };
    for (const auto& [what, makeBusy] : cases) {
        SCOPED_TRACE(what);
        CEngineFixture f;
        f.AddSiteOfDevices({"Lake"});
        f.doc->m_nOperatingMode = CQuorixDoc::kModeClient;
        makeBusy(*f.doc);
        f.shell.diag.clear();

        EXPECT_EQ(f.doc->OnTick(), 0);
        f.acq.now = f.acq.now + CTimeSpan(3599);
        EXPECT_EQ(f.doc->OnTick(), 0);
        EXPECT_TRUE(f.Reads().empty());
        EXPECT_EQ(f.doc->m_nPingCountdown, 25);
        EXPECT_TRUE(Entries(f.log, "sync clocks").empty());
        const std::string lines = "m_bClosing = " + std::to_string(f.doc->m_bClosing) + "\r\nm_bSetup = " +
                                  std::to_string(f.doc->m_bSetup) + "\r\nm_bAcquiringData = " +
                                  std::to_string(f.doc->m_bAcquiringData) + "\r\nm_bCalibrating = " +
                                  std::to_string(f.doc->m_bCalibrating) + "\r\nm_bAutoAcquiringData = " +
                                  std::to_string(f.doc->m_bAutoAcquiringData) + "\r\nm_bDoneInit = " +
                                  std::to_string(f.doc->m_bDoneInit) + "\r\n";
        EXPECT_EQ(f.shell.diag, lines);

        f.acq.now = f.acq.now + CTimeSpan(1);
        f.doc->OnTick();
        EXPECT_EQ(f.shell.diag, lines + lines);
    }
}

// The progress box's cancel check pumps the event loop. A tick with nothing
// due reads no device, so it asks none, however many loggers the project
// has; a tick that reads devices asks after each of them.
TEST(DocumentTickCases, AnIdleTickPumpsNothingPerLogger)
{
    for (int nLoggers : {1, 10, 40}) {
        SCOPED_TRACE(nLoggers);
        CEngineFixture f;
        for (int s = 0; s < nLoggers; s += 5) {
            std::vector<std::string> names;
            for (int i = s; i < s + 5 && i < nLoggers; ++i)
                names.push_back("Logger " + std::to_string(i));
            f.AddSiteOfDevices(names);
        }
        for (int i = 0; i < nLoggers; ++i)
            f.DataSrc(i).Interrogate().due = FALSE;
        f.doc->OnTick();
        f.doc->OnTick();
        EXPECT_TRUE(f.Reads().empty());
        EXPECT_EQ(f.boxes.state.cancelChecks, 0);

        f.DataSrc(nLoggers - 1).Interrogate().due = TRUE;
        f.doc->OnTick();
        EXPECT_EQ(f.Reads().size(), 1u);
        EXPECT_GE(f.boxes.state.cancelChecks, 1);
        EXPECT_LE(f.boxes.state.cancelChecks, 2) << "after the device, and after its site";
    }
}

TEST_F(DocumentTick, AWorkingTickInterrogatesTheDueDevicesAndRunsEveryStep)
{
    AddSiteOfDevices({"Good", "Broken"});
    parmSrcs[1]->result = FALSE;
    project.liveAlarmSwitch = TRUE;
    ArmLiveAlarms();
    boxes.state.shown = true;

    EXPECT_EQ(doc->OnTick(), 0); // a device failed
    EXPECT_EQ(Reads(), (CallLog{"read Good", "read Broken"}));
    EXPECT_EQ(Entries(log, "sync clocks").size(), 1u);
    EXPECT_EQ(Entries(log, "live alarms").size(), 1u);
    EXPECT_FALSE(doc->m_QLVAlarmSch.IsDue());
    EXPECT_FALSE(boxes.state.shown);
    EXPECT_FALSE(doc->m_bAutoAcquiringData);
    EXPECT_FALSE(doc->m_bInOperation);

    parmSrcs[1]->result = TRUE;
    EXPECT_EQ(doc->OnTick(), 1);
}

TEST_F(DocumentTick, APausedTickRunsLiveDataAndClocksButNeitherInterrogationNorLiveAlarms)
{
    AddSiteOfDevices({"Lake"});
    project.liveAlarmSwitch = TRUE;
    ArmLiveAlarms();
    parmSrcs[0]->channelOpen = TRUE;
    doc->m_LiveDataTimer.Start(CQuorixDoc::kLiveDataTimeoutMs);
    DataSrc(0).Sample().kind = 6;
    DataSrc(0).Sample().period = 4;
    DataSrc(0).Sample().next = acq.now;
    doc->m_bPauseAutoInterrogation = TRUE;

    EXPECT_EQ(doc->OnTick(), 0);
    Advance(10);
    DataSrc(0).Sample().next = acq.now;
    EXPECT_EQ(doc->OnTick(), 0);

    EXPECT_TRUE(Reads().empty());
    EXPECT_EQ(Entries(log, "hint 11").size(), 2u); // the live-data step acquired
    EXPECT_EQ(Entries(log, "sync clocks").size(), 2u);
    EXPECT_TRUE(Entries(log, "live alarms").empty());
    EXPECT_TRUE(doc->m_QLVAlarmSch.IsDue());
    EXPECT_EQ(DiagCount("m_bPauseAutoInterrogation = 1\r\nm_bRTConnectionOpen = 0\r\n"), 1);
    Advance(3600);
    doc->OnTick();
    EXPECT_EQ(DiagCount("m_bPauseAutoInterrogation = 1"), 2);
}

TEST_F(DocumentTick, WithTheLiveConnectionOpenOnlyInterrogationIsSkipped)
{
    AddSiteOfDevices({"Lake"});
    project.liveAlarmSwitch = TRUE;
    ArmLiveAlarms();
    doc->m_bRTConnectionOpen = TRUE;

    EXPECT_EQ(doc->OnTick(), 0);
    EXPECT_TRUE(Reads().empty());
    EXPECT_EQ(Entries(log, "live alarms").size(), 1u);
    EXPECT_TRUE(shell.DiagHas("m_bRTConnectionOpen = 1"));
}

TEST_F(DocumentTick, WithoutTheLiveAlarmSwitchTheScheduleIsNeitherTestedNorAdvanced)
{
    ArmLiveAlarms();
    const CTime next = doc->m_QLVAlarmSch.GetNextTime();
    doc->OnTick();
    EXPECT_TRUE(Entries(log, "live alarms").empty());
    EXPECT_EQ(doc->m_QLVAlarmSch.GetNextTime(), next);
}

TEST_F(DocumentTick, AClientPingsOnEveryTwentySixthWorkingTick)
{
    doc->m_nOperatingMode = CQuorixDoc::kModeClient;
    std::vector<int> pingTicks;
    for (int nTick = 1; nTick <= 52; ++nTick) {
        // Busy ticks in between do not count.
        doc->m_bSetup = TRUE;
        doc->OnTick();
        doc->m_bSetup = FALSE;
        const std::size_t nBefore = Entries(log, "ping").size();
        doc->OnTick();
        if (Entries(log, "ping").size() > nBefore)
            pingTicks.push_back(nTick);
    }
    EXPECT_EQ(pingTicks, (std::vector<int>{26, 52}));
    EXPECT_EQ(doc->m_nPingCountdown, 25);

    // A server cleans up its ended clients on every working tick instead.
    doc->m_nOperatingMode = CQuorixDoc::kModeServer;
    doc->OnTick();
    doc->OnTick();
    EXPECT_EQ(Entries(log, "remove clients").size(), 2u);
    EXPECT_EQ(Entries(log, "ping").size(), 2u);
}

TEST_F(DocumentTick, ACloseRefusedDuringATickLetsTheProjectGoOnAndALaterCloseSucceeds)
{
    AddSiteOfDevices({"One", "Two"});
    parmSrcs[0]->whileReading = [this] { RequestClose(); };

    doc->OnTick();

    // The request cancelled the run after its device; the tick's own close
    // was refused, and the document is still there.
    EXPECT_EQ(Reads(), (CallLog{"read One"}));
    ASSERT_FALSE(docDeleted);
    EXPECT_FALSE(doc->m_bClosing);
    EXPECT_FALSE(boxes.state.cancelled);
    EXPECT_TRUE(project.docMsg.empty());
    EXPECT_TRUE(Entries(log, "stop").empty());

    // Automatic work goes on at the next tick.
    log.clear();
    parmSrcs[0]->whileReading = nullptr;
    doc->OnTick();
    EXPECT_EQ(Reads(), (CallLog{"read One", "read Two"}));

    RequestClose();
    EXPECT_TRUE(docDeleted);
}

TEST_F(DocumentTick, PausingTellsTheNavigationBarAndRenamesTheMenuItem)
{
    CDocumentTickTestCmdUI ui;
    ASSERT_TRUE(doc->OnCmdMsg(CQuorixDoc::kCmdToggleAutoInterrogation, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(ui.text, "Pa&use Auto-Interrogation");

    ASSERT_TRUE(doc->OnCmdMsg(CQuorixDoc::kCmdToggleAutoInterrogation, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(doc->m_bPauseAutoInterrogation);
    doc->OnCmdMsg(CQuorixDoc::kCmdToggleAutoInterrogation, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_EQ(ui.text, "Unpa&use Auto-Interrogation");
    EXPECT_TRUE(ui.enabled);

    doc->OnCmdMsg(CQuorixDoc::kCmdToggleAutoInterrogation, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(doc->m_bPauseAutoInterrogation);
    EXPECT_EQ(Entries(log, "nav"), (CallLog{"nav 1175 0 0", "nav 1175 1 0"}));
}

TEST(DocumentTickCases, InterrogateAllIsOfferedOnlyWhileTheProjectIsIdle)
{
    const std::vector<std::pair<const char*, std::function<void(CQuorixDoc&)>>> cases = {
        {"idle", [](CQuorixDoc&) {}},
        {"closing", [](CQuorixDoc& d) { d.m_bClosing = TRUE; }},
        {"setup", [](CQuorixDoc& d) { d.m_bSetup = TRUE; }},
        {"acquiring", [](CQuorixDoc& d) { d.m_bAcquiringData = TRUE; }},
        {"ticking", [](CQuorixDoc& d) { d.m_bAutoAcquiringData = TRUE; }},
        {"calibrating", [](CQuorixDoc& d) { d.m_bCalibrating = TRUE; }},
        {"not ready", [](CQuorixDoc& d) { d.m_bDoneInit = FALSE; }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        CEngineFixture f;
        arrange(*f.doc);
        CDocumentTickTestCmdUI ui;
        ASSERT_TRUE(f.doc->OnCmdMsg(CQuorixDoc::kCmdInterrogateAll, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_EQ(ui.enabled, std::string(what) == "idle");
    }
}

TEST_F(DocumentTick, InterrogateAllIsAManualRunThatLeavesTheTickFlagsAlone)
{
    AddSiteOfDevices({"Lake"});
    DataSrc(0).Interrogate().due = FALSE;
    boxes.state.shown = false;
    ASSERT_TRUE(doc->OnCmdMsg(CQuorixDoc::kCmdInterrogateAll, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Reads(), (CallLog{"read Lake"}));
    EXPECT_EQ(parmSrcs[0]->lastManual, 1);
    EXPECT_FALSE(doc->m_bAutoAcquiringData);
}

TEST_F(DocumentTick, TheWarningCommandClearsWhateverIsShown)
{
    CDocumentTickTestCmdUI ui;
    doc->OnCmdMsg(CQuorixDoc::kCmdClearWarningMessage, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_FALSE(ui.enabled);
    doc->ClearWarning();
    EXPECT_TRUE(Entries(log, "clear warning").empty());

    doc->ShowAutoInterrogationFailed();
    doc->OnCmdMsg(CQuorixDoc::kCmdClearWarningMessage, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_TRUE(ui.enabled);
    ASSERT_TRUE(doc->OnCmdMsg(CQuorixDoc::kCmdClearWarningMessage, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Entries(log, "clear warning").size(), 1u);
    EXPECT_EQ(project.activeWarnings, 0);
}

TEST_F(DocumentTick, TheProjectMonitorSendsWhatIsDueAndAnswersWithTheLastResult)
{
    EXPECT_EQ(doc->RunSysMonitor(), 0);

    doc->m_SysMonStatusSch.SetEnabled(TRUE);
    doc->m_SysMonStatusSch.GetNextSch().Set(TRUE, acq.now - CTimeSpan(1));
    EXPECT_EQ(doc->RunSysMonitor(), 11);
    EXPECT_FALSE(doc->m_SysMonStatusSch.IsDue());

    doc->m_SysMonStatusSch.GetNextSch().Set(TRUE, acq.now - CTimeSpan(1));
    doc->m_SysMonAlertSch.SetEnabled(TRUE);
    doc->m_SysMonAlertSch.GetNextSch().Set(TRUE, acq.now - CTimeSpan(1));
    EXPECT_EQ(doc->RunSysMonitor(), 22);
    EXPECT_EQ(Entries(log, "status mail").size(), 2u);
    EXPECT_EQ(Entries(log, "alert mail").size(), 1u);

    // Not ready: nothing, whatever is due.
    doc->m_bDoneInit = FALSE;
    doc->m_SysMonAlertSch.GetNextSch().Set(TRUE, acq.now - CTimeSpan(1));
    EXPECT_EQ(doc->RunSysMonitor(), 0);
    EXPECT_EQ(Entries(log, "alert mail").size(), 1u);
}

} // namespace
