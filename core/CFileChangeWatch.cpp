#include "core/CFileChangeWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Whatever may change the file: made, removed, written, renamed in or out,
// its times or rights; and the folder itself removed or renamed.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// The watch is gone or points elsewhere now.
constexpr std::uint32_t kWatchLost = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW;

std::string ParentOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

CFileChangeWatch::CFileChangeWatch(std::string path)
    : m_path(std::move(path)), m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    Arm();
}

CFileChangeWatch::~CFileChangeWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CFileChangeWatch::Arm()
{
    if (m_fd < 0)
        return;
    if (m_wd >= 0)
        ::inotify_rm_watch(m_fd, m_wd);
    m_wd = -1;
    const std::string parent = ParentOf(m_path);
    for (std::string folder = parent;; folder = ParentOf(folder)) {
        m_wd = ::inotify_add_watch(m_fd, folder.c_str(), kFolderEvents | IN_ONLYDIR);
        if (m_wd >= 0) {
            m_bWatchingParent = folder == parent;
            return;
        }
        if (folder == "/" || folder == ".")
            return;
    }
}

bool CFileChangeWatch::TakeReports()
{
    bool bChanged = false;
    bool bRearm = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t nRead = ::read(m_fd, buffer, sizeof buffer);
        if (nRead <= 0)
            break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= nRead;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Reports of a watch given up before are stale.
            if (event.wd != m_wd && (event.mask & IN_Q_OVERFLOW) == 0)
                continue;
            bChanged = true;
            // Above the missing folder, a change may be the folder coming.
            if ((event.mask & kWatchLost) != 0 || !m_bWatchingParent)
                bRearm = true;
        }
    }
    if (bRearm)
        Arm();
    return bChanged;
}

bool CFileChangeWatch::MayHaveChanged(std::uint64_t nNowMs)
{
    if (m_fd < 0 || m_wd < 0) {
        Arm();
        return true;
    }
    const bool bReports = m_bLoopTakesReports ? std::exchange(m_bReportsTaken, false) : TakeReports();
    if (!m_bFirst && !bReports && nNowMs - m_nLastLookMs < kLongestQuietMs)
        return false;
    m_bFirst = false;
    m_nLastLookMs = nNowMs;
    return true;
}

void CFileChangeWatch::TakeWaitingReports()
{
    if (m_fd >= 0 && TakeReports())
        m_bReportsTaken = true;
}
