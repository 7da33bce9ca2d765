#include "platform/win/WinError.h"
#include "platform/win/WinFiles.h"

#include "ScratchFolder.h"
#include "tests/platform/afx/SaveInterruption.h"
#include "tests/support/SystemTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

timespec ModificationTime(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim;
}

void SetModificationTime(const std::string& path, time_t seconds)
{
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Runs check in a child process, by default without root's privileges;
// returns its exit status (0 when every expectation held).
int RunUnprivileged(const std::function<bool()>& check, bool dropPrivileges = true)
{
    pid_t child = fork();
    if (child == 0) {
        if (dropPrivileges && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

class WinFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScratchFolder::WriteFile(m_folder / "file.txt", "content");
        mkdir((m_folder / "dir").c_str(), 0755);
        ScratchFolder::WriteFile(m_folder / "dir/inner.txt", "inner");
        ScratchFolder::WriteFile(m_folder / "locked.txt", "locked");
        chmod((m_folder / "locked.txt").c_str(), 0444);
    }

    // Some checks run as an unprivileged user, who must reach the folder.
    ScratchFolder m_folder{SystemTempFolder()};
};

TEST_F(WinFilesTest, FailuresCarryTheWindowsErrorCodes)
{
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        DWORD error;
    };
    const ScratchFolder& f = m_folder;
    const Case cases[] = {
        {"delete missing file", [&] { return DeleteFile((f / "none.txt").c_str()); }, ERROR_FILE_NOT_FOUND},
        {"delete in missing folder", [&] { return DeleteFile((f / "no/none.txt").c_str()); }, ERROR_PATH_NOT_FOUND},
        {"delete a folder", [&] { return DeleteFile((f / "dir").c_str()); }, ERROR_ACCESS_DENIED},
        {"delete read-only file", [&] { return DeleteFile((f / "locked.txt").c_str()); }, ERROR_ACCESS_DENIED},
        {"create existing folder", [&] { return CreateDirectory((f / "dir").c_str()); }, ERROR_ALREADY_EXISTS},
        {"create over a file", [&] { return CreateDirectory((f / "file.txt").c_str()); }, ERROR_ALREADY_EXISTS},
        {"create under missing", [&] { return CreateDirectory((f / "no/new").c_str()); }, ERROR_PATH_NOT_FOUND},
        {"tree through a file", [&] { return CreateDirectoryTree((f / "file.txt/x").c_str()); },
         ERROR_PATH_NOT_FOUND},
        {"remove non-empty folder", [&] { return RemoveDirectory((f / "dir").c_str()); }, ERROR_DIR_NOT_EMPTY},
        {"remove a file as folder", [&] { return RemoveDirectory((f / "file.txt").c_str()); }, ERROR_DIRECTORY},
        {"remove missing folder", [&] { return RemoveDirectory((f / "none").c_str()); }, ERROR_FILE_NOT_FOUND},
        {"copy missing source", [&] { return CopyFile((f / "none").c_str(), (f / "x").c_str(), FALSE); },
         ERROR_FILE_NOT_FOUND},
        {"copy onto existing, fail", [&] { return CopyFile((f / "file.txt").c_str(), (f / "locked.txt").c_str(), TRUE); },
         ERROR_FILE_EXISTS},
        {"copy onto read-only", [&] { return CopyFile((f / "file.txt").c_str(), (f / "locked.txt").c_str(), FALSE); },
         ERROR_ACCESS_DENIED},
        {"copy onto itself", [&] { return CopyFile((f / "file.txt").c_str(), (f / "./file.txt").c_str(), FALSE); },
         ERROR_SHARING_VIOLATION},
        {"copy a folder", [&] { return CopyFile((f / "dir").c_str(), (f / "copy").c_str(), FALSE); },
         ERROR_ACCESS_DENIED},
        {"copy into missing folder", [&] { return CopyFile((f / "file.txt").c_str(), (f / "no/x").c_str(), FALSE); },
         ERROR_PATH_NOT_FOUND},
        {"move onto existing", [&] { return MoveFile((f / "file.txt").c_str(), (f / "locked.txt").c_str()); },
         ERROR_ALREADY_EXISTS},
        {"move replacing read-only",
         [&] {
             return MoveFileEx((f / "file.txt").c_str(), (f / "locked.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
         },
         ERROR_ACCESS_DENIED},
        {"move replacing a folder",
         [&] { return MoveFileEx((f / "file.txt").c_str(), (f / "dir").c_str(), MOVEFILE_REPLACE_EXISTING); },
         ERROR_ALREADY_EXISTS},
        {"move missing source", [&] { return MoveFile((f / "none").c_str(), (f / "x").c_str()); },
         ERROR_FILE_NOT_FOUND},
        {"move into missing folder", [&] { return MoveFile((f / "file.txt").c_str(), (f / "no/x").c_str()); },
         ERROR_PATH_NOT_FOUND},
        {"current folder to a file", [&] { return SetCurrentDirectory((f / "file.txt").c_str()); }, ERROR_DIRECTORY},
        {"current folder missing", [&] { return SetCurrentDirectory((f / "none").c_str()); }, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Nothing was lost on the way.
    EXPECT_EQ(ScratchFolder::ReadFile(f / "file.txt"), "content");
    EXPECT_EQ(ScratchFolder::ReadFile(f / "locked.txt"), "locked");
    EXPECT_EQ(ScratchFolder::ReadFile(f / "dir/inner.txt"), "inner");
}

TEST_F(WinFilesTest, CopyKeepsBytesTimeAndReadOnlyAttribute)
{
    std::string binary("a\0b\r\n\xff", 6);
    binary += std::string(200000, 'z');
    std::string source = m_folder / "source.bin";
    ScratchFolder::WriteFile(source, binary);
    SetModificationTime(source, 1500000000);
    chmod(source.c_str(), 0444);

    std::string target = m_folder / "target.bin";
    ScratchFolder::WriteFile(target, "old and longer than nothing");
    ASSERT_TRUE(CopyFile(source.c_str(), target.c_str(), FALSE));
    EXPECT_EQ(ScratchFolder::ReadFile(target), binary);
    EXPECT_EQ(ModificationTime(target).tv_sec, 1500000000);
    EXPECT_EQ(GetFileAttributes(target.c_str()), FILE_ATTRIBUTE_READONLY);

    std::string fresh = m_folder / "fresh.bin";
    ASSERT_TRUE(CopyFile(source.c_str(), fresh.c_str(), TRUE));
    EXPECT_EQ(ScratchFolder::ReadFile(fresh), binary);
}

TEST_F(WinFilesTest, ACopyThatFailsPartWayLeavesTheTargetAsItWas)
{
    std::string source = m_folder / "big.bin";
    ScratchFolder::WriteFile(source, std::string(100000, 'b'));
    std::string target = m_folder / "file.txt";
    std::string fresh = m_folder / "fresh.txt";
    // The file size limit makes the copy fail part way, as a full disk would;
    // the error says which of the two it was.
    int status = RunUnprivileged([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool ok = !CopyFile(source.c_str(), target.c_str(), FALSE) && GetLastError() == ERROR_FILE_TOO_LARGE;
        return ok && !CopyFile(source.c_str(), fresh.c_str(), TRUE) && GetLastError() == ERROR_FILE_TOO_LARGE;
    }, false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ScratchFolder::ReadFile(target), "content");
    EXPECT_FALSE(ScratchFolder::Exists(fresh));
    WIN32_FIND_DATA data{};
    HANDLE leftovers = FindFirstFile((m_folder / ".*~*").c_str(), &data);
    EXPECT_EQ(leftovers, INVALID_HANDLE_VALUE) << data.cFileName;
}

// A full disk and the process's file size limit are different troubles for
// the user to mend: their messages say which one stopped the write.
TEST(WinErrorTest, AFileSizeLimitIsNotReportedAsAFullDisk)
{
    struct Case {
        int err;
        DWORD code;
        const char* text;
    };
    const Case cases[] = {
        {ENOSPC, ERROR_DISK_FULL, "There is not enough space on the disk."},
        {EDQUOT, ERROR_DISK_FULL, "There is not enough space on the disk."},
        {EFBIG, ERROR_FILE_TOO_LARGE, "The file size exceeds the limit allowed and cannot be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        EXPECT_EQ(Win32ErrorFromErrno(c.err), c.code);
        EXPECT_EQ(DescribeWin32Error(Win32ErrorFromErrno(c.err)), c.text);
    }
}

TEST_F(WinFilesTest, ACopyIntoAFolderWithoutCreateRightFailsInsteadOfWritingInPlace)
{
    chmod(m_folder.Path().c_str(), 0755);
    std::string target = m_folder / "writable.txt";
    ScratchFolder::WriteFile(target, "old");
    chmod(target.c_str(), 0666);
    std::string source = m_folder / "file.txt";
    chmod(source.c_str(), 0644);
    int copied = save_interruption::RunWithoutCreateRight({m_folder.Path()}, {target}, [&] {
        return CopyFile(source.c_str(), target.c_str(), FALSE) != FALSE;
    });
    if (copied < 0) {
        GTEST_SKIP() << "cannot take the create right away";
    }
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(ScratchFolder::ReadFile(target), "old");
}

TEST_F(WinFilesTest, MovesRenameOrReplaceAndAcceptBackslashes)
{
    std::string windowsStyle = m_folder.Path() + "\\dir\\inner.txt";
    ASSERT_TRUE(MoveFile(windowsStyle.c_str(), (m_folder / "moved.txt").c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(m_folder / "moved.txt"), "inner");
    EXPECT_FALSE(ScratchFolder::Exists(m_folder / "dir/inner.txt"));

    ASSERT_TRUE(MoveFileEx((m_folder / "moved.txt").c_str(), (m_folder / "file.txt").c_str(),
                           MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ScratchFolder::ReadFile(m_folder / "file.txt"), "inner");

    ASSERT_TRUE(MoveFile((m_folder / "dir").c_str(), (m_folder / "renamed").c_str()));
    EXPECT_EQ(GetFileAttributes((m_folder / "renamed").c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(WinFilesTest, MovesAFileToAnotherFileSystemOnlyWhenCopyingIsAllowed)
{
    ScratchFolder other; // under $TMPDIR; /dev/shm is another file system when it exists
    struct stat here {};
    struct stat shm {};
    if (stat("/dev/shm", &shm) != 0 || stat(m_folder.Path().c_str(), &here) != 0 || shm.st_dev == here.st_dev ||
        access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no second writable file system";
    }
    std::string away = "/dev/shm/quorix-move-" + std::to_string(getpid());
    std::string source = m_folder / "file.txt";
    SetModificationTime(source, 1400000000);

    EXPECT_FALSE(MoveFileEx(source.c_str(), away.c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
    ASSERT_TRUE(MoveFile(source.c_str(), away.c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(source));
    EXPECT_EQ(ScratchFolder::ReadFile(away), "content");
    EXPECT_EQ(ModificationTime(away).tv_sec, 1400000000);

    EXPECT_FALSE(MoveFile((m_folder / "dir").c_str(), (away + ".dir").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SAME_DEVICE);
    unlink(away.c_str());
}

TEST_F(WinFilesTest, AttributesMapToTypeAndWritePermission)
{
    std::string file = m_folder / "file.txt";
    EXPECT_EQ(GetFileAttributes(file.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes((m_folder / "dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes((m_folder / "none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(GetFileAttributes(file.c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFile(file.c_str()));
    ASSERT_TRUE(SetFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(file.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFile(file.c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(file));
}

TEST_F(WinFilesTest, CreatesFolderTreesAndRemovesEmptyFolders)
{
    std::string deep = m_folder.Path() + "\\a\\b\\c";
    ASSERT_TRUE(CreateDirectoryTree(deep.c_str()));
    EXPECT_EQ(GetFileAttributes((m_folder / "a/b/c").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(CreateDirectoryTree((m_folder / "a/b/c/").c_str())) << "an existing tree is fine";
    EXPECT_TRUE(RemoveDirectory((m_folder / "a/b/c").c_str()));
    EXPECT_TRUE(CreateDirectory((m_folder / "a/b/c").c_str()));
}

TEST_F(WinFilesTest, TempPathAndTempFileNames)
{
    const char* saved = std::getenv("TMPDIR");
    std::string savedValue = saved != nullptr ? saved : "";
    setenv("TMPDIR", m_folder.Path().c_str(), 1);
    char path[MAX_PATH];
    DWORD length = GetTempPath(MAX_PATH, path);
    EXPECT_EQ(std::string(path), m_folder.Path() + "/");
    EXPECT_EQ(length, m_folder.Path().size() + 1);
    char tiny[4];
    EXPECT_EQ(GetTempPath(sizeof tiny, tiny), m_folder.Path().size() + 2) << "the size needed, with the NUL";
    if (saved != nullptr) {
        setenv("TMPDIR", savedValue.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }

    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileName(m_folder.Path().c_str(), "quorix", 0x1a2b, name), 0x1a2bu);
    EXPECT_EQ(std::string(name), m_folder / "quo1A2B.TMP");
    EXPECT_FALSE(ScratchFolder::Exists(name));

    std::set<std::string> made;
    for (int i = 0; i < 3; ++i) {
        UINT number = GetTempFileName(m_folder.Path().c_str(), "q", 0, name);
        EXPECT_NE(number, 0u);
        EXPECT_TRUE(ScratchFolder::Exists(name));
        made.insert(name);
    }
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(GetTempFileName((m_folder / "none").c_str(), "q", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST_F(WinFilesTest, CurrentDirectoryRoundTrip)
{
    char saved[4096];
    DWORD length = GetCurrentDirectory(sizeof saved, saved);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(GetCurrentDirectory(0, nullptr), length + 1);
    ASSERT_TRUE(SetCurrentDirectory((m_folder / "dir").c_str()));
    char now[4096];
    GetCurrentDirectory(sizeof now, now);
    char resolved[4096];
    ASSERT_NE(realpath((m_folder / "dir").c_str(), resolved), nullptr);
    EXPECT_STREQ(now, resolved);
    ASSERT_TRUE(SetCurrentDirectory(saved));
}

TEST_F(WinFilesTest, FindListsMatchingNamesWithoutRegardToCase)
{
    mkdir((m_folder / "find").c_str(), 0755);
    for (const char* name : {"A.TXT", "b.txt", "c.dat", "noext"}) {
        ScratchFolder::WriteFile(m_folder / (std::string("find/") + name), "x");
    }
    auto find = [&](const std::string& pattern) {
        std::set<std::string> names;
        WIN32_FIND_DATA data{};
        HANDLE search = FindFirstFile((m_folder / ("find/" + pattern)).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            names.insert(data.cFileName);
        } while (FindNextFile(search, &data));
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(search));
        return names;
    };
    EXPECT_EQ(find("*.txt"), (std::set<std::string>{"A.TXT", "b.txt"}));
    EXPECT_EQ(find("*.*"), (std::set<std::string>{".", "..", "A.TXT", "b.txt", "c.dat", "noext"}));
    EXPECT_EQ(find("?.DAT"), (std::set<std::string>{"c.dat"}));
    EXPECT_EQ(find("NOEXT"), (std::set<std::string>{"noext"}));
    EXPECT_TRUE(find("*.xyz").empty());
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(find("../missing/*").empty());
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    WIN32_FIND_DATA data{};
    HANDLE search = FindFirstFile((m_folder / "find/b.txt").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    FindClose(search);
}

TEST_F(WinFilesTest, PermissionDeniedIsAccessDenied)
{
    std::string shut = m_folder / "shut";
    mkdir(shut.c_str(), 0555);
    chmod(m_folder.Path().c_str(), 0755);
    int status = RunUnprivileged([&] {
        bool ok = !CreateDirectory((shut + "/new").c_str()) && GetLastError() == ERROR_ACCESS_DENIED;
        ok = ok && !CopyFile((m_folder / "file.txt").c_str(), (shut + "/copy").c_str(), FALSE) &&
             GetLastError() == ERROR_ACCESS_DENIED;
        return ok;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
