#pragma once
// The test databases a test program shares: each kind is started on first
// use and stopped when the program ends, never once per test. (CTest runs
// every test in a process of its own, so a test that needs one kind starts
// only that one.) Tests that stop a server make their own instead.
//
//     CTestDatabase& db = SharedTestDatabase(TestDatabaseKind::Postgres);
//     ASSERT_TRUE(db.IsReady()) << db.Failure();

#include "tests/support/TestDatabase.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

enum class TestDatabaseKind { Sqlite, Postgres, MariaDb };

// Every kind, for tables of cases over the three databases.
const std::vector<TestDatabaseKind>& AllTestDatabaseKinds();
// "SQLite", "PostgreSQL", "MariaDB": also usable as a test name suffix.
std::string TestDatabaseKindName(TestDatabaseKind kind);
// Test output shows the kind by its name.
inline void PrintTo(TestDatabaseKind kind, std::ostream* os)
{
    *os << TestDatabaseKindName(kind);
}

// A new, not yet started database of the kind.
std::unique_ptr<CTestDatabase> NewTestDatabase(TestDatabaseKind kind);
// The program's shared database of the kind, started on the first call.
CTestDatabase& SharedTestDatabase(TestDatabaseKind kind);
