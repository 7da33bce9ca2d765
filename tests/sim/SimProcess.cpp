#include "tests/sim/SimProcess.h"
#include "tests/support/SystemPython.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Only a simulator that never starts waits this out; on a loaded machine
// Python alone can take several seconds to come up.
constexpr int kStartTimeoutMs = 30000;

bool ReadFirstLine(int fd, std::string& line, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    line.clear();
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char ch = 0;
        if (::read(fd, &ch, 1) != 1)
            return false;
        if (ch == '\n')
            return true;
        line += ch;
    }
}

} // namespace

CSimProcess::~CSimProcess()
{
    Stop();
}

bool CSimProcess::Start(const std::string& script, const std::vector<std::string>& args, std::string& error)
{
    Stop();
    std::string pattern = (std::filesystem::temp_directory_path() / "quorix-sim-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        error = "cannot make a folder for the simulator's events";
        return false;
    }
    m_folder = buffer.data();
    m_eventsPath = m_folder + "/events.txt";
    std::ofstream(m_eventsPath).close();

    const std::string python = testpython::Command();
    std::vector<std::string> argv{python, "-u", script, "--events", m_eventsPath};
    argv.insert(argv.end(), args.begin(), args.end());
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        error = "pipe failed";
        return false;
    }
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> cargs;
        for (std::string& arg : argv)
            cargs.push_back(arg.data());
        cargs.push_back(nullptr);
        ::execvp(cargs[0], cargs.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    m_stdout = pipeFds[0];
    if (m_pid < 0) {
        error = "fork failed";
        return false;
    }
    std::string line;
    if (!ReadFirstLine(m_stdout, line, kStartTimeoutMs)) {
        error = "the simulator did not start: " + script;
        Stop();
        return false;
    }
    if (line.rfind("PTY ", 0) == 0) {
        m_ptyPath = line.substr(4);
        return true;
    }
    if (line.rfind("TCP ", 0) == 0) {
        m_port = std::atoi(line.c_str() + 4);
        return m_port > 0;
    }
    error = "unexpected first line from the simulator: " + line;
    Stop();
    return false;
}

void CSimProcess::Stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    if (m_stdout >= 0) {
        ::close(m_stdout);
        m_stdout = -1;
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }
    // A stopped simulator listens nowhere: a port or path kept from an
    // earlier run would make the next start over the other link look like
    // this one.
    m_ptyPath.clear();
    m_port = 0;
}

std::vector<std::string> CSimProcess::Events() const
{
    std::vector<std::string> lines;
    std::ifstream file(m_eventsPath);
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CSimProcess::EventsAfter(const std::string& prefix) const
{
    std::vector<std::string> rests;
    for (const std::string& line : Events()) {
        if (line.rfind(prefix, 0) == 0)
            rests.push_back(line.substr(prefix.size()));
    }
    return rests;
}

int CSimProcess::CountEvents(const std::string& text) const
{
    int count = 0;
    for (const std::string& line : Events()) {
        if (line.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

bool CSimProcess::WaitEventCount(const std::string& text, int count, int timeoutMs) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (CountEvents(text) >= count)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
