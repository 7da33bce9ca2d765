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

    // With bAnyUser the bus lets every user of the machine connect (a
    // session bus lets its own user only), so that the service's own check
    // of its callers can be seen.
    bool Start(const std::filesystem::path& folder, std::string& error, bool bAnyUser = false)
    {
        const std::string socket = (folder / "session-bus").string();
        const std::string address = "unix:path=" + socket;
        std::vector<std::string> argv{"dbus-daemon", "--nofork", "--nopidfile"};
        if (bAnyUser) {
            const std::filesystem::path config = folder / "any-user-bus.conf";
            WriteWholeFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                   "<busconfig><type>session</type><listen>" + address +
                                       "</listen><auth>EXTERNAL</auth>"
                                       "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                                       "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                       "</policy></busconfig>\n");
            // The other user reaches the socket through the folder, which
            // lies where every user reaches (SystemTempFolder): the folders
            // above it are not the test's to open.
            std::filesystem::permissions(folder, std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::add);
            argv.push_back("--config-file=" + config.string());
        } else {
            argv.push_back("--session");
            argv.push_back("--address=" + address);
        }
        if (!m_daemon.Start(argv, (folder / "dbus-daemon.log").string(), SIGTERM, {}, error))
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

// The python3-dbus client (dataservice_client.py), as the user given
// (when the test runs as root). Another user runs a copy in a folder of its
// own under the system's temporary folder: the checkout may lie where only
// its owner reaches.
inline CommandResult RunPythonClient(const std::vector<std::string>& args, const std::string& user = {})
{
    const std::string script = QUORIX_SOURCE_DIR "/tests/shell/dataservice_client.py";
    std::string handedOver;
    if (!user.empty() && ::geteuid() == 0) {
        handedOver = MakeTempFolder("quorix-dbus-client", user);
        std::error_code ec;
        if (handedOver.empty() ||
            !std::filesystem::copy_file(script, handedOver + "/dataservice_client.py", ec)) {
            CommandResult failed;
            failed.m_errors = "the client cannot be handed to " + user + "\n";
            return failed;
        }
    }
    std::vector<std::string> argv{testpython::Command(),
                                  handedOver.empty() ? script : handedOver + "/dataservice_client.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::atomic<bool> done{false};
    CommandResult result;
    std::thread client([&] {
        result = RunCommand(argv, kClientTimeoutMs, user);
        done = true;
    });
    mainframetest::PumpUntil([&] { return done.load(); }, kClientTimeoutMs + 10000);
    client.join();
    if (!handedOver.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(handedOver, ec);
    }
    return result;
}

} // namespace dataservicetest
