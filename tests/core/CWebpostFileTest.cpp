#include "core/CWebpostFile.h"
#include "core/ProgramPaths.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/SecretFileModes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CWebpostEntry MakeEntry(const std::string& srcFile, const std::string& password = "secret")
{
    CWebpostEntry entry;
    entry.m_strCmd = "ftp";
    entry.m_strDstURL = "ftp://files.example.org/pub";
    entry.m_strDstDir = "2026/12";
    entry.m_strDstUser = "field user";
    entry.m_strDstPwd = password.c_str();
    entry.m_strSrcFile = srcFile.c_str();
    return entry;
}

class WebpostFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.logFile.SetFileName((dir / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
    }

    void Append(const std::vector<CWebpostEntry>& entries)
    {
        CWebpostFile queue;
        ASSERT_TRUE(queue.Open(TRUE));
        for (const CWebpostEntry& entry : entries)
            ASSERT_TRUE(queue.WriteEntry(entry));
        queue.Close();
    }

    std::vector<CWebpostEntry> ReadAll()
    {
        std::vector<CWebpostEntry> entries;
        CWebpostFile queue;
        if (!queue.Open(FALSE))
            return entries;
        while (CWebpostEntry* entry = queue.ReadEntry())
            entries.push_back(*entry);
        queue.Close();
        return entries;
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
};

// Entries hold FTP passwords: another user of the machine may not read them.
TEST_F(WebpostFileTest, TheQueueIsMadeForItsOwnerAlone)
{
    secretfiles::ExpectSecretFileModes(CWebpostFile::GetQueuePath().GetString(), [&] {
        CWebpostFile queue;
        const bool written = queue.Open(TRUE) && queue.WriteEntry(MakeEntry("/data/a.txt"));
        queue.Close();
        return written;
    });
}

TEST_F(WebpostFileTest, KeyNamesInTableOrderAndNullOutside)
{
    const char* expected[] = {"Cmd", "DstURL", "DstDir", "DstUser", "DstPwd", "SrcFile"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(CWebpostFile::GetKeyName(i), expected[i]);
    EXPECT_EQ(CWebpostFile::GetKeyName(6), nullptr);
    EXPECT_EQ(CWebpostFile::GetKeyName(-1), nullptr);
}

TEST_F(WebpostFileTest, EntriesAppendedOverTwoOpeningsReadBackInOrder)
{
    Append({MakeEntry("C:\\Data\\index 1.txt"), MakeEntry("/data/log two.txt", "p@ss:w/rd")});
    Append({MakeEntry("C:\\Data\\third.csv")});
    std::vector<CWebpostEntry> entries = ReadAll();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(std::string(entries[0].m_strSrcFile), "C:\\Data\\index 1.txt");
    EXPECT_EQ(std::string(entries[1].m_strDstPwd), "p@ss:w/rd");
    EXPECT_EQ(std::string(entries[1].m_strDstUser), "field user");
    EXPECT_EQ(std::string(entries[2].m_strSrcFile), "C:\\Data\\third.csv");
    EXPECT_EQ(std::string(entries[2].m_strDstDir), "2026/12");
}

TEST_F(WebpostFileTest, HeaderOnlyQueueHasNoEntryAndMissingQueueDoesNotOpen)
{
    CWebpostFile missing;
    EXPECT_FALSE(missing.Open(FALSE));
    Append({});
    EXPECT_TRUE(ReadAll().empty());
    EXPECT_TRUE(FileExists(CWebpostFile::GetQueuePath()));
}

TEST_F(WebpostFileTest, ValueWithQuoteIsRefusedWholeAndPasswordNotLogged)
{
    struct Case {
        int nField;
        const char* value;
    };
    const Case cases[] = {{5, "C:\\Data\\a\"b.txt"}, {4, "pw\"quote"}, {1, "ftp://host/\npath"}};
    for (const Case& c : cases) {
        CWebpostEntry entry = MakeEntry("C:\\Data\\ok.txt");
        entry.Field(c.nField) = c.value;
        CWebpostFile queue;
        ASSERT_TRUE(queue.Open(TRUE));
        EXPECT_FALSE(queue.WriteEntry(entry)) << c.value;
        queue.Close();
    }
    EXPECT_TRUE(ReadAll().empty()) << "no partial entry is left";
    std::string log = CCoreTempDir::ReadFile(dir / "quorix.log");
    EXPECT_NE(log.find("DstPwd holds a double quote"), std::string::npos);
    EXPECT_EQ(log.find("pw\"quote"), std::string::npos);
}

TEST_F(WebpostFileTest, DeleteQueueFileRemovesItAndIgnoresAMissingOne)
{
    CWebpostFile::DeleteQueueFile();
    Append({MakeEntry("x.txt")});
    CWebpostFile::DeleteQueueFile();
    EXPECT_FALSE(FileExists(CWebpostFile::GetQueuePath()));
}

TEST_F(WebpostFileTest, QueueOfAnotherKindIsNotRead)
{
    {
        CCryptoBaseFile other(CWebpostFile::GetQueuePath());
        CWebpostFile probe;
        ASSERT_TRUE(probe.Open(TRUE));  // makes the folder
        probe.Close();
        CWebpostFile::DeleteQueueFile();
        other.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicAppCfg);
        ASSERT_TRUE(other.OpenFile(1, FALSE));
        other.WriteFileVersion(1);
        other.Close();
    }
    CWebpostFile queue;
    EXPECT_FALSE(queue.Open(FALSE));
    EXPECT_TRUE(FileExists(CWebpostFile::GetQueuePath())) << "left untouched";
}

} // namespace
