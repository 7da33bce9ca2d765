#include "tests/support/TestDatabase.h"

#include "platform/db/OdbcDataSources.h"

#include <chrono>
#include <csignal>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kQueryTimeoutMs = 60000;
// A loaded two-core machine can take a while to start a server.
constexpr int kStartTimeoutMs = 90000;
constexpr int kStopTimeoutMs = 30000;
// A port taken between the check and the server's bind gets another try.
constexpr int kPortAttempts = 3;

} // namespace

CommandResult CTestDatabase::Query(const std::string& sql) const
{
    std::vector<std::string> argv = m_client;
    argv.push_back(sql);
    return RunCommand(argv, kQueryTimeoutMs);
}

bool CTestDatabase::Fail(const std::string& reason, const std::string& logPath)
{
    m_ready = false;
    m_failure = Name() + " test database: " + reason;
    if (!logPath.empty())
        m_failure += "\n--- " + logPath + " ---\n" + ReadTextFile(logPath);
    return false;
}

std::string TestOdbcDriverPath(const std::string& fileName)
{
    return FindOdbcDriverLibrary(fileName.c_str()).GetStdString();
}

CTestDatabaseServer::~CTestDatabaseServer()
{
    // Stop is virtual, but here only this part of the object is left.
    CTestDatabaseServer::Stop();
}

void CTestDatabaseServer::Stop()
{
    m_ready = false;
    m_server.Stop(m_stopSignal != 0 ? m_stopSignal : SIGTERM, kStopTimeoutMs);
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        m_folder.clear();
    }
}

bool CTestDatabaseServer::Interrupt()
{
    m_ready = false;
    const int signal = m_launch.m_outageSignal != 0 ? m_launch.m_outageSignal : SIGTERM;
    return m_server.Stop(signal, kStopTimeoutMs);
}

bool CTestDatabaseServer::Resume()
{
    if (m_folder.empty() || m_port == 0)
        return Fail("nothing to resume");
    if (StartOnPort(m_launch, m_launches++) != LaunchResult::Ready)
        return Fail("the server did not come back on port " + std::to_string(m_port), m_logPath);
    m_ready = true;
    return true;
}

bool CTestDatabaseServer::Launch(const ServerLaunch& launch)
{
    m_launch = launch;
    m_stopSignal = launch.m_stopSignal;
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        switch (LaunchOnce(launch, attempt)) {
        case LaunchResult::Ready:
            return true;
        case LaunchResult::PortTaken:
            continue;
        case LaunchResult::Failed:
            return false;
        }
    }
    return Fail("no free port after several tries", m_logPath);
}

CTestDatabaseServer::LaunchResult CTestDatabaseServer::LaunchOnce(const ServerLaunch& launch, int attempt)
{
    m_port = FreeLoopbackPort();
    if (m_port == 0) {
        Fail("no free loopback port");
        return LaunchResult::Failed;
    }
    UsePort(m_port);
    m_launches = attempt + 1;
    return StartOnPort(launch, attempt);
}

CTestDatabaseServer::LaunchResult CTestDatabaseServer::StartOnPort(const ServerLaunch& launch, int attempt)
{
    m_logPath = m_folder + "/server-" + std::to_string(attempt) + ".log";
    std::string error;
    if (!m_server.Start(ServerCommand(m_port), m_logPath, launch.m_stopSignal, launch.m_user, error)) {
        Fail(error);
        return LaunchResult::Failed;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (Clock::now() < deadline) {
        if (Query("SELECT 1").Succeeded())
            return LaunchResult::Ready;
        if (!m_server.IsRunning()) {
            if (ReadTextFile(m_logPath).find(launch.m_portTakenText) != std::string::npos)
                return LaunchResult::PortTaken;
            Fail("the server ended while starting", m_logPath);
            return LaunchResult::Failed;
        }
        PauseBriefly();
    }
    m_server.Stop(launch.m_stopSignal, kStopTimeoutMs);
    Fail("the server did not accept connections in time", m_logPath);
    return LaunchResult::Failed;
}
