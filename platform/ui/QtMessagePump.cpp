#include "platform/ui/QtMessagePump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <poll.h>
#include <time.h>

#include <cerrno>

namespace {

int g_waitDepth = 0;

bool IsReadable(int fd)
{
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, 0) > 0;
}

BOOL BlockingWait(int fd, DWORD timeoutMs)
{
    if (fd < 0) {
        timespec pause{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000L};
        while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
        return FALSE;
    }
    pollfd watched{fd, POLLIN, 0};
    return poll(&watched, 1, static_cast<int>(timeoutMs)) > 0 ? TRUE : FALSE;
}

bool OnGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

bool CQtMessagePump::IsWaiting()
{
    return g_waitDepth > 0;
}

BOOL CQtMessagePump::WaitEvents(int fd, DWORD timeoutMs)
{
    if (!OnGuiThread())
        return BlockingWait(fd, timeoutMs);

    ++g_waitDepth;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (fd >= 0 && IsReadable(fd)) {
        --g_waitDepth;
        return TRUE;
    }

    // The deadline and the descriptor are event sources of their own, so
    // one blocking pass of the dispatcher returns on whichever comes first:
    // the deadline, readable data, or any other event.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(static_cast<int>(timeoutMs));
    QSocketNotifier* notifier = nullptr;
    if (fd >= 0)
        notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    delete notifier;
    --g_waitDepth;
    return fd >= 0 && IsReadable(fd) ? TRUE : FALSE;
}
