// SIGTERM ends the program through its main window's close, even when the
// window refuses the first requests, as a project does while it reads its
// devices.

#include "tests/support/EventWait.h"
#include "tests/support/ShellTest.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "shell/CStopSignalWatcher.h"

#include <QCoreApplication>

#include <csignal>

namespace {

constexpr int kCloseDeadlineMs = 20000;

class CWatcherTestApp : public CWinApp {
public:
    CWatcherTestApp() : CWinApp("Quorix") {}
};

// A main window that refuses its first close requests and counts them all.
class CRefusingWindow : public CWnd {
public:
    explicit CRefusingWindow(int refusals) : m_nRefusals(refusals) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_CLOSE)
            return CWnd::WindowProc(message, wParam, lParam);
        ++m_nRequests;
        m_bClosed = m_nRequests > m_nRefusals;
        return 0;
    }

    int Requests() const { return m_nRequests; }
    bool Closed() const { return m_bClosed; }

private:
    int m_nRefusals;
    int m_nRequests = 0;
    bool m_bClosed = false;
};

class StopSignalWatcherTest : public ShellTest {};

TEST_F(StopSignalWatcherTest, TheCloseIsAskedAgainUntilTheWindowTakesIt)
{
    for (const int refusals : {0, 2}) {
        SCOPED_TRACE(refusals);
        CWatcherTestApp app;
        CRefusingWindow window(refusals);
        ASSERT_TRUE(window.Create(nullptr, "main", 0, CRect(0, 0, 200, 100), nullptr, 0));
        app.m_pMainWnd = &window;
        {
            CStopSignalWatcher watcher;
            ASSERT_TRUE(watcher.Watch());
            ASSERT_EQ(std::raise(SIGTERM), 0);
            quorix_test::WaitUntil([&] { return window.Closed(); }, kCloseDeadlineMs);
        }
        EXPECT_TRUE(window.Closed()) << "close requests: " << window.Requests();
        EXPECT_EQ(window.Requests(), refusals + 1);
        app.m_pMainWnd = nullptr;
        window.DestroyWindow();
    }
}

// A window that never takes the close does not keep the program alive: at
// the deadline the watcher's deadline action runs, once, and the stop is
// known to the rest of the program from the first signal on.
TEST_F(StopSignalWatcherTest, ACloseThatNeverEndsTheProgramMeetsTheDeadline)
{
    CWatcherTestApp app;
    CRefusingWindow window(1000000);
    ASSERT_TRUE(window.Create(nullptr, "main", 0, CRect(0, 0, 200, 100), nullptr, 0));
    app.m_pMainWnd = &window;
    int nStopRequests = 0;
    int nDeadlines = 0;
    {
        CStopSignalWatcher watcher;
        watcher.SetOnStopRequested([&] { ++nStopRequests; });
        watcher.SetOnDeadline(1500, [&] { ++nDeadlines; });
        ASSERT_TRUE(watcher.Watch());
        EXPECT_FALSE(CStopSignalWatcher::IsStopRequested());
        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        quorix_test::WaitUntil([&] { return nDeadlines != 0; }, kCloseDeadlineMs);
        EXPECT_TRUE(CStopSignalWatcher::IsStopRequested());
    }
    EXPECT_FALSE(CStopSignalWatcher::IsStopRequested());
    EXPECT_EQ(nStopRequests, 1);
    EXPECT_EQ(nDeadlines, 1);
    EXPECT_FALSE(window.Closed());
    app.m_pMainWnd = nullptr;
    window.DestroyWindow();
}

} // namespace
