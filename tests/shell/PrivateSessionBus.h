#pragma once
// A D-Bus session bus of the test's own (dbus-daemon --session on a socket
// in a test folder), named in DBUS_SESSION_BUS_ADDRESS for as long as the
// object lives, and the clients of the program's data service run on it
// while this thread keeps the program's event loop turning.

#include "tests/shell/MainFrameTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/SystemPython.h"

#include <QElapsedTimer>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CPrivateSessionBus {
public:
    // How long the daemon may take to answer its first client.
    static constexpr int kStartDeadlineMs = 30000;

    bool Start(const std::filesystem::path& folder, std::string& error)
    {
        const std::string address = "unix:path=" + (folder / "session-bus").string();
        if (!m_daemon.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address},
                            (folder / "dbus-daemon.log").string(), SIGTERM, {}, error))
            return false;
        m_env = std::make_unique<CScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStartDeadlineMs) {
            const CommandResult answer = RunCommand({"gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                                                     "--object-path", "/org/freedesktop/DBus", "--method",
                                                     "org.freedesktop.DBus.GetId"},
                                                    5000);
            if (answer.Succeeded())
                return true;
            if (!m_daemon.IsRunning())
                break;
            PauseBriefly();
        }
        error = "dbus-daemon did not answer: " + ReadWholeFile(folder / "dbus-daemon.log");
        return false;
    }
    const char* Address() const { return std::getenv("DBUS_SESSION_BUS_ADDRESS"); }

    ~CPrivateSessionBus()
    {
        m_env.reset();
        m_daemon.Stop(SIGTERM, 10000);
    }

private:
    CChildProcess m_daemon;
    std::unique_ptr<CScopedEnv> m_env;
};

namespace dataservicetest {

constexpr int kClientTimeoutMs = 60000;

// Runs a client program to its end while the event loop turns, so that the
// program's service can answer it.
inline CommandResult RunClient(const std::vector<std::string>& argv, int timeoutMs = kClientTimeoutMs)
{
    std::atomic<bool> done{false};
    CommandResult result;
    std::thread client([&] {
        result = RunCommand(argv, timeoutMs);
        done = true;
    });
    mainframetest::PumpUntil([&] { return done.load(); }, timeoutMs + 10000);
    client.join();
    return result;
}

// A gdbus call of one of the service's methods.
inline CommandResult CallService(const std::string& method, const std::vector<std::string>& args = {})
{
    std::vector<std::string> argv{"gdbus", "call", "--session", "--dest", "org.quorix.Quorix", "--object-path",
                                  "/DataService", "--method", "org.quorix.Quorix.DataService." + method};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunClient(argv);
}

// The python3-dbus client (dataservice_client.py).
inline CommandResult RunPythonClient(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{testpython::Command(), QUORIX_SOURCE_DIR "/tests/shell/dataservice_client.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunClient(argv);
}

} // namespace dataservicetest
