#pragma once
// A throw-away database for tests, reached through ODBC by the code under
// test and through the database's own command-line client by the test, so
// that what the program stored is read back by a second, independent path.
//
// A database that cannot start makes the test fail with the reason and the
// server's log (Failure()); tests never skip for it.

#include "tests/support/ChildProcess.h"

#include <string>
#include <vector>

class CTestDatabase {
public:
    virtual ~CTestDatabase() = default;
    CTestDatabase(const CTestDatabase&) = delete;
    CTestDatabase& operator=(const CTestDatabase&) = delete;

    // "SQLite", "PostgreSQL" or "MariaDB".
    virtual std::string Name() const = 0;
    // Creates the database (and starts its server); false with Failure().
    virtual bool Start() = 0;
    // Stops the server, dropping its connections, and removes its files.
    virtual void Stop() = 0;

    bool IsReady() const { return m_ready; }
    // Why Start failed, with the server's log.
    const std::string& Failure() const { return m_failure; }
    // A DSN-less ODBC connect string, driver library path included.
    const std::string& ConnectString() const { return m_connect; }
    // The client's command line; Query appends the statement text.
    const std::vector<std::string>& ClientCommand() const { return m_client; }
    // Runs statements in the client: one output line per row, columns
    // separated by tabs, no headings.
    CommandResult Query(const std::string& sql) const;

protected:
    CTestDatabase() = default;
    // Records the failure with the log file's text.
    bool Fail(const std::string& reason, const std::string& logPath = {});

    bool m_ready = false;
    std::string m_failure;
    std::string m_connect;
    std::vector<std::string> m_client;
};

// The ODBC driver library of that file name, looked up in the system's
// driver folders; empty when it is not installed.
std::string TestOdbcDriverPath(const std::string& fileName);

// A test database with a server process of its own, on a loopback port
// that was free when it started, in a temporary folder removed at Stop.
class CTestDatabaseServer : public CTestDatabase {
public:
    ~CTestDatabaseServer() override;
    void Stop() override;
    int Port() const { return m_port; }

    // A real outage: the server goes as it does when its machine's
    // administrator stops it at once (PostgreSQL's immediate shutdown,
    // MariaDB's TERM), dropping every connection, and its data stays.
    // False when it did not end in time (it is killed then).
    bool Interrupt();
    // Starts it again on the same data and the same port, so that the data
    // sources that name it reach it again. False with Failure().
    bool Resume();

protected:
    struct ServerLaunch {
        // The user the server runs as (when the tests run as root).
        std::string m_user;
        // Stops it in order; also sent when the test program dies first.
        int m_stopSignal = 0;
        // The log text of a port taken by someone else in the meantime.
        std::string m_portTakenText;
        // Stops it as an outage does (Interrupt).
        int m_outageSignal = 0;
    };

    // The server's command line for the port.
    virtual std::vector<std::string> ServerCommand(int port) const = 0;
    // Sets the connect string and the client's command line for the port.
    virtual void UsePort(int port) = 0;

    // Starts the server and waits until its client gets an answer.
    bool Launch(const ServerLaunch& launch);

    CChildProcess m_server;
    std::string m_folder;
    std::string m_logPath;
    int m_port = 0;
    int m_stopSignal = 0;

private:
    enum class LaunchResult { Ready, PortTaken, Failed };
    LaunchResult LaunchOnce(const ServerLaunch& launch, int attempt);
    // Starts the server on m_port and waits until its client gets an answer.
    LaunchResult StartOnPort(const ServerLaunch& launch, int attempt);

    ServerLaunch m_launch;
    int m_launches = 0;
};
