#include "tests/support/TestMariaDbServer.h"

#include <csignal>
#include <unistd.h>

namespace {

constexpr char kDatabase[] = "quorix";
constexpr char kDriverLibrary[] = "libmaodbc.so";
constexpr int kInstallTimeoutMs = 180000;

// Options shared by the installation and the server: the defaults size the
// InnoDB log at 96 MB and flush every commit, which only slows tests down.
const std::vector<std::string> kStorageOptions = {
    "--innodb-log-file-size=4M",
    "--innodb-buffer-pool-size=32M",
    "--innodb-flush-method=nosync",
    "--innodb-flush-log-at-trx-commit=0",
    "--skip-name-resolve",
};

// The server refuses to run as root unless told to.
std::vector<std::string> UserOption()
{
    if (::geteuid() == 0)
        return {"--user=root"};
    return {};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

bool CTestMariaDbServer::Start()
{
    Stop();
    m_databaseCreated = false;
    m_driver = TestOdbcDriverPath(kDriverLibrary);
    if (m_driver.empty())
        return Fail(std::string("ODBC driver ") + kDriverLibrary + " not found");
    m_folder = MakeTempFolder("quorix-mariadb");
    if (m_folder.empty())
        return Fail("cannot make a temporary folder");

    // Its own temporary folder: installations running side by side in /tmp
    // remove each other's temporary tables.
    std::vector<std::string> install = {"mariadb-install-db", "--no-defaults", "--datadir=" + m_folder + "/data",
                                        "--tmpdir=" + m_folder, "--auth-root-authentication-method=normal",
                                        "--skip-test-db"};
    Append(install, UserOption());
    Append(install, kStorageOptions);
    const CommandResult installed = RunCommand(install, kInstallTimeoutMs);
    if (!installed.Succeeded())
        return Fail("mariadb-install-db failed: " + installed.Describe() + installed.m_output);
    if (!Launch({"", SIGTERM, "Address already in use", SIGTERM}))
        return false;
    const CommandResult created = Query(std::string("CREATE DATABASE ") + kDatabase);
    if (!created.Succeeded())
        return Fail("cannot create the database: " + created.Describe(), m_logPath);
    m_databaseCreated = true;
    UsePort(m_port);
    m_ready = true;
    return true;
}

std::vector<std::string> CTestMariaDbServer::ServerCommand(int port) const
{
    std::vector<std::string> command = {"mariadbd", "--no-defaults", "--datadir=" + m_folder + "/data",
                                        "--socket=" + m_folder + "/mysqld.sock", "--pid-file=" + m_folder + "/mysqld.pid",
                                        "--tmpdir=" + m_folder, "--port=" + std::to_string(port),
                                        "--bind-address=127.0.0.1", "--skip-networking=0", "--log-error=" + m_logPath};
    Append(command, UserOption());
    Append(command, kStorageOptions);
    return command;
}

void CTestMariaDbServer::UsePort(int port)
{
    const std::string portText = std::to_string(port);
    m_client = {"mariadb", "--no-defaults", "--protocol=TCP", "-h", "127.0.0.1", "-P", portText, "-u", "root",
                "--batch", "--raw", "--skip-column-names"};
    // Until the tests' database exists, the client names none.
    if (m_databaseCreated)
        m_client.push_back(std::string("--database=") + kDatabase);
    m_client.push_back("-e");
    m_connect = "Driver=" + m_driver + ";Server=127.0.0.1;Port=" + portText + ";Database=" + kDatabase +
                ";Uid=root;Pwd=;";
}
