// Restoring projects: archives written by an independent script (gzip and
// struct in Python) restored file for file into the Users folder, damaged
// archives refused as gzip itself refuses them, entries that would land
// outside the Users folder refused with nothing written, and the dispatch
// by extension with its closing message.

#include "datasrc/ProjectRestore.h"
#include "datasrc/QDBArchive.h"

#include "BackupTestSupport.h"
#include "tests/core/CoreTestShell.h"

#include "core/ProgramPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

using namespace backuptest;

class ArchiveRestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        users = GetUsersFolder().GetString();
        fs::create_directories(users);
        fs::create_directories(home / "outside");
        Write(home / "src/Lake.qpr", "project record");
        std::string samples;
        for (int i = 0; i < 4096; ++i)
            samples += static_cast<char>(i * 7 % 256);
        Write(home / "src/x.qdt", samples);
    }

    std::string Archive(const std::string& name, const std::vector<std::string>& args)
    {
        const std::string path = home / name;
        EXPECT_EQ(MakeQDB(path, args), 0);
        return path;
    }

    CCoreTempDir home;
    CCoreTestShell shell;
    std::string users;
};

TEST_F(ArchiveRestoreTest, AnArchiveFromAnotherWriterIsRestoredFileForFile)
{
    const struct {
        const char* what;
        std::vector<std::string> extra;
    } cases[] = {
        {"with its end marker", {}},
        {"ending without the marker", {"--no-end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(users);
        Write(users + "Lake.qpr", "an older project record that the archive replaces");
        std::vector<std::string> args = {"--entry", "C:\\Old\\Users\\Lake.qpr=" + (home / "src/Lake.qpr"),
                                         "--entry", "C:\\Old\\Users\\Lake.Data\\2024\\03\\x.qdt=" + (home / "src/x.qdt"),
                                         "--entry", "/srv/quorix/users/Lake.Note/visit.txt=" + (home / "src/Lake.qpr")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const std::string archive = Archive("good.qdb", args);
        ASSERT_TRUE(GzipAccepts(archive));

        shell.diag.clear();
        ASSERT_TRUE(RestoreBackupArchive(archive.c_str(), FALSE));
        EXPECT_EQ(FilesBelow(users),
                  (std::vector<std::string>{"Lake.Data/2024/03/x.qdt", "Lake.Note/visit.txt", "Lake.qpr"}));
        EXPECT_EQ(RunShell("cmp " + Quote(home / "src/Lake.qpr") + " " + Quote(users + "Lake.qpr")), 0);
        EXPECT_EQ(RunShell("cmp " + Quote(home / "src/x.qdt") + " " + Quote(users + "Lake.Data/2024/03/x.qdt")), 0);
        EXPECT_EQ(RunShell("cmp " + Quote(home / "src/Lake.qpr") + " " + Quote(users + "Lake.Note/visit.txt")), 0);
        EXPECT_TRUE(shell.DiagHas("Done retoring QDB file!"));
    }
}

// Every archive damaged here is refused by gzip -t as well; a good file of
// the same name keeps its content.
TEST_F(ArchiveRestoreTest, DamagedArchivesAreRefusedAndLeaveGoodFilesAlone)
{
    const std::string entry = "C:\\Old\\Users\\Lake.Data\\2024\\03\\x.qdt=" + (home / "src/x.qdt");
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string message;
        bool bGzipRefuses;
    } cases[] = {
        {"cut short", {"--entry", entry, "--form", "truncated"}, "Fail reading file '%s'.", true},
        {"a changed byte", {"--entry", entry, "--form", "flipped"}, "Fail reading file '%s'.", true},
        {"bytes after the member", {"--entry", entry, "--form", "trailing"}, "Fail reading file '%s'.", true},
        {"the older uncompressed form", {"--entry", entry, "--form", "plain"},
         "Unable to open compressed input file '%s'.", true},
        // A sound gzip member whose last entry claims more bytes than follow.
        {"an entry cut short inside", {"--entry", entry, "--cut-data", "100"},
         "Error: the data of 'C:\\Old\\Users\\Lake.Data\\2024\\03\\x.qdt' does not fit in the QDB file.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(users + "Lake.Data/2024/03/x.qdt", "the good data of this installation");
        const std::string archive = Archive("bad.qdb", c.args);
        EXPECT_EQ(GzipAccepts(archive), !c.bGzipRefuses);
        shell.boxes.clear();
        EXPECT_FALSE(RestoreBackupArchive(archive.c_str(), TRUE));
        CString message;
        message.Format(c.message.c_str(), archive.c_str());
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{message.GetString()}));
        EXPECT_EQ(Read(users + "Lake.Data/2024/03/x.qdt"), "the good data of this installation");
    }
}

// Only paths that land inside this installation's Users folder are
// written: the second entry is refused with a message, and the first, a
// good one, is not restored either; nothing is written outside.
TEST_F(ArchiveRestoreTest, EntriesThatWouldLandOutsideTheUsersFolderAreRefused)
{
    fs::create_directory_symlink(home / "outside", users + "escape");
    const std::string outside = home / "outside";
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"an absolute path elsewhere", outside + "/planted.txt"},
        {"climbing out with ..", "C:\\Old\\Users\\..\\outside\\planted.txt"},
        {"climbing out further down", "C:\\Old\\Users\\Lake.Data\\..\\..\\outside\\planted.txt"},
        {"a drive letter after the folder", "C:\\Old\\Users\\D:\\planted.txt"},
        {"a part that is only .", "C:\\Old\\Users\\.\\planted.txt"},
        {"nothing after the folder", "C:\\Old\\Users\\"},
        {"an empty part", "C:\\Old\\Users\\Lake.Data\\\\planted.txt"},
        {"through a link in the Users folder", "C:\\Old\\Users\\escape\\planted.txt"},
        {"the Users folder at the start", "\\Users\\planted.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(users + "Lake.qpr");
        const std::string archive =
            Archive("evil.qdb", {"--entry", "C:\\Old\\Users\\Lake.qpr=" + (home / "src/Lake.qpr"), "--data",
                                 c.name + "=planted"});
        shell.boxes.clear();
        EXPECT_FALSE(RestoreBackupArchive(archive.c_str(), TRUE));
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0], "Refused to restore '" + c.name + "': it would be written outside the Users folder.");
        EXPECT_FALSE(fs::exists(users + "Lake.qpr"));
        EXPECT_TRUE(FilesBelow(outside).empty());
        EXPECT_FALSE(fs::exists(home / "planted.txt"));
    }
}

// The little-endian bytes of a 32-bit length and of a text, in hex for
// make_qdb.py's --raw.
std::string IntHex(int value)
{
    char text[9];
    const unsigned int bits = static_cast<unsigned int>(value);
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF,
                  bits >> 24);
    return text;
}

std::string TextHex(const std::string& bytes)
{
    std::string hex;
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}

// The whole archive is checked before anything is written: a bad entry
// after a good one restores nothing, and the installation's project stays.
TEST_F(ArchiveRestoreTest, ABadEntryAnywhereRestoresNothing)
{
    const std::string good = "C:\\Old\\Users\\Lake.qpr=" + (home / "src/Lake.qpr");
    const std::string second = "C:\\Old\\Users\\Lake.Data\\2024\\03\\x.qdt";
    const std::string nulName = std::string("C:\\Old\\Users\\a") + '\0' + "b.qdt";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"a name length below -1", {"--raw", IntHex(-2) + TextHex("abcd")}, "Error reading file name."},
        {"a name length beyond the file", {"--raw", IntHex(4000) + TextHex("C:\\Old")}, "Error reading file name."},
        {"a data length below -1",
         {"--raw", IntHex(static_cast<int>(second.size())) + TextHex(second) + IntHex(-7) + TextHex("xyz")},
         "Error: the data of '" + second + "' does not fit in the QDB file."},
        {"a data length beyond the file", {"--entry", second + "=" + (home / "src/x.qdt"), "--cut-data", "1"},
         "Error: the data of '" + second + "' does not fit in the QDB file."},
        {"a name holding NUL",
         {"--raw", IntHex(static_cast<int>(nulName.size())) + TextHex(nulName) + IntHex(3) + TextHex("abc")},
         "Refused to restore 'C:\\Old\\Users\\a': it would be written outside the Users folder."},
        {"a gzip stream cut short", {"--entry", second + "=" + (home / "src/x.qdt"), "--form", "truncated"},
         "Fail reading file '%s'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(users);
        Write(users + "Lake.qpr", "the project of this installation");
        std::vector<std::string> args = {"--entry", good};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::string archive = Archive("bad.qdb", args);
        shell.boxes.clear();
        EXPECT_FALSE(RestoreBackupArchive(archive.c_str(), TRUE));
        CString message;
        message.Format(c.message.c_str(), archive.c_str());
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{message.GetString()}));
        EXPECT_EQ(FilesBelow(users), (std::vector<std::string>{"Lake.qpr"}));
        EXPECT_EQ(Read(users + "Lake.qpr"), "the project of this installation");
    }
}

TEST_F(ArchiveRestoreTest, AnEntryWithoutANameEndsTheRestore)
{
    const std::string archive = Archive("noname.qdb", {"--data", "=orphan data"});
    EXPECT_FALSE(RestoreBackupArchive(archive.c_str(), FALSE));
    EXPECT_TRUE(shell.DiagHas("Error reading file name."));
    EXPECT_TRUE(FilesBelow(users).empty());
}

TEST_F(ArchiveRestoreTest, AMissingArchiveOrAShortHeaderIsSaid)
{
    const std::string missing = home / "none.qdb";
    EXPECT_FALSE(RestoreBackupArchive(missing.c_str(), TRUE));
    const std::string shortOne = home / "short.qdb";
    ASSERT_EQ(RunShell("printf 'qPRaw' | gzip -n > " + Quote(shortOne)), 0);
    EXPECT_FALSE(RestoreBackupArchive(shortOne.c_str(), TRUE));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"File does not exist '" + missing + "'",
                                                     "Error: unknown QDB file format."}));
}

// The progress box follows the reader through the uncompressed archive;
// a cancel ends the restore before the next entry.
TEST_F(ArchiveRestoreTest, ACancelInTheProgressBoxStopsBeforeTheNextEntry)
{
    struct CFakeProgress : CRestoreProgress {
        explicit CFakeProgress(std::vector<int>& shown) : positions(shown) {}
        void SetPos(int nPercent) override { positions.push_back(nPercent); }
        BOOL CheckCancel() override { return positions.size() == 2; }
        std::vector<int>& positions;
    };
    struct CFakeFactory : CRestoreProgressFactory {
        CFakeFactory() { SetRestoreProgressFactory(this); }
        ~CFakeFactory() override { SetRestoreProgressFactory(nullptr); }
        std::unique_ptr<CRestoreProgress> CreateRestoreProgress() override
        {
            return std::make_unique<CFakeProgress>(positions);
        }
        std::vector<int> positions;
    } factory;

    const std::string archive =
        Archive("three.qdb", {"--entry", "C:\\Old\\Users\\a.qdt=" + (home / "src/x.qdt"), "--entry",
                              "C:\\Old\\Users\\b.qdt=" + (home / "src/x.qdt"), "--entry",
                              "C:\\Old\\Users\\c.qdt=" + (home / "src/x.qdt")});
    EXPECT_FALSE(RestoreBackupArchive(archive.c_str(), FALSE));
    EXPECT_EQ(FilesBelow(users), (std::vector<std::string>{"a.qdt"}));
    ASSERT_EQ(factory.positions.size(), 2u);
    EXPECT_EQ(factory.positions[0], 0);
    EXPECT_EQ(factory.positions[1], 33); // one of three equal entries read
}

// The program's own packer writes what gzip and the reader accept.
TEST_F(ArchiveRestoreTest, PackedArchivesRestoreIntoTheUsersFolder)
{
    const std::string old = home / "old/Users/";
    Write(old + "Pond.qpr", "pond project");
    Write(old + "Pond.Data/2024/05/a.qdt", Read(home / "src/x.qdt"));
    const std::string archive = home / "pond.qdb";
    ASSERT_TRUE(PackQDBArchive((old + "Pond.qpr").c_str(), {CString((old + "Pond.Data/2024/05/a.qdt").c_str())},
                               archive.c_str()));
    EXPECT_TRUE(GzipAccepts(archive));
    ASSERT_TRUE(RestoreBackupArchive(archive.c_str(), FALSE));
    EXPECT_EQ(RunShell("diff -r " + Quote(old) + " " + Quote(users)), 0);
}

// The archive carries the project file and its data base settings: it is
// written for its owner alone, also over an archive readable to all.
TEST_F(ArchiveRestoreTest, PackedArchivesAreForTheirOwnerAlone)
{
    const std::string old = home / "old/";
    Write(old + "Pond.qpr", "pond project");
    const mode_t oldMask = ::umask(022);
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    };
    const std::string fresh = home / "fresh.qdb";
    EXPECT_TRUE(PackQDBArchive((old + "Pond.qpr").c_str(), {}, fresh.c_str()));
    EXPECT_EQ(modeOf(fresh), 0600);
    const std::string open = home / "open.qdb";
    Write(open, "an older archive");
    ::chmod(open.c_str(), 0644);
    EXPECT_TRUE(PackQDBArchive((old + "Pond.qpr").c_str(), {}, open.c_str()));
    EXPECT_EQ(modeOf(open), 0600);
    EXPECT_TRUE(GzipAccepts(open));
    ::umask(oldMask);
}

TEST_F(ArchiveRestoreTest, RestoreChoosesByExtensionAndSaysHowItEnded)
{
    Write(home / "saved/Site.QPR", "site project");
    Write(home / "saved/Site.Data/2024/03/a.qdt", "site data");
    Write(home / "saved/site.bak", "not a project");
    const std::string archive =
        Archive("site.QDB", {"--entry", "C:\\Old\\Users\\Pond.qpr=" + (home / "src/Lake.qpr")});
    const struct {
        const char* what;
        std::string path;
        bool bOk;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a project file in capitals", home / "saved/Site.QPR", true, {"Restore successful."}},
        {"an archive in capitals", archive, true, {"Restore successful."}},
        {"another extension", home / "saved/site.bak", false,
         {"Unknow file extension '.bak'.  The only supported extensions are '.qpr' and '.qdb'.", "Restore fail!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        CFakeMessageWindow window;
        EXPECT_EQ(RestoreProject(users.c_str(), c.path.c_str(), &window), c.bOk ? TRUE : FALSE);
        EXPECT_EQ(shell.boxes, c.boxes);
        ASSERT_FALSE(window.shown.empty());
        EXPECT_EQ(window.shown.back(), "hide");
    }
    EXPECT_EQ(FilesBelow(users), (std::vector<std::string>{"Pond.qpr", "Site.Data/2024/03/a.qdt", "Site.QPR"}));
}

} // namespace
