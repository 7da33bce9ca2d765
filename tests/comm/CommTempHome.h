#pragma once
// A scratch program folder (QUORIX_HOME) with its Users sub-folder, removed
// with everything in it afterwards.

#include "platform/win/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CCommTempHome {
public:
    CCommTempHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-comm-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
        std::filesystem::create_directories(m_path + "/Users");
        if (const char* old = std::getenv("QUORIX_HOME"))
            m_oldHome = old;
        ::setenv("QUORIX_HOME", m_path.c_str(), 1);
        RefreshProgramFolder();
    }
    ~CCommTempHome()
    {
        if (m_oldHome)
            ::setenv("QUORIX_HOME", m_oldHome->c_str(), 1);
        else
            ::unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CCommTempHome(const CCommTempHome&) = delete;
    CCommTempHome& operator=(const CCommTempHome&) = delete;

    const std::string& Path() const { return m_path; }
    std::string UsersFile(const std::string& name) const { return m_path + "/Users/" + name; }

private:
    std::string m_path;
    std::optional<std::string> m_oldHome;
};
