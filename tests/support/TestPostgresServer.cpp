#include "tests/support/TestPostgresServer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr char kServerUser[] = "postgres";
constexpr char kDatabaseUser[] = "quorix";
constexpr char kDatabase[] = "postgres";
constexpr char kDriverLibrary[] = "psqlodbca.so";
constexpr int kInitTimeoutMs = 120000;

// The bin folder of the newest installed version.
std::string PostgresBinFolder()
{
    std::error_code ec;
    int best = -1;
    std::string folder;
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const int version = std::atoi(entry.path().filename().c_str());
        if (version > best && fs::exists(entry.path() / "bin" / "postgres")) {
            best = version;
            folder = (entry.path() / "bin").string();
        }
    }
    return folder;
}

} // namespace

bool CTestPostgresServer::Start()
{
    Stop();
    m_bin = PostgresBinFolder();
    if (m_bin.empty())
        return Fail("no server under /usr/lib/postgresql/*/bin");
    m_driver = TestOdbcDriverPath(kDriverLibrary);
    if (m_driver.empty())
        return Fail(std::string("ODBC driver ") + kDriverLibrary + " not found");
    m_folder = MakeTempFolder("quorix-pg", kServerUser);
    if (m_folder.empty())
        return Fail("cannot make a temporary folder");

    const CommandResult init = RunCommand({m_bin + "/initdb", "-D", m_folder + "/data", "-A", "trust", "-U",
                                           kDatabaseUser, "--no-sync", "-E", "UTF8", "--locale=C"},
                                          kInitTimeoutMs, kServerUser);
    if (!init.Succeeded())
        return Fail("initdb failed: " + init.Describe() + init.m_output);
    // SIGQUIT is the immediate shutdown ("pg_ctl stop -m immediate").
    if (!Launch({kServerUser, SIGINT, "already in use", SIGQUIT}))
        return false;
    m_ready = true;
    return true;
}

std::vector<std::string> CTestPostgresServer::ServerCommand(int port) const
{
    // Without fsync a commit costs no disk wait, and it is still written to
    // the system before it is answered, so a server stopped at once
    // (Interrupt) keeps every commit it acknowledged, as a real one does.
    return {m_bin + "/postgres", "-D", m_folder + "/data", "-k", m_folder, "-p", std::to_string(port),
            "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "full_page_writes=off"};
}

void CTestPostgresServer::UsePort(int port)
{
    const std::string portText = std::to_string(port);
    m_client = {m_bin + "/psql", "-h", "127.0.0.1", "-p", portText, "-U", kDatabaseUser, "-d", kDatabase,
                "-X", "-q", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-c"};
    m_connect = "Driver=" + m_driver + ";Server=127.0.0.1;Port=" + portText + ";Database=" + kDatabase +
                ";Uid=" + kDatabaseUser + ";";
}
