#pragma once
// Support for the device-library and project-tree tests: a shell that
// records message boxes, diagnostic text and log lines; a temporary
// program folder with a DEVLIB folder; memory archives.

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinUser.h"
#include "tests/core/CoreTestShell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace devlibtest {

using Bytes = std::vector<BYTE>;

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteTextFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder, removed with what it holds afterwards.
class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-devlib-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        m_path = made != nullptr ? std::string(made) + "/" : std::string();
    }
    ~CTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// Records message boxes (answered with OK), diagnostic text and the
// application log (written to a file in a temporary folder).
class CDevLibTestShell : public CCoreTestShell {
public:
    CDevLibTestShell()
    {
        logFile.SetFileName(m_logFolder.File("quorix.log").c_str());
        logFile.SetEnabled(TRUE);
    }

    std::string Log() const { return ReadTextFile(m_logFolder.File("quorix.log")); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

private:
    CTempFolder m_logFolder;
};

// A temporary program folder (QUORIX_HOME) for the duration of a test.
class CTempProgramFolder {
public:
    CTempProgramFolder()
    {
        if (const char* old = std::getenv("QUORIX_HOME"))
            m_oldHome = old;
        ::setenv("QUORIX_HOME", m_folder.Path().c_str(), 1);
        RefreshProgramFolder();
    }
    ~CTempProgramFolder()
    {
        if (m_oldHome)
            ::setenv("QUORIX_HOME", m_oldHome->c_str(), 1);
        else
            ::unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
    }

    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    void Write(const std::string& name, const std::string& bytes) const { WriteTextFile(File(name), bytes); }

private:
    CTempFolder m_folder;
    std::optional<std::string> m_oldHome;
};

inline Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    Bytes bytes(data, data + length);
    std::free(data);
    return bytes;
}

// Loads from exactly these bytes; the load must use them all.
inline void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read, bool bExpectAllUsed = true)
{
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    {
        CArchive ar(&file, CArchive::load);
        read(ar);
        if (bExpectAllUsed) {
            BYTE extra = 0;
            if (ar.Read(&extra, 1) != 0)
                throw std::runtime_error("the load left bytes unread");
        }
    }
}

// True when loading raised CArchiveException (and nothing else escaped).
inline bool LoadThrowsArchiveException(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        Load(bytes, read, false);
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace devlibtest
