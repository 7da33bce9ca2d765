#pragma once
// Programs that the test servers run: a long-lived server as a child
// process (ended with the object, or by the system when the test process
// dies first), and one-shot commands whose output the caller reads.
// Plain POSIX; running as root, a program can be run as another user
// (database servers refuse to run as root).

#include <string>
#include <sys/types.h>
#include <vector>

struct CommandResult {
    bool m_started = false;
    bool m_timedOut = false;
    int m_exitCode = -1;
    std::string m_output; // standard output
    std::string m_errors; // standard error
    bool Succeeded() const { return m_started && !m_timedOut && m_exitCode == 0; }
    // The exit code and the error output, for a failure message.
    std::string Describe() const;
};

// Runs the command to its end (killed after timeoutMs), as the named user
// when one is given and the test runs as root.
CommandResult RunCommand(const std::vector<std::string>& argv, int timeoutMs, const std::string& user = {});

class CChildProcess {
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts the program with both output streams appended to logPath.
    // deathSignal reaches it when the test process ends without stopping it
    // (or when the thread that started it ends: start servers from the
    // test program's main thread).
    bool Start(const std::vector<std::string>& argv, const std::string& logPath, int deathSignal,
               const std::string& user, std::string& error);
    bool IsRunning();
    // Sends the signal and waits for the exit; kills it after timeoutMs.
    // True when it ended by itself within the time. exitCode, when given,
    // receives the exit status, or -1 when the program did not exit normally.
    bool Stop(int signal, int timeoutMs, int* exitCode = nullptr);
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
};

// A loopback TCP port that nothing listens on at the moment of asking.
int FreeLoopbackPort();
// A new private folder (mode 0700) under the temporary folder. With a user
// given, when the test runs as root, it is that user's and lies under the
// system's temporary folder, where the user reaches it; the caller removes
// it. Empty when it cannot be made.
std::string MakeTempFolder(const std::string& prefix, const std::string& owner = {});
// The whole file, or empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Blocks for a short while between readiness checks of a starting server.
void PauseBriefly();
