// Waiting in the GUI tests for something the event loop brings about (a
// device's answer, a window, a stored sample) without keeping a core busy.
//
// QCoreApplication::processEvents(flags, maxtime) never blocks: it drops
// WaitForMoreEvents and returns at once when nothing is pending, so a loop
// around it spins for the whole wait and starves the simulators and the
// other tests of a loaded machine. WaitUntil sleeps in the event loop
// instead and wakes for every event.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <functional>

namespace quorix_test {

// How often a waiting loop wakes with no event of its own: a condition
// that changes outside the event loop (a file a simulator writes, another
// thread, the clock) is seen at most this late.
inline constexpr int kEventWaitTickMs = 10;

// Runs the event loop until the condition holds (true) or nLimitMs have
// passed without it holding (false). The condition is checked before the
// first wait, after every round of events and at least every
// kEventWaitTickMs.
inline bool WaitUntil(const std::function<bool()>& condition, int nLimitMs)
{
    QElapsedTimer clock;
    clock.start();
    // Its timeouts are events: they end each blocking round in time.
    QTimer tick;
    tick.setInterval(kEventWaitTickMs);
    tick.start();
    while (!condition()) {
        if (clock.elapsed() > nLimitMs)
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace quorix_test
