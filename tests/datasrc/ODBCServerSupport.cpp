#include "ODBCServerSupport.h"

#include "platform/db/CDBException.h"
#include "platform/db/OdbcDataSources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace odbctest {

namespace {

namespace fs = std::filesystem;

// "Key=value;" elements of a DSN-less connect string.
std::map<std::string, std::string> ParseConnect(const std::string& connect)
{
    std::map<std::string, std::string> elements;
    size_t pos = 0;
    while (pos < connect.size()) {
        const size_t end = std::min(connect.find(';', pos), connect.size());
        const std::string element = connect.substr(pos, end - pos);
        const size_t equals = element.find('=');
        if (equals != std::string::npos)
            elements[element.substr(0, equals)] = element.substr(equals + 1);
        pos = end + 1;
    }
    return elements;
}

// Each connection attribute under the names the three drivers read from
// a data source entry.
OdbcAttributes DataSourceAttributes(const std::map<std::string, std::string>& elements)
{
    static const std::map<std::string, std::vector<std::string>> aliases = {
        {"Server", {"Server", "Servername"}},
        {"Uid", {"Uid", "Username", "User"}},
        {"Pwd", {"Pwd", "Password"}},
    };
    OdbcAttributes attributes;
    for (const auto& [key, value] : elements) {
        if (key == "Driver")
            continue;
        const auto found = aliases.find(key);
        for (const std::string& name : found != aliases.end() ? found->second : std::vector<std::string>{key})
            attributes.emplace_back(CString(name), CString(value));
    }
    return attributes;
}

} // namespace

bool RegisterTestDataSource(const CTestDatabase& database, const std::string& name, std::string& error,
                            const std::map<std::string, std::string>& replaced)
{
    std::map<std::string, std::string> elements = ParseConnect(database.ConnectString());
    for (const auto& [key, value] : replaced)
        elements[key] = value;
    const auto driver = elements.find("Driver");
    if (driver == elements.end()) {
        error = "no driver in " + database.ConnectString();
        return false;
    }
    const std::string driverName = "Quorix test " + database.Name();
    CString strError;
    if (!EnsureOdbcDriver(driverName.c_str(), fs::path(driver->second).filename().c_str(), strError) ||
        !RegisterUserDataSource(name.c_str(), driverName.c_str(), DataSourceAttributes(elements), strError)) {
        error = strError.GetString();
        return false;
    }
    return true;
}

void UseSettingsFor(TestDatabaseKind kind, CAppProfile& profile, CODBCConfig& config)
{
    switch (kind) {
    case TestDatabaseKind::Sqlite:
        break;
    case TestDatabaseKind::Postgres:
        profile.m_strDateTimeDataType = "TIMESTAMP";
        profile.m_strGenericAutoIncrement = "SERIAL";
        break;
    case TestDatabaseKind::MariaDb:
        config.SetDBType(CODBCConfig::DBMySQL);
        break;
    }
}

CTempProject::CTempProject(const std::string& name)
{
    m_folder = MakeTempFolder("quorix-odbc");
    m_path = m_folder + "/" + name + ".qpr";
}

CTempProject::~CTempProject()
{
    std::error_code ec;
    if (!m_folder.empty())
        fs::remove_all(m_folder, ec);
}

std::string CTempProject::ODBCFolder() const
{
    return m_path.substr(0, m_path.size() - 4) + ".ODBC";
}

std::vector<std::string> CTempProject::ODBCFiles() const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(ODBCFolder(), ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ClientValue(const CTestDatabase& database, const std::string& sql)
{
    const CommandResult result = database.Query(sql);
    EXPECT_TRUE(result.Succeeded()) << sql << ": " << result.Describe() << result.m_output;
    std::string output = result.m_output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

std::string TakeMessage(CDBException* e)
{
    std::string message = e->m_strError.GetString();
    e->Delete();
    return message;
}

bool RefusedByDatabase(CODBCDBase& db, const char* sql)
{
    try {
        db.ExecSQL(sql);
    } catch (CDBException* e) {
        e->Delete();
        return true;
    }
    return false;
}

std::string KindName(const ::testing::TestParamInfo<TestDatabaseKind>& info)
{
    return TestDatabaseKindName(info.param);
}

} // namespace odbctest
