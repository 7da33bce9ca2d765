#include "shell/CStopSignalWatcher.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One program, one watcher: the handler can reach only static storage.
int g_signalPipe[2] = {-1, -1};
std::atomic<bool> g_bStopRequested{false};

extern "C" void OnStopSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void ClosePipe()
{
    for (int& fd : g_signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

CStopSignalWatcher::CStopSignalWatcher() = default;

bool CStopSignalWatcher::IsStopRequested()
{
    return g_bStopRequested.load();
}

void CStopSignalWatcher::SetOnStopRequested(std::function<void()> onStopRequested)
{
    m_onStopRequested = std::move(onStopRequested);
}

void CStopSignalWatcher::SetOnDeadline(int deadlineMs, std::function<void()> onDeadline)
{
    m_nDeadlineMs = deadlineMs;
    m_onDeadline = std::move(onDeadline);
}

CStopSignalWatcher::~CStopSignalWatcher()
{
    if (!m_pNotifier)
        return;
    std::signal(SIGTERM, SIG_DFL);
    g_bStopRequested.store(false);
    m_pDeadlineTimer.reset();
    m_pRetryTimer.reset();
    m_pNotifier.reset();
    ClosePipe();
}

bool CStopSignalWatcher::Watch()
{
    if (m_pNotifier)
        return true;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        ClosePipe();
        return false;
    }
    m_pNotifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] { OnSignalled(); });
    return true;
}

void CStopSignalWatcher::OnSignalled()
{
    char bytes[16];
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (!g_bStopRequested.exchange(true)) {
        if (m_onStopRequested)
            m_onStopRequested();
        StartDeadline();
    }
    PostClose();
    if (!m_pRetryTimer) {
        m_pRetryTimer = std::make_unique<QTimer>();
        m_pRetryTimer->setInterval(kCloseRetryMs);
        QObject::connect(m_pRetryTimer.get(), &QTimer::timeout, [] { PostClose(); });
    }
    m_pRetryTimer->start();
}

void CStopSignalWatcher::StartDeadline()
{
    m_pDeadlineTimer = std::make_unique<QTimer>();
    m_pDeadlineTimer->setSingleShot(true);
    QObject::connect(m_pDeadlineTimer.get(), &QTimer::timeout, [this] {
        if (m_onDeadline)
            m_onDeadline();
        else
            std::_Exit(EXIT_FAILURE);
    });
    m_pDeadlineTimer->start(m_nDeadlineMs);
}

void CStopSignalWatcher::PostClose()
{
    // A signal during the exit, with the frame already gone, has nothing
    // left to close.
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->PostMessage(WM_CLOSE);
}
