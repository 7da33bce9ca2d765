// A database server that goes away while a project posts samples: the
// statements it could not take wait in the project's SQL backup file and
// reach the database when it is back.

#include "ODBCServerSupport.h"

#include "datasrc/CProjectDbSchema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace odbctest;

class DatabaseLoss : public ::testing::TestWithParam<TestDatabaseKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.IsReady());
        server = NewTestDatabase(GetParam());
        ASSERT_TRUE(server->Start()) << server->Failure();
        UseSettingsFor(GetParam(), env.Profile(), db.GetConfig());
        CTestDevice& device = env.AddDevice("Inlet", 5);
        device.AddParm(kCelsius);
        ASSERT_NO_FATAL_FAILURE(ServeProject());
        ASSERT_TRUE(db.OpenProject(project.Path().c_str(), DSNLine().c_str(), FALSE)) << env.Shell().diag;
        CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
        ASSERT_TRUE(schema.SetUp()) << env.Shell().diag;
    }

    // The project's data source, one for each kind of server.
    std::string Source() const { return "QuorixLoss" + server->Name(); }
    std::string DSNLine() const { return "DSN=" + Source() + ";"; }

    // Points the project's data source at the server (started anew on
    // another port after a stop).
    void ServeProject()
    {
        std::string error;
        ASSERT_TRUE(RegisterTestDataSource(*server, Source(), error)) << error;
    }

    // Posts one sample the way the sample logging path does: executed while
    // the connection is open, kept in the backup file when it is closed or
    // the database refuses it. True when the database took it.
    bool Post(CTime time, double value)
    {
        CBaseDataSrc* pSrc = env.DataSrcs().front();
        std::vector<CDBParam> params;
        CString sql = "INSERT INTO " + db.GetDataTableIdent(pSrc, "Lake") + "(_DevUniqueID," +
                      db.GetTimeColumnIdent() + "," + db.GetParmColumnIdent(pSrc, 0) + ") VALUES(5," +
                      db.AddTimeValue(time, params) + ",";
        sql.AppendFormat("%1.*f);", 2, value);
        if (db.IsOpen()) {
            try {
                db.ExecSQL(sql, params);
                return true;
            } catch (CDBException* e) {
                db.LogDBException(e);
                e->Delete();
            }
        }
        EXPECT_TRUE(db.AppendSQLBackup(project.Path().c_str(), sql, params));
        return false;
    }

    CODBCTestEnv env;
    COdbcIniSandbox sandbox;
    CTempProject project;
    std::unique_ptr<CTestDatabase> server;
    CODBCDBase db;
};

TEST_P(DatabaseLoss, StatementsWaitInTheBackupFileUntilTheServerIsBack)
{
    EXPECT_TRUE(Post(CTime(2024, 3, 1, 10, 0, 0), 1.5));

    server->Stop();
    EXPECT_FALSE(Post(CTime(2024, 3, 1, 11, 0, 0), 2.5));
    EXPECT_TRUE(env.Shell().DiagHas("Ecode=")) << env.Shell().diag;
    db.Close();
    EXPECT_FALSE(Post(CTime(2024, 3, 1, 12, 0, 0), 3.5));

    const std::string backup = ReadTextFile(project.BackupPath());
    EXPECT_EQ(backup.substr(0, backup.find("\r\n")), DSNLine());
    EXPECT_NE(backup.find("VALUES(5,'2024-03-01 11:00:00',2.50);\r\n"), std::string::npos) << backup;
    EXPECT_NE(backup.find("VALUES(5,'2024-03-01 12:00:00',3.50);\r\n"), std::string::npos) << backup;

    // The server comes back (empty, so its tables are set up again) and the
    // replay opens the data source the file names.
    ASSERT_TRUE(server->Start()) << server->Failure();
    ASSERT_NO_FATAL_FAILURE(ServeProject());
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), DSNLine().c_str(), FALSE)) << env.Shell().diag;
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    ASSERT_TRUE(schema.CreateDevDataTables());
    db.Close();

    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str())) << env.Shell().diag;
    EXPECT_TRUE(project.ODBCFiles().empty());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(ClientValue(*server, "SELECT _Time FROM _DevData_5 ORDER BY _Time;"),
              "2024-03-01 11:00:00\n2024-03-01 12:00:00");
}

// A server that took a row and went away before it answered: the row is
// kept in the backup file all the same, and its replay meets the row. That
// statement is done; only statements the database truly refused are left.
TEST_P(DatabaseLoss, AReplayedRowTheServerHoldsCountsAsDone)
{
    // As the sample logging path keeps it: a plain INSERT, whatever the
    // product.
    CBaseDataSrc* pSrc = env.DataSrcs().front();
    auto insert = [&](int nHour) {
        std::vector<CDBParam> params;
        CString sql = "INSERT INTO " + db.GetDataTableIdent(pSrc, "Lake") + "(_DevUniqueID," +
                      db.GetTimeColumnIdent() + "," + db.GetParmColumnIdent(pSrc, 0) + ") VALUES(5," +
                      db.AddTimeValue(CTime(2024, 3, 1, nHour, 0, 0), params) + ",1.50);";
        return std::string(db.GetDialect().RenderSQL(sql, params));
    };
    EXPECT_TRUE(Post(CTime(2024, 3, 1, 10, 0, 0), 1.5));
    const std::string refused = "INSERT INTO _DevData_404(_DevUniqueID) VALUES(5);";
    struct Case {
        const char* name;
        std::vector<std::string> statements;
        bool bReplayed;
        // What the failed-statement file holds after the data source line.
        std::string failed;
    };
    const std::vector<Case> cases = {
        {"only the held row", {insert(10)}, true, ""},
        {"the held row and a new one", {insert(10), insert(11)}, true, ""},
        {"the held row and a refused one", {insert(10), refused}, false, refused + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : project.ODBCFiles())
            std::filesystem::remove(project.ODBCFolder() + "/" + file);
        std::string text = DSNLine() + "\r\n";
        for (const std::string& statement : c.statements)
            text += statement + "\r\n";
        WriteText(project.BackupPath(), text);
        env.Shell().diag.clear();
        EXPECT_EQ(bool(db.ReplaySQLBackup(project.Path().c_str())), c.bReplayed) << env.Shell().diag;
        EXPECT_TRUE(env.Shell().DiagHas("Bad SQL statement = " + std::to_string(c.failed.empty() ? 0 : 1)))
            << env.Shell().diag;
        EXPECT_FALSE(SQLBackupExists(project.Path().c_str()));
        const std::vector<std::string> files = project.ODBCFiles();
        if (c.failed.empty()) {
            EXPECT_TRUE(files.empty()) << ::testing::PrintToString(files);
        } else {
            ASSERT_EQ(files.size(), 1u) << ::testing::PrintToString(files);
            EXPECT_EQ(ReadTextFile(project.ODBCFolder() + "/" + files[0]), DSNLine() + "\r\n" + c.failed);
        }
    }
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM _DevData_5 WHERE _DevUniqueID=5;"), "2");
}

INSTANTIATE_TEST_SUITE_P(Servers, DatabaseLoss,
                         ::testing::Values(TestDatabaseKind::Postgres, TestDatabaseKind::MariaDb),
                         KindName);

} // namespace
