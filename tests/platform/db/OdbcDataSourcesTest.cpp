// Drivers and user data sources written through libodbcinst into a
// sandbox of ODBC configuration files, and a project database reached as
// "DSN=<name>;".

#include "DbTestSupport.h"

#include "platform/db/OdbcDataSources.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"

#include <filesystem>
#include <fstream>

using namespace dbtest;

namespace {

// unixODBC fixes the drivers folder at the program's first ODBC call, and
// the other tests of this program make theirs first when run together.
const bool kDriversFolderFixed = COdbcIniSandbox::FixDriversFolder();

class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kDriversFolderFixed);
        ASSERT_TRUE(m_sandbox.IsReady()) << m_sandbox.Failure();
        m_projectFolder = m_sandbox.Folder() + "/Lake.ODBC";
        std::filesystem::create_directory(m_projectFolder);
    }

    COdbcIniSandbox m_sandbox;
    std::string m_projectFolder;
};

} // namespace

TEST_F(DataSourceTest, SqliteDriverIsRegisteredWhereTheSandboxPoints)
{
    const CString library = FindOdbcDriverLibrary(kSqliteOdbcLibrary);
    ASSERT_FALSE(library.IsEmpty());
    EXPECT_EQ(library.Left(1), "/");
    EXPECT_TRUE(std::filesystem::exists(library.GetString()));

    CString error;
    ASSERT_TRUE(EnsureOdbcDriver(kSqliteOdbcDriver, kSqliteOdbcLibrary, error)) << error.GetString();
    const std::string drivers = ReadTextFile(m_sandbox.DriversIniPath());
    EXPECT_NE(drivers.find("[SQLite3]"), std::string::npos) << drivers;
    EXPECT_NE(drivers.find(library.GetStdString()), std::string::npos) << drivers;
    // A second call finds it and writes nothing.
    ASSERT_TRUE(EnsureOdbcDriver(kSqliteOdbcDriver, kSqliteOdbcLibrary, error));
    EXPECT_EQ(ReadTextFile(m_sandbox.DriversIniPath()), drivers);
}

TEST_F(DataSourceTest, MissingDriverLibraryIsReported)
{
    CString error;
    EXPECT_FALSE(EnsureOdbcDriver("NoSuchDriver", "libnosuchodbc.so", error));
    EXPECT_NE(error.Find("libnosuchodbc.so"), -1) << error.GetString();
    EXPECT_EQ(ReadTextFile(m_sandbox.DriversIniPath()).find("NoSuchDriver"), std::string::npos);
}

TEST_F(DataSourceTest, ProjectDatabaseOpensByItsDataSourceName)
{
    const std::string databaseFile = m_projectFolder + "/Lake.db";
    CString error;
    ASSERT_FALSE(UserDataSourceExists("Lake"));
    ASSERT_TRUE(RegisterSqliteDataSource("Lake", databaseFile.c_str(), error)) << error.GetString();
    EXPECT_TRUE(UserDataSourceExists("Lake"));
    EXPECT_NE(ReadTextFile(m_sandbox.UserIniPath()).find("[Lake]"), std::string::npos);

    CDatabase db;
    try {
        ASSERT_TRUE(db.OpenEx("ODBC;DSN=Lake;"));
        EXPECT_EQ(db.GetConnect().Left(14), "ODBC;DSN=Lake;");
        db.ExecuteSQL("CREATE TABLE _DevDir (_DevUniqueID INTEGER PRIMARY KEY)");
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
    db.Close();
    EXPECT_TRUE(std::filesystem::exists(databaseFile));

    ASSERT_TRUE(RemoveUserDataSource("Lake", error)) << error.GetString();
    EXPECT_FALSE(UserDataSourceExists("Lake"));
    // The driver manager itself may still find it for a while: it keeps
    // what it read of the files for about 20 seconds.
}

TEST_F(DataSourceTest, RegisteringAgainReplacesTheAttributes)
{
    CString error;
    ASSERT_TRUE(RegisterSqliteDataSource("Pond", (m_projectFolder + "/old.db").c_str(), error));
    ASSERT_TRUE(RegisterSqliteDataSource("Pond", (m_projectFolder + "/new.db").c_str(), error));
    const std::string sources = ReadTextFile(m_sandbox.UserIniPath());
    EXPECT_EQ(sources.find("old.db"), std::string::npos) << sources;
    EXPECT_NE(sources.find("new.db"), std::string::npos) << sources;
}

struct RefusedSource {
    const char* m_case;
    const char* m_name;
    const char* m_key;
    const char* m_value;
};

void PrintTo(const RefusedSource& c, std::ostream* os)
{
    *os << c.m_case;
}

class RefusedSourceTest : public DataSourceTest, public ::testing::WithParamInterface<RefusedSource> {};

// A name or value from a project file that would add lines or sections of
// its own to the user's ODBC file (another data source, another driver).
TEST_P(RefusedSourceTest, NothingIsWritten)
{
    const RefusedSource& c = GetParam();
    CString error;
    ASSERT_TRUE(EnsureOdbcDriver(kSqliteOdbcDriver, kSqliteOdbcLibrary, error)) << error.GetString();
    EXPECT_FALSE(RegisterUserDataSource(c.m_name, kSqliteOdbcDriver, {{c.m_key, c.m_value}}, error));
    EXPECT_FALSE(error.IsEmpty());
    const std::string sources = ReadTextFile(m_sandbox.UserIniPath());
    EXPECT_EQ(sources.find("Evil"), std::string::npos) << sources;
    EXPECT_FALSE(UserDataSourceExists("Evil"));
}

const RefusedSource kRefusedSources[] = {
    {"LineBreakInName", "Lake\n[Evil]\nDriver=/tmp/evil.so", "Database", "/tmp/x.db"},
    {"BracketInName", "Lake][Evil", "Database", "/tmp/x.db"},
    {"LineBreakInValue", "Lake", "Database", "/tmp/x.db\n[Evil]\nDriver=/tmp/evil.so"},
    {"CarriageReturnInValue", "Lake", "Database", "/tmp/x.db\r[Evil]"},
    {"LineBreakInKey", "Lake", "Database\n[Evil]", "/tmp/x.db"},
    {"EmptyName", "", "Database", "/tmp/Evil.db"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSourceTest, ::testing::ValuesIn(kRefusedSources),
                         [](const ::testing::TestParamInfo<RefusedSource>& info) { return info.param.m_case; });

// The distribution registers the SQLite driver by its name with a library
// path relative to the driver folder; such an entry is used as it stands.
TEST_F(DataSourceTest, DistributionDriverEntryIsUsedAsItStands)
{
    std::ofstream(m_sandbox.DriversIniPath(), std::ios::app)
        << "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" << kSqliteOdbcLibrary << "\n";
    const std::string drivers = ReadTextFile(m_sandbox.DriversIniPath());
    CString error;
    EXPECT_TRUE(EnsureOdbcDriver(kSqliteOdbcDriver, kSqliteOdbcLibrary, error)) << error.GetString();
    EXPECT_EQ(ReadTextFile(m_sandbox.DriversIniPath()), drivers);
    ASSERT_TRUE(RegisterSqliteDataSource("Marsh", (m_projectFolder + "/Lake.db").c_str(), error)) << error.GetString();

    CDatabase db;
    try {
        EXPECT_TRUE(db.OpenEx("DSN=Marsh;"));
        EXPECT_TRUE(db.OpenEx(("Driver=SQLite3;Database=" + m_projectFolder + "/other.db;").c_str()));
    } catch (CDBException* e) {
        FAIL() << TakeMessage(e);
    }
}
