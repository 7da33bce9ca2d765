// The GUI tests' wait: it ends as soon as its condition holds, whether an
// event or something outside the event loop made it so, gives up at its
// limit, and sleeps rather than spins meanwhile.
#include "tests/platform/ui/UiTest.h"
#include "tests/support/EventWait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

// A late timer that wakes a wait which would otherwise sleep for good, so
// that such a fault fails its test instead of hanging the program.
constexpr int kEventWaitWakeMs = 20000;

// Processor time this thread has used, in milliseconds.
double EventWaitThreadCpuMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

class EventWaitTest : public UiTest {
};

}  // namespace

TEST_F(EventWaitTest, EndsOnceAnEventMakesTheConditionHold)
{
    struct Case {
        const char* what;
        int nFireMs;  // when a timer sets the flag; -1: it holds from the start
    };
    for (const Case& c : {Case{"already true", -1}, Case{"posted work", 0}, Case{"a later timer", 150}}) {
        SCOPED_TRACE(c.what);
        bool bDone = c.nFireMs < 0;
        QObject context;
        if (c.nFireMs >= 0)
            QTimer::singleShot(c.nFireMs, &context, [&bDone] { bDone = true; });
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(quorix_test::WaitUntil([&] { return bDone; }, 30000));
        EXPECT_GE(clock.elapsed(), c.nFireMs);
    }
}

// A simulator writing a file or another thread setting a flag posts no
// event: the wait must look again by itself.
TEST_F(EventWaitTest, SeesAChangeMadeOutsideTheEventLoop)
{
    std::atomic<bool> bSet {false};
    std::thread setter([&bSet] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bSet = true;
    });
    QObject context;
    QTimer::singleShot(kEventWaitWakeMs, &context, [] {});
    QElapsedTimer clock;
    clock.start();
    const bool bSeen = quorix_test::WaitUntil([&] { return bSet.load(); }, 5000);
    setter.join();
    EXPECT_TRUE(bSeen);
    EXPECT_LT(clock.elapsed(), 5000) << "seen only when an event came";
}

TEST_F(EventWaitTest, GivesUpAtItsLimit)
{
    int nChecks = 0;
    QObject context;
    QTimer::singleShot(kEventWaitWakeMs, &context, [] {});
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(quorix_test::WaitUntil([&] { return ++nChecks < 0; }, 300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), kEventWaitWakeMs / 2) << "the limit went by unnoticed until an event came";
    // It looked again while it waited, not only at the start and the end.
    EXPECT_GT(nChecks, 3);
}

// A spinning wait uses a core for its whole length (a loaded machine still
// gives it a good share); a sleeping one a few wake-ups' worth.
TEST_F(EventWaitTest, SleepsWhileItWaits)
{
    const double dCpuBefore = EventWaitThreadCpuMs();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(quorix_test::WaitUntil([] { return false; }, 1000));
    const double dCpuMs = EventWaitThreadCpuMs() - dCpuBefore;
    EXPECT_LT(dCpuMs, static_cast<double>(clock.elapsed()) / 10.0) << "over " << clock.elapsed() << " ms";
}
