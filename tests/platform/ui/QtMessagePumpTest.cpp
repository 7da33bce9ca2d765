// The message-pumping wait that device code uses while Qt runs: events go
// on during the wait, readable data ends it, and it sleeps rather than
// spins.

#include "UiTest.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/QtMessagePump.h"

#include <QElapsedTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace {

class CTickingWnd : public CWnd {
public:
    int ticks = 0;

protected:
    void OnTimer(UINT_PTR) { ++ticks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickingWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class QtMessagePumpTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_EQ(pipe(fds), 0);
        AfxSetMessagePump(&pump);
    }

    void TearDown() override
    {
        AfxSetMessagePump(nullptr);
        close(fds[0]);
        close(fds[1]);
        UiTest::TearDown();
    }

    CQtMessagePump pump;
    int fds[2] = {-1, -1};
};

TEST_F(QtMessagePumpTest, ReportsReadableDataAndKeepsTimersTickingMeanwhile)
{
    CTickingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "ticks", 0, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.SetTimer(1, 10);
    QElapsedTimer clock;
    clock.start();
    while (wnd.ticks < 3 && clock.elapsed() < 2000)
        EXPECT_FALSE(AfxGetMessagePump().WaitEvents(fds[0], 50));
    EXPECT_GE(wnd.ticks, 3);

    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(AfxGetMessagePump().WaitEvents(fds[0], 1000));
}

TEST_F(QtMessagePumpTest, WaitsWithoutKeepingACoreBusy)
{
    QElapsedTimer clock;
    const double cpuBefore = CpuSeconds();
    clock.start();
    while (clock.elapsed() < 300)
        AfxGetMessagePump().WaitEvents(fds[0], 100);
    const double cpuUsed = CpuSeconds() - cpuBefore;
    // A spinning wait would use the whole 0.3 s of a core.
    EXPECT_LT(cpuUsed, 0.15);
}

TEST_F(QtMessagePumpTest, AWaitOffTheWindowThreadBlocksLikeThePlainPump)
{
    BOOL readable = TRUE;
    std::thread waiter([&] { readable = AfxGetMessagePump().WaitEvents(fds[0], 20); });
    waiter.join();
    EXPECT_FALSE(readable);
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    std::thread reader([&] { readable = AfxGetMessagePump().WaitEvents(fds[0], 1000); });
    reader.join();
    EXPECT_TRUE(readable);
}

} // namespace
