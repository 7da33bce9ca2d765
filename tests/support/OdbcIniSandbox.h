#pragma once
// ODBC configuration files of the test's own, so that registering drivers
// and data sources touches neither /etc nor the home folder.
//
// unixODBC reads ODBCINI (the user's data sources) at every use, but
// ODBCSYSINI (the folder of odbcinst.ini, which holds the drivers, and of
// the system's odbc.ini) only once per process, at its first ODBC call.
// So the drivers folder belongs to the whole test program: the first
// sandbox (or FixDriversFolder, called from a static initialiser before any
// ODBC call) makes it and points ODBCSYSINI at it until the program ends;
// each sandbox empties its files and checks that the driver manager really
// writes there. The user file is each sandbox's own, and ODBCINI is set
// back when the sandbox ends.

#include <optional>
#include <string>

class COdbcIniSandbox {
public:
    COdbcIniSandbox();
    ~COdbcIniSandbox();
    COdbcIniSandbox(const COdbcIniSandbox&) = delete;
    COdbcIniSandbox& operator=(const COdbcIniSandbox&) = delete;

    // Points ODBCSYSINI at the program's drivers folder; false when it
    // cannot be made.
    static bool FixDriversFolder();

    bool IsReady() const { return m_failure.empty(); }
    // Why the sandbox is not usable.
    const std::string& Failure() const { return m_failure; }
    // The sandbox's own folder, for the files a test makes.
    const std::string& Folder() const { return m_folder; }
    std::string UserIniPath() const { return m_folder + "/user-odbc.ini"; }
    std::string DriversIniPath() const;

private:
    bool DriverManagerWritesHere();

    std::string m_folder;
    std::string m_failure;
    std::optional<std::string> m_oldOdbcIni;
};
