#pragma once
// A MariaDB server of its own for a test program.
//
// What works here (Debian, tests running as root): "mariadb-install-db
// --no-defaults --auth-root-authentication-method=normal" into the
// temporary folder gives a root account without a password that may log
// in over TCP from 127.0.0.1; it needs --tmpdir in that folder too, as
// installations side by side in /tmp remove each other's temporary tables.
// The server runs as a direct child with --no-defaults (no system
// configuration), --user=root (it refuses root otherwise), its socket, pid
// file and temporary files in the folder, --port, and
// --bind-address=127.0.0.1 --skip-networking=0; SIGTERM stops it in order.
// Small InnoDB logs and no flushing keep the set-up at a few seconds. The
// tests' database is "quorix". ODBC goes through libmaodbc.so; read-back
// through the mariadb client.

#include "tests/support/TestDatabase.h"

#include <string>
#include <vector>

class CTestMariaDbServer : public CTestDatabaseServer {
public:
    std::string Name() const override { return "MariaDB"; }
    bool Start() override;

protected:
    std::vector<std::string> ServerCommand(int port) const override;
    void UsePort(int port) override;

private:
    std::string m_driver;
    bool m_databaseCreated = false;
};
