#include "tests/support/OdbcIniSandbox.h"

#include "tests/support/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

void Restore(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

COdbcIniSandbox::COdbcIniSandbox()
    : m_oldOdbcIni(Variable("ODBCINI")), m_oldOdbcSysIni(Variable("ODBCSYSINI"))
{
    m_folder = MakeTempFolder("quorix-odbcini");
    if (m_folder.empty())
        return;
    for (const std::string& path : {UserIniPath(), DriversIniPath(), m_folder + "/odbc.ini"})
        std::ofstream(path, std::ios::app).close();
    ::setenv("ODBCINI", UserIniPath().c_str(), 1);
    ::setenv("ODBCSYSINI", m_folder.c_str(), 1);
}

COdbcIniSandbox::~COdbcIniSandbox()
{
    Restore("ODBCINI", m_oldOdbcIni);
    Restore("ODBCSYSINI", m_oldOdbcSysIni);
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}
