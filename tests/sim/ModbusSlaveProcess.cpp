#include "tests/sim/ModbusSlaveProcess.h"

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 3000;
constexpr int kQuietMs = 50;

} // namespace

CModbusSlaveProcess::~CModbusSlaveProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        close(m_out);
}

bool CModbusSlaveProcess::Start(const std::vector<std::string>& args, std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe for the modbus slave";
        return false;
    }
    m_pid = fork();
    if (m_pid == 0) {
        // A test process that dies must not leave the slave holding the
        // pseudo-terminal and the test runner's output open.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        std::string program = QUORIX_MODBUS_SLAVE;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{program.data()};
        for (std::string& arg : copy)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    m_out = fds[0];
    const std::string ready = ReadOutput(kStartTimeoutMs);
    if (ready.find("READY") == std::string::npos) {
        error = "modbus slave did not start: " + ready;
        return false;
    }
    return true;
}

std::string CModbusSlaveProcess::ReadOutput(int timeoutMs)
{
    std::string text;
    pollfd pfd{m_out, POLLIN, 0};
    while (poll(&pfd, 1, timeoutMs) > 0) {
        char buffer[256];
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        timeoutMs = kQuietMs;
    }
    return text;
}
