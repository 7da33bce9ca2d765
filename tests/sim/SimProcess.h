#pragma once
// A device simulator from tests/sim/ run as a child process for one test:
// started with its arguments, it reports where it listens (a pseudo-terminal
// path or a loopback TCP port) and writes one line per event to a file that
// the test reads. The child ends with the object, or with the test process.

#include <string>
#include <vector>
#include <sys/types.h>

class CSimProcess {
public:
    CSimProcess() = default;
    ~CSimProcess();
    CSimProcess(const CSimProcess&) = delete;
    CSimProcess& operator=(const CSimProcess&) = delete;

    // Runs "python3 <script> --events <file> <args...>" and waits for its
    // first line. False with the reason when it does not come within a few
    // seconds.
    bool Start(const std::string& script, const std::vector<std::string>& args, std::string& error);
    void Stop();

    bool IsTcp() const { return m_port > 0; }
    const std::string& PtyPath() const { return m_ptyPath; }
    int TcpPort() const { return m_port; }

    // Every event line written so far.
    std::vector<std::string> Events() const;
    // The rest of every event line so far that begins with the prefix.
    std::vector<std::string> EventsAfter(const std::string& prefix) const;
    // True when a line containing the text appears within timeoutMs.
    bool WaitEvent(const std::string& text, int timeoutMs) const { return WaitEventCount(text, 1, timeoutMs); }
    // True when at least count lines contain the text within timeoutMs.
    bool WaitEventCount(const std::string& text, int count, int timeoutMs) const;
    // Lines that contain the text.
    int CountEvents(const std::string& text) const;
    bool HasEvent(const std::string& text) const { return CountEvents(text) > 0; }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_folder;
    std::string m_eventsPath;
    std::string m_ptyPath;
    int m_port = 0;
};
