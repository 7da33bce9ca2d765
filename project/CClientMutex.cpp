// The computer-wide client mutex as a lock file.

#include "project/CClientMutex.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// How often a waiter tries the lock again: flock has no timed form.
constexpr std::chrono::milliseconds kRetryStep(5);

} // namespace

CClientMutex::~CClientMutex()
{
    Close();
}

std::string CClientMutex::LockPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/" + kName;
    // The shared temporary folder: the user's id keeps users apart.
    return "/tmp/" + std::string(kName) + "-" + std::to_string(::getuid());
}

BOOL CClientMutex::Open()
{
    Close();
    // O_NOFOLLOW: a link planted under the lock's name is refused, not
    // followed.
    m_nFile = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return m_nFile >= 0;
}

BOOL CClientMutex::Wait(DWORD timeoutMs)
{
    if (m_nFile < 0)
        return FALSE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(m_nFile, LOCK_EX | LOCK_NB) == 0) {
            m_bHeld = TRUE;
            return TRUE;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return FALSE;
        if (std::chrono::steady_clock::now() >= deadline)
            return FALSE;
        std::this_thread::sleep_for(kRetryStep);
    }
}

void CClientMutex::Release()
{
    if (m_nFile >= 0 && m_bHeld)
        ::flock(m_nFile, LOCK_UN);
    m_bHeld = FALSE;
}

void CClientMutex::Close()
{
    Release();
    if (m_nFile >= 0)
        ::close(m_nFile);
    m_nFile = -1;
}
