#pragma once
// A folder of ODBC configuration files of its own for a test: while the
// object lives, ODBCINI names its user-odbc.ini (the user's data sources)
// and ODBCSYSINI the folder (its odbcinst.ini holds the drivers, its
// odbc.ini the system's data sources), so that registering drivers and data
// sources touches neither /etc nor the home folder. The variables are set
// back and the folder removed at the end.

#include <optional>
#include <string>

class COdbcIniSandbox {
public:
    COdbcIniSandbox();
    ~COdbcIniSandbox();
    COdbcIniSandbox(const COdbcIniSandbox&) = delete;
    COdbcIniSandbox& operator=(const COdbcIniSandbox&) = delete;

    bool IsReady() const { return !m_folder.empty(); }
    const std::string& Folder() const { return m_folder; }
    std::string UserIniPath() const { return m_folder + "/user-odbc.ini"; }
    std::string DriversIniPath() const { return m_folder + "/odbcinst.ini"; }

private:
    std::string m_folder;
    std::optional<std::string> m_oldOdbcIni;
    std::optional<std::string> m_oldOdbcSysIni;
};
