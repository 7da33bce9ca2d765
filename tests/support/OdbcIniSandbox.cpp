#include "tests/support/OdbcIniSandbox.h"

#include "tests/support/ChildProcess.h"

#include "platform/db/OdbcApi.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr char kProbeSection[] = "QuorixSandboxProbe";

// The program's drivers folder, removed when the program ends.
class DriversFolder {
public:
    DriversFolder() : m_path(MakeTempFolder("quorix-odbcsys")) {}
    ~DriversFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const DriversFolder& ProgramDriversFolder()
{
    static const DriversFolder folder;
    return folder;
}

void EmptyFile(const std::string& path)
{
    std::ofstream(path, std::ios::trunc).close();
}

} // namespace

bool COdbcIniSandbox::FixDriversFolder()
{
    const std::string& path = ProgramDriversFolder().Path();
    if (path.empty())
        return false;
    ::setenv("ODBCSYSINI", path.c_str(), 1);
    return true;
}

COdbcIniSandbox::COdbcIniSandbox()
{
    if (const char* old = std::getenv("ODBCINI"))
        m_oldOdbcIni = old;
    m_folder = MakeTempFolder("quorix-odbcini");
    if (m_folder.empty() || !FixDriversFolder()) {
        m_failure = "cannot make the sandbox folders";
        return;
    }
    EmptyFile(UserIniPath());
    EmptyFile(DriversIniPath());
    EmptyFile(ProgramDriversFolder().Path() + "/odbc.ini");
    ::setenv("ODBCINI", UserIniPath().c_str(), 1);
    if (!DriverManagerWritesHere())
        m_failure = "the driver manager keeps another drivers folder: this test program made an ODBC call "
                    "before its first sandbox; call COdbcIniSandbox::FixDriversFolder() at start-up";
}

COdbcIniSandbox::~COdbcIniSandbox()
{
    if (m_oldOdbcIni)
        ::setenv("ODBCINI", m_oldOdbcIni->c_str(), 1);
    else
        ::unsetenv("ODBCINI");
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

std::string COdbcIniSandbox::DriversIniPath() const
{
    return ProgramDriversFolder().Path() + "/odbcinst.ini";
}

bool COdbcIniSandbox::DriverManagerWritesHere()
{
    SQLWritePrivateProfileString(kProbeSection, "Probe", "1", "ODBCINST.INI");
    const bool here = ReadTextFile(DriversIniPath()).find(kProbeSection) != std::string::npos;
    // Removes the section wherever it went.
    SQLWritePrivateProfileString(kProbeSection, nullptr, nullptr, "ODBCINST.INI");
    if (here)
        EmptyFile(DriversIniPath());
    return here;
}
