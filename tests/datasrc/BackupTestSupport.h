#pragma once
// A project on disk for the backup and restore tests, a fake message
// window, the independent archive writer (make_qdb.py) and the system's
// gzip and diff as second opinions.

#include "datasrc/BackupWindows.h"

#include "tests/core/CoreTempDir.h"
#include "tests/support/SystemPython.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace backuptest {

namespace fs = std::filesystem;

inline std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The exit code of a shell command.
inline int RunShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void Write(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    CCoreTempDir::WriteFile(path, bytes);
}

inline std::string Read(const std::string& path)
{
    return CCoreTempDir::ReadFile(path);
}

// Every file below a folder, relative, sorted.
inline std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file())
            files.push_back(fs::path(it->path()).lexically_relative(folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// make_qdb.py with its arguments; 0 when it wrote the archive.
inline int MakeQDB(const std::string& out, const std::vector<std::string>& args)
{
    std::string command = testpython::Command() + " " + Quote(std::string(QUORIX_SOURCE_DIR) + "/tests/datasrc/make_qdb.py") + " " +
                          Quote(out);
    for (const std::string& arg : args)
        command += " " + Quote(arg);
    return RunShell(command);
}

inline bool GzipAccepts(const std::string& path)
{
    return RunShell("gzip -t < " + Quote(path) + " 2>/dev/null") == 0;
}

// The texts the window was given, "hide" for each Hide and "notice: "
// before a notice.
class CFakeMessageWindow : public CBackupMessageWindow {
public:
    void ShowText(LPCTSTR text, BOOL bShowButtons) override
    {
        shown.push_back(std::string(text) + (bShowButtons ? " [buttons]" : ""));
    }
    void Hide() override { shown.push_back("hide"); }
    void ShowNotice(LPCTSTR text) override { shown.push_back(std::string("notice: ") + text); }

    bool Showed(const std::string& text) const
    {
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }

    std::vector<std::string> shown;
};

} // namespace backuptest
