#pragma once
// Runs a built program as a child process, the way a user starts it, and
// collects its exit code and both output streams. The child gets this
// process's environment without the variables that choose the program
// folder, plus the test's own settings.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1; // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

struct ProgramStart {
    std::string program;                 // the path to execute
    std::vector<std::string> args;       // after argv[0]
    std::string argv0;                   // argv[0]; the program path when empty
    std::string folder;                  // the current folder; unchanged when empty
    std::map<std::string, std::optional<std::string>> env; // set, or unset with nullopt
};

// Starts the program and waits for it to end, at most a minute (a program
// still running then is killed and the test fails on its exit code).
ProgramResult RunProgram(const ProgramStart& start);

// A fresh folder for one test, removed with everything in it afterwards.
class TestFolder {
public:
    TestFolder();
    // Under the given folder: the system's temporary folder for a test that
    // hands the folder to another user (tests/support/SystemTempFolder.h).
    explicit TestFolder(const std::filesystem::path& parent);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // A sub-folder, created.
    std::filesystem::path Make(const std::string& relative) const;

private:
    std::filesystem::path m_path;
};

// The program's words with "--quit-after-start" first: the program closes
// its main window once started, as a user would.
std::vector<std::string> QuittingAfterStart(std::vector<std::string> args);

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

// An environment variable set for a scope, then restored.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~CScopedEnv()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};
