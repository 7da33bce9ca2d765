#include "tests/support/ChildProcess.h"

#include "tests/support/SystemTempFolder.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPauseMs = 50;
constexpr int kKillWaitMs = 5000;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The user a child becomes, looked up before the fork (the child may only
// make async-signal-safe calls). Only root can switch, and only root needs
// to: the database servers refuse to run as root.
struct ChildUser {
    bool m_switch = false;
    bool m_known = true;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

ChildUser LookUpUser(const std::string& user)
{
    ChildUser ids;
    if (user.empty() || ::geteuid() != 0)
        return ids;
    const passwd* pw = ::getpwnam(user.c_str());
    ids.m_switch = true;
    ids.m_known = pw != nullptr;
    if (pw != nullptr) {
        ids.m_uid = pw->pw_uid;
        ids.m_gid = pw->pw_gid;
    }
    return ids;
}

// In the child.
bool SwitchUser(const ChildUser& ids)
{
    if (!ids.m_switch)
        return true;
    return ids.m_known && ::setgroups(0, nullptr) == 0 && ::setgid(ids.m_gid) == 0 && ::setuid(ids.m_uid) == 0;
}

// In the child, after any change of user (which clears the setting): the
// signal that arrives when the test process ends.
void FollowParent(pid_t parent, int deathSignal)
{
    ::prctl(PR_SET_PDEATHSIG, deathSignal);
    if (::getppid() != parent)
        ::_exit(1);
}

// The argument list for execvp, made in the parent: between fork and exec
// the child of a process with threads may not allocate (another thread may
// have held the allocator's lock at the fork, and the child would wait for
// it for ever).
std::vector<char*> ExecArguments(const std::vector<std::string>& argv)
{
    std::vector<char*> cargs;
    for (const std::string& arg : argv)
        cargs.push_back(const_cast<char*>(arg.c_str()));
    cargs.push_back(nullptr);
    return cargs;
}

// In the child.
[[noreturn]] void Exec(const std::vector<char*>& cargs)
{
    ::execvp(cargs[0], cargs.data());
    const char* reason = std::strerror(errno);
    (void)!::write(STDERR_FILENO, "cannot run ", 11);
    (void)!::write(STDERR_FILENO, cargs[0], std::strlen(cargs[0]));
    (void)!::write(STDERR_FILENO, ": ", 2);
    (void)!::write(STDERR_FILENO, reason, std::strlen(reason));
    ::_exit(127);
}

bool WaitExit(pid_t pid, int timeoutMs, int& status)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (MillisecondsLeft(deadline) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ExitCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Reads both pipes until they close or the deadline passes.
bool DrainPipes(int outFd, int errFd, CommandResult& result, Clock::time_point deadline)
{
    std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&result.m_output, &result.m_errors};
    int open = 2;
    while (open > 0) {
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        if (::poll(fds.data(), fds.size(), left) < 0 && errno != EINTR)
            return false;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
                continue;
            }
            fds[i].fd = -1;
            --open;
        }
    }
    return true;
}

} // namespace

std::string CommandResult::Describe() const
{
    std::ostringstream text;
    if (!m_started)
        text << "could not start";
    else if (m_timedOut)
        text << "timed out";
    else
        text << "exit code " << m_exitCode;
    if (!m_errors.empty())
        text << ": " << m_errors;
    return text.str();
}

CommandResult RunCommand(const std::vector<std::string>& argv, int timeoutMs, const std::string& user)
{
    CommandResult result;
    int outPipe[2];
    int errPipe[2];
    if (argv.empty() || ::pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    const ChildUser ids = LookUpUser(user);
    const std::vector<char*> cargs = ExecArguments(argv);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        if (!SwitchUser(ids))
            ::_exit(126);
        FollowParent(parent, SIGKILL);
        Exec(cargs);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid > 0) {
        result.m_started = true;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        result.m_timedOut = !DrainPipes(outPipe[0], errPipe[0], result, deadline);
        if (result.m_timedOut)
            ::kill(pid, SIGKILL);
        int status = 0;
        WaitExit(pid, result.m_timedOut ? kKillWaitMs : std::max(MillisecondsLeft(deadline), kKillWaitMs), status);
        result.m_exitCode = ExitCode(status);
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return result;
}

CChildProcess::~CChildProcess()
{
    Stop(SIGKILL, kKillWaitMs);
}

bool CChildProcess::Start(const std::vector<std::string>& argv, const std::string& logPath, int deathSignal,
                          const std::string& user, std::string& error)
{
    const int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logFd < 0) {
        error = "cannot create " + logPath + ": " + std::strerror(errno);
        return false;
    }
    const ChildUser ids = LookUpUser(user);
    if (ids.m_switch && ids.m_known)
        (void)::fchown(logFd, ids.m_uid, ids.m_gid);
    const std::vector<char*> cargs = ExecArguments(argv);
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        // Its own process group, so a terminal's Ctrl+C reaches the test
        // program, which then stops the server in order.
        ::setpgid(0, 0);
        if (!SwitchUser(ids))
            ::_exit(126);
        FollowParent(parent, deathSignal);
        Exec(cargs);
    }
    ::close(logFd);
    if (m_pid < 0) {
        error = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool CChildProcess::IsRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == 0)
        return true;
    m_pid = -1;
    return false;
}

bool CChildProcess::Stop(int signal, int timeoutMs, int* exitCode)
{
    if (exitCode != nullptr)
        *exitCode = -1;
    if (m_pid <= 0)
        return true;
    ::kill(m_pid, signal);
    int status = 0;
    const bool ended = WaitExit(m_pid, timeoutMs, status);
    if (!ended) {
        ::kill(m_pid, SIGKILL);
        WaitExit(m_pid, kKillWaitMs, status);
    }
    m_pid = -1;
    if (ended && exitCode != nullptr)
        *exitCode = ExitCode(status);
    return ended;
}

int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

std::string MakeTempFolder(const std::string& prefix, const std::string& owner)
{
    const bool bHandedOver = !owner.empty() && ::geteuid() == 0;
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent =
        bHandedOver ? SystemTempFolder() : std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
    std::string pattern = parent + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    if (bHandedOver) {
        const passwd* pw = ::getpwnam(owner.c_str());
        if (pw == nullptr || ::chown(pattern.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            std::error_code ec;
            std::filesystem::remove(pattern, ec);
            return {};
        }
    }
    return pattern;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void PauseBriefly()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
}
