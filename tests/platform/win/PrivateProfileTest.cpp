#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinError.h"

#include "ScratchFolder.h"
#include "tests/platform/afx/SaveInterruption.h"
#include "tests/support/SystemTempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

const char* const kSettings = "; written by hand\n"
                              "[General]\n"
                              "Name = \"Quoted value\"  \n"
                              "Single='single'\n"
                              "Mixed=\"unbalanced'\n"
                              "Padded=\t  spaced out   \n"
                              "Empty=\n"
                              "NoEquals\n"
                              "dup=first\n"
                              "DUP=second\n"
                              "Number=  -42abc\n"
                              "Hex=0x1F\n"
                              "Plus=+7\n"
                              "QuotedNumber=\" 12\"\n"
                              "Text=abc\n"
                              "; Commented=1\n"
                              "[general]\n"
                              "Later=hidden\n"
                              "[ Other ]\n"
                              "Name=other\n";

class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ScratchFolder::WriteFile(m_ini, kSettings); }

    std::string Read(const char* section, const char* key, const char* defaultValue = "def", DWORD size = 256)
    {
        std::string buffer(size, '\x7f');
        DWORD length = GetPrivateProfileString(section, key, defaultValue, buffer.data(), size, m_ini.c_str());
        m_lastLength = length;
        return buffer.substr(0, length);
    }

    // The raw bytes a list read leaves in a buffer of size bytes.
    std::string ReadList(const char* section, DWORD size, DWORD& length)
    {
        std::string buffer(size, '\x7f');
        length = GetPrivateProfileString(section, nullptr, "ignored", buffer.data(), size, m_ini.c_str());
        return buffer;
    }

    ScratchFolder m_folder;
    std::string m_ini = m_folder / "settings.ini";
    DWORD m_lastLength = 0;
};

TEST_F(PrivateProfileTest, ReadsValuesWithTheWindowsRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    };
    const Case cases[] = {
        {"GENERAL", "name", "def", "Quoted value"},   // names ignore case, quotes and blanks go
        {"general", "SINGLE", "def", "single"},        // single quotes too
        {"General", "Mixed", "def", "\"unbalanced'"},  // quotes must match to be removed
        {"General", "Padded", "def", "spaced out"},    // blanks and tabs trimmed
        {"General", " Padded ", "def", "spaced out"},  // around the asked name too
        {"General", "Empty", "def", ""},               // present but empty is not missing
        {"General", "NoEquals", "def", ""},            // a bare key reads empty
        {"General", "dup", "def", "first"},            // first key wins
        {"General", "Later", "def", "def"},            // a repeated section is out of reach
        {"General", "Commented", "def", "def"},        // comments are no keys
        {"General", "Missing", "def  ", "def"},        // trailing blanks of the default go
        {"General", "Missing", nullptr, ""},           // a null default reads empty
        {"Nowhere", "Name", "fallback", "fallback"},   // missing section
        {"other", "name", "def", "other"},             // blanks inside the brackets trimmed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(Read(c.section, c.key, c.defaultValue), c.expected);
        EXPECT_EQ(m_lastLength, std::string(c.expected).size());
    }
}

TEST_F(PrivateProfileTest, MissingFileReadsDefaultsAndSaysSo)
{
    std::string missing = m_folder / "absent.ini";
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("General", "Name", "x", buffer, sizeof buffer, missing.c_str()), 1u);
    EXPECT_STREQ(buffer, "x");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetPrivateProfileInt("General", "Name", 5, missing.c_str()), 5u);
    EXPECT_FALSE(ScratchFolder::Exists(missing));
}

TEST_F(PrivateProfileTest, TruncatesStringsToTheBuffer)
{
    EXPECT_EQ(Read("General", "Name", "def", 5), "Quot");
    EXPECT_EQ(m_lastLength, 4u);
    EXPECT_EQ(Read("General", "Missing", "default", 4), "def");
    EXPECT_EQ(m_lastLength, 3u);
    EXPECT_EQ(Read("General", "Name", "def", 1), "");
    EXPECT_EQ(m_lastLength, 0u);
}

TEST_F(PrivateProfileTest, ReadsIntegersAsLeadingSignedDecimals)
{
    struct Case {
        const char* key;
        INT defaultValue;
        int expected;
    };
    const Case cases[] = {
        {"Number", 9, -42}, {"Hex", 9, 0},          {"Plus", 9, 7},    {"QuotedNumber", 9, 12},
        {"Text", 9, 0},     {"Empty", 9, 0},        {"Missing", 9, 9}, {"Missing", -3, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("General", c.key, c.defaultValue, m_ini.c_str())),
                  c.expected);
    }
}

TEST_F(PrivateProfileTest, ListsKeysAndSectionsAsDoubleNulTerminatedLists)
{
    DWORD length = 0;
    std::string keys = ReadList("General", 256, length);
    const char keyList[] = "Name\0Single\0Mixed\0Padded\0Empty\0NoEquals\0dup\0DUP\0Number\0Hex\0Plus\0"
                           "QuotedNumber\0Text\0";
    std::string expectedKeys(keyList, sizeof keyList);
    EXPECT_EQ(keys.substr(0, expectedKeys.size()), expectedKeys);
    EXPECT_EQ(length, expectedKeys.size() - 1);

    std::string sections(64, '\x7f');
    length = GetPrivateProfileSectionNames(sections.data(), 64, m_ini.c_str());
    std::string expectedSections("General\0general\0Other\0\0", 23);
    EXPECT_EQ(sections.substr(0, expectedSections.size()), expectedSections);
    EXPECT_EQ(length, expectedSections.size() - 1);

    std::string missing = ReadList("Nowhere", 8, length);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(missing.substr(0, 2), std::string("\0\0", 2));
}

TEST_F(PrivateProfileTest, CutsListsThatDoNotFitWithTwoNulsAndSizeMinusTwo)
{
    DWORD length = 0;
    std::string keys = ReadList("General", 10, length);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(keys, std::string("Name\0Sin\0\0", 10));

    std::string exact = ReadList("Other", 6, length); // "Name\0" and the final NUL just fit
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(exact, std::string("Name\0\0", 6));

    std::string tight = ReadList("Other", 5, length);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(tight, std::string("Nam\0\0", 5));
}

TEST_F(PrivateProfileTest, ReadsAWholeSection)
{
    std::string buffer(128, '\x7f');
    DWORD length = GetPrivateProfileSection("OTHER", buffer.data(), 128, m_ini.c_str());
    EXPECT_EQ(buffer.substr(0, length + 1), std::string("Name=other\0\0", 12));

    length = GetPrivateProfileSection("General", buffer.data(), 20, m_ini.c_str());
    EXPECT_EQ(length, 18u);
    EXPECT_EQ(buffer.substr(0, 20), std::string("Name=\"Quoted value\0\0", 20)); // values as stored
}

TEST(PrivateProfileWrite, EditsKeepEveryOtherLineInPlace)
{
    ScratchFolder folder;
    std::string ini = folder / "edit.ini";
    ScratchFolder::WriteFile(ini, "; top comment\n"
                                  "[A]\n"
                                  "x = 1\n"
                                  "; inside A\n"
                                  "y=2\n"
                                  "\n"
                                  "; about B\n"
                                  "[B]\n"
                                  "z=3\n");
    struct Step {
        const char* section;
        const char* key;
        const char* value;
    };
    const Step steps[] = {
        {"a", "Y", "20"},           // replaced where it stands, the file's spelling kept
        {"A", "new", "n"},          // new key after the section's last key
        {"C", "k", "  \"v\"  "},    // new section at the end, value verbatim
        {"A", "x", nullptr},        // null value deletes the key
        {"b", nullptr, nullptr},    // null key deletes the section
        {"A", "gone", nullptr},     // deleting what is missing changes nothing
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(WritePrivateProfileString(step.section, step.key, step.value, ini.c_str()));
    }
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "; top comment\r\n"
                                            "[A]\r\n"
                                            "; inside A\r\n"
                                            "y=20\r\n"
                                            "new=n\r\n"
                                            "\r\n"
                                            "; about B\r\n"
                                            "[C]\r\n"
                                            "k=  \"v\"  \r\n");
    char buffer[16];
    GetPrivateProfileString("C", "k", "", buffer, sizeof buffer, ini.c_str());
    EXPECT_STREQ(buffer, "v");
}

TEST(PrivateProfileWrite, CreatesTheFileOnFirstWriteOnly)
{
    ScratchFolder folder;
    std::string ini = folder / "new.ini";
    EXPECT_TRUE(WritePrivateProfileString("S", "k", nullptr, ini.c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(ini));
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("S", "n", "5", ini.c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[S]\r\nk=v\r\nn=5\r\n");
    EXPECT_EQ(GetPrivateProfileInt("s", "N", 0, ini.c_str()), 5u);
}

// Writing what the file already holds leaves the file alone (no new file
// renamed over it), but a value the file lost to an edit outside the
// program is written again.
TEST(PrivateProfileWrite, AWriteOfWhatTheFileHoldsLeavesItAlone)
{
    ScratchFolder folder;
    std::string ini = folder / "same.ini";
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", ini.c_str()));
    auto inode = [&] {
        struct stat info {};
        return stat(ini.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const ino_t written = inode();
    ASSERT_NE(written, 0u);

    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", ini.c_str()));
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[S]\r\nk=v\r\n");

    ScratchFolder::WriteFile(ini, "[S]\r\nk=edited\r\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", ini.c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[S]\r\nk=v\r\n");

    // A new value replaces the file: a new file takes the old one's name
    // (it exists before the old one goes, so it has another inode).
    const ino_t before = inode();
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "w", ini.c_str()));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[S]\r\nk=w\r\n");
}

TEST(PrivateProfileWrite, ReplacesAWholeSection)
{
    ScratchFolder folder;
    std::string ini = folder / "section.ini";
    ScratchFolder::WriteFile(ini, "[A]\r\nold=1\r\nother=2\r\n\r\n[B]\r\nb=1\r\n");
    const char entries[] = "one=1\0two = 2\0";
    EXPECT_TRUE(WritePrivateProfileSection("a", entries, ini.c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\none=1\r\ntwo = 2\r\n\r\n[B]\r\nb=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("A", "two", 0, ini.c_str()), 2u);
    EXPECT_TRUE(WritePrivateProfileSection("B", nullptr, ini.c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\none=1\r\ntwo = 2\r\n\r\n");
}

TEST(PrivateProfileWrite, RefusesWritesThatWouldCorruptTheFile)
{
    ScratchFolder folder;
    std::string ini = folder / "guard.ini";
    ScratchFolder::WriteFile(ini, "[A]\r\nx=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"A", "x", "2\r\n[Injected]\r\nk=v"},
        {"A", "x\ny", "2"},
        {"A]\n[B", "x", "2"},
        {nullptr, "x", "2"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_FALSE(WritePrivateProfileSection("A", "x=1\nq=2\0", ini.c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\nx=1\r\n");
}

TEST(PrivateProfileWrite, ReportsFilesThatCannotBeWritten)
{
    ScratchFolder folder;
    std::string nowhere = folder / "missing/settings.ini";
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", nowhere.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    std::string readOnly = folder / "locked.ini";
    ScratchFolder::WriteFile(readOnly, "[A]\r\nx=1\r\n");
    chmod(readOnly.c_str(), 0444);
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", readOnly.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ScratchFolder::ReadFile(readOnly), "[A]\r\nx=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, readOnly.c_str()), 1u);
}

TEST(PrivateProfileWrite, AWriteThatFailsPartWayLeavesTheFileWhole)
{
    ScratchFolder folder;
    std::string ini = folder / "big.ini";
    std::string text = "[A]\r\nx=1\r\nlong=" + std::string(8000, 'v') + "\r\n";
    ScratchFolder::WriteFile(ini, text);
    pid_t child = fork();
    if (child == 0) {
        // The file size limit fails the write part way, as a full disk would;
        // the error says which of the two it was.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool failed = !WritePrivateProfileString("A", "x", "2", ini.c_str()) && GetLastError() == ERROR_FILE_TOO_LARGE;
        _exit(failed ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ScratchFolder::ReadFile(ini), text);
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 1u);
}

TEST(PrivateProfileWrite, KeepsTheFilePermissionsAndByteOrderMark)
{
    ScratchFolder folder;
    std::string ini = folder / "bom.ini";
    ScratchFolder::WriteFile(ini, "\xEF\xBB\xBF[A]\nx=1\n");
    chmod(ini.c_str(), 0640);
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 1u);
    EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", ini.c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "\xEF\xBB\xBF[A]\r\nx=2\r\n");
    struct stat info {};
    ASSERT_EQ(stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(PrivateProfileWrite, AFolderWithoutCreateRightFailsTheWriteAndKeepsTheFile)
{
    ScratchFolder folder(SystemTempFolder());
    chmod(folder.Path().c_str(), 0755);
    std::string ini = folder / "settings.ini";
    ScratchFolder::WriteFile(ini, "[A]\r\nx=1\r\n");
    chmod(ini.c_str(), 0666);
    int written = save_interruption::RunWithoutCreateRight({folder.Path()}, {ini}, [&] {
        return WritePrivateProfileString("A", "x", "2", ini.c_str()) != FALSE;
    });
    if (written < 0) {
        GTEST_SKIP() << "cannot take the create right away";
    }
    EXPECT_EQ(written, 0);
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\nx=1\r\n");
}

TEST(PrivateProfileWrite, TheNextWriteRemovesWhatAKilledWriteLeft)
{
    ScratchFolder folder;
    std::string ini = folder / "settings.ini";
    ScratchFolder::WriteFile(ini, "[A]\r\nx=1\r\n");
    for (const char* stray : {".settings.ini.~k1LLed", "settings.ini.~0ldOne"}) {
        ScratchFolder::WriteFile(folder / stray, "[A]\r\nx=");
    }
    EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", ini.c_str()));
    EXPECT_TRUE(save_interruption::StrayTemporaries(folder.Path(), "settings.ini").empty());
}

TEST(PrivateProfileBatch, WritesReachTheFileTogetherAtCommit)
{
    ScratchFolder folder;
    std::string ini = folder / "batch.ini";
    ScratchFolder::WriteFile(ini, "[A]\r\nx=1\r\n");
    CProfileWriteBatch batch(ini.c_str());
    {
        CProfileWriteBatch nested(ini.c_str());
        EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", ini.c_str()));
        EXPECT_TRUE(WritePrivateProfileString("B", "y", "3", ini.c_str()));
        EXPECT_TRUE(nested.Commit());
    }
    // This thread sees its writes; the file and other threads do not yet.
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 2u);
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\nx=1\r\n");
    UINT seenElsewhere = 0;
    std::thread other([&] {
        seenElsewhere = GetPrivateProfileInt("A", "x", 0, ini.c_str());
        // A write by another thread meanwhile goes to the file and stays.
        WritePrivateProfileString("C", "z", "4", ini.c_str());
    });
    other.join();
    EXPECT_EQ(seenElsewhere, 1u);

    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\nx=2\r\n[C]\r\nz=4\r\n[B]\r\ny=3\r\n");
}

TEST(PrivateProfileBatch, AFailedCommitReportsTheErrorAndKeepsTheOldFile)
{
    ScratchFolder folder;
    std::string ini = folder / "batch.ini";
    ScratchFolder::WriteFile(ini, "[A]\r\nx=1\r\n");
    {
        CProfileWriteBatch batch(ini.c_str());
        EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", ini.c_str()));
        chmod(ini.c_str(), 0444);
        EXPECT_FALSE(batch.Commit());
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\nx=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 1u);
}

TEST(PrivateProfileCache, SeesAnEditMadeOutsideTheProgram)
{
    ScratchFolder folder;
    std::string ini = folder / "outside.ini";
    ScratchFolder::WriteFile(ini, "[A]\nx=1\n");
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 1u);

    // Same size, same modification time, same inode: only the bytes differ.
    struct stat before {};
    ASSERT_EQ(stat(ini.c_str(), &before), 0);
    ScratchFolder::WriteFile(ini, "[A]\nx=7\n");
    timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, ini.c_str(), times, 0), 0);
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 7u);

    // An old file replaced by another with a new size.
    timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, ini.c_str(), old, 0), 0);
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 7u);
    ScratchFolder::WriteFile(ini, "[A]\nx=12\n");
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 0, ini.c_str()), 12u);

    // A write after an outside edit starts from the edited file.
    ScratchFolder::WriteFile(ini, "[A]\nx=12\ny=3\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "z", "4", ini.c_str()));
    EXPECT_EQ(ScratchFolder::ReadFile(ini), "[A]\r\nx=12\r\ny=3\r\nz=4\r\n");

    std::remove(ini.c_str());
    EXPECT_EQ(GetPrivateProfileInt("A", "x", 99, ini.c_str()), 99u);
}

TEST(PrivateProfileCache, ThreadsReadingAndWritingLoseNoKey)
{
    ScratchFolder folder;
    std::string ini = folder / "threads.ini";
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::string section = "T" + std::to_string(t);
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "k" + std::to_string(k);
                WritePrivateProfileString(section.c_str(), key.c_str(), std::to_string(k * t).c_str(), ini.c_str());
                GetPrivateProfileInt("T0", "k0", 0, ini.c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        std::string section = "T" + std::to_string(t);
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "k" + std::to_string(k);
            EXPECT_EQ(GetPrivateProfileInt(section.c_str(), key.c_str(), -1, ini.c_str()),
                      static_cast<UINT>(k * t));
        }
    }
}

// The program's settings file, which holds passwords, is made readable by
// its owner alone whatever the creation mask, and stays so across writes;
// another settings file keeps the usual mode.
TEST(ProgramSettingsFile, IsCreatedForItsOwnerAlone)
{
    ScratchFolder folder;
    const std::string home = folder / "home";
    setenv("QUORIX_HOME", home.c_str(), 1);
    RefreshProgramFolder();
    const mode_t oldMask = ::umask(022);
    const std::string settings = MakeExeNamedFilePath("INI");
    const std::string other = folder / "home/other.ini";
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    };
    EXPECT_TRUE(WritePrivateProfileString("SMTP", "Password", "first", settings.c_str()));
    EXPECT_EQ(modeOf(settings), 0600);
    EXPECT_TRUE(WritePrivateProfileString("SMTP", "Password", "second", settings.c_str()));
    EXPECT_EQ(modeOf(settings), 0600);
    EXPECT_TRUE(WritePrivateProfileString("General", "Key", "value", other.c_str()));
    EXPECT_EQ(modeOf(other), 0644);
    ::umask(oldMask);
    unsetenv("QUORIX_HOME");
    RefreshProgramFolder();
}

} // namespace
