#include "tests/sim/PtyPair.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(5);
constexpr auto kStopLimit = std::chrono::seconds(2);
constexpr auto kWriteLimit = std::chrono::seconds(5);
constexpr auto kPollPause = std::chrono::milliseconds(10);

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CPtyPair::~CPtyPair()
{
    Stop();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool CPtyPair::Start(std::string& error)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quorix-pty-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    if (mkdtemp(folder.data()) == nullptr) {
        error = "cannot make a temporary folder";
        return false;
    }
    m_folder = folder.data();
    m_endA = m_folder + "/a";
    m_endB = m_folder + "/b";
    const std::string log = m_folder + "/socat.log";
    const std::string addressA = "pty,raw,echo=0,link=" + m_endA;
    const std::string addressB = "pty,raw,echo=0,link=" + m_endB;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>("socat"), const_cast<char*>("-d"), const_cast<char*>("-d"),
                    const_cast<char*>(addressA.c_str()), const_cast<char*>(addressB.c_str()), nullptr};
    int spawned = posix_spawnp(&m_socat, "socat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_socat = -1;
        error = "cannot start socat (install it with scripts/install-deps)";
        return false;
    }

    auto limit = Clock::now() + kStartLimit;
    while (Clock::now() < limit) {
        std::error_code ignored;
        if (std::filesystem::exists(m_endA, ignored) && std::filesystem::exists(m_endB, ignored))
            return true;
        int status = 0;
        if (waitpid(m_socat, &status, WNOHANG) == m_socat) {
            m_socat = -1;
            error = "socat ended early: " + ReadWholeFile(log);
            return false;
        }
        std::this_thread::sleep_for(kPollPause);
    }
    error = "socat made no terminals in time: " + ReadWholeFile(log);
    return false;
}

void CPtyPair::Stop()
{
    if (m_socat <= 0)
        return;
    kill(m_socat, SIGTERM);
    auto limit = Clock::now() + kStopLimit;
    while (Clock::now() < limit) {
        if (waitpid(m_socat, nullptr, WNOHANG) == m_socat) {
            m_socat = -1;
            return;
        }
        std::this_thread::sleep_for(kPollPause);
    }
    kill(m_socat, SIGKILL);
    waitpid(m_socat, nullptr, 0);
    m_socat = -1;
}

CPtyPeer::~CPtyPeer()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CPtyPeer::Open(const std::string& path, std::string& error)
{
    m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        error = "cannot open " + path;
        return false;
    }
    termios tio{};
    tcgetattr(m_fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_fd, TCSANOW, &tio);
    return true;
}

bool CPtyPeer::Write(const std::string& bytes)
{
    size_t done = 0;
    auto limit = Clock::now() + kWriteLimit;
    while (done < bytes.size() && Clock::now() < limit) {
        ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd watched{m_fd, POLLOUT, 0};
        poll(&watched, 1, 50);
    }
    return done == bytes.size();
}

std::string CPtyPeer::Read(size_t count, int timeoutMs)
{
    std::string got;
    auto limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < count) {
        char chunk[256];
        ssize_t n = read(m_fd, chunk, std::min(sizeof(chunk), count - got.size()));
        if (n > 0) {
            got.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd watched{m_fd, POLLIN, 0};
        poll(&watched, 1, static_cast<int>(left));
    }
    return got;
}

CScopedComPort::CScopedComPort(int comNumber, const std::string& path)
    : m_name("QUORIX_COM" + std::to_string(comNumber))
{
    const char* old = std::getenv(m_name.c_str());
    m_hadValue = old != nullptr;
    if (m_hadValue)
        m_oldValue = old;
    setenv(m_name.c_str(), path.c_str(), 1);
}

CScopedComPort::~CScopedComPort()
{
    if (m_hadValue)
        setenv(m_name.c_str(), m_oldValue.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}
