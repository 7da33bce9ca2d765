// The SQL backup file and its replay, on SQLite data sources of a
// sandboxed ODBC configuration.

#include "ODBCServerSupport.h"

#include "platform/db/CRecordset.h"
#include "platform/db/OdbcDataSources.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace odbctest;

const char kDSNLine[] = "DSN=QuorixReplay;";

class SQLBackupReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.IsReady());
        RegisterSqlite("QuorixReplay", "replay.db");
        RegisterSqlite("QuorixOther", "other.db");
        ASSERT_TRUE(db.OpenProject(project.Path().c_str(), kDSNLine, FALSE)) << env.Shell().diag;
        MakeTable(db);
    }

    void RegisterSqlite(const char* name, const char* file)
    {
        CString error;
        ASSERT_TRUE(RegisterSqliteDataSource(name, (project.Folder() + "/" + file).c_str(), error))
            << error.GetString();
    }

    static void MakeTable(CDatabase& on)
    {
        on.ExecuteSQL("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);");
    }

    // The rows of t on the connection, "id:name" joined by ",".
    static std::string Rows(CDatabase& on)
    {
        CRecordset rows(&on);
        rows.Open(CRecordset::snapshot, "SELECT id, name FROM t ORDER BY id;");
        std::string text;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            CString id;
            CString name;
            rows.GetFieldValue(short{0}, id);
            rows.GetFieldValue(short{1}, name);
            text += (text.empty() ? "" : ",") + std::string(id) + ":" + std::string(name);
        }
        return text;
    }

    static std::string Insert(int id, const std::string& name = "n")
    {
        return "INSERT INTO t(id, name) VALUES(" + std::to_string(id) + ", '" + name + "');";
    }

    void WriteBackup(const std::string& text) { WriteText(project.BackupPath(), text); }

    CODBCTestEnv env;
    COdbcIniSandbox sandbox;
    CTempProject project;
    CODBCDBase db;
};

TEST_F(SQLBackupReplay, FileOfTheOpenDataSourceRunsOnTheOpenConnection)
{
    // A temporary table lives only as long as its connection.
    db.ExecSQL("CREATE TEMP TABLE marker(x INTEGER);");
    WriteBackup(std::string(kDSNLine) + "\r\n" + Insert(1) + "\r\n" + Insert(2) + "\r\n");

    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str())) << env.Shell().diag;
    EXPECT_TRUE(project.ODBCFiles().empty());
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(Rows(db), "1:n,2:n");
    EXPECT_FALSE(RefusedByDatabase(db, "SELECT x FROM marker;"));
    EXPECT_TRUE(env.Shell().DiagHas("Good SQL statement = 2; Bad SQL statement = 0"));
}

TEST_F(SQLBackupReplay, FilesWithoutStatementsToRun)
{
    struct Case {
        const char* what;
        std::string text;
        BOOL bResult;
        bool bKept;
    };
    const Case cases[] = {
        {"empty", "", FALSE, true},
        {"blank and comment lines", "\r\n  \r\n; a note\r\n", FALSE, true},
        {"a data source line only", std::string(kDSNLine) + "\r\n", TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBackup(c.text);
        EXPECT_EQ(db.ReplaySQLBackup(project.Path().c_str()), c.bResult);
        EXPECT_EQ(project.ODBCFiles(), c.bKept ? std::vector<std::string>{"fbackup.sql"} : std::vector<std::string>{});
        if (c.bKept) {
            EXPECT_EQ(ReadTextFile(project.BackupPath()), c.text);
        }
    }
    // Nothing to replay at all is success.
    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str()));
}

TEST_F(SQLBackupReplay, EveryStatementFailingLeavesTheFileAsItWas)
{
    db.ExecSQL(Insert(1));
    db.ExecSQL(Insert(2));
    const std::string text = std::string(kDSNLine) + "\r\n" + Insert(1) + "\r\n" + Insert(2) + "\r\n";
    WriteBackup(text);
    EXPECT_FALSE(db.ReplaySQLBackup(project.Path().c_str()));
    EXPECT_EQ(project.ODBCFiles(), std::vector<std::string>{"fbackup.sql"});
    EXPECT_EQ(ReadTextFile(project.BackupPath()), text);
}

TEST_F(SQLBackupReplay, FailedStatementsMoveToAFileOfTheirOwn)
{
    // Rows 3, 6 and 9 are there already: their INSERTs fail.
    for (int id : {3, 6, 9})
        db.ExecSQL(Insert(id, "old"));
    std::string text = std::string(kDSNLine) + "\r\n";
    for (int id = 1; id <= 10; ++id)
        text += Insert(id) + "\r\n";
    WriteBackup(text);

    EXPECT_FALSE(db.ReplaySQLBackup(project.Path().c_str()));
    const std::vector<std::string> files = project.ODBCFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(fbackup\.sql_\d{6}_\d{6})"))) << files[0];
    EXPECT_EQ(ReadTextFile(project.ODBCFolder() + "/" + files[0]),
              std::string(kDSNLine) + "\r\n" + Insert(3) + "\r\n" + Insert(6) + "\r\n" + Insert(9) + "\r\n");
    EXPECT_EQ(Rows(db), "1:n,2:n,3:old,4:n,5:n,6:old,7:n,8:n,9:old,10:n");
    EXPECT_TRUE(env.Shell().DiagHas("Good SQL statement = 7; Bad SQL statement = 3"));
}

TEST_F(SQLBackupReplay, FileOfAnotherDataSourceRunsThereAndTheConnectionComesBack)
{
    CDatabase other;
    ASSERT_TRUE(other.OpenEx("DSN=QuorixOther;"));
    MakeTable(other);
    db.ExecSQL("CREATE TEMP TABLE marker(x INTEGER);");
    WriteBackup("DSN=QuorixOther;\r\n" + Insert(4) + "\r\n");

    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str())) << env.Shell().diag;
    EXPECT_EQ(Rows(other), "4:n");
    EXPECT_EQ(Rows(db), "");
    // The project's connection was closed for the replay and opened again.
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(RefusedByDatabase(db, "SELECT x FROM marker;"));

    // With the project's connection closed, the file's own is opened for
    // the replay and closed after it.
    db.Close();
    WriteBackup("DSN=QuorixOther;\r\n" + Insert(5) + "\r\n");
    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str())) << env.Shell().diag;
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(Rows(other), "4:n,5:n");

    // Without a data source line there is nothing to run on.
    WriteBackup(Insert(6) + "\r\n");
    EXPECT_FALSE(db.ReplaySQLBackup(project.Path().c_str()));
    EXPECT_TRUE(env.Shell().DiagHas("ODBC DBase not opened!"));
    EXPECT_EQ(project.ODBCFiles(), std::vector<std::string>{"fbackup.sql"});
}

TEST_F(SQLBackupReplay, ConnectionComesBackWithItsWholeConnectString)
{
    // The data source alone names another database file than the one the
    // connect string chose.
    RegisterSqlite("QuorixBare", "elsewhere.db");
    db.ExecSQL(Insert(1));
    db.Close();
    const std::string connect = "DSN=QuorixBare;Database=" + project.Folder() + "/replay.db;";
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), connect.c_str(), FALSE));
    ASSERT_EQ(Rows(db), "1:n");

    CDatabase other;
    ASSERT_TRUE(other.OpenEx("DSN=QuorixOther;"));
    MakeTable(other);
    WriteBackup("DSN=QuorixOther;\r\n" + Insert(2) + "\r\n");
    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str())) << env.Shell().diag;
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(Rows(db), "1:n");
}

TEST_F(SQLBackupReplay, PreviewShowsTheStatementsAndKeepsTheFile)
{
    db.GetConfig().SetPreview(TRUE);
    const std::string text = std::string(kDSNLine) + "\r\n" + Insert(1) + "\r\n";
    WriteBackup(text);
    EXPECT_FALSE(db.ReplaySQLBackup(project.Path().c_str()));
    EXPECT_EQ(ReadTextFile(project.BackupPath()), text);
    EXPECT_TRUE(env.Shell().DiagHas("SQL Preview: \"" + Insert(1) + "\""));
    EXPECT_EQ(Rows(db), "");
}

TEST_F(SQLBackupReplay, AppendedStatementsReplayAsTheyWereBound)
{
    // A line break in a value would otherwise end the statement's line and
    // make its tail a statement of its own.
    const std::string hostile = "x');\nDROP TABLE t;--";
    const std::string longName(3000, 'w');
    const std::vector<CDBParam> params = {CDBParam::FromLong(1), CDBParam::FromText(hostile.c_str())};
    ASSERT_TRUE(db.AppendSQLBackup(project.Path().c_str(), "INSERT INTO t(id, name) VALUES(?, ?);", params));
    ASSERT_TRUE(db.AppendSQLBackup(project.Path().c_str(), "INSERT INTO t(id, name) VALUES(?, ?);",
                                   {CDBParam::FromLong(2), CDBParam::FromText(longName.c_str())}));
    const std::string text = ReadTextFile(project.BackupPath());
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), std::string(kDSNLine) + "\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str())) << env.Shell().diag;
    EXPECT_EQ(Rows(db), "1:x'); DROP TABLE t;--,2:" + longName);
}

TEST_F(SQLBackupReplay, AppendReportsWhatItCouldNotWrite)
{
    // The ODBC folder's place is taken by a file.
    WriteText(project.ODBCFolder(), "not a folder");
    EXPECT_FALSE(db.AppendSQLBackup(project.Path().c_str(), CString(Insert(1).c_str())));
    EXPECT_TRUE(env.Shell().DiagHas("Fail to create backup ODBC folder")) << env.Shell().diag;
    std::filesystem::remove(project.ODBCFolder());

    // The backup file's place is taken by a folder.
    std::filesystem::create_directories(project.BackupPath());
    EXPECT_FALSE(db.AppendSQLBackup(project.Path().c_str(), CString(Insert(1).c_str())));
    EXPECT_TRUE(env.Shell().DiagHas("Fail to open sql backup file."));
    std::filesystem::remove(project.BackupPath());

    // A statement too long to be read back as one line.
    const CString tooLong(std::string(CODBCDBase::MaxBackupLineLength + 1, 'x').c_str());
    EXPECT_FALSE(db.AppendSQLBackup(project.Path().c_str(), tooLong));
    EXPECT_FALSE(std::filesystem::exists(project.BackupPath()));
}

} // namespace
