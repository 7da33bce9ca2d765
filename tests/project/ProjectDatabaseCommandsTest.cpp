// The project's database commands, the connection check that replays the
// SQL backup file, and field notes, against real databases (SQLite through
// its ODBC driver, a throw-away PostgreSQL server) read back through their
// own clients, and the note file read back by xmllint.

#include "ProjectTestSupport.h"

#include "tests/datasrc/ODBCServerSupport.h"
#include "tests/support/SharedTestDatabases.h"
#include "tests/support/TestSqliteDatabase.h"

#include "datasrc/CProjectDbSchema.h"
#include "core/CBaseFile.h"
#include "core/CTimeStampData.h"
#include "platform/db/CDBException.h"
#include "platform/db/OdbcDataSources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace odbctest;

// A generous bound for a small command-line tool on a loaded machine.
constexpr int kToolTimeoutMs = 30000;
using projecttest::CRecordingResponder;

// The shell's dialogs of the database commands, answered by the test.
class CDatabaseServices : public CProjectServices {
public:
    CDatabaseServices() { SetProjectServices(this); }
    ~CDatabaseServices() override { SetProjectServices(nullptr); }

    BOOL RunODBCSetup(CQuorixDoc&, CODBCDBase& db, BOOL& bPreview) override
    {
        ++setupRuns;
        if (!setupAnswer)
            return FALSE;
        setupAnswer(db.GetConfig());
        bPreview = FALSE;
        return TRUE;
    }
    BOOL ChooseODBCDataSource(CString& connect) override
    {
        ++chooserRuns;
        connect = chosenConnect.c_str();
        return !chosenConnect.empty();
    }
    BOOL AskRepostWindow(CRepostRequest& request) override
    {
        request = repost;
        return TRUE;
    }

    std::function<void(CODBCConfig&)> setupAnswer;
    int setupRuns = 0;
    std::string chosenConnect;
    int chooserRuns = 0;
    CRepostRequest repost;
};

class CProjectDatabaseCommandsTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetText(LPCTSTR text) override { this->text = text; }
    BOOL enabled = -1;
    std::string text;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

FieldNoteRec Note(CTime time, const char* text, const char* detail, int nType = 3, int nFlag = 0)
{
    FieldNoteRec note;
    note.m_time = time;
    note.m_nType = nType;
    note.m_strNote = text;
    note.m_strDetail = detail;
    note.m_nReserved = nFlag;
    return note;
}

class ProjectDatabase : public ::testing::Test {
protected:
    ProjectDatabase()
    {
        doc = std::make_unique<CQuorixDoc>();
        doc->SetPathName(project.Path().c_str(), FALSE);
        doc->m_strProjectName = "Lake";
        doc->m_bDoneInit = TRUE;
    }

    // A user data source of that name on the test's SQLite file, opened as
    // the project's connection with posting on.
    void OpenSqliteSource(const std::string& name = "QuorixNotes")
    {
        ASSERT_TRUE(sandbox.IsReady()) << sandbox.Failure();
        ASSERT_TRUE(sqlite.Start()) << sqlite.Failure();
        std::string error;
        ASSERT_TRUE(RegisterTestDataSource(sqlite, name, error)) << error;
        doc->m_ODBC.GetConfig().SetEnabled(TRUE);
        ASSERT_TRUE(doc->OpenODBC(("DSN=" + name + ";").c_str(), FALSE)) << Diag();
        ASSERT_EQ(std::string(doc->m_ODBC.GetConfig().GetDSN()), "DSN=" + name + ";");
    }
    void CreateNoteTable()
    {
        ASSERT_TRUE(CProjectDbSchema(doc->m_ODBC, project.Path().c_str(), {}).CreateDevNoteTable()) << Diag();
    }
    std::string Backup() const { return ReadFile(project.BackupPath()); }
    bool BackupExists() const { return std::filesystem::exists(project.BackupPath()); }
    std::string NoteFile() const { return ReadFile(doc->GetFieldNoteFilePath().GetString()); }
    const std::string& Diag() { return env.Shell().diag; }

    CODBCTestEnv env;
    CDatabaseServices services;
    CRecordingResponder responder;
    COdbcIniSandbox sandbox;
    CTempProject project;
    CTestSqliteDatabase sqlite;
    std::unique_ptr<CQuorixDoc> doc;
};

// ---- The note file.

TEST_F(ProjectDatabase, TheNoteFileGivesAnXmlReaderEveryTextAsTyped)
{
    struct Case {
        const char* note;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"Probe cleaned", "Wiper replaced"},
        {"ends ]]> early", "<&> and ]]>]]> twice"},
        {"Größe 25 °C", "naïve ]]"},
        {"", ""},
        {"it's; DROP TABLE x; --", "]]>"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        ASSERT_TRUE(doc->AddFieldNote(Note(CTime(2024, 5, 1, 8, static_cast<int>(i), 0), cases[i].note,
                                           cases[i].detail)));

    const std::string wrapped = project.Folder() + "/wrapped.xml";
    {
        std::ofstream out(wrapped);
        out << "<notes>\n" << NoteFile() << "</notes>\n";
    }
    const CommandResult lint = RunCommand({"xmllint", "--noout", wrapped}, kToolTimeoutMs);
    ASSERT_TRUE(lint.Succeeded()) << lint.Describe() << NoteFile();
    auto xpath = [&](const std::string& expr) {
        const CommandResult r = RunCommand({"xmllint", "--xpath", "string(" + expr + ")", wrapped}, kToolTimeoutMs);
        EXPECT_TRUE(r.Succeeded()) << r.Describe();
        std::string text = r.m_output;
        if (!text.empty() && text.back() == '\n')
            text.pop_back(); // xmllint ends its answer with a line break
        return text;
    };
    EXPECT_EQ(xpath("/notes/qpr"), project.Path());
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string at = "/notes/Note[" + std::to_string(i + 1) + "]/";
        EXPECT_EQ(xpath(at + "Desc"), cases[i].note) << i;
        EXPECT_EQ(xpath(at + "Detail"), cases[i].detail) << i;
    }
}

TEST_F(ProjectDatabase, TheFirstNoteMakesTheHeaderAndLaterNotesOnlyAppend)
{
    ASSERT_TRUE(doc->AddFieldNote(Note(CTime(2024, 5, 1, 8, 0, 0), "", "", 2, 42)));
    ASSERT_TRUE(doc->AddFieldNote(Note(CTime(2024, 12, 31, 23, 59, 58), "b", "c", 11, -7)));
    const std::string text = NoteFile();
    const std::string header = "<qpr><![CDATA[" + project.Path() + "]]></qpr>\n<DateCreated>";
    ASSERT_EQ(text.substr(0, header.size()), header) << text;
    const size_t stamp = header.size();
    EXPECT_EQ(text.substr(stamp + 14, 15), "</DateCreated>\n") << text;
    EXPECT_EQ(text.substr(stamp + 29),
              "<Note>\n<Time><![CDATA[05/01/2024 08:00:00]]></Time>\n<Type>2</Type>\n<Desc><![CDATA[]]></Desc>\n"
              "<Detail><![CDATA[]]></Detail>\n<Flag><![CDATA[0x00000042]]></Flag>\n</Note>\n"
              "<Note>\n<Time><![CDATA[12/31/2024 23:59:58]]></Time>\n<Type>11</Type>\n<Desc><![CDATA[b]]></Desc>\n"
              "<Detail><![CDATA[c]]></Detail>\n<Flag><![CDATA[0x-0000007]]></Flag>\n</Note>\n");
}

TEST_F(ProjectDatabase, ANoteFolderThatCannotBeMadeFailsTheNote)
{
    // A file stands where the note folder would be.
    WriteText(project.Folder() + "/Lake.Note", "not a folder");
    EXPECT_FALSE(doc->AddFieldNote(Note(CTime(2024, 5, 1, 8, 0, 0), "a", "b")));
    EXPECT_EQ(ReadFile(project.Folder() + "/Lake.Note"), "not a folder");
}

// ---- Note rows.

TEST_F(ProjectDatabase, NoteRowsStoreQuotesAndStatementTextsAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    ASSERT_NO_FATAL_FAILURE(CreateNoteTable());
    ASSERT_TRUE(doc->AddFieldNote(Note(CTime(2024, 5, 1, 8, 0, 0), "it's wet", "'); DROP TABLE _DevNote; --")));
    ASSERT_TRUE(doc->AddFieldNote(Note(CTime(2024, 5, 1, 9, 0, 0), "", "")));
    EXPECT_EQ(ClientValue(sqlite, "SELECT _NoteType || '|' || _Note || '|' || _Detail FROM _DevNote ORDER BY _Time;"),
              "3|it's wet|'); DROP TABLE _DevNote; --\n3| | ");
    EXPECT_FALSE(BackupExists());
}

TEST_F(ProjectDatabase, ARefusedNoteRowWaitsInTheBackupFileAndReplaysAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    // No note table yet: the database refuses the row.
    const char* tricky = "O'Brien; DROP TABLE _DevNote; --";
    ASSERT_TRUE(doc->AddFieldNote(Note(CTime(2024, 5, 1, 8, 0, 0), tricky, "a \"quoted\" ' detail")));
    EXPECT_TRUE(env.Shell().DiagHas("ODBC: Fail inserting note.")) << Diag();
    const std::string backup = Backup();
    EXPECT_EQ(backup.substr(0, backup.find("\r\n")), "DSN=QuorixNotes;");
    EXPECT_NE(backup.find("'O''Brien; DROP TABLE _DevNote; --'"), std::string::npos) << backup;
    // The note file is written all the same.
    EXPECT_NE(NoteFile().find(tricky), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(CreateNoteTable());
    EXPECT_TRUE(doc->CheckODBCAndReplay(TRUE)) << Diag();
    EXPECT_TRUE(env.Shell().DiagHas("Successfully replay SQL file."));
    EXPECT_FALSE(BackupExists());
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    EXPECT_EQ(ClientValue(sqlite, "SELECT _Note || '|' || _Detail FROM _DevNote;"),
              std::string(tricky) + "|a \"quoted\" ' detail");
}

// ---- The connection check.

TEST_F(ProjectDatabase, TheConnectionCheckLeavesTheBackupAloneWhenItMayNotReplay)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    ASSERT_NO_FATAL_FAILURE(CreateNoteTable());
    doc->m_ODBC.AppendSQLBackup(project.Path().c_str(), "INSERT INTO _DevNote(_Time,_NoteType,_Note,_Detail) "
                                                        "VALUES('2024-01-01 00:00:00',1,'a','b');");
    struct Case {
        const char* name;
        BOOL CQuorixDoc::*flag;
        BOOL bRequested;
        int nFailCount;
    };
    const std::vector<Case> cases = {
        {"closing", &CQuorixDoc::m_bClosing, TRUE, 0},
        {"in setup", &CQuorixDoc::m_bSetup, TRUE, 0},
        {"acquiring", &CQuorixDoc::m_bAcquiringData, TRUE, 0},
        {"auto-acquiring", &CQuorixDoc::m_bAutoAcquiringData, TRUE, 0},
        {"calibrating", &CQuorixDoc::m_bCalibrating, TRUE, 0},
        {"not due (interval 0)", nullptr, FALSE, 0},
        {"101 failed replays", nullptr, TRUE, CQuorixDoc::kMaxReplayFailCount + 1},
    };
    for (const Case& c : cases) {
        if (c.flag != nullptr)
            (*doc).*(c.flag) = TRUE;
        doc->m_nReplayFailCount = c.nFailCount;
        env.Shell().diag.clear();
        EXPECT_FALSE(doc->CheckODBCAndReplay(c.bRequested)) << c.name;
        EXPECT_FALSE(env.Shell().DiagHas("Closed current ODBC connection.")) << c.name;
        EXPECT_TRUE(BackupExists()) << c.name;
        EXPECT_TRUE(doc->m_ODBC.IsOpen()) << c.name;
        if (c.flag != nullptr) {
            EXPECT_TRUE((*doc).*(c.flag)) << c.name;
            (*doc).*(c.flag) = FALSE;
        } else {
            EXPECT_FALSE(doc->m_bAcquiringData) << c.name;
        }
    }
    // Exactly 100 failures still allow a replay.
    doc->m_nReplayFailCount = CQuorixDoc::kMaxReplayFailCount;
    EXPECT_TRUE(doc->CheckODBCAndReplay(TRUE)) << Diag();
    EXPECT_EQ(doc->m_nReplayFailCount, 0);
    EXPECT_EQ(ClientValue(sqlite, "SELECT _Note FROM _DevNote;"), "a");
}

TEST_F(ProjectDatabase, AConnectionWithoutADataSourceNameStaysOpenAndIsNotReplayed)
{
    ASSERT_TRUE(sandbox.IsReady());
    ASSERT_TRUE(sqlite.Start()) << sqlite.Failure();
    ASSERT_TRUE(doc->OpenODBC(sqlite.ConnectString().c_str(), FALSE)) << Diag();
    EXPECT_TRUE(doc->m_ODBC.GetConfig().GetDSN().IsEmpty());
    WriteText(project.BackupPath(), "SELECT 1;\r\n");
    EXPECT_FALSE(doc->CheckODBCAndReplay(TRUE));
    EXPECT_TRUE(env.Shell().DiagHas("Fail getting current ODBC DSN string.")) << Diag();
    EXPECT_TRUE(env.Shell().DiagHas("Current ODBC DSN string is empty."));
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    EXPECT_EQ(Backup(), "SELECT 1;\r\n");
}

TEST_F(ProjectDatabase, ABackupFileNamingAnUnknownSourceFailsAndStaysInPlace)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    ASSERT_NO_FATAL_FAILURE(CreateNoteTable());
    const std::string text = "DSN=NoSuchSource;\r\nINSERT INTO _DevNote(_Time,_NoteType,_Note,_Detail) "
                             "VALUES('2024-01-01 00:00:00',1,'a','b');\r\n";
    WriteText(project.BackupPath(), text);
    EXPECT_FALSE(doc->CheckODBCAndReplay(TRUE));
    EXPECT_TRUE(env.Shell().DiagHas("Fail to open ODBC connection 'DSN=NoSuchSource;'.")) << Diag();
    EXPECT_TRUE(env.Shell().DiagHas("Fail to replay SQL file."));
    EXPECT_EQ(doc->m_nReplayFailCount, 1);
    EXPECT_EQ(Backup(), text);
    EXPECT_EQ(project.ODBCFiles(), std::vector<std::string>{"fbackup.sql"}) << "no failed-statement file";
    // The project's own connection is back.
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    EXPECT_EQ(ClientValue(sqlite, "SELECT count(*) FROM _DevNote;"), "0");
}

TEST_F(ProjectDatabase, BackupLinesLongerThanTheTextReaderBufferReplayWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    ASSERT_NO_FATAL_FAILURE(CreateNoteTable());
    const std::string longText(3000, 'x');
    WriteText(project.BackupPath(), "INSERT INTO _DevNote(_Time,_NoteType,_Note,_Detail) VALUES('2024-01-01 00:00:00',"
                                    "1,'a','" + longText + "');\r\n");
    EXPECT_TRUE(doc->CheckODBCAndReplay(TRUE)) << Diag();
    EXPECT_EQ(ClientValue(sqlite, "SELECT length(_Detail) FROM _DevNote;"), "3000");
}

TEST_F(ProjectDatabase, ReexecuteWithTheConnectionClosedUsesTheSourceTheFileNames)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    ASSERT_NO_FATAL_FAILURE(CreateNoteTable());
    doc->m_ODBC.Close();
    WriteText(project.BackupPath(), "DSN=QuorixNotes;\r\nINSERT INTO _DevNote(_Time,_NoteType,_Note,_Detail) "
                                    "VALUES('2024-01-01 00:00:00',1,'a','b');\r\n");
    doc->OnCmdMsg(CQuorixDoc::kCmdReexecuteSQLFile, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(env.Shell().DiagHas("Successfully replay SQL file.")) << Diag();
    EXPECT_FALSE(BackupExists());
    EXPECT_FALSE(doc->m_ODBC.IsOpen());
    EXPECT_TRUE(env.Shell().boxes.empty());
    EXPECT_EQ(ClientValue(sqlite, "SELECT _Note FROM _DevNote;"), "a");
}

// A PostgreSQL server that goes away: the samples and the note it could not
// take wait in the backup file, and the connection check replays them once
// it is back.
TEST_F(ProjectDatabase, TheConnectionCheckReplaysWhatAStoppedServerMissed)
{
    ASSERT_TRUE(sandbox.IsReady()) << sandbox.Failure();
    std::unique_ptr<CTestDatabase> server = NewTestDatabase(TestDatabaseKind::Postgres);
    ASSERT_TRUE(server->Start()) << server->Failure();
    UseSettingsFor(TestDatabaseKind::Postgres, env.Profile(), doc->m_ODBC.GetConfig());
    CTestDevice& device = env.AddDevice("Inlet", 5);
    device.AddParm(kCelsius);
    std::string error;
    ASSERT_TRUE(RegisterTestDataSource(*server, "QuorixLake", error)) << error;
    doc->m_ODBC.GetConfig().SetEnabled(TRUE);
    ASSERT_TRUE(doc->OpenODBC("DSN=QuorixLake;", FALSE)) << Diag();
    CProjectDbSchema schema(doc->m_ODBC, project.Path().c_str(), env.DataSrcs());
    ASSERT_TRUE(schema.SetUp()) << Diag();

    // As the sample logging path posts: executed, kept when refused.
    auto post = [&](CTime time, double value) {
        const CBoundSQL row = doc->m_ODBC.BuildDataInsertSQL(device.DataSrc(), 0, CTimeStampData(0, time, value), "Lake");
        try {
            doc->m_ODBC.ExecSQL(row);
        } catch (CDBException* e) {
            doc->m_ODBC.LogDBException(e);
            e->Delete();
            EXPECT_TRUE(doc->m_ODBC.AppendSQLBackup(project.Path().c_str(), row.sql, row.params));
        }
    };
    post(CTime(2024, 3, 1, 10, 0, 0), 1.5);
    server->Stop();
    post(CTime(2024, 3, 1, 11, 0, 0), 2.5);
    post(CTime(2024, 3, 1, 12, 0, 0), 3.5);
    ASSERT_TRUE(doc->AddFieldNote(Note(CTime(2024, 3, 1, 11, 30, 0), "pump's off", "; DELETE FROM _DevNote")));
    EXPECT_TRUE(env.Shell().DiagHas("ODBC: Fail inserting note."));
    const std::string backup = Backup();
    EXPECT_EQ(backup.substr(0, backup.find("\r\n")), "DSN=QuorixLake;");

    // While the server is away the check cannot reconnect; the file waits.
    EXPECT_FALSE(doc->CheckODBCAndReplay(TRUE));
    EXPECT_EQ(doc->m_nReplayFailCount, 0) << "a reopen that fails is no failed replay";
    EXPECT_FALSE(doc->m_ODBC.IsOpen());
    EXPECT_EQ(Backup(), backup);
    // And again at the next check, which finds the connection closed.
    env.Shell().diag.clear();
    EXPECT_FALSE(doc->CheckODBCAndReplay(TRUE));
    EXPECT_TRUE(env.Shell().DiagHas("Ecode=")) << Diag();

    // Back, empty: the tables are made again and the check replays.
    ASSERT_TRUE(server->Start()) << server->Failure();
    ASSERT_TRUE(RegisterTestDataSource(*server, "QuorixLake", error)) << error;
    {
        CODBCDBase setup;
        UseSettingsFor(TestDatabaseKind::Postgres, env.Profile(), setup.GetConfig());
        ASSERT_TRUE(setup.OpenEx("DSN=QuorixLake;", CDatabase::noOdbcDialog));
        ASSERT_TRUE(CProjectDbSchema(setup, project.Path().c_str(), env.DataSrcs()).SetUp()) << Diag();
    }
    EXPECT_TRUE(doc->CheckODBCAndReplay(TRUE)) << Diag();
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    EXPECT_FALSE(BackupExists());
    EXPECT_EQ(ClientValue(*server, "SELECT to_char(_Time, 'HH24:MI') FROM _DevData_5 ORDER BY 1;"),
              "11:00\n12:00");
    EXPECT_EQ(ClientValue(*server, "SELECT _Note || '|' || _Detail FROM _DevNote;"),
              "pump's off|; DELETE FROM _DevNote");
    server->Stop();
}

// The database goes away in the middle of a replay (the server ends the
// replay's own session): the statements after that point fail, none is
// lost, and the next check replays them.
TEST_F(ProjectDatabase, AReplayThatLosesItsDatabaseHalfwayLosesNoStatement)
{
    ASSERT_TRUE(sandbox.IsReady()) << sandbox.Failure();
    CTestDatabase& server = SharedTestDatabase(TestDatabaseKind::Postgres);
    ASSERT_TRUE(server.IsReady()) << server.Failure();
    ASSERT_TRUE(server.Query("DROP TABLE IF EXISTS _DevNote;").Succeeded());
    UseSettingsFor(TestDatabaseKind::Postgres, env.Profile(), doc->m_ODBC.GetConfig());
    std::string error;
    ASSERT_TRUE(RegisterTestDataSource(server, "QuorixHalfway", error)) << error;
    doc->m_ODBC.GetConfig().SetEnabled(TRUE);
    ASSERT_TRUE(doc->OpenODBC("DSN=QuorixHalfway;", FALSE)) << Diag();
    ASSERT_NO_FATAL_FAILURE(CreateNoteTable());

    auto insert = [](int nMinute) {
        char sql[160];
        std::snprintf(sql, sizeof sql,
                      "INSERT INTO _DevNote(_Time,_NoteType,_Note,_Detail) VALUES('2024-01-01 00:%02d:00',1,'n%d','d');",
                      nMinute, nMinute);
        return std::string(sql);
    };
    std::string text = "DSN=QuorixHalfway;\r\n" + insert(1) + "\r\n" + insert(2) + "\r\n" +
                       "SELECT pg_terminate_backend(pg_backend_pid());\r\n" + insert(3) + "\r\n" + insert(4) + "\r\n";
    WriteText(project.BackupPath(), text);
    EXPECT_FALSE(doc->CheckODBCAndReplay(TRUE));
    EXPECT_TRUE(env.Shell().DiagHas("Fail to replay SQL file.")) << Diag();
    EXPECT_EQ(doc->m_nReplayFailCount, 1);
    EXPECT_EQ(ClientValue(server, "SELECT rtrim(_Note) FROM _DevNote ORDER BY _Time;"), "n1\nn2");

    // What did not run waits in the failed-statement file, none missing.
    const std::vector<std::string> files = project.ODBCFiles();
    ASSERT_EQ(files.size(), 1u) << ::testing::PrintToString(files);
    EXPECT_EQ(files[0].rfind("fbackup.sql_", 0), 0u);
    const std::string failed = ReadFile(project.ODBCFolder() + "/" + files[0]);
    for (int nMinute : {3, 4})
        EXPECT_NE(failed.find(insert(nMinute) + "\r\n"), std::string::npos) << failed;
    EXPECT_EQ(failed.find(insert(1)), std::string::npos) << failed;

    // Replayed by hand once the file is put back as the backup file.
    std::filesystem::rename(project.ODBCFolder() + "/" + files[0], project.BackupPath());
    std::string rest = ReadFile(project.BackupPath());
    const size_t terminate = rest.find("SELECT pg_terminate_backend");
    if (terminate != std::string::npos)
        rest.erase(terminate, rest.find("\r\n", terminate) + 2 - terminate);
    WriteText(project.BackupPath(), rest);
    EXPECT_TRUE(doc->CheckODBCAndReplay(TRUE)) << Diag();
    EXPECT_EQ(ClientValue(server, "SELECT rtrim(_Note) FROM _DevNote ORDER BY _Time;"), "n1\nn2\nn3\nn4");
}

// ---- The menu commands.

TEST_F(ProjectDatabase, OpenAndCloseDatabaseFollowTheAnswers)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    doc->m_ODBC.Close();
    CODBCConfig& config = doc->m_ODBC.GetConfig();
    auto command = [&] { doc->OnCmdMsg(CQuorixDoc::kCmdOpenCloseDatabase, CN_COMMAND, nullptr, nullptr); };

    config.SetEnabled(FALSE);
    command();
    EXPECT_TRUE(env.Shell().Showed("ODBC is disabled."));
    EXPECT_FALSE(doc->m_ODBC.IsOpen());
    config.SetEnabled(TRUE);

    env.Shell().answers = {IDYES};
    command();
    EXPECT_TRUE(env.Shell().Showed("Open ODBC connection 'DSN=QuorixNotes;'?"));
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    EXPECT_TRUE(config.GetConnected());

    env.Shell().answers = {IDNO};
    command();
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    env.Shell().answers = {IDYES};
    command();
    EXPECT_TRUE(env.Shell().Showed("Close ODBC connection 'DSN=QuorixNotes;'?"));
    EXPECT_TRUE(env.Shell().DiagHas("Closed ODBC connection 'DSN=QuorixNotes;'."));
    EXPECT_FALSE(doc->m_ODBC.IsOpen());
    EXPECT_FALSE(config.GetConnected());
    EXPECT_FALSE(doc->m_bSetup);

    // No data source: the chooser asks; cancelled, nothing opens.
    config.SetDSN("");
    config.SetConnected(TRUE);
    env.Shell().answers = {IDYES};
    command();
    EXPECT_EQ(services.chooserRuns, 1);
    EXPECT_TRUE(env.Shell().Showed("Fail to open database."));
    EXPECT_FALSE(config.GetConnected());

    services.chosenConnect = "DSN=QuorixNotes;";
    env.Shell().answers = {IDYES};
    command();
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    EXPECT_EQ(std::string(config.GetDSN()), "DSN=QuorixNotes;");
}

// A connect string's password never reaches a message box, the diagnostic
// output or the log: every text that names the connection shows it masked.
TEST_F(ProjectDatabase, EveryTextNamingTheConnectionMasksItsPassword)
{
    const std::string secret = "s3cret;word";
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    CODBCConfig& config = doc->m_ODBC.GetConfig();
    config.SetDSN("DSN=QuorixNotes;UID=reader;PWD={s3cret;word};");
    const std::string shown = "DSN=QuorixNotes;UID=reader;PWD=****;";
    auto openClose = [&] { doc->OnCmdMsg(CQuorixDoc::kCmdOpenCloseDatabase, CN_COMMAND, nullptr, nullptr); };
    auto setup = [&] { doc->OnCmdMsg(CQuorixDoc::kCmdSetupDatabase, CN_COMMAND, nullptr, nullptr); };
    struct Step {
        const char* what;
        std::function<void()> run;
        int answer;
        std::string text;
    };
    const Step steps[] = {
        {"set up while open", setup, IDNO,
         "ODBC connection '" + shown + "' is currently opened.  Do you want to close it?"},
        {"close", openClose, IDYES, "Close ODBC connection '" + shown + "'?"},
        {"closed", [] {}, 0, "Closed ODBC connection '" + shown + "'."},
        {"set up while closed", setup, IDNO, "Overwrite existing ODBC connection '" + shown + "'?"},
        {"open", openClose, IDNO, "Open ODBC connection '" + shown + "'?"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.answer != 0)
            env.Shell().answers = {step.answer};
        step.run();
        EXPECT_TRUE(env.Shell().Showed(step.text) || env.Shell().DiagHas(step.text)) << Diag();
    }

    // A project whose database does not open at start says so, masked.
    config.SetDSN("DSN=NoSuchSource;UID=reader;PWD={s3cret;word};");
    config.SetConnected(TRUE);
    config.SetEnabled(TRUE);
    ASSERT_TRUE(doc->OnSaveDocument(project.Path().c_str()));
    CQuorixDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(project.Path().c_str())) << Diag();
    EXPECT_FALSE(reopened.m_ODBC.IsOpen());
    EXPECT_TRUE(env.Shell().DiagHas("Fail to open ODBC connection 'DSN=NoSuchSource;UID=reader;PWD=****;'."))
        << Diag();

    for (const std::string& box : env.Shell().boxes)
        EXPECT_EQ(box.find("s3cret"), std::string::npos) << box;
    EXPECT_EQ(Diag().find("s3cret"), std::string::npos) << Diag();
}

TEST_F(ProjectDatabase, MenuItemsFollowTheConnectionAndBusyCommandsDoNothing)
{
    auto update = [&](UINT nID) {
        CProjectDatabaseCommandsTestCmdUI ui;
        ui.m_nID = nID;
        doc->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    };
    EXPECT_TRUE(update(CQuorixDoc::kCmdSetupDatabase).enabled);
    EXPECT_EQ(update(CQuorixDoc::kCmdOpenCloseDatabase).text, "&Open Database...");
    EXPECT_TRUE(update(CQuorixDoc::kCmdIdle).enabled);
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    EXPECT_FALSE(update(CQuorixDoc::kCmdSetupDatabase).enabled);
    EXPECT_EQ(update(CQuorixDoc::kCmdOpenCloseDatabase).text, "&Close Database...");

    // Busy: the commands that need an idle project neither ask nor change.
    doc->m_bAcquiringData = TRUE;
    EXPECT_FALSE(update(CQuorixDoc::kCmdIdle).enabled);
    doc->m_ODBC.Close();
    doc->OnCmdMsg(CQuorixDoc::kCmdSetupDatabase, CN_COMMAND, nullptr, nullptr);
    doc->OnCmdMsg(CQuorixDoc::kCmdOpenCloseDatabase, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(env.Shell().boxes.empty());
    EXPECT_EQ(services.setupRuns, 0);
    EXPECT_FALSE(doc->m_ODBC.IsOpen());
    EXPECT_FALSE(doc->m_bSetup);
}

TEST_F(ProjectDatabase, SetupDatabaseMakesTheTablesOfTheChosenSource)
{
    ASSERT_TRUE(sandbox.IsReady());
    ASSERT_TRUE(sqlite.Start()) << sqlite.Failure();
    std::string error;
    ASSERT_TRUE(RegisterTestDataSource(sqlite, "QuorixSetup", error)) << error;
    auto command = [&] { doc->OnCmdMsg(CQuorixDoc::kCmdSetupDatabase, CN_COMMAND, nullptr, nullptr); };

    // Declining a new connection ends the command before the dialog.
    env.Shell().answers = {IDNO};
    command();
    EXPECT_TRUE(env.Shell().Showed("Do you want to setup new ODBC connection?"));
    EXPECT_EQ(services.setupRuns, 0);
    EXPECT_FALSE(doc->m_ODBC.GetConfig().GetConnected());

    // Posting left off in the dialog: nothing is opened or made.
    services.setupAnswer = [](CODBCConfig& config) { config.SetEnabled(FALSE); };
    env.Shell().answers = {IDYES};
    command();
    EXPECT_EQ(services.setupRuns, 1);
    EXPECT_FALSE(doc->m_ODBC.IsOpen());
    EXPECT_EQ(ClientValue(sqlite, "SELECT count(*) FROM sqlite_master;"), "0");

    services.setupAnswer = [](CODBCConfig& config) {
        config.SetEnabled(TRUE);
        config.SetDSN("DSN=QuorixSetup;");
        config.SetConnect("DSN=QuorixSetup;");
    };
    env.Shell().answers = {IDYES};
    command();
    EXPECT_TRUE(env.Shell().Showed("Overwrite existing ODBC connection 'DSN=QuorixSetup;'?") ||
                env.Shell().Showed("Do you want to setup new ODBC connection?"));
    EXPECT_TRUE(doc->m_ODBC.IsOpen()) << Diag();
    // The project's tables, beside SQLite's own table of the ID counters.
    EXPECT_EQ(ClientValue(sqlite, "SELECT name FROM sqlite_master WHERE type='table' "
                                  "AND name NOT LIKE 'sqlite%' ORDER BY name;"),
              "_DevDesc\n_DevDir\n_DevNote");
    EXPECT_FALSE(doc->m_bSetup);

    // While open the command first asks to close it.
    env.Shell().answers = {IDNO};
    command();
    EXPECT_TRUE(env.Shell().Showed("ODBC connection 'DSN=QuorixSetup;' is currently opened.  Do you want to close it?"));
    EXPECT_TRUE(doc->m_ODBC.IsOpen());
    EXPECT_EQ(services.setupRuns, 2);
}

// Close Database, then Setup Database: the project saved by the set-up
// reopens its database when it is opened next, as after Open Database.
TEST_F(ProjectDatabase, TheDatabaseOfASetUpIsOpenedAgainWithTheProject)
{
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource("QuorixSetup"));
    env.Shell().answers = {IDYES};
    doc->OnCmdMsg(CQuorixDoc::kCmdOpenCloseDatabase, CN_COMMAND, nullptr, nullptr);
    ASSERT_FALSE(doc->m_ODBC.IsOpen());
    ASSERT_FALSE(doc->m_ODBC.GetConfig().GetConnected());

    services.setupAnswer = [](CODBCConfig& config) {
        config.SetEnabled(TRUE);
        config.SetDSN("DSN=QuorixSetup;");
        config.SetConnect("DSN=QuorixSetup;");
    };
    env.Shell().answers = {IDYES};
    doc->OnCmdMsg(CQuorixDoc::kCmdSetupDatabase, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(doc->m_ODBC.IsOpen()) << Diag();
    EXPECT_TRUE(doc->m_ODBC.GetConfig().GetConnected());
    ASSERT_TRUE(std::filesystem::exists(project.Path())) << "the set-up saves the project";

    env.Shell().diag.clear();
    CQuorixDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(project.Path().c_str())) << Diag();
    EXPECT_TRUE(reopened.m_ODBC.IsOpen()) << Diag();
    EXPECT_TRUE(env.Shell().DiagHas("Successfully opened ODBC connection 'DSN=QuorixSetup;'.")) << Diag();
}

TEST_F(ProjectDatabase, RepostToAFileSaysWhenItCannotBeOpenedAndElseEmptiesIt)
{
    services.repost.bSendToFile = TRUE;
    services.repost.strFileName = (project.Folder() + "/no/such/folder/out.sql").c_str();
    doc->OnCmdMsg(CQuorixDoc::kCmdRepostData, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(env.Shell().boxes.size(), 1u);
    EXPECT_EQ(env.Shell().boxes[0], "Fail to open sql file '" + project.Folder() + "/no/such/folder/out.sql'.");

    // A window without data files succeeds and writes nothing.
    env.Shell().boxes.clear();
    services.repost.strFileName = (project.Folder() + "/out.sql").c_str();
    doc->OnCmdMsg(CQuorixDoc::kCmdRepostData, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(env.Shell().Showed("Done.")) << Diag();
    EXPECT_TRUE(env.Shell().DiagHas("Creating new sql file"));
    EXPECT_EQ(ReadFile(project.Folder() + "/out.sql"), "");

    // With the connection open the file names its data source first, and
    // an existing file is emptied.
    WriteText(project.Folder() + "/out.sql", "old statements\r\n");
    ASSERT_NO_FATAL_FAILURE(OpenSqliteSource());
    doc->OnCmdMsg(CQuorixDoc::kCmdRepostData, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(env.Shell().DiagHas("Overwriting sql file"));
    EXPECT_EQ(ReadFile(project.Folder() + "/out.sql"), "DSN=QuorixNotes;\r\n");
}

} // namespace
