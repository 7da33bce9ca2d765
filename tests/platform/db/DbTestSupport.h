#pragma once
// Support for the database class tests: a fixture over each of the three
// test databases (SQLite, PostgreSQL, MariaDB), shared by all tests of the
// program, with a connection opened on it and the helpers to run statements
// and read values back through the database's own client.

#include "platform/db/CDBException.h"
#include "platform/db/CDatabase.h"

#include "tests/support/SharedTestDatabases.h"

#include <gtest/gtest.h>

#include <string>

namespace dbtest {

// The error text of a database exception, freed after reading.
std::string TakeMessage(CDBException* e);

// Names the test case by its database: "Insert/PostgreSQL".
std::string KindName(const ::testing::TestParamInfo<TestDatabaseKind>& info);

class DatabaseKindTest : public ::testing::TestWithParam<TestDatabaseKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the statement through the class under test; a refusal fails the
    // test with the driver's message.
    void Exec(const std::string& sql);
    // Drops the table when it exists and creates it with the columns.
    void MakeTable(const std::string& table, const std::string& columns);
    // The output of the query in the database's own client, without the
    // final line break; fails the test when the client fails.
    std::string ClientValue(const std::string& sql);

    TestDatabaseKind Kind() const { return GetParam(); }
    CTestDatabase* m_server = nullptr;
    CDatabase m_db;
};

} // namespace dbtest
