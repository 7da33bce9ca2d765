#pragma once
// A fresh folder for one test that also serves as the program folder
// (QUORIX_HOME), removed with everything in it afterwards.

#include "platform/win/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

class CCoreTempDir {
public:
    CCoreTempDir() : CCoreTempDir(std::filesystem::temp_directory_path()) {}
    // Under the given folder: one other users can reach, for a test that
    // runs part of its work as another user.
    explicit CCoreTempDir(const std::filesystem::path& parent)
    {
        std::string pattern = (parent / "quorix-core-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        m_path = made != nullptr ? std::string(made) + "/" : std::string();
        if (const char* old = std::getenv("QUORIX_HOME"))
            m_oldHome = old;
        ::setenv("QUORIX_HOME", m_path.c_str(), 1);
        RefreshProgramFolder();
    }
    ~CCoreTempDir()
    {
        if (m_oldHome)
            ::setenv("QUORIX_HOME", m_oldHome->c_str(), 1);
        else
            ::unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    // The folder with a trailing '/'.
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
    std::optional<std::string> m_oldHome;
};
