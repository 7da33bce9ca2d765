#include "tests/support/SharedTestDatabases.h"

#include "tests/support/TestMariaDbServer.h"
#include "tests/support/TestPostgresServer.h"
#include "tests/support/TestSqliteDatabase.h"

#include <map>

const std::vector<TestDatabaseKind>& AllTestDatabaseKinds()
{
    static const std::vector<TestDatabaseKind> kinds = {TestDatabaseKind::Sqlite, TestDatabaseKind::Postgres,
                                                        TestDatabaseKind::MariaDb};
    return kinds;
}

std::string TestDatabaseKindName(TestDatabaseKind kind)
{
    switch (kind) {
    case TestDatabaseKind::Sqlite:
        return "SQLite";
    case TestDatabaseKind::Postgres:
        return "PostgreSQL";
    case TestDatabaseKind::MariaDb:
        return "MariaDB";
    }
    return "Unknown";
}

std::unique_ptr<CTestDatabase> NewTestDatabase(TestDatabaseKind kind)
{
    switch (kind) {
    case TestDatabaseKind::Sqlite:
        return std::make_unique<CTestSqliteDatabase>();
    case TestDatabaseKind::Postgres:
        return std::make_unique<CTestPostgresServer>();
    case TestDatabaseKind::MariaDb:
        return std::make_unique<CTestMariaDbServer>();
    }
    return nullptr;
}

CTestDatabase& SharedTestDatabase(TestDatabaseKind kind)
{
    // Destroyed at exit, which stops the servers.
    static std::map<TestDatabaseKind, std::unique_ptr<CTestDatabase>> shared;
    std::unique_ptr<CTestDatabase>& database = shared[kind];
    if (!database) {
        database = NewTestDatabase(kind);
        database->Start();
    }
    return *database;
}
