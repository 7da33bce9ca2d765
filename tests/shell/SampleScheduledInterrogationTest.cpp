// A scheduled interrogation in the application without a screen: the
// sample project with its simulated logger pair on COM1. Once both loggers'
// records are read, the next scheduled run, started by the main frame's
// timer, finds nothing new on either logger: each answered, so neither
// counts as failed. File > Close chosen during a scheduled run closes the
// project once the run has ended.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"
#include "tests/shell/MainFrameTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/ScheduleClock.h"
#include "platform/ui/MenuItems.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QToolBar>

namespace {

// Long enough for both loggers on a loaded machine; the main frame's timer
// runs every 200 ms.
constexpr int kRunDeadlineMs = 60000;

class SampleScheduledInterrogation : public SampleProjectTest {
protected:
    CQuorixDoc* OpenSample()
    {
        if (!Start({"/nodoc"}))
            return nullptr;
        GetAppProfile().m_bLogDiagnosticData = TRUE;
        return dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    }

    static CInterrogateSch* ScheduleOf(CBaseDataSrc& dataSrc)
    {
        return dynamic_cast<CInterrogateSch*>(dataSrc.GetInterrogateSch());
    }
};

TEST_F(SampleScheduledInterrogation, ALoggerWithNoNewRecordsIsNotAFailedInterrogation)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    for (int i = 0; i < doc->GetDataSrcCount(); ++i)
        ASSERT_EQ(doc->InterrogateDevice(i, TRUE, FALSE), CQuorixDoc::kResultNewData) << i << "\n" << DiagText();
    const int uploadsBefore = loggers.CountEvents("UPLOAD");

    // Both loggers become due: the next tick interrogates them.
    for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
        CInterrogateSch* schedule = ScheduleOf(*doc->GetDataSrc(i));
        ASSERT_NE(schedule, nullptr);
        schedule->GetNextSch().Set(TRUE, GetScheduleTime() - CTimeSpan(1));
    }
    auto scheduledRunDone = [doc] {
        for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
            if (doc->GetDataSrc(i)->GetInterrogateSch()->IsDue(GetScheduleTime()))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(mainframetest::PumpUntil(scheduledRunDone, kRunDeadlineMs)) << DiagText();
    EXPECT_GE(loggers.CountEvents("UPLOAD"), uploadsBefore + 2) << "both loggers were asked for their log";

    const std::string diag = DiagText();
    EXPECT_TRUE(Contains(diag, "No more data.")) << diag;
    EXPECT_FALSE(Contains(diag, "Fail interrogation.")) << diag;
    for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
        SCOPED_TRACE(i);
        const CBaseDataSrc& logger = *doc->GetDataSrc(i);
        EXPECT_EQ(logger.GetStatus(), CBaseDataSrc::kStatusNoMoreData);
        EXPECT_FALSE(logger.IsLastFailed());
        EXPECT_EQ(logger.GetConsecutiveFailCount(), 0);
    }
}

// The tool bars follow what a timer step changes, with no input from the
// user: the program's own loop runs (its idle work hooked as at start-up),
// the main frame's timer starts the scheduled interrogation, and the device
// tool bar's Remove Device button, enabled only while the project is not
// acquiring, is greyed during the run and enabled again after it.
TEST_F(SampleScheduledInterrogation, TheDeviceToolBarFollowsAScheduledInterrogationWithoutInput)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < doc->GetDataSrcCount(); ++i)
        ASSERT_EQ(doc->InterrogateDevice(i, TRUE, FALSE), CQuorixDoc::kResultNewData) << i << "\n" << DiagText();
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* bar = qobject_cast<QToolBar*>(frame->GetDeviceToolBar().m_hWnd);
    ASSERT_NE(bar, nullptr);
    QAction* removeDevice = nullptr;
    for (QAction* action : bar->actions()) {
        if (afxui::CommandOf(action) == CQuorixDoc::kCmdRemoveDevice)
            removeDevice = action;
    }
    ASSERT_NE(removeDevice, nullptr);

    app->InstallIdleHook();
    std::vector<bool> states;
    QEventLoop loop;
    QObject::connect(removeDevice, &QAction::changed, &loop, [&] {
        if (!states.empty() && states.back() == removeDevice->isEnabled())
            return;
        states.push_back(removeDevice->isEnabled());
        if (states.size() >= 2 && states[states.size() - 2] == false && states.back())
            loop.quit();
    });
    // The first loop pass updates the bars; the loggers become due after it.
    QTimer::singleShot(0, &loop, [&] {
        states.push_back(removeDevice->isEnabled());
        for (int i = 0; i < doc->GetDataSrcCount(); ++i)
            ScheduleOf(*doc->GetDataSrc(i))->GetNextSch().Set(TRUE, GetScheduleTime() - CTimeSpan(1));
    });
    QTimer::singleShot(kRunDeadlineMs, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.front()) << "enabled before the run";
    EXPECT_NE(std::find(states.begin(), states.end(), false), states.end()) << "greyed while acquiring\n" << DiagText();
    EXPECT_TRUE(states.back()) << "enabled again after the run\n" << DiagText();
    EXPECT_FALSE(doc->m_bAcquiringData);
}

// The user chooses File > Close from the menu bar while the scheduled run
// waits for a logger: the run stops after that logger and the project
// closes once the run has ended, without a second request.
TEST_F(SampleScheduledInterrogation, FileCloseDuringAScheduledReadClosesTheProjectAfterTheRead)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
    std::string choice = "File > Close was not chosen";
    // Timers run inside the run's waits for the loggers.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!doc->m_bAutoAcquiringData)
            return;
        watch.stop();
        choice = menuclicks::ChooseFromMenuBar(mainWindow, ID_FILE_CLOSE);
    });
    for (int i = 0; i < doc->GetDataSrcCount(); ++i)
        ScheduleOf(*doc->GetDataSrc(i))->GetNextSch().Set(TRUE, GetScheduleTime() - CTimeSpan(1));
    watch.start();

    EXPECT_TRUE(mainframetest::PumpUntil([this] { return ProjectCount() == 0; }, kRunDeadlineMs))
        << choice << "\n" << DiagText();
    EXPECT_EQ(choice, "") << "chosen while the run was reading";
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

} // namespace
