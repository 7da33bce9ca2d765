#include "core/FileOperations.h"

#include "core/ProgramPaths.h"
#include "platform/afx/CFile.h"

#include "CoreTempDir.h"
#include "CoreTestShell.h"
#include "tests/platform/afx/SaveInterruption.h"
#include "tests/support/FifoReaderRelease.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

class FileOpsTest : public ::testing::Test {
protected:
    std::string P(const std::string& name) const { return dir / name; }
    void Write(const std::string& name, const std::string& bytes) { CCoreTempDir::WriteFile(P(name), bytes); }
    std::string Read(const std::string& name) const { return CCoreTempDir::ReadFile(P(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(P(name)); }

    CCoreTempDir dir;
    CCoreTestShell shell;
};

std::string BinaryBytes()
{
    std::string bytes;
    for (int i = 0; i < 40000; ++i)
        bytes.push_back(static_cast<char>((i * 7) % 256)); // zeros included, over several blocks
    return bytes;
}

TEST_F(FileOpsTest, CopyFileBlocksCopiesEveryByte)
{
    const std::string bytes = BinaryBytes();
    Write("src.bin", bytes);
    Write("dst.bin", "old content that is longer than nothing");
    EXPECT_EQ(CopyFileBlocks(P("dst.bin").c_str(), P("src.bin").c_str(), FALSE, TRUE), 1);
    EXPECT_EQ(Read("dst.bin"), bytes);

    Write("empty", "");
    EXPECT_EQ(CopyFileBlocks(P("copy-of-empty").c_str(), P("empty").c_str(), TRUE, TRUE), 1);
    EXPECT_TRUE(Exists("copy-of-empty"));
    EXPECT_EQ(Read("copy-of-empty"), "");
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(FileOpsTest, ACopyThatRunsOutOfRoomKeepsTheOldDestination)
{
    Write("src.bin", BinaryBytes());
    Write("dst.bin", "old content");
    EXPECT_FALSE(save_interruption::SaveUnderFileSizeLimit(
        16 * 1024, [&] { return CopyFileBlocks(P("dst.bin").c_str(), P("src.bin").c_str(), FALSE, FALSE) == 1; }));
    EXPECT_TRUE(Read("dst.bin") == "old content");
    EXPECT_TRUE(save_interruption::StrayTemporaries(dir.Path(), "dst.bin").empty());
}

TEST_F(FileOpsTest, OverwriteQuestion)
{
    Write("src", "new");
    Write("dst", "old");
    // Asked and refused: nothing changes and nothing else is said.
    shell.answers = {IDNO};
    EXPECT_EQ(CopyFileBlocks(P("dst").c_str(), P("src").c_str(), TRUE, TRUE), 0);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Overwrite file '" + P("dst") + "' ?");
    EXPECT_EQ(shell.boxTypes[0] & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(Read("dst"), "old");
    // Asked and agreed.
    shell.answers = {IDYES};
    EXPECT_EQ(CopyFileBlocks(P("dst").c_str(), P("src").c_str(), TRUE, TRUE), 1);
    EXPECT_EQ(Read("dst"), "new");
    // The ask flag without the show flag overwrites without asking.
    Write("dst", "old");
    shell.boxes.clear();
    EXPECT_EQ(CopyFileBlocks(P("dst").c_str(), P("src").c_str(), TRUE, FALSE), 1);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(Read("dst"), "new");
}

TEST_F(FileOpsTest, CopyFailuresNameThePathAsData)
{
    // A source name holding conversions, as names from devices may.
    const std::string odd = P("rep%s%n%d.csv");
    EXPECT_EQ(CopyFileBlocks(P("dst").c_str(), odd.c_str(), FALSE, TRUE), 0);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Error copying file.  Source file '" + odd + "' not found.");

    // Without the show flag the message is a diagnostic line.
    EXPECT_EQ(CopyFileBlocks(P("dst").c_str(), odd.c_str(), FALSE, FALSE), 0);
    EXPECT_EQ(shell.diag, "Error copying file.  Source file '" + odd + "' not found.\r\n");

    Write("src", "x");
    shell.boxes.clear();
    EXPECT_EQ(CopyFileBlocks(P("no-folder/dst").c_str(), P("src").c_str(), FALSE, TRUE), 0);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Unable to create file '" + P("no-folder/dst") + "'.");
}

TEST_F(FileOpsTest, CopyOntoItselfLeavesTheFileIntact)
{
    Write("same.txt", "precious");
    const std::string other = P("./same.txt");
    EXPECT_EQ(CopyFileBlocks(other.c_str(), P("same.txt").c_str(), FALSE, FALSE), 0);
    EXPECT_EQ(Read("same.txt"), "precious");
    EXPECT_EQ(AppendFileData(other.c_str(), P("same.txt").c_str(), FALSE), 0);
    EXPECT_EQ(Read("same.txt"), "precious");
}

// A FIFO named like a file would hold an open until some writer came (for
// ever, in an unattended scan), a device gives bytes no file holds, and a
// folder none: each is refused at once, with its reason, and the
// destination stays as it was.
TEST_F(FileOpsTest, SourcesThatAreNoRegularFileAreRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(P("report.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(P("folder.csv"));
    const std::string sources[] = {P("report.csv"), "/dev/null", P("folder.csv")};
    constexpr int kPromptMs = 10000;
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        Write("dst", "old");
        shell.diag.clear();
        bool bInTime = false;
        const int nCopied = quorix_test::RunBesideFifos({P("report.csv")}, kPromptMs, bInTime, [&] {
            return CopyFileBlocks(P("dst").c_str(), source.c_str(), FALSE, FALSE);
        });
        EXPECT_TRUE(bInTime) << "the copy waited on its source";
        EXPECT_EQ(nCopied, 0);
        EXPECT_EQ(Read("dst"), "old");
        EXPECT_EQ(shell.diag, "Error copying file.  Source '" + source + "' is not a regular file.\r\n");

        shell.diag.clear();
        const int nAppended = quorix_test::RunBesideFifos({P("report.csv")}, kPromptMs, bInTime, [&] {
            return AppendFileData(P("dst").c_str(), source.c_str(), FALSE);
        });
        EXPECT_TRUE(bInTime) << "the append waited on its source";
        EXPECT_EQ(nAppended, 0);
        EXPECT_EQ(Read("dst"), "old");
        EXPECT_EQ(shell.diag, "Error concatenating file.  Source '" + source + "' is not a regular file.\r\n");

        std::string bytes = "stale";
        const RegularFileRead read = quorix_test::RunBesideFifos(
            {P("report.csv")}, kPromptMs, bInTime, [&] { return ReadRegularFile(source.c_str(), 1024, bytes); });
        EXPECT_TRUE(bInTime) << "the reading waited on its source";
        EXPECT_EQ(read, REGULAR_FILE_NOT_REGULAR);
        EXPECT_EQ(bytes, "");
    }
    // Shown to the user when the caller asks.
    bool bInTime = false;
    EXPECT_EQ(quorix_test::RunBesideFifos({P("report.csv")}, kPromptMs, bInTime, [&] {
                  return CopyFileBlocks(P("copy").c_str(), P("report.csv").c_str(), FALSE, TRUE);
              }),
              0);
    EXPECT_TRUE(bInTime);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Error copying file.  Source '" + P("report.csv") + "' is not a regular file.");
    EXPECT_FALSE(Exists("copy"));
}

TEST_F(FileOpsTest, ReadRegularFileTakesTheWholeFileUpToItsLimit)
{
    const std::string bytes = BinaryBytes();
    Write("whole.bin", bytes);
    std::string got = "stale";
    EXPECT_EQ(ReadRegularFile(P("whole.bin").c_str(), bytes.size(), got), REGULAR_FILE_READ);
    EXPECT_EQ(got, bytes);
    // One byte over the limit is refused whole.
    EXPECT_EQ(ReadRegularFile(P("whole.bin").c_str(), bytes.size() - 1, got), REGULAR_FILE_TOO_LARGE);
    EXPECT_EQ(got, "");
    Write("empty", "");
    EXPECT_EQ(ReadRegularFile(P("empty").c_str(), 0, got), REGULAR_FILE_READ);
    EXPECT_EQ(ReadRegularFile(P("missing").c_str(), 10, got), REGULAR_FILE_UNOPENED);
    EXPECT_EQ(ReadRegularFile("", 10, got), REGULAR_FILE_UNOPENED);
}

TEST_F(FileOpsTest, AppendKeepsZeroBytes)
{
    const std::string bytes = BinaryBytes();
    Write("msg.sbd", bytes);
    // A missing destination is created.
    EXPECT_EQ(AppendFileData(P("all.sbd").c_str(), P("msg.sbd").c_str(), TRUE), 1);
    EXPECT_EQ(AppendFileData(P("all.sbd").c_str(), P("msg.sbd").c_str(), TRUE), 1);
    EXPECT_EQ(Read("all.sbd"), bytes + bytes);

    EXPECT_EQ(AppendFileData(P("all.sbd").c_str(), P("missing").c_str(), TRUE), 0);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Error concatenating file.  Source file '" + P("missing") + "' not found.");
    EXPECT_EQ(Read("all.sbd"), bytes + bytes);
}

TEST_F(FileOpsTest, CopiesBetweenOpenFiles)
{
    Write("src", "0123456789");
    CFile in(P("src").c_str(), CFile::modeRead);
    CFile out(P("dst").c_str(), CFile::modeCreate | CFile::modeWrite);
    in.Seek(4, CFile::begin);
    EXPECT_EQ(CopyFileDataCount(out, in, 3), 3u);
    // The source ends before the count: the copy ends with what there was.
    EXPECT_EQ(CopyFileDataCount(out, in, 100), 3u);
    in.Seek(8, CFile::begin);
    EXPECT_EQ(CopyFileData(out, in), 1);
    out.Close();
    EXPECT_EQ(Read("dst"), "45678989");

    // A file error during the copy: the destination is read-only.
    CFile readOnly(P("src").c_str(), CFile::modeRead);
    in.SeekToBegin();
    EXPECT_EQ(CopyFileData(readOnly, in), 0);
    in.SeekToBegin();
    EXPECT_EQ(CopyFileDataCount(readOnly, in, 5), 0u);
}

TEST_F(FileOpsTest, CopyFileStampedArchives)
{
    Write("report.csv", "first");
    const std::string archive = P("Archive/");
    EXPECT_EQ(CopyFileStamped(P("report.csv").c_str(), archive.c_str()), 1);
    EXPECT_EQ(Read("Archive/report.csv"), "first");
    EXPECT_TRUE(Exists("report.csv")); // the source stays

    Write("report.csv", "second");
    EXPECT_EQ(CopyFileStamped(P("report.csv").c_str(), archive.c_str()), 1);
    EXPECT_EQ(Read("Archive/report.csv"), "first");
    int stamped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(P("Archive"))) {
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(report_\d{12}\.csv)"))) {
            ++stamped;
            EXPECT_EQ(CCoreTempDir::ReadFile(entry.path().string()), "second");
        }
    }
    EXPECT_EQ(stamped, 1);
}

TEST_F(FileOpsTest, CopyFileStampedFailuresGoToTheDiagnosticOutput)
{
    Write("blocker", "a file where the folder should be");
    Write("x.txt", "x");
    EXPECT_EQ(CopyFileStamped(P("x.txt").c_str(), P("blocker/sub/").c_str()), 0);
    EXPECT_EQ(shell.diag, "Fail to create folder '" + P("blocker/sub/") + "'\r\n");
    shell.diag.clear();
    EXPECT_EQ(CopyFileStamped(P("gone%s.txt").c_str(), P("Archive/").c_str()), 0);
    EXPECT_EQ(shell.diag, "Fail copying file '" + P("gone%s.txt") + "' to '" + P("Archive/gone%s.txt") + "'\r\n");
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(FileOpsTest, NumberedFiles)
{
    const std::string base = P("data.qdt");
    EXPECT_EQ(std::string(MakeNumberedFileName(base.c_str(), 2)), base + ".000");
    Write("data.qdt.000", "0");
    Write("data.qdt.001", "1");
    EXPECT_EQ(std::string(MakeNumberedFileName(base.c_str(), 2)), base + ".002");
    Write("data.qdt.002", "2");
    EXPECT_EQ(std::string(MakeNumberedFileName(base.c_str(), 2)), "");

    EXPECT_EQ(DeleteNumberedFiles(base.c_str(), 2), 1);
    EXPECT_TRUE(Exists("data.qdt.000"));
    EXPECT_FALSE(Exists("data.qdt.001"));
    EXPECT_FALSE(Exists("data.qdt.002"));

    // A copy that cannot be deleted stops the deletion with 0.
    std::filesystem::create_directory(P("data.qdt.001"));
    Write("data.qdt.001/inner", "x");
    Write("data.qdt.002", "2");
    EXPECT_EQ(DeleteNumberedFiles(base.c_str(), 2), 0);
    EXPECT_TRUE(Exists("data.qdt.002"));
}

TEST(FileKinds, ByExtensionInAnyCase)
{
    const std::pair<const char*, int> cases[] = {
        {"/a/noext", 0},   {"/a/x.qdt", 1},  {"x.BMP", 4},  {"x.txt", 5},   {"x.doc", 6},
        {"x.wri", 8},      {"x.adg", 9},     {"x.xyz", 10}, {"x.csv", 12},  {"x.Dat", 13},
        {"proj.qpr", 18},  {"r.QRP", 19},    {".qpr", 0},   {"/d.qpr/x", 0},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(GetFileKindByExt(path), kind) << path;
}

TEST(Crc32, StandardCheckValue)
{
    DWORD crc = 0xFFFFFFFFu;
    for (const char* p = "123456789"; *p != '\0'; ++p)
        Crc32Update(static_cast<BYTE>(*p), crc);
    EXPECT_EQ(~crc, 0xCBF43926u);

    crc = 0xFFFFFFFFu;
    Crc32Update(0x00, crc);
    EXPECT_EQ(~crc, 0xD202EF8Du);
}

} // namespace
