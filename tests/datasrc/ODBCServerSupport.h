#pragma once
// Support for the project database tests on real databases: a user data
// source for a test database in a sandboxed ODBC configuration, a project
// path in a throw-away folder, and read-back through the database's own
// client.

#include "ODBCTestSupport.h"

#include "datasrc/CODBCDBase.h"
#include "platform/db/CDBException.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/SharedTestDatabases.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace odbctest {

// Registers a user data source of that name for the test database, its
// connection attributes written under the names each driver reads; the
// elements of replaced ("Uid" to its value, say) take the place of the
// database's own. FALSE with the reason in error.
bool RegisterTestDataSource(const CTestDatabase& database, const std::string& name, std::string& error,
                            const std::map<std::string, std::string>& replaced = {});

// The settings each database needs of a user: PostgreSQL has TIMESTAMP
// for times and SERIAL for counters; MariaDB is set up as MySQL (type 4).
void UseSettingsFor(TestDatabaseKind kind, CAppProfile& profile, CODBCConfig& config);

// A throw-away folder holding the project file's place ("<name>.qpr").
class CTempProject {
public:
    explicit CTempProject(const std::string& name = "Lake");
    ~CTempProject();
    CTempProject(const CTempProject&) = delete;
    CTempProject& operator=(const CTempProject&) = delete;

    const std::string& Path() const { return m_path; }
    const std::string& Folder() const { return m_folder; }
    std::string ODBCFolder() const;
    std::string BackupPath() const { return ODBCFolder() + "/fbackup.sql"; }
    // The files of the ODBC folder, by name.
    std::vector<std::string> ODBCFiles() const;

private:
    std::string m_folder;
    std::string m_path;
};

void WriteText(const std::string& path, const std::string& text);

// The client's output of the query, without the last line break; the
// test fails when the client does.
std::string ClientValue(const CTestDatabase& database, const std::string& sql);

// The error text of a database exception, freed after reading.
std::string TakeMessage(CDBException* e);

// Whether running the statement raised a database exception (freed).
bool RefusedByDatabase(CODBCDBase& db, const char* sql);

std::string KindName(const ::testing::TestParamInfo<TestDatabaseKind>& info);

} // namespace odbctest
