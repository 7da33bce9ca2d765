#pragma once
// An SQLite database file of its own for a test program, in a temporary
// folder removed at Stop. No server: ODBC goes through libsqlite3odbc.so
// with Database= the file, read-back through the sqlite3 client.

#include "tests/support/TestDatabase.h"

#include <string>

class CTestSqliteDatabase : public CTestDatabase {
public:
    CTestSqliteDatabase() = default;
    ~CTestSqliteDatabase() override;

    std::string Name() const override { return "SQLite"; }
    bool Start() override;
    void Stop() override;
    const std::string& DatabasePath() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};
