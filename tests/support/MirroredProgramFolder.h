#pragma once
// A program folder of the test's own that shows the current one's files
// (the parameter library, the device library, the settings) through links,
// but has a temporary folder of its own. Uploads keep their raw files under
// fixed names in ~tmp; two test programs interrogating the same simulated
// logger at once through one shared program folder would read each other's
// half-written uploads.

#include "platform/win/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

class CMirroredProgramFolder {
public:
    CMirroredProgramFolder()
        : m_folder(std::filesystem::temp_directory_path() / ("quorix-program-" + std::to_string(::getpid()) + "-" +
                                                             std::to_string(NextSerial())))
    {
        namespace fs = std::filesystem;
        const fs::path shared = GetProgramFolder();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "~tmp");
        for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
            if (entry.path().filename() != "~tmp")
                fs::create_symlink(entry.path(), m_folder / entry.path().filename());
        }
        if (const char* old = std::getenv("QUORIX_HOME"))
            m_oldHome = old;
        ::setenv("QUORIX_HOME", m_folder.c_str(), 1);
        RefreshProgramFolder();
    }
    ~CMirroredProgramFolder()
    {
        if (m_oldHome)
            ::setenv("QUORIX_HOME", m_oldHome->c_str(), 1);
        else
            ::unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CMirroredProgramFolder(const CMirroredProgramFolder&) = delete;
    CMirroredProgramFolder& operator=(const CMirroredProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return m_folder; }

private:
    static int NextSerial()
    {
        static int serial = 0;
        return ++serial;
    }

    std::filesystem::path m_folder;
    std::optional<std::string> m_oldHome;
};
