// Sample sets logged by a parameter source reach the project database:
// the rows the logging path inserts into SQLite, PostgreSQL and MariaDB
// read back equal through each database's own client, and a server that
// goes away while sets are logged loses nothing: the data files hold every
// sample and the database gets the rest from the SQL backup file.

#include "ODBCServerSupport.h"

#include "datasrc/CDataStorage.h"
#include "datasrc/CProjectDbSchema.h"

#include "drivers/base/CBaseParmSrc.h"
#include "model/CCreateDevContext.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace odbctest;

// A device name that would end a literal early, and a comma and quote that
// would split a CSV field.
const char kDeviceName[] = "Inlet, \"North\"'; --";
constexpr int kUniqueID = 5;

class SampleLogPosting : public ::testing::TestWithParam<TestDatabaseKind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.IsReady());
        CTestDevice& device = env.AddDevice(kDeviceName, kUniqueID);
        device.AddParm(kCelsius);
        device.AddParm(kKPa);
        UseSettingsFor(GetParam(), env.Profile(), db.GetConfig());
        db.GetConfig().SetEnabled(TRUE);

        context.m_pDataSrc = env.DataSrcs().front();
        context.m_pDataStorage = &storage;
        context.m_pszProject = project.Path().c_str();
        context.m_pDatabase = &db;
    }

    // Starts a server of the test's own (so that it can be stopped), points
    // the project's data source at it and sets the project's tables up.
    void ServeAndSetUp()
    {
        std::string error;
        ASSERT_TRUE(RegisterTestDataSource(*server, Source(), error)) << error;
        ASSERT_TRUE(db.OpenProject(project.Path().c_str(), DSNLine().c_str(), FALSE)) << env.Shell().diag;
        CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
        ASSERT_TRUE(schema.CreateDevDataTables()) << env.Shell().diag;
    }

    std::string Source() const { return "QuorixPost" + server->Name(); }
    std::string DSNLine() const { return "DSN=" + Source() + ";"; }

    BOOL Log(CTime time, double temperature, double pressure)
    {
        CTimeStampDataArray set;
        set.Add(new CTimeStampData(0, time, temperature));
        set.Add(new CTimeStampData(0, time, pressure));
        return parmSrc.logSampleSet(&context, set);
    }

    // One column of the device's rows in time order, as numbers: each
    // client prints a real in its own way (100, 100.0).
    std::vector<double> Column(int nParm)
    {
        const std::string column = db.GetParmColumnIdent(env.DataSrcs().front(), nParm).GetString();
        std::istringstream lines(ClientValue(*server, "SELECT " + column + " FROM _DevData_5 ORDER BY _Time;"));
        std::vector<double> values;
        for (std::string line; std::getline(lines, line);)
            values.push_back(std::stod(line));
        return values;
    }
    std::string Times() { return ClientValue(*server, "SELECT _Time FROM _DevData_5 ORDER BY _Time;"); }

    // The last time stored in parameter nParm's data file of the month.
    LONG LastStoredTime(CTime month, int nParm)
    {
        CDataStorage reopened;
        EXPECT_TRUE(reopened.OpenForLogging(project.Path().c_str(), *env.DataSrcs().front(), month, 1));
        const LONG last = reopened.GetLastTime(nParm);
        reopened.CloseAll();
        return last;
    }

    CScopedTimeZone utc{"UTC"};
    CODBCTestEnv env;
    COdbcIniSandbox sandbox;
    CTempProject project;
    std::unique_ptr<CTestDatabase> server = NewTestDatabase(GetParam());
    CODBCDBase db;
    CDataStorage storage;
    CBaseParmSrc parmSrc;
    CInterogateDevContext context;
};

TEST_P(SampleLogPosting, LoggedSetsReadBackEqualFromTheDatabase)
{
    ASSERT_TRUE(server->Start()) << server->Failure();
    ASSERT_NO_FATAL_FAILURE(ServeAndSetUp());

    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 0, 0), 7.25, 101.125));
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 15, 0), -3.5, 99.5));
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 30, 0), 0.0, 100.0));
    EXPECT_EQ(parmSrc.GetSQLFailCount(), 0) << env.Shell().diag;
    EXPECT_FALSE(SQLBackupExists(project.Path().c_str()));

    EXPECT_EQ(Times(), "2024-05-02 10:00:00\n2024-05-02 10:15:00\n2024-05-02 10:30:00");
    EXPECT_EQ(Column(0), (std::vector<double>{7.25, -3.5, 0.0}));
    EXPECT_EQ(Column(1), (std::vector<double>{101.125, 99.5, 100.0}));
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(DISTINCT _DevUniqueID) FROM _DevData_5 WHERE _DevUniqueID=5;"),
              "1");
}

// A data source of a database without the device's table (one that points
// at a server nobody set up, or a device added since): the table is made
// before the first set; a column the table lacks is added likewise.
TEST_P(SampleLogPosting, ATableOrColumnTheDatabaseLacksIsMadeBeforeTheFirstSet)
{
    ASSERT_TRUE(server->Start()) << server->Failure();
    std::string error;
    ASSERT_TRUE(RegisterTestDataSource(*server, Source(), error)) << error;
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), DSNLine().c_str(), FALSE)) << env.Shell().diag;

    // The table without the second parameter's column.
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    CBaseDataSrc& src = *env.DataSrcs().front();
    db.ExecSQL(schema.BuildDevDataTableSQL(src, 0));
    db.ExecSQL(schema.BuildAddParmColumnSQL(src, *src.GetParmObj(0)));
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 0, 0), 7.25, 101.125)) << env.Shell().diag;
    EXPECT_EQ(Column(1), (std::vector<double>{101.125}));

    // No table at all, found on the next connection.
    ASSERT_TRUE(server->Query("DROP TABLE _DevData_5;").Succeeded());
    db.Close();
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), DSNLine().c_str(), FALSE)) << env.Shell().diag;
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 15, 0), -3.5, 99.5)) << env.Shell().diag;
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 30, 0), 0.0, 100.0));

    EXPECT_EQ(parmSrc.GetSQLFailCount(), 0) << env.Shell().diag;
    EXPECT_FALSE(SQLBackupExists(project.Path().c_str())) << ReadTextFile(project.BackupPath());
    EXPECT_EQ(Times(), "2024-05-02 10:15:00\n2024-05-02 10:30:00");
    EXPECT_EQ(Column(0), (std::vector<double>{-3.5, 0.0}));
    EXPECT_EQ(Column(1), (std::vector<double>{99.5, 100.0}));
}

// The catch-up post from the data files of a device whose table the
// database lacks (one added since the database was set up) makes the
// table instead of failing on it.
TEST_P(SampleLogPosting, TheCatchUpPostOfADeviceWithoutItsTableMakesIt)
{
    ASSERT_TRUE(server->Start()) << server->Failure();
    std::string error;
    ASSERT_TRUE(RegisterTestDataSource(*server, Source(), error)) << error;
    ASSERT_TRUE(db.OpenProject(project.Path().c_str(), DSNLine().c_str(), FALSE)) << env.Shell().diag;
    db.GetConfig().SetEnabled(TRUE);

    CBaseDataSrc& src = *env.DataSrcs().front();
    EXPECT_TRUE(db.PostDataPastNewestRow(project.Path().c_str(), src, CTime(2024, 5, 2, 10, 0, 0)))
        << env.Shell().diag;
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM _DevData_5;"), "0") << env.Shell().diag;
}

// Only servers can go away.
class SampleLogServerLoss : public SampleLogPosting {};

// The server goes away while sets are logged and comes back on the same
// data: the connection is reopened by a post, once for each device
// interrogation, and the reopened connection replays what was kept. The
// loss is said once in the log.
TEST_P(SampleLogServerLoss, ALostConnectionIsReopenedByAPostAndCatchesUp)
{
    const std::string logPath = project.Folder() + "/quorix.log";
    env.Shell().logFile.SetFileName(logPath.c_str());
    env.Shell().logFile.SetEnabled(TRUE);
    auto* pServer = dynamic_cast<CTestDatabaseServer*>(server.get());
    ASSERT_NE(pServer, nullptr);
    ASSERT_TRUE(server->Start()) << server->Failure();
    ASSERT_NO_FATAL_FAILURE(ServeAndSetUp());
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 0, 0), 7.25, 101.125));

    ASSERT_TRUE(pServer->Interrupt());
    // Refused (the set is stored all the same): the connection itself
    // failed, so it is closed as lost.
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 15, 0), -3.5, 99.5));
    EXPECT_EQ(parmSrc.GetSQLFailCount(), 1);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.IsLost());
    // The next post tries once to reopen, in vain; the one after does not
    // try again. Both sets wait in the backup file.
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 30, 0), 0.0, 100.0));
    ASSERT_TRUE(pServer->Resume()) << server->Failure();
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 45, 0), 1.0, 98.0));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(SQLBackupExists(project.Path().c_str()));

    // The next device interrogation allows one more reopen.
    db.AllowReopen();
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 11, 0, 0), 2.0, 97.0)) << env.Shell().diag;
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(db.IsLost());
    EXPECT_EQ(parmSrc.GetSQLFailCount(), 0);
    EXPECT_FALSE(SQLBackupExists(project.Path().c_str()));
    EXPECT_TRUE(project.ODBCFiles().empty()) << ::testing::PrintToString(project.ODBCFiles());
    EXPECT_EQ(Times(), "2024-05-02 10:00:00\n2024-05-02 10:15:00\n2024-05-02 10:30:00\n"
                       "2024-05-02 10:45:00\n2024-05-02 11:00:00");
    EXPECT_EQ(Column(0), (std::vector<double>{7.25, -3.5, 0.0, 1.0, 2.0}));

    const std::string log = ReadTextFile(logPath);
    auto count = [&log](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("lost; statements wait in the sql backup file"), 1u) << log;
    EXPECT_EQ(count("' reopened."), 1u) << log;
}

TEST_P(SampleLogServerLoss, ServerLostWhileLoggingKeepsEverySample)
{
    ASSERT_TRUE(server->Start()) << server->Failure();
    ASSERT_NO_FATAL_FAILURE(ServeAndSetUp());
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 0, 0), 7.25, 101.125));

    server->Stop();
    // The database refuses; the set is still stored, the statement kept.
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 15, 0), -3.5, 99.5));
    EXPECT_EQ(parmSrc.GetSQLFailCount(), 1);
    db.Close();
    // A closed connection: stored and kept, not a failure of the post.
    EXPECT_TRUE(Log(CTime(2024, 5, 2, 10, 30, 0), 0.0, 100.0));
    EXPECT_EQ(parmSrc.GetSQLFailCount(), 0);

    for (int nParm = 0; nParm < 2; ++nParm)
        EXPECT_EQ(LastStoredTime(CTime(2024, 5, 2, 11, 0, 0), nParm), CTime(2024, 5, 2, 10, 30, 0).GetTime());
    ASSERT_TRUE(SQLBackupExists(project.Path().c_str()));

    // The server comes back empty: its table is made again and the replay
    // brings the two kept sets.
    ASSERT_TRUE(server->Start()) << server->Failure();
    ASSERT_NO_FATAL_FAILURE(ServeAndSetUp());
    db.Close();
    EXPECT_TRUE(db.ReplaySQLBackup(project.Path().c_str())) << env.Shell().diag;
    EXPECT_FALSE(SQLBackupExists(project.Path().c_str()));
    EXPECT_EQ(Times(), "2024-05-02 10:15:00\n2024-05-02 10:30:00");
    EXPECT_EQ(Column(0), (std::vector<double>{-3.5, 0.0}));
    EXPECT_EQ(Column(1), (std::vector<double>{99.5, 100.0}));
}

INSTANTIATE_TEST_SUITE_P(Databases, SampleLogPosting, ::testing::ValuesIn(AllTestDatabaseKinds()), KindName);
INSTANTIATE_TEST_SUITE_P(Servers, SampleLogServerLoss,
                         ::testing::Values(TestDatabaseKind::Postgres, TestDatabaseKind::MariaDb), KindName);

} // namespace
