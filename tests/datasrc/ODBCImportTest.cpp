// The generic import of another program's table: rows made by the
// database's own client in SQLite and PostgreSQL, read through ODBC in the
// order of the table's timestamp column into the real data storage of a
// temporary project, and read back from the data files.

#include "ODBCServerSupport.h"
#include "StorageTestSupport.h"

#include "datasrc/CDataStorage.h"
#include "datasrc/CODBCImportTable.h"

#include "drivers/instruments/import/CGenImportParmSrc.h"
#include "drivers/instruments/import/CImportTable.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "model/CCreateDevContext.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace odbctest;

// Role NIDs of the column map.
constexpr DWORD kOdbcImpDateTime = 0x00010000;
constexpr DWORD kOdbcImpTime = 0x00020000;
constexpr DWORD kOdbcImpDate = 0x00240000;
constexpr DWORD kOdbcImpYear = 0x00240003;
constexpr DWORD kOdbcImpDayOfYear = 0x02B40000;
constexpr DWORD kOdbcImpIgnored = 0;
// A parameter of the test library (temperature in degrees F); every value
// column feeds one of its own.
constexpr DWORD kOdbcImpValue = 0x00000001;

// One column of the imported table: its name, its declaration, the SQL
// type the configuration gives it and its role NID.
struct OdbcImpColumn {
    std::string name;
    std::string declaration;
    int nSQLType;
    DWORD dwNID;
    int nFilterFlags = 0;
    double dLimit1 = 0; // equal, not equal, lower or upper limit, or band low
    double dLimit2 = 0; // band high
};

std::string OdbcImpQuoted(const std::string& name)
{
    std::string out = "\"";
    for (char ch : name) {
        out += ch;
        if (ch == '"')
            out += '"';
    }
    return out + "\"";
}

class ODBCImport : public ::testing::TestWithParam<TestDatabaseKind> {
protected:
    void SetUp() override
    {
        server = &SharedTestDatabase(GetParam());
        ASSERT_TRUE(server->IsReady()) << server->Failure();
        SetImportTableOpener(&OpenODBCImportTable);
    }
    void TearDown() override { SetImportTableOpener(nullptr); }

    bool IsSqlite() const { return GetParam() == TestDatabaseKind::Sqlite; }

    void Run(const std::string& sql)
    {
        const CommandResult result = server->Query(sql);
        ASSERT_TRUE(result.Succeeded()) << sql << "\n" << result.Describe() << result.m_output;
    }

    // The table with the columns and the rows (SQL value lists).
    void MakeTable(const std::string& table, const std::vector<OdbcImpColumn>& columns,
                   const std::vector<std::string>& rows)
    {
        const std::string quoted = OdbcImpQuoted(table);
        std::string sql = "DROP TABLE IF EXISTS " + quoted + "; CREATE TABLE " + quoted + "(";
        for (size_t i = 0; i < columns.size(); ++i)
            sql += (i > 0 ? ", " : "") + OdbcImpQuoted(columns[i].name) + " " + columns[i].declaration;
        sql += ");";
        for (const std::string& row : rows)
            sql += " INSERT INTO " + OdbcImpQuoted(table) + " VALUES (" + row + ");";
        Run(sql);
    }

    // An import source configured for the table: every column of the list,
    // in order; its parameters those of the value columns.
    void Configure(const std::string& table, const std::vector<OdbcImpColumn>& columns)
    {
        CGenImportConfig config;
        config.m_bODBCImport = 1;
        config.m_strODBCConnection = server->ConnectString().c_str();
        for (const OdbcImpColumn& column : columns) {
            auto pColumn = std::make_unique<CImportParm>();
            pColumn->m_strTable = table.c_str();
            pColumn->m_strColumn = column.name.c_str();
            pColumn->m_nSQLType = column.nSQLType;
            pColumn->m_dwNID = column.dwNID;
            pColumn->m_nFilterFlags = column.nFilterFlags;
            pColumn->m_dEqual = pColumn->m_dNotEqual = pColumn->m_dLowerLimit = pColumn->m_dUpperLimit =
                pColumn->m_dBandLow = column.dLimit1;
            pColumn->m_dBandHigh = column.dLimit2;
            config.m_Columns.Add(pColumn.release());
        }
        CCreateDevContext create;
        create.m_pDevConfig = &config;
        CDWordArray nids;
        ASSERT_TRUE(parmSrc.detectDeviceParmList(nids, &create));
        ASSERT_TRUE(parmSrc.buildDeviceParmList(nids, 4));
        ASSERT_EQ(parmSrc.GetParmDataCount(), nids.GetSize());
        src = std::make_unique<CStorageTestDataSrc>(static_cast<int>(nids.GetSize()));
    }

    BOOL Import()
    {
        env.Shell().diag.clear();
        CImportDevContext context;
        context.m_pDataStorage = &storage;
        context.m_strProjectPath = project->Path().c_str();
        context.m_pDataSrc = src.get();
        context.m_nFileType = CImportDevContext::kFileTypeCSV;
        context.m_pDevConfig = &parmSrc.GetConfig();
        return parmSrc.importDevData(&context);
    }

    // "HH:MM:SS=value" of every record of the parameter in May 2024.
    std::vector<std::string> Stored(int nParm) const
    {
        std::vector<std::string> records;
        const std::string file(
            CDataStorage::MakeStorageFileName(project->MonthFolder(2024, 5).c_str(), *src, src->Parm(nParm)));
        for (const StoredRecord& rec : ReadStoredRecords(file)) {
            const CTime time(static_cast<__time64_t>(rec.time));
            char value[48];
            std::snprintf(value, sizeof value, "=%.15g", rec.value);
            records.push_back(std::string(time.Format("%d %H:%M:%S").GetString()) + value);
        }
        return records;
    }

    std::string Diag() { return env.Shell().diag; }
    void FreshProject() { project = std::make_unique<CTestProject>(); }

    CScopedTimeZone utc{"UTC"};
    CODBCTestEnv env;
    CTestDatabase* server = nullptr;
    std::unique_ptr<CTestProject> project = std::make_unique<CTestProject>();
    CGenImportParmSrc parmSrc;
    std::unique_ptr<CStorageTestDataSrc> src;
    CDataStorage storage;
};

// Every numeric type the import reads, from a table sorted by its time
// column: rows inserted out of order are stored in time order, each value
// as its column's type holds it.
TEST_P(ODBCImport, ReadsEveryNumericTypeInTimeOrder)
{
    std::vector<OdbcImpColumn> columns = {
        {"Stamp", "TIMESTAMP", 11, kOdbcImpDateTime},
        {"i", "INTEGER", 4, kOdbcImpValue},
        {"s", "SMALLINT", 5, kOdbcImpValue},
        // SQLite keeps every REAL in double precision and says so.
        {"r", "REAL", IsSqlite() ? 8 : 7, kOdbcImpValue},
        {"d", IsSqlite() ? "DOUBLE" : "DOUBLE PRECISION", IsSqlite() ? 8 : 6, kOdbcImpValue},
    };
    std::vector<std::string> rows = {"'2024-05-02 10:30:00', 3, -3, 0.1, 0.1",
                                     "'2024-05-02 10:00:00', 2147483647, -32768, 2.5, 1e300",
                                     "'2024-05-02 10:15:00', -2147483648, 7, -1.5, -0.25"};
    if (IsSqlite()) {
        columns.push_back({"b", "BIT", -7, kOdbcImpValue});
        columns.push_back({"t", "TINYINT", -6, kOdbcImpValue});
        columns.push_back({"f", "FLOAT", 8, kOdbcImpValue});
        rows = {rows[0] + ", 1, 255, 8.5", rows[1] + ", 0, 0, 9.5", rows[2] + ", 1, 17, -10.5"};
    }
    MakeTable("readings", columns, rows);
    Configure("readings", columns);

    EXPECT_TRUE(Import()) << Diag();
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(Stored(0), (std::vector<std::string>{"02 10:00:00=2147483647", "02 10:15:00=-2147483648",
                                                    "02 10:30:00=3"}));
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"02 10:00:00=-32768", "02 10:15:00=7", "02 10:30:00=-3"}));
    // PostgreSQL's REAL is single precision: 0.1 arrives as the float
    // nearest to it.
    const std::string tenth = IsSqlite() ? "0.1" : "0.100000001490116";
    EXPECT_EQ(Stored(2), (std::vector<std::string>{"02 10:00:00=2.5", "02 10:15:00=-1.5", "02 10:30:00=" + tenth}));
    EXPECT_EQ(Stored(3), (std::vector<std::string>{"02 10:00:00=1e+300", "02 10:15:00=-0.25", "02 10:30:00=0.1"}));
    if (IsSqlite()) {
        EXPECT_EQ(Stored(4), (std::vector<std::string>{"02 10:00:00=0", "02 10:15:00=1", "02 10:30:00=1"}));
        EXPECT_EQ(Stored(5), (std::vector<std::string>{"02 10:00:00=0", "02 10:15:00=17", "02 10:30:00=255"}));
        EXPECT_EQ(Stored(6), (std::vector<std::string>{"02 10:00:00=9.5", "02 10:15:00=-10.5", "02 10:30:00=8.5"}));
    }
    const int nValueColumns = static_cast<int>(columns.size()) - 1;
    EXPECT_NE(Diag().find("Num data parsed=" + std::to_string(3 * nValueColumns) +
                          "; num rec successfully read=3; num duplicated data=0."),
              std::string::npos)
        << Diag();
}

// The record time from a timestamp, or from a date and a time column,
// whichever code set (ODBC 2 or ODBC 3) the configuration holds.
struct OdbcImpTimeCase {
    const char* label;
    int nTimestamp, nDate, nTime;
    bool bSeparate; // date and time from their own columns
};

const OdbcImpTimeCase kOdbcImpTimeCases[] = {
    {"timestamp, ODBC 2 code", 11, 9, 10, false},
    {"timestamp, ODBC 3 code", 93, 91, 92, false},
    {"date and time, ODBC 2 codes", 11, 9, 10, true},
    {"date and time, ODBC 3 codes", 93, 91, 92, true},
};

TEST_P(ODBCImport, TakesTheRecordTimeFromEitherTimeTypeCodes)
{
    for (const OdbcImpTimeCase& tc : kOdbcImpTimeCases) {
        SCOPED_TRACE(tc.label);
        const std::vector<OdbcImpColumn> columns = {
            {"stamp", "TIMESTAMP", tc.nTimestamp, tc.bSeparate ? kOdbcImpIgnored : kOdbcImpDateTime},
            {"day", "DATE", tc.nDate, tc.bSeparate ? kOdbcImpDate : kOdbcImpIgnored},
            {"clock", "TIME", tc.nTime, tc.bSeparate ? kOdbcImpTime : kOdbcImpIgnored},
            {"level", IsSqlite() ? "DOUBLE" : "DOUBLE PRECISION", IsSqlite() ? 8 : 6, kOdbcImpValue},
        };
        // The date and time columns differ from the timestamp, so the test
        // sees which the record time came from; the order is the stamp's.
        MakeTable("times", columns,
                  {"'2024-05-03 08:00:00', '2024-05-20', '12:34:56', 1.5",
                   "'2024-05-03 07:00:00', '2024-05-21', '01:02:03', 2.5"});
        FreshProject();
        Configure("times", columns);
        EXPECT_TRUE(Import()) << Diag();
        if (tc.bSeparate)
            EXPECT_EQ(Stored(0), (std::vector<std::string>{"21 01:02:03=2.5"}))
                << "the second row is older than the first once sorted by the stamp";
        else
            EXPECT_EQ(Stored(0), (std::vector<std::string>{"03 07:00:00=2.5", "03 08:00:00=1.5"}));
    }
}

// A row that cannot be read stops the import there: the rows before it
// stay stored, the import fails and says which row and column.
struct OdbcImpBadRowCase {
    const char* label;
    bool bSqliteOnly;
    const char* declaration; // of the value column
    int nSQLType;            // the configuration's
    DWORD dwNID;
    const char* badValue; // in the third row
    const char* message;
};

const OdbcImpBadRowCase kOdbcImpBadRowCases[] = {
    {"NULL", false, "INTEGER", 4, kOdbcImpValue, "NULL", "Row 3: column 'v' is NULL."},
    {"text in a number column", true, "INTEGER", 4, kOdbcImpValue, "'high'",
     "Row 3: column 'v' holds 'high', which its type cannot take."},
    {"type changed since configured", false, "INTEGER", 8, kOdbcImpValue, "5",
     "Row 1: column 'v' is of SQL type 4 in the table, not of type 8 as configured."},
    {"type the import cannot read", false, "VARCHAR(20)", 12, kOdbcImpValue, "'x'",
     "Row 1: column 'v' has SQL type 12, which cannot be imported."},
};

TEST_P(ODBCImport, AnUnreadableRowStopsTheImportAndKeepsTheRowsBefore)
{
    for (const OdbcImpBadRowCase& tc : kOdbcImpBadRowCases) {
        if (tc.bSqliteOnly && !IsSqlite())
            continue;
        SCOPED_TRACE(tc.label);
        const std::vector<OdbcImpColumn> columns = {{"ts", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                    {"v", tc.declaration, tc.nSQLType, tc.dwNID}};
        const bool bTextColumn = std::string(tc.declaration).find("CHAR") != std::string::npos;
        const std::string one = bTextColumn ? "'1'" : "1";
        const std::string two = bTextColumn ? "'2'" : "2";
        MakeTable("bad", columns,
                  {"'2024-05-02 10:00:00', " + one, "'2024-05-02 10:10:00', " + two,
                   std::string("'2024-05-02 10:20:00', ") + tc.badValue, "'2024-05-02 10:30:00', " + one});
        FreshProject();
        Configure("bad", columns);

        EXPECT_FALSE(Import());
        EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_NO_RECORD);
        EXPECT_NE(Diag().find(std::string("CGenImportParmSrc::readODBCRecord() - ") + tc.message), std::string::npos)
            << Diag();
        const bool bStopsAtRowThree = std::string(tc.message).rfind("Row 3", 0) == 0;
        if (bStopsAtRowThree) {
            EXPECT_EQ(Stored(0), (std::vector<std::string>{"02 10:00:00=1", "02 10:10:00=2"}));
            EXPECT_NE(Diag().find("Import stopped at row 3; the 2 rows before it were read."), std::string::npos)
                << Diag();
        } else {
            EXPECT_TRUE(Stored(0).empty());
        }
    }
}

// A column the map ignores is not read: a NULL or a type the import
// cannot read there stops nothing.
TEST_P(ODBCImport, AnIgnoredColumnIsNotRead)
{
    const std::vector<OdbcImpColumn> columns = {{"ts", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                {"note", "VARCHAR(20)", 12, kOdbcImpIgnored},
                                                {"v", "INTEGER", 4, kOdbcImpValue}};
    MakeTable("noted", columns, {"'2024-05-02 10:00:00', NULL, 1", "'2024-05-02 10:10:00', 'wiped', 2"});
    Configure("noted", columns);
    EXPECT_TRUE(Import()) << Diag();
    EXPECT_EQ(Stored(0), (std::vector<std::string>{"02 10:00:00=1", "02 10:10:00=2"}));
}

// A year or day-of-year column cannot be read from a table: every row is
// rejected, nothing is stored, error 20.
TEST_P(ODBCImport, AYearOrDayOfYearColumnRejectsEveryRow)
{
    for (DWORD dwRole : {kOdbcImpYear, kOdbcImpDayOfYear}) {
        SCOPED_TRACE(dwRole);
        const std::vector<OdbcImpColumn> columns = {{"ts", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                    {"yr", "INTEGER", 4, dwRole},
                                                    {"v", "INTEGER", 4, kOdbcImpValue}};
        MakeTable("doy", columns, {"'2024-05-02 10:00:00', 2024, 1", "'2024-05-02 10:10:00', 2024, 2"});
        Configure("doy", columns);
        EXPECT_FALSE(Import());
        EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_NO_RECORD);
        EXPECT_TRUE(Stored(0).empty());
        EXPECT_NE(Diag().find("Row 1: column 'yr' is a year, hhmm, day-of-year or seconds column"), std::string::npos)
            << Diag();
    }
}

// A second import of the same table finds every value stored and adds
// nothing; rows added since are stored by the next one.
TEST_P(ODBCImport, AReimportStoresNothingTwice)
{
    const std::vector<OdbcImpColumn> columns = {{"ts", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                {"a", "INTEGER", 4, kOdbcImpValue},
                                                {"b", "INTEGER", 4, kOdbcImpValue}};
    MakeTable("again", columns, {"'2024-05-02 10:00:00', 1, 10", "'2024-05-02 10:10:00', 2, 20"});
    Configure("again", columns);
    ASSERT_TRUE(Import()) << Diag();

    EXPECT_TRUE(Import()) << Diag();
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);
    EXPECT_NE(Diag().find("Num data parsed=0; num rec successfully read=2; num duplicated data=4."), std::string::npos)
        << Diag();

    Run("INSERT INTO again VALUES ('2024-05-02 10:20:00', 3, 30);");
    EXPECT_TRUE(Import()) << Diag();
    EXPECT_EQ(Stored(0), (std::vector<std::string>{"02 10:00:00=1", "02 10:10:00=2", "02 10:20:00=3"}));
    EXPECT_EQ(Stored(1), (std::vector<std::string>{"02 10:00:00=10", "02 10:10:00=20", "02 10:20:00=30"}));
}

// Each filter condition removes its rows and only those; the rows after a
// removed one are still imported.
struct OdbcImpFilterCase {
    const char* label;
    int nFlags;
    double dLimit1, dLimit2;
    std::vector<std::string> stored;
};

TEST_P(ODBCImport, FiltersRemoveTheirRowsOnly)
{
    const std::vector<OdbcImpFilterCase> cases = {
        {"equal to 3", 1, 3, 0, {"02 10:01:00=1", "02 10:02:00=2", "02 10:04:00=4", "02 10:05:00=5"}},
        {"not equal to 3", 2, 3, 0, {"02 10:03:00=3"}},
        {"below 3", 4, 3, 0, {"02 10:03:00=3", "02 10:04:00=4", "02 10:05:00=5"}},
        {"above 3", 8, 3, 0, {"02 10:01:00=1", "02 10:02:00=2", "02 10:03:00=3"}},
        {"strictly between 2 and 4", 16, 2, 4,
         {"02 10:01:00=1", "02 10:02:00=2", "02 10:04:00=4", "02 10:05:00=5"}},
        {"no condition", 0, 3, 0,
         {"02 10:01:00=1", "02 10:02:00=2", "02 10:03:00=3", "02 10:04:00=4", "02 10:05:00=5"}},
    };
    for (const OdbcImpFilterCase& tc : cases) {
        SCOPED_TRACE(tc.label);
        const std::vector<OdbcImpColumn> columns = {
            {"ts", "TIMESTAMP", 11, kOdbcImpDateTime},
            {"v", "INTEGER", 4, kOdbcImpValue, tc.nFlags, tc.dLimit1, tc.dLimit2}};
        MakeTable("filtered", columns,
                  {"'2024-05-02 10:01:00', 1", "'2024-05-02 10:02:00', 2", "'2024-05-02 10:03:00', 3",
                   "'2024-05-02 10:04:00', 4", "'2024-05-02 10:05:00', 5"});
        FreshProject();
        Configure("filtered", columns);
        EXPECT_TRUE(Import()) << Diag();
        EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);
        EXPECT_EQ(Stored(0), tc.stored);
    }
}

// Names from the configuration only ever name: a table or time column
// whose name reads as SQL selects that table and sorts by that column, and
// a name that cannot be quoted is refused before any statement runs.
TEST_P(ODBCImport, NamesFromTheConfigurationCannotChangeTheStatement)
{
    Run("DROP TABLE IF EXISTS keep; CREATE TABLE keep(x INTEGER); INSERT INTO keep VALUES (1);");
    const std::string oddTable = "odd\"; DROP TABLE keep; --";
    const std::vector<OdbcImpColumn> columns = {{"it's \"time\" [UTC", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                {"v", "INTEGER", 4, kOdbcImpValue}};
    MakeTable(oddTable, columns, {"'2024-05-02 10:10:00', 2", "'2024-05-02 10:00:00', 1"});
    for (BOOL bBracket : {TRUE, FALSE}) {
        SCOPED_TRACE(bBracket);
        env.Profile().m_bBracketODBCName = bBracket;
        FreshProject();
        Configure(oddTable, columns);
        EXPECT_TRUE(Import()) << Diag();
        EXPECT_EQ(Stored(0), (std::vector<std::string>{"02 10:00:00=1", "02 10:10:00=2"}));
    }

    const std::vector<OdbcImpColumn> hostile = {{"ts] ASC; DROP TABLE keep; --", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                {"v", "INTEGER", 4, kOdbcImpValue}};
    MakeTable("hostile", hostile, {"'2024-05-02 10:00:00', 1"});
    Configure("hostile", hostile);
    EXPECT_FALSE(Import());
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_IMPORT_OPEN);
    EXPECT_NE(Diag().find("cannot be quoted"), std::string::npos) << Diag();
    EXPECT_EQ(ClientValue(*server, "SELECT x FROM keep;"), "1");
}

// An import that cannot read its table fails: it does not pass for one
// that found nothing new.
TEST_P(ODBCImport, ATableThatCannotBeReadFails)
{
    const std::vector<OdbcImpColumn> columns = {{"ts", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                {"v", "INTEGER", 4, kOdbcImpValue}};
    MakeTable("present", columns, {"'2024-05-02 10:00:00', 1"});

    Configure("absent", columns);
    EXPECT_FALSE(Import());
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_IMPORT_OPEN);

    Configure("present", columns);
    parmSrc.GetConfig().m_strODBCConnection.Empty();
    EXPECT_FALSE(Import());
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_IMPORT_OPEN);
    EXPECT_NE(Diag().find("Empty ODBC connection string."), std::string::npos) << Diag();

    Configure("present", {{"ts", "TIMESTAMP", 4, kOdbcImpIgnored}, {"v", "INTEGER", 4, kOdbcImpValue}});
    EXPECT_FALSE(Import());
    EXPECT_NE(Diag().find("No SQL_TIMESTAMP column in the import configuration."), std::string::npos) << Diag();

    Configure("present", {{"ts", "TIMESTAMP", 11, kOdbcImpDateTime}, {"v", "INTEGER", 4, kOdbcImpValue},
                          {"w", "INTEGER", 4, kOdbcImpValue}});
    EXPECT_FALSE(Import());
    EXPECT_NE(Diag().find("Mismatch number of columns."), std::string::npos) << Diag();
    EXPECT_TRUE(Stored(0).empty());

    MakeTable("empty", columns, {});
    Configure("empty", columns);
    EXPECT_FALSE(Import());
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_NO_RECORD);
}

// The scheduler's interrogation of an ODBC import source reads the table.
TEST_P(ODBCImport, AnInterrogationReadsTheTable)
{
    const std::vector<OdbcImpColumn> columns = {{"ts", "TIMESTAMP", 11, kOdbcImpDateTime},
                                                {"v", "INTEGER", 4, kOdbcImpValue}};
    MakeTable("polled", columns, {"'2024-05-02 10:00:00', 7"});
    Configure("polled", columns);
    CInterogateDevContext context;
    context.m_pDataSrc = src.get();
    context.m_pDataStorage = &storage;
    const std::string path = project->Path();
    context.m_pszProject = path.c_str();
    EXPECT_TRUE(parmSrc.interrogateDevData(&context)) << Diag();
    EXPECT_EQ(Stored(0), (std::vector<std::string>{"02 10:00:00=7"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, ODBCImport, ::testing::Values(TestDatabaseKind::Sqlite, TestDatabaseKind::Postgres),
                         KindName);

// The sort order of the time column: bracketed when the setting says so,
// and never a name that could end the bracket early.
struct OdbcImpSortCase {
    const char* column;
    BOOL bBracket;
    bool bAccepted;
    const char* sortOrder;
};

TEST(ODBCImportSortOrder, QuotesOrRefusesTheTimeColumnName)
{
    const OdbcImpSortCase cases[] = {
        {"Stamp", TRUE, true, "[Stamp] ASC"},
        {"[Stamp]", TRUE, true, "[Stamp] ASC"},
        {"Stamp", FALSE, true, "Stamp ASC"},
        {"[Stamp]", FALSE, true, "[Stamp] ASC"},
        {"Sample time", FALSE, true, "[Sample time] ASC"},
        {"t; DROP TABLE x", FALSE, true, "[t; DROP TABLE x] ASC"},
        {"it's", TRUE, true, "[it's] ASC"},
        {"a]b", TRUE, false, ""},
        {"a] ASC; DROP TABLE x; --", FALSE, false, ""},
        {"[a]b]", TRUE, false, ""},
        {"", TRUE, false, ""},
        {"[]", FALSE, false, ""},
    };
    for (const OdbcImpSortCase& tc : cases) {
        SCOPED_TRACE(tc.column);
        CString sortOrder;
        EXPECT_EQ(MakeImportSortOrder(tc.column, tc.bBracket, sortOrder) != FALSE, tc.bAccepted);
        EXPECT_STREQ(sortOrder, tc.sortOrder);
    }
}

} // namespace
