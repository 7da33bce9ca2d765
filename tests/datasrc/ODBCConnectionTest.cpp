// Opening the project's connection, what it reports, and how statements
// run or are only shown, on SQLite data sources of a sandboxed ODBC
// configuration.

#include "ODBCServerSupport.h"

#include "datasrc/ConnectString.h"
#include "platform/db/OdbcDataSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace odbctest;

class ProjectConnection : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sandbox.IsReady()); }

    void RegisterSqlite(const char* name)
    {
        CString error;
        ASSERT_TRUE(RegisterSqliteDataSource(name, (project.Folder() + "/" + name + ".db").c_str(), error))
            << error.GetString();
    }
    const std::string& Diag() { return env.Shell().diag; }

    CODBCTestEnv env;
    COdbcIniSandbox sandbox;
    CTempProject project;
    CODBCDBase db;
};

TEST_F(ProjectConnection, InteractiveOpenWithoutAConnectStringUsesTheProjectsOwnDatabase)
{
    ASSERT_FALSE(UserDataSourceExists("Lake"));
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), nullptr, TRUE)) << Diag();
    EXPECT_TRUE(UserDataSourceExists("Lake"));
    EXPECT_EQ(std::string(db.GetConfig().GetDSN()), "DSN=Lake;");
    EXPECT_EQ(std::string(db.GetConfig().GetConnect()).rfind("DSN=Lake;", 0), 0u);
    db.ExecSQL("CREATE TABLE kept(x INTEGER);");
    db.ExecSQL("INSERT INTO kept VALUES(1);");
    db.Close();
    EXPECT_TRUE(std::filesystem::exists(project.ODBCFolder() + "/Lake.db"));

    // The next open finds the data source and its database again.
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), "", TRUE));
    EXPECT_FALSE(RefusedByDatabase(db, "INSERT INTO kept VALUES(2);"));
    EXPECT_TRUE(env.Shell().boxes.empty());
}

TEST_F(ProjectConnection, SameNamedProjectsInOtherFoldersKeepTheirOwnDatabases)
{
    // A name no other test registers: the driver manager's library keeps
    // what it read of an earlier test's data sources for a while.
    CTempProject first("Basin");
    ASSERT_TRUE(db.OpenProject(first.Path().c_str(), nullptr, TRUE)) << Diag();
    db.ExecSQL("CREATE TABLE first_only(x INTEGER);");
    db.Close();

    CTempProject other("Basin");
    CODBCDBase otherDb;
    ASSERT_TRUE(otherDb.OpenProject(other.Path().c_str(), nullptr, TRUE)) << Diag();
    EXPECT_EQ(std::string(otherDb.GetConfig().GetDSN()), "DSN=Basin_2;");
    // A table of the first project's database is not in this one.
    EXPECT_FALSE(RefusedByDatabase(otherDb, "CREATE TABLE first_only(x INTEGER);"));
    otherDb.Close();
    EXPECT_TRUE(std::filesystem::exists(other.ODBCFolder() + "/Basin_2.db"));

    // Each project finds its own data source again.
    ASSERT_TRUE(db.OpenProject(first.Path().c_str(), nullptr, TRUE));
    EXPECT_EQ(std::string(db.GetConfig().GetDSN()), "DSN=Basin;");
    ASSERT_TRUE(otherDb.OpenProject(other.Path().c_str(), nullptr, TRUE));
    EXPECT_EQ(std::string(otherDb.GetConfig().GetDSN()), "DSN=Basin_2;");
}

TEST_F(ProjectConnection, EmbeddedDataSourceNamesFitTheDriverManager)
{
    EXPECT_EQ(std::string(EmbeddedDataSourceName("/p/Lake North.qpr")), "Lake North");
    EXPECT_EQ(std::string(EmbeddedDataSourceName("/p/x'); DROP [a]=b.qpr")), "x'__ DROP _a__b");
    EXPECT_EQ(EmbeddedDataSourceName("/p/A very long project name for the north basin.qpr").GetLength(), 32);

    CTempProject odd("Lake;PWD=x");
    ASSERT_TRUE(db.OpenProject(odd.Path().c_str(), nullptr, TRUE)) << Diag();
    EXPECT_EQ(std::string(db.GetConfig().GetDSN()), "DSN=Lake_PWD_x;");
}

TEST_F(ProjectConnection, FailedOpensAreShownOrReported)
{
    struct Case {
        const char* what;
        const char* connect;
        BOOL bInteractive;
        bool bBox;
    };
    const Case cases[] = {
        {"no connect string, not interactive", nullptr, FALSE, false},
        {"unknown data source, not interactive", "DSN=NoSuchSource;", FALSE, false},
        {"unknown data source, interactive", "DSN=NoSuchSource;", TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.Shell().boxes.clear();
        EXPECT_FALSE(db.OpenProject(project.Path().c_str(), c.connect, c.bInteractive));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(env.Shell().Showed("Fail to open database."), c.bBox);
    }
    EXPECT_FALSE(UserDataSourceExists("Lake")) << "only an interactive open makes the project's own";
}

TEST_F(ProjectConnection, OpenKeepsTheDataSourceOfTheConnectString)
{
    RegisterSqlite("QuorixConn");
    db.GetConfig().SetPreview(TRUE);
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), "ODBC;DSN=QuorixConn;UID=lab;PWD=s3cret;", FALSE));
    EXPECT_EQ(std::string(db.GetConfig().GetDSN()), "DSN=QuorixConn;");
    // The stored connect string keeps its form: from "DSN" to the end.
    CString dsnPart;
    CString connectPart;
    ASSERT_TRUE(IsolateDSN(db.GetConnect(), dsnPart, connectPart));
    EXPECT_EQ(db.GetConfig().GetConnect(), connectPart);
    EXPECT_NE(Diag().find("Preview SQL code only."), std::string::npos);
    // An open connection is left as it is.
    EXPECT_TRUE(db.OpenProject(project.Path().c_str(), "DSN=Other;", FALSE));
    EXPECT_EQ(std::string(db.GetConfig().GetDSN()), "DSN=QuorixConn;");

}

TEST_F(ProjectConnection, PasswordsNeverReachTheOutput)
{
    RegisterSqlite("QuorixConn");
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), "DSN=QuorixConn;UID=lab;PWD=s3cret;", FALSE));
    CString dsnPart;
    CString connectPart;
    EXPECT_TRUE(db.GetDSNString(dsnPart, connectPart));
    ASSERT_TRUE(db.AppendSQLBackup(project.Path().c_str(), CString("INSERT INTO t VALUES(1);")));
    EXPECT_EQ(ReadTextFile(project.BackupPath()).find("s3cret"), std::string::npos);
    EXPECT_FALSE(Diag().empty());
    EXPECT_EQ(Diag().find("s3cret"), std::string::npos) << Diag();
}

TEST_F(ProjectConnection, ProductRecognisedFromTheConnectString)
{
    struct Case {
        const char* source;
        BOOL bAccess;
        BOOL bMySQL;
        const char* prefix;
    };
    const Case cases[] = {
        {"Lake ms access", TRUE, FALSE, "CREATE TABLE t(ID AUTOINCREMENT,"},
        {"Lake MySQL", FALSE, TRUE, "CREATE TABLE t(ID INTEGER AUTO_INCREMENT UNIQUE,"},
        // The source is SQLite's: its own counter, not the generic one.
        {"Lake", FALSE, FALSE, "CREATE TABLE t(ID INTEGER PRIMARY KEY AUTOINCREMENT,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RegisterSqlite(c.source);
        ASSERT_TRUE(db.OpenProject(project.Path().c_str(), (std::string("DSN=") + c.source + ";").c_str(), FALSE));
        EXPECT_EQ(db.IsMSAccessConnect(), c.bAccess);
        EXPECT_EQ(db.IsMySQLConnect(), c.bMySQL);
        EXPECT_EQ(std::string(db.BuildCreateTablePrefix("t")), c.prefix);
        db.Close();
    }
}

TEST_F(ProjectConnection, ExecutedStatementsAreReportedCut)
{
    RegisterSqlite("QuorixConn");
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), "DSN=QuorixConn;", FALSE));
    // "SELECT '" + padding + "';" of the total length.
    auto statement = [](int nLength) {
        return "SELECT '" + std::string(static_cast<size_t>(nLength - 10), 'x') + "';";
    };
    struct Case {
        int nLength;
        std::string shown;
    };
    const Case cases[] = {
        {126, statement(126)},
        {127, statement(127) + "..."},
        {200, statement(200).substr(0, 127) + "..."},
    };
    for (const Case& c : cases) {
        env.Shell().diag.clear();
        db.ExecSQL(statement(c.nLength).c_str());
        EXPECT_EQ(Diag(), "SQL Execute: '" + c.shown + "'\r\n") << c.nLength;
    }

    // In preview mode nothing reaches the database; values are shown as
    // the literals they stand for.
    db.GetConfig().SetPreview(TRUE);
    env.Shell().diag.clear();
    db.ExecSQL("CREATE TABLE never(x TEXT);");
    db.ExecSQL("INSERT INTO never(x) VALUES(?);", {CDBParam::FromText("O'Hare")});
    EXPECT_EQ(Diag(), "SQL Preview: \"CREATE TABLE never(x TEXT);\"\r\n"
                      "SQL Preview: \"INSERT INTO never(x) VALUES('O''Hare');\"\r\n");
    db.GetConfig().SetPreview(FALSE);
    EXPECT_TRUE(RefusedByDatabase(db, "SELECT x FROM never;"));
}

} // namespace
