#include "core/CCipherFile.h"
#include "core/CCryptoBaseFile.h"
#include "platform/afx/CException.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The owner's content that WriteConfig writes after the magic words.
const std::string kConfigText = "FileVersion=3\nHost=\"mail.example.org\"\n";
const LONG kConfigStreamSize = 8 + static_cast<LONG>(kConfigText.size());

class CryptoBaseFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.logFile.SetFileName((dir / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
    }
    void TearDown() override { CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases()); }

    std::string Log() const { return CCoreTempDir::ReadFile(dir / "quorix.log"); }

    // Writes a small configuration file through the layer.
    void WriteConfig(const std::string& path, DWORD secondMagic = CCryptoBaseFile::MagicAppCfg)
    {
        CCryptoBaseFile file(path.c_str());
        file.SetMagicWords(CCryptoBaseFile::MagicKorv, secondMagic);
        ASSERT_TRUE(file.OpenFile(1, FALSE));
        EXPECT_EQ(file.GetCurPos(), 0);
        file.WriteFileVersion(3);
        file.WriteStringVar("mail.example.org", "Host");
        EXPECT_EQ(file.GetCurPos(), 0) << "writing leaves the position alone";
        file.Close();
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
};

TEST_F(CryptoBaseFileTest, WrittenFileReadsBackFromTheOwnersFirstLine)
{
    const std::string path = dir / "_quorix.qcf";
    WriteConfig(path);
    const std::string disk = CCoreTempDir::ReadFile(path);
    EXPECT_EQ(disk.find("Host"), std::string::npos) << "nothing in plain on disk";
    EXPECT_EQ(disk.find("Korv"), std::string::npos);

    CCryptoBaseFile file(path.c_str());
    file.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicAppCfg);
    ASSERT_TRUE(file.OpenFile(0));
    EXPECT_EQ(file.GetCurPos(), 0) << "0 at the first byte after the magic words";
    ASSERT_TRUE(file.ReadFileVersion());
    CString host;
    ASSERT_TRUE(file.ReadStringVar(host, "Host"));
    EXPECT_EQ(host, "mail.example.org");
    EXPECT_EQ(file.GetCurPos(), static_cast<LONG>(kConfigText.size()));
    EXPECT_EQ(file.GetNextLine(), nullptr) << "end of the stream";
    EXPECT_EQ(file.GetFileSize(), kConfigStreamSize);
}

// Whichever phrase a file was written with, opening finds it by trial.
TEST_F(CryptoBaseFileTest, OpensUnderEveryPhraseOfTheList)
{
    const auto phrases = CCryptoBaseFile::GetDefaultPassPhrases();
    ASSERT_EQ(phrases.size(), 16u);
    for (std::size_t k = 0; k < phrases.size(); ++k) {
        const CString& phrase = phrases[k];
        EXPECT_GE(phrase.GetLength(), 19);
        EXPECT_LE(phrase.GetLength(), 43);
        const std::string path = dir / ("f" + std::to_string(k) + ".qdt");
        ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases({phrase}));
        {
            CCryptoBaseFile file(path.c_str());
            ASSERT_TRUE(file.OpenFile(1));
            file.WriteLine("payload", FALSE);
        }
        CCryptoBaseFile::SetPassPhrases(phrases);
        CCryptoBaseFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(0)) << "phrase " << k;
        const std::optional<CString> found = file.OpenTryPassPhrases(CFile::modeRead);
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, phrase);
        EXPECT_STREQ(file.GetNextLine(), "payload");
    }
    // The phrase that opened the last file is tried first: files opened in
    // the other order still each find their own.
    for (std::size_t k = phrases.size(); k-- > 0;) {
        CCryptoBaseFile file((dir / ("f" + std::to_string(k) + ".qdt")).c_str());
        const std::optional<CString> found = file.OpenTryPassPhrases(CFile::modeRead);
        ASSERT_TRUE(found) << "phrase " << k;
        EXPECT_EQ(*found, phrases[k]);
    }
}

// Read system calls this thread has made (its /proc io counter).
long ThreadReadCalls()
{
    const std::string io = CCoreTempDir::ReadFile("/proc/thread-self/io");
    const std::size_t at = io.find("syscr:");
    return at == std::string::npos ? -1 : std::stol(io.substr(at + 6));
}

// A file under another phrase than the last one opened is read from disk
// once, not once for each phrase tried before its own, and reads back
// whole, past the bytes its open read, under the phrase that fits.
TEST_F(CryptoBaseFileTest, TryingPhrasesReadsTheFileOnce)
{
    const auto phrases = CCryptoBaseFile::GetDefaultPassPhrases();
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
        lines.push_back("line " + std::to_string(i) + " of a file longer than its first read");
    struct SCase {
        std::size_t phrase;
        std::size_t lines;
    };
    const SCase cases[] = {{0, 1}, {phrases.size() - 1, lines.size()}, {0, 1}, {7, lines.size()}, {3, 1}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases({phrases[cases[k].phrase]}));
        CCryptoBaseFile file((dir / ("p" + std::to_string(k) + ".qdt")).c_str());
        ASSERT_TRUE(file.OpenFile(1));
        for (std::size_t n = 0; n < cases[k].lines; ++n)
            file.WriteLine(lines[n].c_str(), FALSE);
    }
    CCryptoBaseFile::SetPassPhrases(phrases);
    // Reading the counter takes reads of its own.
    const long first = ThreadReadCalls();
    ASSERT_GE(first, 0) << "the thread's io counter is readable";
    const long counting = ThreadReadCalls() - first;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        CCryptoBaseFile file((dir / ("p" + std::to_string(k) + ".qdt")).c_str());
        const long before = ThreadReadCalls();
        const std::optional<CString> found = file.OpenTryPassPhrases(CFile::modeRead);
        const long reads = ThreadReadCalls() - before - counting;
        ASSERT_TRUE(found) << "file " << k;
        EXPECT_EQ(*found, phrases[cases[k].phrase]) << "file " << k;
        // One read of the file's start, and for a file shorter than that
        // read the one that finds its end.
        EXPECT_LE(reads, 2) << "file " << k << " read once for its phrase trials";
        for (std::size_t n = 0; n < cases[k].lines; ++n)
            ASSERT_STREQ(file.GetNextLine(), lines[n].c_str()) << "file " << k << " line " << n;
        EXPECT_EQ(file.GetNextLine(), nullptr) << "file " << k;
    }
}

TEST_F(CryptoBaseFileTest, AppendKeepsPhraseAndMagicAndAddsAtTheEnd)
{
    const std::string path = dir / "queue.qwp";
    WriteConfig(path, CCryptoBaseFile::MagicWebpost);
    {
        CCryptoBaseFile file(path.c_str());
        file.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicWebpost);
        ASSERT_TRUE(file.OpenFile(1, TRUE));
        EXPECT_EQ(file.GetCurPos(), kConfigStreamSize) << "the stream size";
        file.WriteIntVar(5, "Count");
    }
    CCryptoBaseFile file(path.c_str());
    file.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicWebpost);
    ASSERT_TRUE(file.OpenFile(0));
    EXPECT_TRUE(file.ReadFileVersion());
    CString host;
    EXPECT_TRUE(file.ReadStringVar(host, "Host"));
    LONG count = 0;
    EXPECT_TRUE(file.ReadVar(count, "Count"));
    EXPECT_EQ(count, 5);
}

// A data file opened as a configuration file, a plain-text file, a file cut
// inside the cipher header: each is refused for reading and for appending,
// named in the log, and left byte for byte as it was.
TEST_F(CryptoBaseFileTest, RefusedFilesAreLoggedAndLeftUntouched)
{
    const std::string dataPath = dir / "param.qdt";
    WriteConfig(dataPath, CCryptoBaseFile::MagicDataFile);
    const std::string plainPath = dir / "plain.qcf";
    CCoreTempDir::WriteFile(plainPath, "FileVersion=3\nHost=\"x\"\n");
    const std::string cutPath = dir / "cut.qcf";
    WriteConfig(cutPath);
    CCoreTempDir::WriteFile(cutPath, CCoreTempDir::ReadFile(cutPath).substr(0, CCipherFile::kHeaderSize - 4));

    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dataPath, "no pass phrase yields the file's magic words"},
        {plainPath, "not an enciphered file"},
        {cutPath, "cut short"},
    };
    for (const auto& c : cases) {
        const std::string before = CCoreTempDir::ReadFile(c.path);
        for (BOOL append : {FALSE, TRUE}) {
            CCryptoBaseFile file(c.path.c_str());
            file.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicAppCfg);
            EXPECT_FALSE(file.OpenFile(append ? 1 : 0, append)) << c.path;
            EXPECT_EQ(file.Read(nullptr, 0), 0u) << "nothing stays open";
        }
        EXPECT_EQ(CCoreTempDir::ReadFile(c.path), before) << c.path;
        const std::string log = Log();
        EXPECT_NE(log.find("Cannot open enciphered file '" + c.path + "': "), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
    EXPECT_EQ(Log().find("Seven herons"), std::string::npos) << "no pass phrase in the log";

    CCryptoBaseFile missing((dir / "missing.qcf").c_str());
    EXPECT_FALSE(missing.OpenFile(0));
    EXPECT_EQ(Log().find("missing.qcf"), std::string::npos) << "a missing file is refused without a word";
}

// A file that is there but cannot be read as one (a folder in its place)
// is named in the log, once, whatever the number of phrases; one that is
// not there is not, and neither is made.
TEST_F(CryptoBaseFileTest, OnlyAMissingFileIsRefusedWithoutALogLine)
{
    const std::string folder = dir / "folder.qdt";
    std::filesystem::create_directory(folder);
    CCryptoBaseFile inPlace(folder.c_str());
    EXPECT_FALSE(inPlace.OpenFile(0));
    const std::string log = Log();
    const std::string named = "Cannot open enciphered file '" + folder + "': ";
    ASSERT_NE(log.find(named), std::string::npos) << log;
    EXPECT_EQ(log.find(named, log.find(named) + 1), std::string::npos) << "logged once: " << log;

    const std::string missingPaths[] = {dir / "none.qdt", dir / "no-folder/none.qdt"};
    for (const std::string& path : missingPaths) {
        CCryptoBaseFile missing(path.c_str());
        EXPECT_FALSE(missing.OpenFile(0)) << path;
        EXPECT_EQ(Log().find(path), std::string::npos) << path;
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
}

TEST_F(CryptoBaseFileTest, PositionsAndSizesAreThoseOfTheStream)
{
    const std::string path = dir / "records.qdt";
    {
        CCryptoBaseFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(1));
        const std::vector<BYTE> headers(256, 0xAB);
        file.Write(headers.data(), 256);
        const std::vector<BYTE> records(3 * 16, 0x11);
        file.Write(records.data(), 48);
    }
    EXPECT_EQ(CCryptoBaseFile::GetStreamFileSize(path.c_str()), 264 + 3 * 16)
        << "a data file of n records has the stream size 264 + 16n";
    EXPECT_EQ(CCryptoBaseFile::GetStreamFileSize((dir / "none.qdt").c_str()), -1);

    CCryptoBaseFile file(path.c_str());
    ASSERT_TRUE(file.OpenFile(0));
    EXPECT_EQ(file.GetFileSize(), 264 + 48);
    BYTE header[128];
    EXPECT_EQ(file.Read(header, 128), 128u);
    EXPECT_EQ(file.GetCurPos(), 128) << "counted from after the magic words";
    EXPECT_EQ(file.Seek(128 + 16, CFile::current), 8u + 256 + 16u) << "seeks count from the stream start";
    EXPECT_EQ(file.GetCurPos(), 8 + 256 + 16);
    BYTE record[16];
    EXPECT_EQ(file.Read(record, 16), 16u);
    EXPECT_EQ(record[0], 0x11);
    EXPECT_FALSE(file.IsEOF());
    EXPECT_EQ(file.Read(record, 16), 16u);
    EXPECT_EQ(file.Read(record, 16), 0u);
    EXPECT_TRUE(file.IsEOF());
}

TEST_F(CryptoBaseFileTest, ClosedFileShowsTheStatusTextAndSeekRaises)
{
    const std::string path = dir / "closed.qcf";
    CCryptoBaseFile file(path.c_str());
    BYTE buffer[4];
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.GetCurPos(), 0);
    EXPECT_EQ(file.GetFileSize(), 0);
    file.Flush();
    file.Write(buffer, 4);
    ASSERT_EQ(shell.status.size(), 5u);
    EXPECT_EQ(shell.status[0], "Attemp to read from an unopened  file '" + path + "'.");
    EXPECT_EQ(shell.status[4], "Attempt to write to an unopened file '" + path + "'.");

    try {
        file.Seek(0, CFile::begin);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::none);
        EXPECT_EQ(e->m_lOsError, -1);
        e->Delete();
    }
    EXPECT_EQ(shell.status.size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CryptoBaseFileTest, PassPhrasesAreASetting)
{
    EXPECT_FALSE(CCryptoBaseFile::SetPassPhrases({}));
    EXPECT_FALSE(CCryptoBaseFile::SetPassPhrases({"ok phrase of length 20", ""}));
    EXPECT_EQ(CCryptoBaseFile::GetPassPhrases().size(), 16u) << "a refused list changes nothing";

    const std::string path = dir / "site.qcf";
    ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases({"a phrase only this site uses"}));
    WriteConfig(path);
    CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases());
    {
        CCryptoBaseFile file(path.c_str());
        file.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicAppCfg);
        EXPECT_FALSE(file.OpenFile(0)) << "the default list does not know the site's phrase";
    }
    auto extended = CCryptoBaseFile::GetDefaultPassPhrases();
    extended.push_back("a phrase only this site uses");
    ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases(extended));
    CCryptoBaseFile file(path.c_str());
    file.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicAppCfg);
    EXPECT_TRUE(file.OpenFile(0));
}

} // namespace
