#include "tests/support/TestSqliteDatabase.h"

#include <filesystem>

namespace {

constexpr char kDriverLibrary[] = "libsqlite3odbc.so";

} // namespace

CTestSqliteDatabase::~CTestSqliteDatabase()
{
    CTestSqliteDatabase::Stop();
}

bool CTestSqliteDatabase::Start()
{
    Stop();
    const std::string driver = TestOdbcDriverPath(kDriverLibrary);
    if (driver.empty())
        return Fail(std::string("ODBC driver ") + kDriverLibrary + " not found");
    m_folder = MakeTempFolder("quorix-sqlite");
    if (m_folder.empty())
        return Fail("cannot make a temporary folder");
    m_path = m_folder + "/quorix.db";
    m_connect = "Driver=" + driver + ";Database=" + m_path + ";";
    m_client = {"sqlite3", "-batch", "-noheader", "-separator", "\t", m_path};
    const CommandResult check = Query("SELECT 1;");
    if (!check.Succeeded())
        return Fail("the sqlite3 client does not run: " + check.Describe());
    m_ready = true;
    return true;
}

void CTestSqliteDatabase::Stop()
{
    m_ready = false;
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        m_folder.clear();
    }
}
