// The live alarms in the application started with qlvalarm: the sample
// project with its simulated loggers on COM1 (pelk_sim.py on a
// pseudo-terminal) and a real SMTP server on loopback. The user builds an
// alarm in the "Quorix Alarm" tab from the provider's variable names and
// enables the schedule; the logger's readings cross the threshold, the
// schedule raises the alarm (mail, DIO0 set on the logger, alarm.log line)
// and, after the next reading crosses back, resets it with the reset
// actions. The test buttons run the actions on demand.

#include "tests/shell/SampleLoggerPair.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/shell/MainFrameTestSupport.h"

#include "alarms/expression/ui/CAlarmSetupDlg.h"
#include "alarms/expression/ui/CDefQLVAlarmActionDlg.h"
#include "alarms/expression/ui/CKiv2_RunQuorixLiveAlarmView.h"
#include "alarms/expression/ui/CQLVAlarmSchDlg.h"
#include "app/AppMailServices.h"
#include "datasrc/ScheduleClock.h"
#include "drivers/korvane/derived/DerivedMailSender.h"
#include "project/AlarmLog.h"
#include "project/AlarmModule.h"
#include "shell/CQPRFrame.h"
#include "tests/sim/TestSmtpServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/Screenshot.h"
#include "widgets/MainFrameLink.h"

#include <cmath>

namespace {

using ViewT = CKiv2_RunQuorixLiveAlarmView;
using SetupT = CAlarmSetupDlg;
using ActionT = CDefQLVAlarmActionDlg;

constexpr long kStep = 900;
constexpr int kRecords = 96;
constexpr int kInletID = 4660;
// The alarm looks back 20 minutes (the inlet's last record and only it at
// first), the reset 5 minutes (the newest record alone).
constexpr int kAlarmMinutes = 20;
constexpr int kResetMinutes = 5;
// The logger's persistent-output command (145) on DIO0: the DIO flag, the
// line's bit, enabled, and high (set) or low (clear).
constexpr const char* kSetDIO0 = "LOGGER 145 80010101";
constexpr const char* kClearDIO0 = "LOGGER 145 80010100";
// Long enough for a logger conversation and a mail on a loaded machine.
constexpr int kDeadlineMs = 60000;

class LiveAlarmEndToEndTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        // Opening the sample registers its database as a data source: in
        // the test's own ODBC files, not the user's.
        ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
        const CommandResult made =
            RunCommand({QUORIX_BIN_DIR "/make_sample_project", ProjectPath().string(), "3600"}, 60000);
        ASSERT_TRUE(made.Succeeded()) << made.Describe();
        fs::create_directories(home.Path() / "mail");
        std::string error;
        mailtest::ServerOptions options;
        options.lowPort = true;
        ASSERT_TRUE(server.Start((home.Path() / "mail").string(), options, error)) << error;
        // The newest record two minutes ago, one step before it the one the
        // first interrogation ends with.
        newest = static_cast<long>(std::time(nullptr)) - 120;
        // A first run of the simulator with every record only tells the
        // values the loggers will log.
        ASSERT_TRUE(StartLoggers(kRecords + 1, "all")) << error;
        loggers.Stop();
        values = ReadLoggedValues(simFolder.Path() / "inlet-all.txt");
        ASSERT_TRUE(StartLoggers(kRecords, "first"));
        SetLiveAlarmViewClass(nullptr);
        RegisterLiveAlarmView();
    }
    void TearDown() override
    {
        QuorixAppTest::TearDown();
        SetLiveAlarmViewClass(nullptr);
        SetDerivedMailSender({});
    }

    fs::path ProjectPath() const { return UsersFolder() / "Sample1.qpr"; }

    // The sample's logger pair with count records, the last one newest -
    // (kRecords + 1 - count) steps.
    bool StartLoggers(int count, const std::string& run)
    {
        const long start = newest - kRecords * kStep;
        const std::string channels = "logch=12:2/7:1,logn=" + std::to_string(count) +
                                     ",logstart=" + std::to_string(start) + ",logstep=" + std::to_string(kStep);
        std::string error;
        const bool started = loggers.Start(
            QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py",
            {"--device", "addr=5,id=4660,model=800,ver=1/5," + channels + ",logvalues=" +
                             (simFolder.Path() / ("inlet-" + run + ".txt")).string(),
             "--device", "addr=7,id=4661,model=800,ver=1/5,behind=5/3," + channels + ",logvalues=" +
                             (simFolder.Path() / ("outfall-" + run + ".txt")).string()},
            error);
        EXPECT_TRUE(started) << error;
        // The old setting goes first: it puts back what it replaced.
        comPort.reset();
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());
        return started;
    }

    CQuorixDoc* OpenSample()
    {
        if (!Start({"/nodoc", "/qlvalarm"}))
            return nullptr;
        RegisterMailServices();
        CAppProfile& profile = GetAppProfile();
        profile.m_nEmailProtocol = 1;
        profile.m_strServer = "127.0.0.1";
        profile.m_nPort = server.Port();
        profile.m_strSenderEmail = "station@quorix.test";
        auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
        if (doc != nullptr)
            app->m_pMainWnd->m_hWnd->resize(1000, 700);
        return doc;
    }

    static int IndexOfDevice(CQuorixDoc& doc, int nDeviceID)
    {
        for (int i = 0; i < doc.GetDataSrcCount(); ++i)
            if (doc.GetDataSrc(i)->GetDeviceID() == nDeviceID)
                return i;
        return -1;
    }

    // The stored value of parameter j of data source i at time t.
    static std::optional<double> StoredAt(ViewT& view, int i, int j, long t)
    {
        CTimeStampDataArray samples;
        if (view.GetDataProvider().GetRecentSamples(i, j, CTime(t), CTime(t), samples) != 1)
            return std::nullopt;
        return samples[0]->GetValue();
    }

    // Makes the live-alarm schedule due; the main frame's timer evaluates.
    static void MakeScheduleDue(CQuorixDoc& doc)
    {
        doc.m_QLVAlarmSch.GetNextSch().Set(TRUE, GetScheduleTime() - CTimeSpan(1));
    }

    static std::string Text(CWnd& window, int nID)
    {
        CString text;
        if (CWnd* pControl = window.GetDlgItem(nID))
            pControl->GetWindowText(text);
        return text.GetString();
    }

    std::string AlarmLog(CQuorixDoc& doc) const
    {
        return ReadWholeFile(fs::path(GetAlarmFolder(doc.GetPathName()).GetString()) / "alarm.log");
    }

    mailtest::CTestSmtpServer server;
    COdbcIniSandbox odbcFiles;
    TestFolder simFolder;
    CSimProcess loggers;
    std::unique_ptr<CScopedEnv> comPort;
    long newest = 0;
    LoggedValues values;
};

TEST_F(LiveAlarmEndToEndTest, TheScheduleRaisesAndResetsAnAlarmBuiltInTheAlarmTab)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<ViewT*>(doc->FindLiveAlarmView());
    ASSERT_NE(view, nullptr) << "the alarm tab's view";
    ASSERT_TRUE(view->IsInitialised());
    auto* frame = dynamic_cast<CQPRFrame*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTabView(), nullptr);
    EXPECT_EQ(frame->GetTabView()->GetPageTitle(CQPRFrame::PAGE_ALARM), CQPRFrame::kAlarmPageTitle);
    EXPECT_EQ(frame->GetTabView()->GetPageTitle(CQPRFrame::PAGE_CONTROL), CQPRFrame::kControlPageTitle);
    EXPECT_FALSE(view->GetDlgItem(ViewT::IDC_SCHEDULE)->IsWindowEnabled()) << "no alarm yet";

    const int inlet = IndexOfDevice(*doc, kInletID);
    ASSERT_GE(inlet, 0);
    ASSERT_EQ(doc->InterrogateDevice(inlet, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();

    // A parameter whose last two readings differ: the one the first
    // interrogation ends with crosses a threshold between them, the next
    // one crosses back.
    const long before = newest - kStep;
    ASSERT_EQ(values.count(before), 1u);
    ASSERT_EQ(values.count(newest), 1u);
    int parm = -1;
    double older = 0, newer = 0;
    for (int j = 0; j < view->GetDataProvider().GetParmCount(inlet) && parm < 0; ++j) {
        const std::optional<double> stored = StoredAt(*view, inlet, j, before);
        if (!stored)
            continue;
        for (std::size_t c = 0; c < values[before].size(); ++c) {
            const double v0 = values[before][c];
            const double v1 = values[newest][c];
            if (std::fabs(*stored - v0) <= 1e-4 * std::max(1.0, std::fabs(v0)) && std::fabs(v1 - v0) > 0.01) {
                parm = j;
                older = v0;
                newer = v1;
                break;
            }
        }
    }
    ASSERT_GE(parm, 0) << "a parameter whose stored reading is the simulator's and changes";
    CString threshold;
    threshold.Format("%.4f", (older + newer) / 2);
    const bool rising = older > newer;
    const int alarmOp = rising ? SetupT::IDC_GREATER_EQUAL : SetupT::IDC_LESS_EQUAL;
    const int resetOp = rising ? SetupT::IDC_LESS_EQUAL : SetupT::IDC_GREATER_EQUAL;

    responder.ExpectWindow([&](CWnd& w) {
        auto& dlg = static_cast<SetupT&>(w);
        const std::string suffix = "_" + std::to_string(inlet) + "_" + std::to_string(parm);
        int item = -1;
        for (int k = 0; k < dlg.GetVariableCount(); ++k)
            if (dlg.GetVariableNames()[static_cast<std::size_t>(k)].ends_with(suffix))
                item = k;
        ASSERT_GE(item, 0) << suffix;
        CUserInput::Type(w, SetupT::IDC_NAME, "Inlet crossing");
        for (const auto& [radio, op] : {std::pair{SetupT::IDC_EDIT_ALARM, alarmOp}, {SetupT::IDC_EDIT_RESET, resetOp}}) {
            CUserInput::SetCheck(w, radio, BST_CHECKED);
            CUserInput::Choose(w, SetupT::IDC_VARIABLES, item);
            CUserInput::Press(w, SetupT::IDC_INSERT_PARAMETER);
            CUserInput::Press(w, op);
            CUserInput::Type(w, SetupT::IDC_VALUE, threshold);
            CUserInput::Press(w, SetupT::IDC_INSERT_VALUE);
        }
        CUserInput::Type(w, SetupT::IDC_ALARM_MINUTES, std::to_string(kAlarmMinutes).c_str());
        CUserInput::Type(w, SetupT::IDC_RESET_MINUTES, std::to_string(kResetMinutes).c_str());
        CUserInput::SetCheck(w, SetupT::IDC_ENABLE_RESET, BST_CHECKED);
        auto email = [](const char* message) {
            return [message](CWnd& a) {
                CUserInput::Choose(a, ActionT::IDC_TYPE, AlarmAction::kEmail);
                CUserInput::Type(a, ActionT::IDC_ADDRESS, "ops@inlet.test");
                CUserInput::Type(a, ActionT::IDC_MESSAGE, message);
                CUserInput::Press(a, IDOK);
            };
        };
        auto output = [](int nType) {
            return [nType](CWnd& a) {
                CUserInput::Choose(a, ActionT::IDC_TYPE, nType);
                CUserInput::Choose(a, ActionT::IDC_LOGGER, 0);
                CUserInput::Press(a, IDOK);
            };
        };
        const std::pair<int, std::function<void(CWnd&)>> actionSlots[] = {
            {SetupT::kAlarmAction1, email("Inlet reading crossed")},
            {SetupT::kAlarmAction2, output(AlarmAction::kSetPelkDIO)},
            {SetupT::kResetAction1, email("Inlet reading back")},
            {SetupT::kResetAction2, output(AlarmAction::kClearPelkDIO)},
        };
        for (const auto& [slot, fill] : actionSlots) {
            responder.ExpectWindow(fill);
            CUserInput::Press(w, SetupT::kSlotEditIDs[static_cast<std::size_t>(slot)]);
        }
        EXPECT_TRUE(quorix_test::SaveScreenshot(w.m_hWnd, "live-alarm-new-alarm.png"));
        CUserInput::Press(w, IDOK);
    });
    CUserInput::Press(*view, ViewT::IDC_NEW);
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(doc->m_AlarmModule.GetAlarmCount(), 1) << ::testing::PrintToString(Messages());
    Alarm& alarm = *doc->m_AlarmModule.GetAlarm(0);
    EXPECT_EQ(alarm.GetAlarmSeconds(), kAlarmMinutes * 60);
    EXPECT_TRUE(view->GetDlgItem(ViewT::IDC_SCHEDULE)->IsWindowEnabled());

    responder.ExpectWindow([](CWnd& w) {
        CUserInput::SetCheck(w, CQLVAlarmSchDlg::IDC_ENABLE, BST_CHECKED);
        CUserInput::Type(w, CQLVAlarmSchDlg::IDC_INTERVAL, "60");
        CUserInput::Press(w, IDOK);
    });
    CUserInput::Press(*view, ViewT::IDC_SCHEDULE);
    ASSERT_TRUE(doc->m_QLVAlarmSch.IsEnabled());
    EXPECT_EQ(doc->m_QLVAlarmSch.GetDailySch().GetInterval(), 60);

    // Raised on the schedule: the mail, DIO0 set on the inlet logger, the
    // log line.
    MakeScheduleDue(*doc);
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return alarm.IsOn(); }, kDeadlineMs)) << DiagText();
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return server.Mails().size() == 1; }, kDeadlineMs)) << DiagText();
    EXPECT_EQ(server.Mails()[0]["envelope_rcpt"], "ops@inlet.test");
    EXPECT_EQ(server.Mails()[0]["subject"], "Quorix Alarm");
    EXPECT_EQ(server.Mails()[0].BodyText(), "Inlet reading crossed");
    EXPECT_TRUE(loggers.WaitEvent(kSetDIO0, kDeadlineMs));
    std::string log = AlarmLog(*doc);
    EXPECT_NE(log.find("Email alarm to: ops@inlet.test"), std::string::npos) << log;
    EXPECT_NE(log.find("DIO0"), std::string::npos) << log;
    frame->GetTabView()->ActivatePage(CQPRFrame::PAGE_ALARM);
    EXPECT_TRUE(quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "live-alarm-tab-raised.png"));

    // The next reading crosses back: reset on the schedule with the reset
    // actions.
    loggers.Stop();
    ASSERT_TRUE(StartLoggers(kRecords + 1, "second"));
    ASSERT_EQ(doc->InterrogateDevice(inlet, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
    ASSERT_TRUE(StoredAt(*view, inlet, parm, newest).has_value());
    MakeScheduleDue(*doc);
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return alarm.IsReset(); }, kDeadlineMs)) << DiagText();
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return server.Mails().size() == 2; }, kDeadlineMs)) << DiagText();
    EXPECT_EQ(server.Mails()[1].BodyText(), "Inlet reading back");
    EXPECT_TRUE(loggers.WaitEvent(kClearDIO0, kDeadlineMs));
    EXPECT_FALSE(loggers.HasEvent(kSetDIO0)) << "this simulator saw only the reset";
    log = AlarmLog(*doc);
    EXPECT_NE(log.find("Inlet reading back"), std::string::npos) << log;

    // The test buttons run the selected alarm's actions once each and say
    // how it went; the alarm's state stays.
    responder.ClearMessageBoxes();
    CUserInput::Choose(*view, ViewT::IDC_ALARM_LIST, 0);
    CUserInput::Press(*view, ViewT::IDC_TEST_ALARM);
    CUserInput::Press(*view, ViewT::IDC_TEST_RESET);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Successfully tested alarm action 1.",
                                                    "Successfully tested alarm action 2.",
                                                    "Successfully tested alarm reset action 1.",
                                                    "Successfully tested alarm reset action 2."}))
        << DiagText();
    EXPECT_EQ(server.Mails().size(), 4u);
    EXPECT_EQ(loggers.CountEvents(kSetDIO0), 1);
    EXPECT_EQ(loggers.CountEvents(kClearDIO0), 2);
    EXPECT_TRUE(alarm.IsReset());
    EXPECT_FALSE(doc->m_bAcquiringData);
    EXPECT_TRUE(quorix_test::SaveScreenshot(view->m_hWnd, "live-alarm-tab.png"));
}

// The list's other commands: Edit without a selection makes a new alarm,
// Edit changes the selected one in place, Delete asks first, the tests say
// what is missing or failed and do nothing while the project is busy.
TEST_F(LiveAlarmEndToEndTest, TheAlarmListIsEditedDeletedAndTestedThroughItsButtons)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<ViewT*>(doc->FindLiveAlarmView());
    ASSERT_NE(view, nullptr);
    auto fill = [this](const char* name) {
        return [this, name](CWnd& w) {
            CUserInput::Type(w, SetupT::IDC_NAME, name);
            CUserInput::Type(w, SetupT::IDC_ALARM_EXPRESSION, "Water_Temperature[\xC2\xB0" "C]_0_0>=25");
            CUserInput::Type(w, SetupT::IDC_RESET_EXPRESSION, "Water_Temperature[\xC2\xB0" "C]_0_0<=20");
            CUserInput::Type(w, SetupT::IDC_ALARM_MINUTES, "1");
            CUserInput::Type(w, SetupT::IDC_RESET_MINUTES, "1");
            if (w.GetDlgItem(SetupT::kSlotNameIDs[0])->GetWindowTextLength() == 0 ||
                Text(w, SetupT::kSlotNameIDs[0]) == "None") {
                responder.ExpectWindow([](CWnd& a) {
                    CUserInput::Choose(a, ActionT::IDC_TYPE, AlarmAction::kEmail);
                    CUserInput::Type(a, ActionT::IDC_ADDRESS, "ops@inlet.test");
                    CUserInput::Type(a, ActionT::IDC_MESSAGE, "Warm");
                    CUserInput::Press(a, IDOK);
                });
                CUserInput::Press(w, SetupT::kSlotEditIDs[0]);
            }
            CUserInput::Press(w, IDOK);
        };
    };
    EXPECT_FALSE(view->GetDlgItem(ViewT::IDC_EDIT)->IsWindowEnabled()) << "nothing selected";
    // The Edit command without a selection (its button is then disabled)
    // makes a new alarm.
    responder.ExpectWindow(fill("Warm inlet"));
    view->OnEditAlarm();
    ASSERT_EQ(doc->m_AlarmModule.GetAlarmCount(), 1) << ::testing::PrintToString(Messages());
    EXPECT_FALSE(view->GetDlgItem(ViewT::IDC_DELETE)->IsWindowEnabled()) << "nothing selected";

    CUserInput::Choose(*view, ViewT::IDC_ALARM_LIST, 0);
    EXPECT_TRUE(view->GetDlgItem(ViewT::IDC_DELETE)->IsWindowEnabled());
    responder.ExpectWindow(fill("Hot inlet"));
    CUserInput::Press(*view, ViewT::IDC_EDIT);
    ASSERT_EQ(doc->m_AlarmModule.GetAlarmCount(), 1);
    EXPECT_EQ(doc->m_AlarmModule.GetAlarm(0)->GetName(), "Hot inlet");
    CString listed;
    static_cast<CListBox*>(view->GetDlgItem(ViewT::IDC_ALARM_LIST))->GetText(0, listed);
    EXPECT_EQ(listed, "Hot inlet");
    EXPECT_EQ(doc->m_AlarmModule.GetAlarm(0)->GetAlarmSeconds(), 60);

    responder.ClearMessageBoxes();
    CUserInput::Press(*view, ViewT::IDC_TEST_RESET);
    EXPECT_EQ(Messages(), std::vector<std::string>{"NULL alarm reset actions."});
    // Busy: the test is ignored without a word.
    responder.ClearMessageBoxes();
    doc->m_bAcquiringData = TRUE;
    CUserInput::Press(*view, ViewT::IDC_TEST_ALARM);
    doc->m_bAcquiringData = FALSE;
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(server.Mails().empty());
    // No mail server where the settings point: the test says it failed and
    // the alarm log says why.
    GetAppProfile().m_nPort = 1;
    CUserInput::Press(*view, ViewT::IDC_TEST_ALARM);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Fail testing alarm action 1."});
    EXPECT_NE(AlarmLog(*doc).find("(FAIL) Email alarm to: ops@inlet.test"), std::string::npos) << AlarmLog(*doc);
    EXPECT_FALSE(doc->m_bAcquiringData);

    for (int answer : {IDNO, IDYES}) {
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(answer);
        CUserInput::Choose(*view, ViewT::IDC_ALARM_LIST, 0);
        CUserInput::Press(*view, ViewT::IDC_DELETE);
        EXPECT_EQ(Messages(), std::vector<std::string>{ViewT::kConfirmDelete});
        EXPECT_EQ(doc->m_AlarmModule.GetAlarmCount(), answer == IDYES ? 0 : 1);
    }
    EXPECT_FALSE(view->GetDlgItem(ViewT::IDC_SCHEDULE)->IsWindowEnabled());
    EXPECT_FALSE(view->GetDlgItem(ViewT::IDC_TEST_ALARM)->IsWindowEnabled());
}

// Without the switch the project frame has no alarm tab and nothing is
// evaluated, even on a due schedule; the alarms and the schedule are still
// kept in the project file.
TEST_F(LiveAlarmEndToEndTest, WithoutTheSwitchAlarmsAreKeptButNeverEvaluated)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FindLiveAlarmView(), nullptr);
    auto alarm = std::make_unique<Alarm>();
    alarm->SetName("Always");
    ASSERT_TRUE(alarm->SetAlarmExpression("0=0"));
    ASSERT_TRUE(alarm->SetResetExpression("0=1"));
    auto pEmail = std::make_unique<AlarmActionEmail>();
    pEmail->SetAddress("ops@inlet.test");
    pEmail->SetMessage("Never sent");
    alarm->SetAlarmAction1(std::move(pEmail));
    Alarm& kept = *alarm;
    doc->m_AlarmModule.AddAlarm(std::move(alarm));
    doc->m_QLVAlarmSch.SetInterval(60, 0);
    MakeScheduleDue(*doc);
    doc->OnTick();
    EXPECT_FALSE(kept.IsOn());
    EXPECT_TRUE(doc->m_QLVAlarmSch.IsDue()) << "the step does not run, so the schedule does not advance";
    EXPECT_FALSE(fs::exists(fs::path(GetAlarmFolder(doc->GetPathName()).GetString()) / "alarm.log"));

    ASSERT_TRUE(doc->OnSaveDocument(doc->GetPathName()));
    CQuorixDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(doc->GetPathName()));
    ASSERT_EQ(reread.m_AlarmModule.GetAlarmCount(), 1);
    EXPECT_EQ(reread.m_AlarmModule.GetAlarm(0)->GetName(), "Always");
    EXPECT_EQ(reread.m_AlarmModule.GetAlarm(0)->GetAlarmExpression(), "0=0");
    EXPECT_TRUE(reread.m_QLVAlarmSch.IsEnabled());
    EXPECT_EQ(reread.m_QLVAlarmSch.GetDailySch().GetInterval(), 60);
    EXPECT_TRUE(server.Mails().empty());
}

} // namespace
