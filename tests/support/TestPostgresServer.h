#pragma once
// A PostgreSQL server of its own for a test program.
//
// What works here (Debian, tests running as root): initdb and the server
// refuse root, so both run as the "postgres" user in a folder it owns;
// "initdb -A trust -U quorix --no-sync" makes a superuser "quorix" without a
// password in about half a second; the server runs as a direct child
// ("postgres -D <data> -k <folder> -p <port> -c listen_addresses=127.0.0.1",
// fsync off) rather than through pg_ctl, so it dies with the test program,
// and SIGINT (fast shutdown) stops it. The newest version folder under
// /usr/lib/postgresql/ is used. ODBC goes through psqlodbca.so, the ANSI
// driver, so the driver manager converts no characters; read-back goes
// through psql. The driver leaks a little memory for each statement the
// server refuses at prepare time: sanitizer builds of a test program that
// does so need "leak:psqlodbca.so" among its leak suppressions (see
// tests/platform/db/LeakSuppressions.cpp).

#include "tests/support/TestDatabase.h"

#include <string>
#include <vector>

class CTestPostgresServer : public CTestDatabaseServer {
public:
    std::string Name() const override { return "PostgreSQL"; }
    bool Start() override;

protected:
    std::vector<std::string> ServerCommand(int port) const override;
    void UsePort(int port) override;

private:
    std::string m_bin;
    std::string m_driver;
};
