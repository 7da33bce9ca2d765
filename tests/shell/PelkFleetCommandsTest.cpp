// The Project menu's operations on every logger of the sample project, with
// its simulated logger pair on COM1: Sync All Pelk Clock, Set All Pelk Log
// Interval, the log interval command queue, and the clock schedule the
// document tick runs. A disabled logger is never contacted; a logger of
// maker 16 is handled as a Pelk logger.

#include "SampleProjectFixture.h"

#include "comm/PelkTimeCount.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcCmd.h"
#include "datasrc/CInterrogateSch.h"
#include "programming/logger/CPelkCmdQueueDlg.h"
#include "setup/device/CSampLogIntvInputDlg.h"
#include "setup/device/DevicePages.h"
#include "tests/datasrc/DataFileReaders.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/support/Screenshot.h"

#include <ctime>
#include <functional>
#include <set>
#include <sstream>

namespace {

constexpr const char* kFleetInletPrefix = "0001-";
constexpr int kFleetEventWaitMs = 30000;
// Maker 16, device 5: a logger the menu commands treat as a Pelk.
constexpr DWORD kFleetMfg10Type = 0x00100005;
// How far a synchronised clock may be from the computer's.
constexpr long kFleetClockToleranceSec = 2;

std::set<long> FleetInletTimes(const fs::path& dataFolder)
{
    std::set<long> times;
    if (!fs::exists(dataFolder))
        return times;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind(kFleetInletPrefix, 0) == 0 && entry.path().extension() == ".qdt")
            for (const StoredRecord& rec : ReadStoredRecords(entry.path().string()))
                times.insert(rec.time);
    }
    return times;
}

// The logger seconds of the computer's wall clock at a Unix time.
long FleetPelkNow(std::time_t t)
{
    return TimeToPelkSecs(CTime(static_cast<__time64_t>(t)));
}

// The clock a logger at the address was last set to, in logger seconds, from
// the simulator's clock-write events; -1 when it was never set.
long LastClockWrite(const CSimProcess& loggers, int address)
{
    long target = -1;
    const std::string hard = "WRRTC " + std::to_string(address) + " ";
    const std::string soft = "WRSOFTRTC " + std::to_string(address) + " ";
    for (const std::string& line : loggers.Events()) {
        if (line.rfind(hard, 0) == 0) {
            std::istringstream fields(line.substr(hard.size()));
            int y = 0, mo = 0, d = 0, w = 0, h = 0, mi = 0, s = 0;
            if (fields >> y >> mo >> d >> w >> h >> mi >> s)
                target = PelkTimeFromFields(mo, d, y, h, mi, s);
        } else if (line.rfind(soft, 0) == 0) {
            target = std::stol(line.substr(soft.size()));
        }
    }
    return target;
}

class PelkFleetCommandsTest : public SampleProjectTest {
protected:
    CQuorixDoc* OpenFleet()
    {
        // The interval dialog lives above the shell, as in the program.
        RegisterDevicePages();
        CQuorixDoc* doc = OpenSample();
        if (doc == nullptr || doc->GetDataSrcCount() != 2)
            return nullptr;
        inlet = doc->GetDataSrc(0);
        outfall = doc->GetDataSrc(1);
        return doc;
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID); }

    // The logger's clock schedule, set to an hourly interval; null when it
    // has none of that kind.
    static CInterrogateSch* HourlyClockSchedule(CBaseDataSrc& logger)
    {
        auto* pSync = dynamic_cast<CInterrogateSch*>(logger.GetSyncRTCSch());
        if (pSync != nullptr)
            pSync->SetInterval(3600, 0);
        return pSync;
    }

    // Runs Sync All Pelk Clock and checks that every logger named was set
    // within the tolerance of the computer's clock while the command ran.
    void SyncAllAndExpectClocks(const std::vector<int>& addresses)
    {
        const long before = FleetPelkNow(std::time(nullptr));
        ASSERT_EQ(Choose(CQuorixDoc::kCmdSyncAllPelkClocks), "");
        for (int address : addresses)
            ASSERT_TRUE(loggers.WaitEvent("RTC " + std::to_string(address) + " ", kFleetEventWaitMs)) << DiagText();
        const long after = FleetPelkNow(std::time(nullptr));
        for (int address : addresses) {
            const long target = LastClockWrite(loggers, address);
            SCOPED_TRACE(address);
            EXPECT_GE(target, before - kFleetClockToleranceSec);
            EXPECT_LE(target, after + kFleetClockToleranceSec);
        }
    }

    CBaseDataSrc* inlet = nullptr;
    CBaseDataSrc* outfall = nullptr;
};

TEST_F(PelkFleetCommandsTest, SyncAllSetsEveryEnabledLoggersClockAndLeavesADisabledOneAlone)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    inlet->SetDevType(kFleetMfg10Type);
    outfall->SetEnabled(FALSE);

    SyncAllAndExpectClocks({5});
    EXPECT_EQ(LastClockWrite(loggers, 7), -1) << "the disabled logger was contacted";
    const std::string diag = DiagText();
    EXPECT_NE(diag.find("Outfall logger: Disabled."), std::string::npos) << diag;
    EXPECT_NE(diag.find("Inlet logger: Successfully synchronized Pelk clock to PC clock."), std::string::npos) << diag;
    EXPECT_TRUE(responder.MessageTexts().empty()) << ::testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "pelk-sync-all-clocks.png");

    outfall->SetEnabled(TRUE);
    SyncAllAndExpectClocks({5, 7});
}

TEST_F(PelkFleetCommandsTest, AFailedSyncAsksAndNoLeavesTheLaterLoggersUntouched)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    // No logger answers at address 9.
    inlet->SetDeviceAddress(9);
    responder.AnswerMessageBox(IDNO);
    ASSERT_EQ(Choose(CQuorixDoc::kCmdSyncAllPelkClocks), "");
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_EQ(responder.MessageTexts()[0], "Inlet logger: Fail to synchronize the Pelk clock to PC clock.  Continue?");
    EXPECT_EQ(LastClockWrite(loggers, 7), -1);
    EXPECT_EQ(DiagText().find("Outfall logger: Synchronizing"), std::string::npos);
}

TEST_F(PelkFleetCommandsTest, SetAllIntervalsWritesFiveAndFifteenMinutesAndInterrogateAllStoresRecords15MinutesApart)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    outfall->SetDevType(kFleetMfg10Type);
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CSampLogIntvInputDlg::IDC_LOG_INTERVAL, "15");
        CUserInput::Type(window, CSampLogIntvInputDlg::IDC_SAMPLE_INTERVAL, "5");
        quorix_test::SaveScreenshot(window.m_hWnd, "pelk-set-all-intervals.png");
        CUserInput::Press(window, CSampLogIntvInputDlg::IDC_OK);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdSetAllPelkIntervals), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    // Each logger (this firmware takes minutes) gets a 15-minute log
    // interval and a 5-minute sample interval.
    EXPECT_TRUE(loggers.WaitEventCount("LOGGER 36 0f", 2, kFleetEventWaitMs))
        << ::testing::PrintToString(loggers.Events());
    EXPECT_TRUE(loggers.WaitEventCount("LOGGER 43 05", 2, kFleetEventWaitMs))
        << ::testing::PrintToString(loggers.Events());
    const std::string diag = DiagText();
    EXPECT_NE(diag.find("Inlet logger [4660]: Successfully set sample and log interval."), std::string::npos) << diag;
    EXPECT_NE(diag.find("Outfall logger [4661]: Successfully set sample and log interval."), std::string::npos) << diag;

    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    const std::set<long> times = FleetInletTimes(UsersFolder() / "Sample1.Data");
    ASSERT_GT(times.size(), 2u) << DiagText();
    long previous = *times.begin();
    for (long t : times) {
        if (t != previous) {
            EXPECT_EQ(t - previous, 900) << t;
        }
        previous = t;
    }
}

TEST_F(PelkFleetCommandsTest, DueClockScheduleSyncsOnTheTickAndMovesToItsNextTime)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    CInterrogateSch* pSync = HourlyClockSchedule(*inlet);
    ASSERT_NE(pSync, nullptr);
    // Daily at the interval, due since a minute ago.
    pSync->EnableAllDays();
    pSync->GetNextSch().Set(TRUE, CTime(static_cast<__time64_t>(std::time(nullptr) - 60)));
    ASSERT_TRUE(pSync->IsDue(CTime::GetCurrentTime()));

    const long before = FleetPelkNow(std::time(nullptr));
    // The main frame's timer runs the document tick while events are pumped.
    ASSERT_TRUE(WaitFor([&] { return LastClockWrite(loggers, 5) != -1 && !pSync->IsDue(CTime::GetCurrentTime()); },
                        kFleetEventWaitMs))
        << DiagText();
    const long after = FleetPelkNow(std::time(nullptr));
    const long target = LastClockWrite(loggers, 5);
    EXPECT_GE(target, before - kFleetClockToleranceSec);
    EXPECT_LE(target, after + kFleetClockToleranceSec);
    EXPECT_GT(pSync->GetNextTime(), CTime::GetCurrentTime());
    EXPECT_EQ(LastClockWrite(loggers, 7), -1) << "the outfall's schedule is off";
    EXPECT_NE(DiagText().find("Autosync RTC - Inlet logger: Successfully synchronized Pelk clock to PC clock."),
              std::string::npos);
}

// The tick learns once that no clock is due and then trusts that until a
// change: each change below makes the inlet's clock due, and the next tick
// sets it.
TEST_F(PelkFleetCommandsTest, AClockScheduleMadeDueByAChangeOfItsSettingsSyncsOnTheNextTick)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    CInterrogateSch* pSync = HourlyClockSchedule(*inlet);
    ASSERT_NE(pSync, nullptr);
    const CTime aMinuteAgo(static_cast<__time64_t>(std::time(nullptr) - 60));
    const CTime inAnHour(static_cast<__time64_t>(std::time(nullptr) + 3600));
    struct Case {
        const char* what;
        std::function<void()> makeNotDue;
        std::function<void()> makeDue;
    } const cases[] = {
        {"the schedule enabled again",
         [&] {
             pSync->Disable();
             pSync->GetNextSch().Set(TRUE, aMinuteAgo);
         },
         [&] { pSync->EnableAllDays(); }},
        {"the logger enabled again",
         [&] {
             pSync->EnableAllDays();
             pSync->GetNextSch().Set(TRUE, aMinuteAgo);
             inlet->SetEnabled(FALSE);
         },
         [&] { inlet->SetEnabled(TRUE); }},
        {"the settings of a due schedule taken over",
         [&] {
             pSync->EnableAllDays();
             pSync->GetNextSch().Set(TRUE, inAnHour);
         },
         [&] {
             CInterrogateSch edited;
             edited.Copy(*pSync);
             edited.GetNextSch().Set(TRUE, aMinuteAgo);
             pSync->Copy(edited);
         }},
    };
    int nWrites = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.makeNotDue();
        doc->OnTick();
        doc->OnTick();
        EXPECT_EQ(loggers.CountEvents("RTC 5 "), nWrites) << "not due yet";

        c.makeDue();
        ++nWrites;
        ASSERT_TRUE(WaitFor([&] { return loggers.CountEvents("RTC 5 ") >= nWrites; }, kFleetEventWaitMs))
            << DiagText();
        EXPECT_GT(pSync->GetNextTime(), CTime::GetCurrentTime()) << "moved on after the write";
    }
}

TEST_F(PelkFleetCommandsTest, WithTheMidnightResetFixOnlyBayPelkOfId7GetsItsIntervalsWrittenWithTheClock)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    app->GetSettings().GetAppProfile().m_bFixKAREPMidnightReset = TRUE;
    outfall->SetDeviceID(7);
    CInterrogateSch* pSync = HourlyClockSchedule(*outfall);
    ASSERT_NE(pSync, nullptr);
    pSync->EnableAllDays();
    struct Case {
        const char* name;
        int expectedIntervalWrites;
    } const cases[] = {{"Bay logger", 0}, {"Bay Pelk", 1}};
    int clockWrites = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outfall->SetName(c.name);
        pSync->GetNextSch().Set(TRUE, CTime(static_cast<__time64_t>(std::time(nullptr) - 60)));
        ++clockWrites;
        ASSERT_TRUE(WaitFor([&] { return loggers.CountEvents("RTC 7 ") >= clockWrites; }, kFleetEventWaitMs))
            << DiagText();
        // 1200 seconds are 20 minutes (0x14) for this firmware.
        EXPECT_EQ(loggers.CountEvents("LOGGER 36 14"), c.expectedIntervalWrites);
        EXPECT_EQ(loggers.CountEvents("LOGGER 43 14"), c.expectedIntervalWrites);
    }
}

TEST_F(PelkFleetCommandsTest, CommandQueueAddsChangesAndRemovesIntervalCommandsOfEnabledLoggers)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    // First opening: both loggers listed, none marked, the defaults shown;
    // Enter does not close; the inlet is marked for 15 minutes, 2 retries,
    // after interrogation.
    responder.ExpectWindow([](CWnd& window) {
        auto& dlg = static_cast<CPelkCmdQueueDlg&>(window);
        ASSERT_EQ(dlg.m_loggerCombo.GetCount(), 2);
        CString text;
        dlg.m_loggerCombo.GetLBText(0, text);
        EXPECT_EQ(text, "Inlet logger [4660]");
        EXPECT_FALSE(dlg.m_loggerCombo.GetCheck(0));
        EXPECT_FALSE(dlg.m_loggerCombo.GetCheck(1));
        CString shown;
        window.GetDlgItemText(CPelkCmdQueueDlg::IDC_LOG_INTERVAL, shown);
        EXPECT_EQ(shown, "60");
        dlg.m_loggerCombo.ToggleItemAt(0);
        CUserInput::Type(window, CPelkCmdQueueDlg::IDC_LOG_INTERVAL, "15");
        CUserInput::Type(window, CPelkCmdQueueDlg::IDC_RETRY, "2");
        CUserInput::SetCheck(window, CPelkCmdQueueDlg::IDC_AFTER, BST_CHECKED);
        CUserInput::PressEnter(window);
        EXPECT_TRUE(window.IsWindowVisible());
        quorix_test::SaveScreenshot(window.m_hWnd, "pelk-command-queue.png");
        CUserInput::Press(window, CPelkCmdQueueDlg::IDC_OK);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdPelkCmdQueue), "");
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    const CDataSrcCmd* pCmd = inlet->GetCommand(0);
    ASSERT_NE(pCmd, nullptr);
    EXPECT_EQ(inlet->GetCommand(1), nullptr);
    EXPECT_EQ(pCmd->GetKind(), CDataSrcCmd::kKindSetLogInterval);
    EXPECT_EQ(pCmd->GetRunWhen(), CDataSrcCmd::kRunAfter);
    EXPECT_EQ(pCmd->GetRetry(), 2);
    EXPECT_EQ(pCmd->GetArg(0), 900u);
    EXPECT_EQ(outfall->GetCommand(0), nullptr);
    EXPECT_NE(DiagText().find("Successfully 'ADD' command for device 'Inlet logger [4660]'."), std::string::npos);

    // Reopened: the mark and the command's values come back. A retry of 0
    // is refused with the range message and nothing changes; 4 changes the
    // command in place.
    responder.ExpectWindow([](CWnd& window) {
        auto& dlg = static_cast<CPelkCmdQueueDlg&>(window);
        EXPECT_TRUE(dlg.m_loggerCombo.GetCheck(0));
        CString shown;
        window.GetDlgItemText(CPelkCmdQueueDlg::IDC_LOG_INTERVAL, shown);
        EXPECT_EQ(shown, "15");
        window.GetDlgItemText(CPelkCmdQueueDlg::IDC_RETRY, shown);
        EXPECT_EQ(shown, "2");
        CUserInput::Type(window, CPelkCmdQueueDlg::IDC_RETRY, "0");
        CUserInput::Press(window, CPelkCmdQueueDlg::IDC_OK);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Type(window, CPelkCmdQueueDlg::IDC_RETRY, "4");
        CUserInput::Press(window, CPelkCmdQueueDlg::IDC_OK);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdPelkCmdQueue), "");
    EXPECT_EQ(responder.MessageTexts().size(), 1u) << "the range message";
    EXPECT_EQ(inlet->GetCommand(0), pCmd);
    EXPECT_EQ(pCmd->GetRetry(), 4);
    EXPECT_NE(DiagText().find("Successfully modified command for device 'Inlet logger [4660]'."), std::string::npos);

    // A disabled logger is not listed; unmarking the inlet empties its queue.
    outfall->SetEnabled(FALSE);
    responder.ExpectWindow([](CWnd& window) {
        auto& dlg = static_cast<CPelkCmdQueueDlg&>(window);
        EXPECT_EQ(dlg.m_loggerCombo.GetCount(), 1);
        dlg.m_loggerCombo.ToggleItemAt(0);
        CUserInput::Press(window, CPelkCmdQueueDlg::IDC_OK);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdPelkCmdQueue), "");
    EXPECT_EQ(inlet->GetCommand(0), nullptr);
    EXPECT_NE(DiagText().find("Successfully 'REMOVE' command for device 'Inlet logger [4660]'."), std::string::npos);
}

TEST_F(PelkFleetCommandsTest, AQueuedIntervalCommandIsWrittenAtTheNextInterrogation)
{
    CQuorixDoc* doc = OpenFleet();
    ASSERT_NE(doc, nullptr);
    responder.ExpectWindow([](CWnd& window) {
        auto& dlg = static_cast<CPelkCmdQueueDlg&>(window);
        dlg.m_loggerCombo.ToggleItemAt(0);
        CUserInput::Type(window, CPelkCmdQueueDlg::IDC_LOG_INTERVAL, "15");
        CUserInput::Press(window, CPelkCmdQueueDlg::IDC_OK);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdPelkCmdQueue), "");
    ASSERT_TRUE(inlet->HasActiveCommand());
    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    // The command sets the logger's interval to its argument, 900 seconds:
    // this firmware takes it in minutes.
    EXPECT_TRUE(loggers.WaitEvent("LOGGER 43 0f", kFleetEventWaitMs))
        << ::testing::PrintToString(loggers.Events());
    EXPECT_FALSE(inlet->HasActiveCommand());
}

} // namespace
