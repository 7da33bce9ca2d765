#pragma once
// A throw-away program folder (QUORIX_HOME) with a recording shell, a host
// that reports a fixed desktop work area and product version, and the log
// file enabled inside the folder. The time zone is fixed to UTC so that
// the time-zone setting's default does not depend on the machine.

#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"

#include "settings/SettingsServices.h"
#include "platform/afx/CGeometry.h"

#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <optional>
#include <string>

class CTestSettingsHost : public CSettingsHost {
public:
    BOOL GetDesktopWorkArea(CRect& rect) override
    {
        if (!hasWorkArea)
            return FALSE;
        rect = workArea;
        return TRUE;
    }
    void GetProductVersion(WORD& major, WORD& minor) override
    {
        major = 6;
        minor = 2;
    }

    bool hasWorkArea = true;
    CRect workArea{0, 0, 1920, 1040};
};

class CSettingsTestHome {
public:
    CSettingsTestHome() : CSettingsTestHome(std::filesystem::temp_directory_path()) {}
    // The program folder under the given folder (see CCoreTempDir).
    explicit CSettingsTestHome(const std::filesystem::path& parent) : dir(parent)
    {
        if (const char* tz = std::getenv("TZ"))
            m_oldTz = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        shell.logFile.SetFileName((dir / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
        SetSettingsHost(&host);
    }
    ~CSettingsTestHome()
    {
        SetSettingsHost(nullptr);
        if (m_oldTz)
            ::setenv("TZ", m_oldTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    std::string Path(const std::string& name) const { return dir / name; }
    std::string Log() const { return CCoreTempDir::ReadFile(dir / "quorix.log"); }

    CCoreTempDir dir;
    CCoreTestShell shell;
    CTestSettingsHost host;

private:
    std::optional<std::string> m_oldTz;
};
