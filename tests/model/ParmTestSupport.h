#pragma once
// Support for the parameter library tests: a shell that records what the
// library shows, a fresh program folder with its System folder, and a small
// writer of library files.

#include "model/CParmDB.h"
#include "model/CISCOParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinUser.h"
#include "tests/core/CoreTestShell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Records message boxes (the debug switch is on, so the detailed reasons
// show as boxes too) and answers them with OK.
class CParmTestShell : public CCoreTestShell {
public:
    CParmTestShell()
    {
        debugObj.SetEnabled(1);
        logDiagnosticData = FALSE;
    }
};

// A temporary program folder (QUORIX_HOME) with a System folder in it,
// removed with everything in it afterwards.
class CParmTempHome {
public:
    CParmTempHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-parm-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        m_path = made != nullptr ? std::string(made) + "/" : std::string();
        std::filesystem::create_directories(m_path + "System");
        UseAsProgramFolder(m_path);
    }
    ~CParmTempHome()
    {
        if (m_oldHome)
            ::setenv("QUORIX_HOME", m_oldHome->c_str(), 1);
        else
            ::unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    // Makes another folder the program folder for the rest of the test.
    void UseAsProgramFolder(const std::string& folder)
    {
        if (!m_saved) {
            if (const char* old = std::getenv("QUORIX_HOME"))
                m_oldHome = old;
            m_saved = true;
        }
        ::setenv("QUORIX_HOME", folder.c_str(), 1);
        RefreshProgramFolder();
    }

    const std::string& Path() const { return m_path; }
    std::string SystemPath(const std::string& name) const { return m_path + "System/" + name; }

    void WriteSystemFile(const std::string& name, const std::string& bytes) const
    {
        WriteFile(SystemPath(name), bytes);
    }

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
    bool m_saved = false;
};

// Registers a library pair for the free functions and CKVParm.
class CParmTestServices : public CParmLibServices {
public:
    explicit CParmTestServices(CParmDB& parmDB) : m_parmDB(parmDB) { SetParmLibServices(this); }
    ~CParmTestServices() override { SetParmLibServices(nullptr); }

    CParmDB& GetParmDB() override { return m_parmDB; }
    CISCOParmDB& GetISCOParmDB() override { return m_iscoDB; }

private:
    CParmDB& m_parmDB;
    CISCOParmDB m_iscoDB;
};

// A small library described in code and written in the file grammar.
struct TestUnit {
    std::string name;
    std::string abbr;
    int precision = 2;
    int parmID = 0;
    // to-base offset and scale, from-base offset and scale
    double toOffset = 0.0;
    double toScale = 1.0;
    double fromOffset = 0.0;
    double fromScale = 1.0;
    double min = 0.0;
    double max = 0.0;
};

struct TestGroup {
    std::string name;
    std::string abbr;
    unsigned attrib = 0x1;
    int parmType = 0;
    std::vector<TestUnit> units;
};

std::string FormatReal(double value);
std::string MakeYIDFile(int nParmIDs);
std::string MakeNIDFile(const std::vector<TestGroup>& groups, int nFileVersion = 6);
std::string MakeCfgFile(const std::vector<int>& parmIDScope, const std::vector<int>& groupScope,
                        const std::vector<int>& allGroupScope);

// Writes the three files of a library into the System folder, the scope
// lists naming the first groups and ParmIDs.
void WriteLibrary(const CParmTempHome& home, const std::vector<TestGroup>& groups, int nParmIDs);

// Temperature (C, F, K), pressure (kPa, psi) and a one-unit group, with
// ParmIDs 0 to 5 and scope lists over all of them.
std::vector<TestGroup> SampleGroups();
