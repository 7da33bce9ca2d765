// The project database on SQLite, PostgreSQL and MariaDB: the schema a
// project sets up, its rows, sample rows and the repost of stored data,
// read back through each database's own client.

#include "ODBCServerSupport.h"

#include "datasrc/CDataStorage.h"
#include "datasrc/CProjectDbSchema.h"

#include "core/CBaseFile.h"
#include "core/CTimeStampData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace odbctest;

// Quotes, a statement end and a comment start: text that would end a
// literal or a name early if it were written into a statement as it is.
const char kHostile[] = "x'); DROP TABLE _DevDir; --";
// The project's tables; a database shared with earlier tests of the same
// program loses them before each test.
const char* const kTables[] = {"Lake_DevDir",    "Lake_DevDesc",   "Lake_DevNote",
                               "Lake_DevData_5", "Lake_DevData_7", "Lake_DevData_9"};
const DWORD kODBCProjectDatabaseDevType = 0x00140003;

CTimeStampData ODBCProjectDatabaseSample(int year, int month, int day, int hour, double value, DWORD status = 0)
{
    return CTimeStampData(status, CTime(year, month, day, hour, 0, 0), value);
}

class ProjectDatabase : public ::testing::TestWithParam<TestDatabaseKind> {
protected:
    void SetUp() override
    {
        server = &SharedTestDatabase(GetParam());
        ASSERT_TRUE(server->IsReady()) << server->Failure();
        ASSERT_TRUE(sandbox.IsReady());
        for (const char* table : kTables)
            ClientValue(*server, std::string("DROP TABLE IF EXISTS ") + table + ";");
        const std::string source = "QuorixLake" + server->Name();
        std::string error;
        ASSERT_TRUE(RegisterTestDataSource(*server, source, error)) << error;
        UseSettingsFor(GetParam(), env.Profile(), db.GetConfig());
        env.Profile().m_bAddTableNamePrefix = TRUE; // the project's name: Lake
        ASSERT_TRUE(db.OpenProject(project.Path().c_str(), ("DSN=" + source + ";").c_str(), FALSE))
            << env.Shell().diag;
    }

    // A device with two library parameters, one whose name, unit and
    // column name are hostile texts, and one deleted device.
    void AddDevices()
    {
        CTestDevice& inlet = env.AddDevice("Inlet", 5);
        inlet.DataSrc().SetDevType(kODBCProjectDatabaseDevType);
        inlet.AddParm(kCelsius);
        inlet.AddParm(kKPa);
        CTestDevice& hostile = env.AddDevice(kHostile, 7);
        hostile.AddParm(kCelsius, kHostile, "\xC2\xB5S/cm");
        CParmObj& named = hostile.AddParm(kKPa, "Cond", "\xC2\xB5S/cm");
        named.SetCustomColumn(TRUE);
        named.SetColumnName(kHostile);
        CTestDevice& gone = env.AddDevice("Retired", 9);
        gone.AddParm(kCelsius);
        gone.DataSrc().SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    }

    // A quoted name as the test database's client writes it.
    std::string ClientIdent(const std::string& name) const
    {
        return GetParam() == TestDatabaseKind::MariaDb ? "`" + name + "`" : "\"" + name + "\"";
    }

    bool TableExists(const std::string& name)
    {
        std::string sql;
        switch (GetParam()) {
        case TestDatabaseKind::Sqlite:
            sql = "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='" + name + "';";
            break;
        case TestDatabaseKind::Postgres:
            sql = "SELECT COUNT(*) FROM information_schema.tables WHERE table_name=lower('" + name + "');";
            break;
        case TestDatabaseKind::MariaDb:
            sql = "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema=DATABASE() AND table_name='" +
                  name + "';";
            break;
        }
        return ClientValue(*server, sql) == "1";
    }

    // The ID column of the table's rows in the order of the column given;
    // the test fails on a row without one, or on one not above the row
    // before it.
    void ExpectCountedIDs(const std::string& table, const std::string& order, size_t nRows)
    {
        SCOPED_TRACE(table);
        std::istringstream lines(ClientValue(*server, "SELECT ID FROM " + table + " ORDER BY " + order + ";"));
        std::vector<long> ids;
        for (std::string line; std::getline(lines, line);) {
            char* end = nullptr;
            const long id = std::strtol(line.c_str(), &end, 10);
            EXPECT_TRUE(!line.empty() && *end == '\0') << "row " << ids.size() << " has the ID '" << line << "'";
            EXPECT_TRUE(ids.empty() || id > ids.back()) << "row " << ids.size() << " has the ID " << id;
            ids.push_back(id);
        }
        EXPECT_EQ(ids.size(), nRows);
    }

    void Post(const CBoundSQL& statement)
    {
        try {
            db.ExecSQL(statement);
        } catch (CDBException* e) {
            ADD_FAILURE() << statement.sql.GetString() << ": " << TakeMessage(e);
        }
    }

    CODBCTestEnv env;
    COdbcIniSandbox sandbox;
    CTempProject project;
    CTestDatabase* server = nullptr;
    CODBCDBase db;
};

TEST_P(ProjectDatabase, SchemaAndDescriptionRowsHoldNamesAsTheyStand)
{
    AddDevices();
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    EXPECT_TRUE(schema.SetUp()) << env.Shell().diag;

    EXPECT_EQ(ClientValue(*server, "SELECT _DevUniqueID, _DevID, RTRIM(_Desc), _NumParm FROM Lake_DevDir "
                                   "ORDER BY _DevUniqueID;"),
              std::to_string(5) + "\t" + std::to_string(kODBCProjectDatabaseDevType) + "\tInlet\t2\n7\t0\t" + kHostile + "\t2");
    EXPECT_EQ(ClientValue(*server, "SELECT _DevUniqueID, _ParmNo, _ParmNID, RTRIM(_ParmName), _ParmUnit, "
                                   "RTRIM(_UnitName), RTRIM(_TypeName) FROM Lake_DevDesc "
                                   "WHERE _DevUniqueID=7 ORDER BY _ParmNo;"),
              std::string("7\t0\t0\t") + kHostile +
                  "\t0\t\xC2\xB5S/cm\tUnknown\n7\t1\t65536\tCond\t0\t\xC2\xB5S/cm\tUnknown");
    EXPECT_TRUE(TableExists("Lake_DevNote"));
    EXPECT_TRUE(TableExists("Lake_DevData_5"));
    EXPECT_TRUE(TableExists("Lake_DevData_7"));
    EXPECT_FALSE(TableExists("Lake_DevData_9")) << "a deleted device gets no table";

    // A second set-up finds every table and row in place, and adds none.
    env.Shell().diag.clear();
    EXPECT_FALSE(schema.SetUp());
    EXPECT_TRUE(env.Shell().DiagHas("ODBC: Fail creating table 'Lake_DevDir'.")) << env.Shell().diag;
    EXPECT_TRUE(env.Shell().DiagHas("ODBC: Fail creating table 'Lake_DevNote'."));
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM Lake_DevDir;"), "2");
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM Lake_DevDesc;"), "4");
}

// A device's own table name, set by the user, is used as it stands: a
// hostile one makes exactly that table and touches no other.
TEST_P(ProjectDatabase, ACustomTableNameMakesExactlyThatTable)
{
    if (GetParam() != TestDatabaseKind::Sqlite)
        GTEST_SKIP() << "the names are checked in SQLite's catalogue";
    CTestDevice& inlet = env.AddDevice("Inlet", 5);
    inlet.DataSrc().SetDevType(kODBCProjectDatabaseDevType);
    inlet.AddParm(kCelsius);
    inlet.DataSrc().SetCustomTable(TRUE, kHostile);
    ClientValue(*server, std::string("DROP TABLE IF EXISTS \"") + kHostile + "\";");
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    EXPECT_TRUE(schema.SetUp()) << env.Shell().diag;
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='x''); DROP "
                                   "TABLE _DevDir; --';"),
              "1");
    EXPECT_TRUE(TableExists("Lake_DevDir"));
    EXPECT_FALSE(TableExists("Lake_DevData_5")) << "the device's own name takes the place of the default";
    ClientValue(*server, std::string("DROP TABLE IF EXISTS \"") + kHostile + "\";");
}

TEST_P(ProjectDatabase, SampleRowsAndNotesOfHostileNames)
{
    AddDevices();
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    ASSERT_TRUE(schema.SetUp()) << env.Shell().diag;
    CBaseDataSrc& hostile = *env.DataSrcs()[1];
    const CTimeStampData sample = ODBCProjectDatabaseSample(2024, 1, 31, 23, 7.25);

    Post(db.BuildDataInsertSQL(hostile, 1, sample, "Lake"));
    EXPECT_EQ(db.DataRowExists(hostile, sample, "Lake"), 1);
    EXPECT_EQ(db.DataRowExists(hostile, ODBCProjectDatabaseSample(2024, 2, 1, 0, 0.0), "Lake"), 0);
    Post(db.BuildDataUpdateSQL(hostile, 0, ODBCProjectDatabaseSample(2024, 1, 31, 23, 1.5, CTimeStampData::kNoData), "Lake"));
    EXPECT_EQ(ClientValue(*server, "SELECT _Time FROM Lake_DevData_7 WHERE " + ClientIdent(kHostile) +
                                       "=7.25 AND P_0x00000000_000=-9999999;"),
              "2024-01-31 23:00:00");

    // An empty detail is written as a blank, never as NULL.
    Post(db.BuildNoteInsertSQL(sample.GetTime(), 3, kHostile, "", "Lake"));
    EXPECT_EQ(ClientValue(*server, "SELECT _NoteType, RTRIM(_Note) FROM Lake_DevNote WHERE _Detail IS NOT NULL;"),
              std::string("3\t") + kHostile);
    EXPECT_TRUE(TableExists("Lake_DevDir"));
}

TEST_P(ProjectDatabase, RepostInsertsThenUpdatesTheRowsOfEveryParameter)
{
    CTestDevice& inlet = env.AddDevice("Inlet", 5);
    inlet.AddParm(kCelsius);
    inlet.AddParm(kKPa);
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    ASSERT_TRUE(schema.SetUp()) << env.Shell().diag;

    // January and February of both parameters in the project's data files.
    CDataStorage storage;
    const std::vector<CTimeStampData> stored = {ODBCProjectDatabaseSample(2024, 1, 10, 6, 1.0), ODBCProjectDatabaseSample(2024, 1, 31, 23, 2.0),
                                                ODBCProjectDatabaseSample(2024, 2, 1, 0, 3.0), ODBCProjectDatabaseSample(2024, 2, 20, 12, 4.0)};
    ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), inlet.DataSrc(), stored.front().GetTime(), 1));
    for (const CTimeStampData& s : stored) {
        CTimeStampData first(s.GetStatus(), s.GetTime(), s.GetValue());
        CTimeStampData second(s.GetStatus(), s.GetTime(), s.GetValue() * 10);
        ASSERT_TRUE(storage.AppendRec(project.Path().c_str(), inlet.DataSrc(), first, 0));
        ASSERT_TRUE(storage.AppendRec(project.Path().c_str(), inlet.DataSrc(), second, 1));
    }
    storage.CloseAll();

    // The window leaves out the first and the last sample.
    const CTime from(2024, 1, 20, 0, 0, 0);
    const CTime to(2024, 2, 10, 0, 0, 0);
    ASSERT_TRUE(db.RepostData(project.Path().c_str(), env.DataSrcs(), from, to)) << env.Shell().diag;
    EXPECT_EQ(ClientValue(*server, "SELECT _Time FROM Lake_DevData_5 WHERE P_0x00010000_001=10*P_0x00000000_000 "
                                   "AND P_0x00000000_000+P_0x00010000_001 IN (22, 33) ORDER BY _Time;"),
              "2024-01-31 23:00:00\n2024-02-01 00:00:00");
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM Lake_DevData_5;"), "2");
    EXPECT_TRUE(env.Shell().DiagHas("Insert/Update 1 records in")) << env.Shell().diag;

    // Reposting again updates what is there.
    ASSERT_TRUE(db.RepostData(project.Path().c_str(), env.DataSrcs(), from, to));
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM Lake_DevData_5;"), "2");

    // With a file, the statements are written there instead.
    const std::string sqlPath = project.Folder() + "/repost.sql";
    CBaseFile file(sqlPath.c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite));
    ASSERT_TRUE(db.RepostData(project.Path().c_str(), env.DataSrcs(), CTime(2024, 2, 1, 0, 0, 0), to, &file));
    file.Close();
    const std::string updates = ReadTextFile(sqlPath);
    EXPECT_NE(updates.find("UPDATE Lake_DevData_5 SET P_0x00000000_000=3.00 WHERE _Time='2024-02-01 00:00:00';\r\n"),
              std::string::npos)
        << updates;

    // A window without data files succeeds and writes nothing.
    env.Shell().diag.clear();
    EXPECT_TRUE(db.RepostData(project.Path().c_str(), env.DataSrcs(), CTime(2023, 3, 1, 0, 0, 0),
                              CTime(2023, 5, 1, 0, 0, 0)));
    EXPECT_FALSE(env.Shell().DiagHas("Inserting parm"));
}

// The ID column counts the rows as they are written, in every table.
TEST_P(ProjectDatabase, EveryRowIsCountedInItsIDColumn)
{
    AddDevices();
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    ASSERT_TRUE(schema.SetUp()) << env.Shell().diag;
    CBaseDataSrc& inlet = *env.DataSrcs()[0];
    CDataStorage storage;
    const std::vector<CTimeStampData> stored = {ODBCProjectDatabaseSample(2024, 3, 1, 0, 1.0), ODBCProjectDatabaseSample(2024, 3, 1, 1, 2.0),
                                                ODBCProjectDatabaseSample(2024, 3, 1, 2, 3.0)};
    ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), inlet, stored.front().GetTime(), 1));
    for (const CTimeStampData& s : stored) {
        for (int i = 0; i < inlet.GetParmObjCount(); ++i) {
            CTimeStampData sample(s.GetStatus(), s.GetTime(), s.GetValue());
            ASSERT_TRUE(storage.AppendRec(project.Path().c_str(), inlet, sample, i));
        }
    }
    storage.CloseAll();
    ASSERT_TRUE(db.RepostData(project.Path().c_str(), env.DataSrcs(), stored.front().GetTime(),
                              stored.back().GetTime()))
        << env.Shell().diag;
    Post(db.BuildNoteInsertSQL(CTime(2024, 3, 2, 0, 0, 0), 1, "first", "", "Lake"));
    Post(db.BuildNoteInsertSQL(CTime(2024, 3, 3, 0, 0, 0), 1, "second", "", "Lake"));

    ExpectCountedIDs("Lake_DevData_5", "_Time", stored.size());
    ExpectCountedIDs("Lake_DevDir", "_DevUniqueID", 2);
    ExpectCountedIDs("Lake_DevDesc", "_DevUniqueID, _ParmNo", 4);
    ExpectCountedIDs("Lake_DevNote", "_Time", 2);

    // The table's own key still keeps a time to one row: the insert is
    // refused, or on MariaDB updates the row there.
    try {
        db.ExecSQL(db.BuildDataInsertSQL(inlet, 0, stored.front(), "Lake"));
    } catch (CDBException* e) {
        e->Delete();
    }
    EXPECT_EQ(ClientValue(*server, "SELECT COUNT(*) FROM Lake_DevData_5;"), std::to_string(stored.size()));
}

// What the data files hold past the device's newest row goes to the
// database once; a device without rows, and a project whose backup file
// waits for its replay, get nothing.
TEST_P(ProjectDatabase, DataPastTheNewestRowIsPostedOnce)
{
    CTestDevice& inlet = env.AddDevice("Inlet", 5);
    inlet.AddParm(kCelsius);
    inlet.AddParm(kKPa);
    CProjectDbSchema schema(db, project.Path().c_str(), env.DataSrcs());
    ASSERT_TRUE(schema.SetUp()) << env.Shell().diag;
    db.GetConfig().SetEnabled(TRUE);
    CBaseDataSrc& src = inlet.DataSrc();
    const std::vector<CTimeStampData> stored = {ODBCProjectDatabaseSample(2024, 1, 31, 22, 1.0), ODBCProjectDatabaseSample(2024, 1, 31, 23, 2.0),
                                                ODBCProjectDatabaseSample(2024, 2, 1, 0, 3.0), ODBCProjectDatabaseSample(2024, 2, 1, 1, 4.0)};
    CDataStorage storage;
    ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, stored.front().GetTime(), 1));
    for (const CTimeStampData& s : stored) {
        for (int i = 0; i < 2; ++i) {
            CTimeStampData sample(s.GetStatus(), s.GetTime(), s.GetValue() * (i + 1));
            ASSERT_TRUE(storage.AppendRec(project.Path().c_str(), src, sample, i));
        }
    }
    storage.CloseAll();
    const CTime storedUntil = stored.back().GetTime();
    const std::string count = "SELECT COUNT(*) FROM Lake_DevData_5;";

    // No row of the device yet: what was stored before posting began stays
    // the repost's.
    EXPECT_TRUE(db.PostDataPastNewestRow(project.Path().c_str(), src, storedUntil)) << env.Shell().diag;
    EXPECT_EQ(ClientValue(*server, count), "0");

    Post(db.BuildDataInsertSQL(src, 0, stored[0], "Lake"));
    Post(db.BuildDataInsertSQL(src, 0, stored[1], "Lake"));
    // Statements waiting for their replay bring their own rows.
    ASSERT_TRUE(db.AppendSQLBackup(project.Path().c_str(), CString("SELECT 1;")));
    EXPECT_TRUE(db.PostDataPastNewestRow(project.Path().c_str(), src, storedUntil));
    EXPECT_EQ(ClientValue(*server, count), "2");
    std::filesystem::remove(project.BackupPath());

    for (int nRun = 0; nRun < 2; ++nRun) {
        SCOPED_TRACE(nRun);
        EXPECT_TRUE(db.PostDataPastNewestRow(project.Path().c_str(), src, storedUntil)) << env.Shell().diag;
        EXPECT_EQ(ClientValue(*server, "SELECT _Time FROM Lake_DevData_5 WHERE P_0x00010000_001=2*P_0x00000000_000 "
                                       "AND P_0x00000000_000 IN (3, 4) ORDER BY _Time;"),
                  "2024-02-01 00:00:00\n2024-02-01 01:00:00");
        EXPECT_EQ(ClientValue(*server, count), "4");
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ProjectDatabase, ::testing::ValuesIn(AllTestDatabaseKinds()), KindName);

} // namespace
