#pragma once
// What the launcher tests share: an installation tree in a folder of the
// test's own (bin/ with a stand-in quorix, share/quorix/ with data), update
// archives written by make_update.py (Python's tarfile), and the whole tree
// read back to see that a refused update changed nothing.

#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

namespace launchertest {

namespace fs = std::filesystem;

// The installation's program before an update: it notes how it was started.
inline const std::string kOldProgram = "#!/bin/sh\necho old \"$@\" > \"$QUORIX_TEST_STARTED\"\n";

// Every file and folder under root with its bytes (folders: "<dir>").
inline std::map<std::string, std::string> TreeOf(const fs::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Lexically: the walk's paths all lie under root, and resolving
        // each one on the disk costs more than reading the file.
        const std::string relative = entry.path().lexically_relative(root).string();
        tree[relative] = entry.is_directory() ? std::string("<dir>") : ReadWholeFile(entry.path());
    }
    return tree;
}

inline void WriteExecutable(const fs::path& path, const std::string& text)
{
    WriteWholeFile(path, text);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// The installation: bin/quorix, share/quorix/DEVLIB/lib.xml and a file the
// updates do not name.
inline fs::path MakeInstallation(const fs::path& root)
{
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share/quorix/DEVLIB");
    WriteExecutable(root / "bin/quorix", kOldProgram);
    WriteWholeFile(root / "share/quorix/DEVLIB/lib.xml", "<lib version='1'/>\n");
    WriteWholeFile(root / "share/quorix/keep.txt", "kept\n");
    return root;
}

// Writes an archive of the kind (make_update.py's list); with expected, the
// good archive's files are unpacked there too.
inline void MakeUpdate(const std::string& kind, const fs::path& archive, const fs::path& expected = {})
{
    std::vector<std::string> args{testpython::Command(), QUORIX_SOURCE_DIR "/tests/launcher/make_update.py", kind,
                                  archive.string()};
    if (!expected.empty()) {
        args.push_back("--expected");
        args.push_back(expected.string());
    }
    const CommandResult made = RunCommand(args, 60000);
    ASSERT_TRUE(made.Succeeded()) << kind << ": " << made.Describe();
}

// "cmp" of every file under expected with the same file under root; empty
// when all are equal.
inline std::string CompareInstalled(const fs::path& expected, const fs::path& root)
{
    std::string differences;
    for (const auto& entry : fs::recursive_directory_iterator(expected)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path installed = root / fs::relative(entry.path(), expected);
        const CommandResult same = RunCommand({"cmp", entry.path().string(), installed.string()}, 10000);
        if (!same.Succeeded())
            differences += installed.string() + ": " + same.m_output + same.m_errors + "\n";
    }
    return differences;
}

inline bool IsExecutable(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

} // namespace launchertest
