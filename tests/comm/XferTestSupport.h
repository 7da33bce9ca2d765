#pragma once
// Support for the file-transfer tests: real transfer programs (lrzsz,
// gkermit) started as the far end of a link, a transfer window that
// records what it was shown and can press Cancel or pull the plug at a
// chosen byte count, scratch folders and random files.

#include "comm/CFileTransferDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace xfertest {

using Clock = std::chrono::steady_clock;

// A program on the far end of the link: stdin and stdout on the given
// descriptor (a terminal or a socket), stderr into a log, in its own folder.
class CPeerProcess {
public:
    CPeerProcess() = default;
    ~CPeerProcess() { Kill(); }
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    bool StartOnFd(const std::vector<std::string>& argv, int fd, const std::string& folder, std::string& error)
    {
        m_log = folder + "/.peer-" + argv.front() + ".log";
        m_pid = fork();
        if (m_pid < 0) {
            error = "fork failed";
            return false;
        }
        if (m_pid == 0) {
            setpgid(0, 0);
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            int log = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDIN_FILENO);
            dup2(fd, STDOUT_FILENO);
            if (log >= 0)
                dup2(log, STDERR_FILENO);
            int flags = fcntl(STDIN_FILENO, F_GETFL);
            fcntl(STDIN_FILENO, F_SETFL, flags & ~O_NONBLOCK);
            std::vector<char*> args;
            for (const std::string& arg : argv)
                args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        return true;
    }

    bool StartOnTty(const std::vector<std::string>& argv, const std::string& tty, const std::string& folder,
                    std::string& error)
    {
        int fd = open(tty.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0) {
            error = "cannot open " + tty;
            return false;
        }
        bool started = StartOnFd(argv, fd, folder, error);
        close(fd);
        return started;
    }

    // The program behind socat, which joins its standard input and output
    // (a socket pair) to the terminal.
    bool StartBridged(const std::vector<std::string>& argv, const std::string& tty, const std::string& folder,
                      std::string& error)
    {
        std::string command;
        for (const std::string& arg : argv)
            command += (command.empty() ? "" : " ") + arg;
        int null = open("/dev/null", O_RDWR);
        bool started = StartOnFd({"socat", "FILE:" + tty + ",raw,echo=0", "EXEC:" + command}, null, folder, error);
        close(null);
        return started;
    }

    // The exit status, or -1 when the program did not end within timeoutMs
    // (it is then killed).
    int Wait(int timeoutMs)
    {
        if (m_pid <= 0)
            return m_status;
        auto limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < limit) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return m_status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return -1;
    }

    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_status = -1;
    }

    std::string Log() const
    {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t m_pid = -1;
    int m_status = -1;
    std::string m_log;
};

// A loopback listener whose accepted connection a peer program takes over.
class CLoopbackListener {
public:
    ~CLoopbackListener()
    {
        if (m_listener >= 0)
            close(m_listener);
        if (m_connection >= 0)
            close(m_connection);
    }

    bool Listen()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        return true;
    }

    // The accepted connection, or -1 after timeoutMs.
    int Accept(int timeoutMs)
    {
        pollfd watched{m_listener, POLLIN, 0};
        if (poll(&watched, 1, timeoutMs) != 1)
            return -1;
        m_connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_connection;
    }

    // Closes our copy of the connection; the peer program keeps its own.
    void ReleaseConnection()
    {
        if (m_connection >= 0)
            close(m_connection);
        m_connection = -1;
    }

    int Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_connection = -1;
    int m_port = 0;
};

// What every transfer window of a test was shown, and when to act.
struct SDisplayRecord {
    std::vector<std::string> protocols;
    std::vector<std::string> files;
    std::vector<std::string> statuses;
    long maxBytes = 0;
    int windows = 0;
    int openWindows = 0;
    bool shownAtEnd = false;
    // Once the byte count reaches it: press Cancel, or run the action.
    long cancelAtBytes = -1;
    long actAtBytes = -1;
    std::function<void()> action;
    bool acted = false;
};

class CRecordingDisplay : public CFileTransferDisplay {
public:
    explicit CRecordingDisplay(SDisplayRecord& record)
        : m_record(record)
    {
        ++m_record.windows;
        ++m_record.openWindows;
    }
    ~CRecordingDisplay() override { --m_record.openWindows; }

    void SetProtocolText(LPCTSTR text) override { m_record.protocols.push_back(text); }
    void SetFileText(LPCTSTR text) override { m_record.files.push_back(text); }
    void SetStatusText(LPCTSTR text) override { m_record.statuses.push_back(text); }
    void SetCounts(long nBytes, long, int) override
    {
        m_bytes = nBytes;
        m_record.maxBytes = std::max(m_record.maxBytes, nBytes);
        if (m_record.actAtBytes >= 0 && nBytes >= m_record.actAtBytes && !m_record.acted && m_record.action) {
            m_record.acted = true;
            m_record.action();
        }
    }
    long GetByteCount() const override { return m_bytes; }
    void UpdateDisplay() override {}
    void Show(BOOL bShow) override { m_record.shownAtEnd = bShow != FALSE; }
    BOOL IsCancelled() const override
    {
        return m_record.cancelAtBytes >= 0 && m_bytes >= m_record.cancelAtBytes ? TRUE : FALSE;
    }

private:
    SDisplayRecord& m_record;
    long m_bytes = 0;
};

// Registers the recording window for one test.
class CScopedRecordingDisplay {
public:
    explicit CScopedRecordingDisplay(SDisplayRecord& record)
    {
        SetFileTransferDisplayFactory([&record] { return std::make_unique<CRecordingDisplay>(record); });
    }
    ~CScopedRecordingDisplay() { SetFileTransferDisplayFactory({}); }
};

// A scratch folder, removed with its contents.
class CScratchFolder {
public:
    CScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-xfer-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Sub(const std::string& name) const
    {
        std::filesystem::create_directories(m_path + "/" + name);
        return m_path + "/" + name;
    }

private:
    std::string m_path;
};

// Makes a folder the current one for a scope.
class CScopedCurrentFolder {
public:
    explicit CScopedCurrentFolder(const std::string& folder)
        : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CScopedCurrentFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_old, ignored);
    }

private:
    std::filesystem::path m_old;
};

inline std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whole files compared without printing them when they differ.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << "got " << got.size() << " bytes, expected " << expected.size()
                                         << ", first difference at " << at;
}

// The names in a folder, hidden ones (scratch files) included; peer logs
// left out.
inline std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(".peer-", 0) != 0)
            names.insert(name);
    }
    return names;
}

} // namespace xfertest
