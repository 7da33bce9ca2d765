// The shipped sample project posting to a database server through the data
// source its file names, its two loggers simulated on a pseudo-terminal: a
// server nobody set up gets the loggers' tables; a server stopped in the
// middle of the first logger's records, or down when the project opens,
// loses nothing once it is back, and the program says so once in its log.
// The rows are counted through the server's own client.

#include "ProjectTestSupport.h"
#include "SampleProjectRig.h"

#include "tests/datasrc/ODBCServerSupport.h"
#include "tests/shell/SampleLoggerPair.h"

#include "datasrc/CODBCDBase.h"
#include "platform/win/ComPortMap.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace odbctest;
using sampleproject::kLoggers;

// The first logger's record at which its server goes away: some of its
// records are in the database by then, the others not yet.
constexpr int kRecordsBeforeOutage = 30;

// The loggers' data tables, by their unique ids.
const char* const kDataTables[] = {"_DevData_1", "_DevData_2"};

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class SampleProjectOnAServer : public ::testing::TestWithParam<TestDatabaseKind>,
                               protected projecttest::CSampleProjectRig {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parmLibLoaded);
        ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
        shell.logFile.SetFileName(LogPath().c_str());
        shell.logFile.SetEnabled(TRUE);
        server = NewTestDatabase(GetParam());
        pServer = dynamic_cast<CTestDatabaseServer*>(server.get());
        ASSERT_NE(pServer, nullptr);
        ASSERT_TRUE(server->Start()) << server->Failure();
        path = CopyOfSample();
        // The data source the copy names is the user's, on the server: the
        // project uses it as it stands.
        ASSERT_NO_FATAL_FAILURE(NameDataSourceOfServer());
        std::map<std::string, std::string> account;
        ASSERT_NO_FATAL_FAILURE(MakeAccount(account));
        std::string error;
        ASSERT_TRUE(RegisterTestDataSource(*server, DataSource(), error, account)) << error;
        ASSERT_TRUE(StartSampleLoggerPair(loggers, simFolder.Path(), error)) << error;
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());
    }

    // The account the data source logs in with, as connect string elements
    // in place of the server's own; none by default.
    virtual void MakeAccount(std::map<std::string, std::string>& /*account*/) {}
    // The letter that tells this fixture's data sources from the others'.
    virtual char DataSourceTag() const { return GetParam() == TestDatabaseKind::Postgres ? 'P' : 'M'; }

    // A data source name of each server and fixture, as long as the
    // sample's own: the driver manager keeps the driver of a data source
    // name for a while, so two servers in one test program do not share one.
    std::string DataSource() const
    {
        return std::string(sampleproject::kProjectName, std::strlen(sampleproject::kProjectName) - 1) +
               DataSourceTag();
    }
    void NameDataSourceOfServer()
    {
        const std::string from = std::string("DSN=") + sampleproject::kProjectName + ";";
        const std::string to = "DSN=" + DataSource() + ";";
        ASSERT_EQ(from.size(), to.size());
        std::string bytes = ReadTextFile(path);
        const size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, from.size(), to);
        ASSERT_EQ(bytes.find(from), std::string::npos);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string LogPath() const { return folder + "/quorix.log"; }

    // Opens the copy; the server's product settings are those a user sets.
    void OpenSample()
    {
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << shell.diag;
        UseSettingsFor(GetParam(), appSettings.Settings().GetAppProfile(), doc.m_ODBC.GetConfig());
    }

    void Interrogate(int nLogger)
    {
        EXPECT_EQ(doc.InterrogateDevice(nLogger, TRUE, FALSE), CQuorixDoc::kResultNewData)
            << kLoggers[nLogger].name << "\n" << shell.diag;
    }

    // The database back: the second logger's first record reopens the
    // connection, which replays what could not be posted, and every record
    // of both loggers is in the database once. The log's text.
    std::string CatchUp()
    {
        Interrogate(1);
        EXPECT_TRUE(doc.m_ODBC.IsOpen()) << shell.diag;
        ExpectEveryRecordOnce();
        return ReadTextFile(LogPath());
    }

    // The project opens while the database keeps it out, and the first
    // logger is interrogated; then the database lets it in. The records
    // were kept meanwhile, and the failed start is the one failure logged.
    void ExpectAStartWithoutTheDatabaseLosesNothing(const std::function<void()>& keepOut,
                                                    const std::function<void()>& letIn)
    {
        ASSERT_NO_FATAL_FAILURE(keepOut());
        ASSERT_NO_FATAL_FAILURE(OpenSample());
        EXPECT_FALSE(doc.m_ODBC.IsOpen());
        // The interrogation goes on: the records are stored and kept for
        // the database, and the failed reopen says nothing more.
        Interrogate(0);
        EXPECT_TRUE(SQLBackupExists(path.c_str()));
        ASSERT_NO_FATAL_FAILURE(letIn());
        const std::string log = CatchUp();
        EXPECT_EQ(Occurrences(log, "Ecode="), 1u) << log;
        EXPECT_EQ(Occurrences(log, "' reopened."), 1u) << log;
    }

    // Every record each simulator made is in its logger's table, once.
    void ExpectEveryRecordOnce()
    {
        const char* const valueFiles[] = {"inlet.txt", "outfall.txt"};
        for (int i = 0; i < sampleproject::kLoggerCount; ++i) {
            SCOPED_TRACE(kLoggers[i].name);
            std::string expected;
            for (const auto& [seconds, values] : ReadLoggedValues(simFolder.Path() / valueFiles[i]))
                expected += (expected.empty() ? "" : "\n") + DatabaseTimeText(seconds);
            ASSERT_FALSE(expected.empty());
            const std::string table = kDataTables[i];
            EXPECT_EQ(ClientValue(*server, "SELECT _Time FROM " + table + " ORDER BY _Time;"), expected) << shell.diag;
            EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) - COUNT(DISTINCT _Time) FROM " + table + ";"), "0");
        }
        EXPECT_FALSE(SQLBackupExists(path.c_str())) << shell.diag;
        EXPECT_TRUE(projecttest::FilesIn(GetProjectODBCFolder(path.c_str()).GetString()).empty());
    }

    std::unique_ptr<CTestDatabase> server;
    CTestDatabaseServer* pServer = nullptr;
    TestFolder simFolder;
    CSimProcess loggers;
    std::unique_ptr<CScopedEnv> comPort;
    std::string path;
    CQuorixDoc doc;
};

TEST_P(SampleProjectOnAServer, AServerStoppedMidInterrogationLosesNoRecord)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    ASSERT_TRUE(doc.m_ODBC.IsOpen()) << shell.diag;

    // The server goes as the first logger's records are being posted.
    int nPosted = 0;
    bool bInterrupted = false;
    shell.watch = [&](const std::string& text) {
        if (text.find("SQL Execute: 'INSERT INTO _DevData_1(") != std::string::npos &&
            ++nPosted == kRecordsBeforeOutage)
            bInterrupted = pServer->Interrupt();
    };
    Interrogate(0);
    shell.watch = nullptr;
    ASSERT_TRUE(bInterrupted) << nPosted << " records posted\n" << shell.diag;
    EXPECT_TRUE(doc.m_ODBC.IsLost());
    EXPECT_TRUE(SQLBackupExists(path.c_str()));

    // Back on the same data.
    ASSERT_TRUE(pServer->Resume()) << server->Failure();
    const std::string log = CatchUp();
    EXPECT_EQ(Occurrences(log, "lost; statements wait in the sql backup file"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "' reopened."), 1u) << log;
}

TEST_P(SampleProjectOnAServer, AServerDownAtTheStartGetsEveryRecordOnceItIsBack)
{
    ExpectAStartWithoutTheDatabaseLosesNothing([this] { ASSERT_TRUE(pServer->Interrupt()); },
                                               [this] { ASSERT_TRUE(pServer->Resume()) << server->Failure(); });
}

// A server that refuses the project's login at the start (its account
// locked) and lets it in later: as for a server that is down.
class SampleProjectOnAGuardedServer : public SampleProjectOnAServer {
protected:
    void MakeAccount(std::map<std::string, std::string>& account) override
    {
        const bool bPostgres = GetParam() == TestDatabaseKind::Postgres;
        const char* const make = bPostgres ? "CREATE ROLE reader LOGIN; GRANT USAGE, CREATE ON SCHEMA public TO reader;"
                                           : "CREATE USER 'reader'@'127.0.0.1' IDENTIFIED BY 'pw'; "
                                             "GRANT ALL ON quorix.* TO 'reader'@'127.0.0.1';";
        ASSERT_TRUE(server->Query(make).Succeeded());
        account = bPostgres ? std::map<std::string, std::string>{{"Uid", "reader"}}
                            : std::map<std::string, std::string>{{"Uid", "reader"}, {"Pwd", "pw"}};
    }
    char DataSourceTag() const override { return GetParam() == TestDatabaseKind::Postgres ? 'Q' : 'N'; }

    // Locks or unlocks the account.
    void LetIn(bool bLetIn)
    {
        const bool bPostgres = GetParam() == TestDatabaseKind::Postgres;
        const std::string sql = bPostgres ? std::string("ALTER ROLE reader ") + (bLetIn ? "LOGIN;" : "NOLOGIN;")
                                          : std::string("ALTER USER 'reader'@'127.0.0.1' ACCOUNT ") +
                                                (bLetIn ? "UNLOCK;" : "LOCK;");
        ASSERT_TRUE(server->Query(sql).Succeeded()) << sql;
    }
};

TEST_P(SampleProjectOnAGuardedServer, ALoginRefusedAtTheStartGetsEveryRecordOnceItIsLetIn)
{
    ExpectAStartWithoutTheDatabaseLosesNothing([this] { LetIn(false); }, [this] { LetIn(true); });
}

INSTANTIATE_TEST_SUITE_P(Servers, SampleProjectOnAGuardedServer,
                         ::testing::Values(TestDatabaseKind::Postgres, TestDatabaseKind::MariaDb), KindName);

INSTANTIATE_TEST_SUITE_P(Servers, SampleProjectOnAServer,
                         ::testing::Values(TestDatabaseKind::Postgres, TestDatabaseKind::MariaDb), KindName);

} // namespace
