#pragma once
// Settings objects registered as the application's for one test, and a
// program folder of the test's own (with its temporary folder) so that files
// the shell writes beside the program land in the test's scratch space.

#include "tests/settings/TestSettings.h"

#include "platform/win/ProgramFolder.h"
#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "settings/CCustViewProfile.h"
#include "settings/CIridiumCfg.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using CShellTestSettings = CTestSettings;

// QUORIX_HOME pointed at a fresh folder for the object's lifetime.
class CScratchProgramFolder {
public:
    explicit CScratchProgramFolder(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() / ("quorix-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "~tmp");
        if (const char* old = std::getenv("QUORIX_HOME")) {
            m_oldHome = old;
            m_hadHome = true;
        }
        ::setenv("QUORIX_HOME", m_folder.c_str(), 1);
        RefreshProgramFolder();
    }
    ~CScratchProgramFolder()
    {
        if (m_hadHome)
            ::setenv("QUORIX_HOME", m_oldHome.c_str(), 1);
        else
            ::unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CScratchProgramFolder(const CScratchProgramFolder&) = delete;
    CScratchProgramFolder& operator=(const CScratchProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::string m_oldHome;
    bool m_hadHome = false;
};
