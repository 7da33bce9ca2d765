// Files on disk and in memory: open modes and failures, positions, status,
// text lines, folder listings, and an archive written to a real file.

#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CFileFind.h"
#include "platform/afx/CFileStatus.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/afx/CStdioFile.h"
#include "SaveInterruption.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quorix-afxfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    CString PathOf(const std::string& name) const { return CString((m_dir / name).string()); }

    void WriteFile(const std::string& name, const std::string& content) const
    {
        std::ofstream out(m_dir / name, std::ios::binary);
        out << content;
    }

    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

// The cause of the CFileException an action raises; -1 when none.
template <class Action>
int FileCause(Action action)
{
    try {
        action();
    } catch (CFileException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

TEST_F(FileTest, OpenFailuresAreReportedThroughTheExceptionObject)
{
    fs::create_directory(m_dir / "folder");
    struct Case {
        const char* what;
        CString path;
        UINT flags;
        int cause;
    };
    const Case cases[] = {
        {"missing file", PathOf("missing.qpr"), CFile::modeRead, CFileException::fileNotFound},
        {"missing folder", PathOf("nofolder/new.qpr"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
        {"folder opened as a file", PathOf("folder"), CFile::modeRead, CFileException::accessDenied},
        {"empty name", CString(), CFile::modeRead, CFileException::fileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path, c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_FALSE(file.IsOpen());
    }

    CFileException error;
    CFile file;
    ASSERT_FALSE(file.Open(PathOf("missing.qpr"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_strFileName, PathOf("missing.qpr"));
    char text[512];
    EXPECT_TRUE(error.GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::strstr(text, "missing.qpr"), nullptr) << text;

    EXPECT_EQ(FileCause([&] { CFile thrown(PathOf("missing.qpr"), CFile::modeRead); }), CFileException::fileNotFound);
}

// A write past the process's file size limit and a write to a full disk
// are different troubles: the message says which one it was.
TEST_F(FileTest, AFileSizeLimitIsNotReportedAsAFullDisk)
{
    auto message = [](const CFileException& e) {
        char text[512];
        e.GetErrorMessage(text, sizeof text);
        return std::string(text);
    };
    const CString path = PathOf("big.bin");
    struct Case {
        int err;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {ENOSPC, "The disk is full", "largest size"},
        {EFBIG, "The file has reached the largest size allowed", "disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const std::string text = message(CFileException(CFileException::ErrnoToException(c.err), c.err, path));
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << text;
    }

    // The real write, in a child whose files may not grow past 4096 bytes.
    const bool told = save_interruption::SaveUnderFileSizeLimit(4096, [&] {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        const std::string bytes(10000, 'b');
        try {
            file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        } catch (CFileException* e) {
            const std::string text = message(*e);
            e->Delete();
            return text.find("largest size allowed") != std::string::npos &&
                   text.find("disk is full") == std::string::npos;
        }
        return false;
    });
    EXPECT_TRUE(told);
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncateIsGiven)
{
    WriteFile("data.bin", "0123456789");
    {
        CFile file(PathOf("data.bin"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(file.GetLength(), 10u);
        file.SeekToEnd();
        file.Write("AB", 2);
    }
    EXPECT_EQ(ReadFile("data.bin"), "0123456789AB");
    {
        CFile file(PathOf("data.bin"), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 0u);
        file.Write("xyz", 3);
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(ReadFile("data.bin"), "xyz");
}

TEST_F(FileTest, PositionsLengthsAndNames)
{
    CFile file(PathOf("Site.Data.qdt"), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
    EXPECT_EQ(file.GetFileName(), "Site.Data.qdt");
    EXPECT_EQ(file.GetFileTitle(), "Site.Data");
    EXPECT_EQ(file.GetFilePath(), PathOf("Site.Data.qdt"));

    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.Seek(-4, CFile::current), 6u);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);

    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(FileCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    file.Flush();
    file.Close();
    EXPECT_EQ(FileCause([&] { file.Write("x", 1); }), CFileException::invalidFile);
}

TEST_F(FileTest, SharingModesHoldBetweenOpenFiles)
{
    WriteFile("shared.dat", "x");
    struct Case {
        const char* what;
        UINT first;
        UINT second;
        bool secondOpens;
    };
    const Case cases[] = {
        {"exclusive then exclusive", CFile::shareExclusive, CFile::shareExclusive, false},
        {"deny write then exclusive", CFile::shareDenyWrite, CFile::shareExclusive, false},
        {"deny write twice for reading", CFile::shareDenyWrite, CFile::shareDenyWrite, true},
        {"deny none twice", CFile::shareDenyNone, CFile::shareDenyNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFile first;
        ASSERT_TRUE(first.Open(PathOf("shared.dat"), CFile::modeRead | c.first));
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(PathOf("shared.dat"), CFile::modeRead | c.second, &error) != FALSE, c.secondOpens);
        if (!c.secondOpens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
    }
    // The lock goes with the file.
    CFile again;
    EXPECT_TRUE(again.Open(PathOf("shared.dat"), CFile::modeRead | CFile::shareExclusive));
}

TEST_F(FileTest, ACreateRefusedByAnotherHoldersLockLeavesTheFileWhole)
{
    WriteFile("held.dat", "the holder's data");
    for (UINT holderShare : {UINT(CFile::shareExclusive), UINT(CFile::shareDenyWrite)}) {
        CFile holder;
        ASSERT_TRUE(holder.Open(PathOf("held.dat"), CFile::modeRead | holderShare));
        CFile writer;
        CFileException error;
        EXPECT_FALSE(writer.Open(PathOf("held.dat"), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive,
                                 &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        EXPECT_EQ(ReadFile("held.dat"), "the holder's data");
    }
}

TEST_F(FileTest, BackslashPathsOpenWhereverTheyAreFound)
{
    fs::create_directory(m_dir / "sub");
    WriteFile("sub/data.txt", "line\n");
    const CString backslashed = CString(m_dir.string() + "\\sub\\data.txt");
    struct Case {
        const char* what;
        std::function<bool()> works;
    };
    const std::vector<Case> cases = {
        {"status", [&] { CFileStatus status; return CFile::GetStatus(backslashed, status) != FALSE; }},
        {"open", [&] { CFile file; return file.Open(backslashed, CFile::modeRead) != FALSE; }},
        {"stdio open", [&] { CStdioFile file; return file.Open(backslashed, CFile::modeRead) != FALSE; }},
        {"find", [&] { CFileFind finder; return finder.FindFile(backslashed) != FALSE; }},
        {"full path", [&] { return AfxFullPath(backslashed) == CString((m_dir / "sub/data.txt").string()); }},
        {"rename",
         [&] {
             CFile::Rename(backslashed, CString(m_dir.string() + "\\sub\\renamed.txt"));
             CFile::Rename(PathOf("sub/renamed.txt"), backslashed);
             return fs::exists(m_dir / "sub/data.txt");
         }},
    };
    for (const Case& c : cases) {
        bool works = false;
        EXPECT_EQ(FileCause([&] { works = c.works(); }), -1) << c.what;
        EXPECT_TRUE(works) << c.what;
    }
    EXPECT_EQ(FileCause([&] { CFile::Remove(backslashed); }), -1);
    EXPECT_FALSE(fs::exists(m_dir / "sub/data.txt"));
}

TEST_F(FileTest, AReplacingFileChangesTheFileOnlyWhenClosed)
{
    WriteFile("doc.dat", "old");
    {
        CReplacingFile file;
        ASSERT_TRUE(file.Open(PathOf("doc.dat"), CFile::modeCreate | CFile::modeWrite));
        file.Write("new content", 11);
        EXPECT_EQ(ReadFile("doc.dat"), "old");
        EXPECT_EQ(file.GetFilePath(), PathOf("doc.dat"));
        file.Close();
    }
    EXPECT_EQ(ReadFile("doc.dat"), "new content");
    for (bool abort : {true, false}) {
        CReplacingFile file;
        ASSERT_TRUE(file.Open(PathOf("doc.dat"), CFile::modeCreate | CFile::modeWrite));
        file.Write("dropped", 7);
        if (abort)
            file.Abort();
        // otherwise the destructor drops it, as after an exception
    }
    EXPECT_EQ(ReadFile("doc.dat"), "new content");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"doc.dat"});
}

// A replacing file writes pieces after what it was written before, and a
// piece it cannot write raises the reason and leaves the old file.
TEST_F(FileTest, AReplacingFileWritesPiecesAfterItsBytesAndRaisesWhatStopsThem)
{
    WriteFile("doc.dat", "old");
    {
        CReplacingFile file;
        ASSERT_TRUE(file.Open(PathOf("doc.dat"), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
        file.ReleaseReplacedCache();
        EXPECT_EQ(ReadFile("doc.dat"), "old");
        file.Write("head ", 5);
        file.WritePieces({"one", "", " two", " three"});
        EXPECT_EQ(ReadFile("doc.dat"), "old");
        file.Close();
    }
    EXPECT_EQ(ReadFile("doc.dat"), "head one two three");
    CReplacingFile closed;
    EXPECT_EQ(FileCause([&] { closed.WritePieces({"x"}); }), CFileException::invalidFile);

    const std::string big(8192, 'b');
    const bool raised = save_interruption::SaveUnderFileSizeLimit(4096, [&] {
        CReplacingFile file;
        if (!file.Open(PathOf("doc.dat"), CFile::modeCreate | CFile::modeWrite))
            return false;
        return FileCause([&] { file.WritePieces({big, big}); }) == CFileException::diskFull;
    });
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadFile("doc.dat"), "head one two three");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"doc.dat"});
}

TEST_F(FileTest, AReplacingFileRespectsAnotherHoldersLockAndRefusesNonSaveModes)
{
    WriteFile("doc.dat", "old");
    CFile holder;
    ASSERT_TRUE(holder.Open(PathOf("doc.dat"), CFile::modeRead | CFile::shareDenyWrite));
    CReplacingFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(PathOf("doc.dat"), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    holder.Close();
    for (UINT flags : {UINT(CFile::modeRead), UINT(CFile::modeWrite), UINT(CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite)})
        EXPECT_FALSE(file.Open(PathOf("doc.dat"), flags)) << flags;
    EXPECT_EQ(ReadFile("doc.dat"), "old");
}

TEST_F(FileTest, RenameRemoveAndStatus)
{
    WriteFile("a.txt", "12345");
    WriteFile("b.txt", "b");
    EXPECT_EQ(FileCause([&] { CFile::Rename(PathOf("a.txt"), PathOf("b.txt")); }), CFileException::accessDenied);
    EXPECT_EQ(ReadFile("b.txt"), "b");
    CFile::Rename(PathOf("a.txt"), PathOf("c.txt"));
    EXPECT_EQ(ReadFile("c.txt"), "12345");
    EXPECT_EQ(FileCause([&] { CFile::Remove(PathOf("a.txt")); }), CFileException::fileNotFound);
    CFile::Remove(PathOf("b.txt"));
    EXPECT_FALSE(fs::exists(m_dir / "b.txt"));

    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(PathOf("b.txt"), status));
    ASSERT_TRUE(CFile::GetStatus(PathOf("c.txt"), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_STREQ(status.m_szFullName, PathOf("c.txt"));
    EXPECT_EQ(status.m_attribute & CFile::readOnly, 0);

    status.m_mtime = CTime(1000000000);
    status.m_atime = CTime(0);
    status.m_attribute = CFile::readOnly;
    CFile::SetStatus(PathOf("c.txt"), status);
    CFileStatus after;
    ASSERT_TRUE(CFile::GetStatus(PathOf("c.txt"), after));
    EXPECT_EQ(after.m_mtime.GetTime(), 1000000000);
    EXPECT_NE(after.m_attribute & CFile::readOnly, 0);

    fs::create_directory(m_dir / "sub");
    ASSERT_TRUE(CFile::GetStatus(PathOf("sub"), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
}

TEST(MemFile, GrowsSeeksAndHandsOverItsContent)
{
    CMemFile file(4);
    file.Write("abcdef", 6);
    file.Seek(10, CFile::begin);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 11u);
    file.SeekToBegin();
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 11u);
    EXPECT_EQ(std::string(buffer, 11), std::string("abcdef\0\0\0\0z", 11));
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(FileCause([&] { file.Seek(-12, CFile::end); }), CFileException::badSeek);

    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    const auto n = file.GetLength();
    BYTE* p = file.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), static_cast<size_t>(n)), "ab");
    std::free(p);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, AFixedCallerBufferDoesNotGrow)
{
    BYTE buffer[4] = {1, 2, 3, 4};
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u);
    file.Write("\x09", 1);
    EXPECT_EQ(buffer[0], 9);
    file.SeekToEnd();
    try {
        file.Write("x", 1);
        ADD_FAILURE() << "no exception";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST_F(FileTest, StdioLinesAcceptCrLfAndLf)
{
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "first\r\nsecond\r\n", {"first", "second"}},
        {"LF without a final end", "first\nsecond", {"first", "second"}},
        {"mixed and empty lines", "a\r\n\r\n\nb\n", {"a", "", "", "b"}},
        {"CR without LF stays", "a\rb\r\nc\r", {"a\rb", "c\r"}},
        {"embedded NUL", std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("lines.txt", c.content);
        CStdioFile file(PathOf("lines.txt"), CFile::modeRead | CFile::typeText);
        std::vector<std::string> lines;
        CString line("stale");
        while (file.ReadString(line))
            lines.push_back(line.GetStdString());
        EXPECT_EQ(lines, c.lines);
        EXPECT_FALSE(file.ReadString(line));
    }

    WriteFile("lines.txt", "abcdef\r\ngh\n");
    CStdioFile file(PathOf("lines.txt"), CFile::modeRead);
    char buffer[8];
    EXPECT_STREQ(file.ReadString(buffer, 4), "abc");
    EXPECT_STREQ(file.ReadString(buffer, 8), "def\n");
    EXPECT_STREQ(file.ReadString(buffer, 8), "gh\n");
    EXPECT_EQ(file.ReadString(buffer, 8), nullptr);
}

TEST_F(FileTest, StdioWritesTextAsGivenAndMixesWithBytes)
{
    {
        CStdioFile file(PathOf("out.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("one\n");
        file.WriteString("two\r\n");
        file.Write("\x01\x02", 2);
        EXPECT_EQ(file.GetLength(), 11u);
        EXPECT_EQ(file.GetPosition(), 11u);
        file.Close();
    }
    EXPECT_EQ(ReadFile("out.txt"), "one\ntwo\r\n\x01\x02");
    {
        CStdioFile file(PathOf("out.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        CString line;
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, "one");
        file.SeekToEnd();
        file.WriteString("end");
    }
    EXPECT_EQ(ReadFile("out.txt"), "one\ntwo\r\n\x01\x02" "end");

    CStdioFile reader(PathOf("out.txt"), CFile::modeRead);
    EXPECT_EQ(FileCause([&] { reader.WriteString("x"); }), CFileException::invalidFile);
}

TEST_F(FileTest, ArchiveOnADiskFileRoundTripsAndNamesTheFileInErrors)
{
    {
        CFile file(PathOf("project.qpr"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << DWORD(0x4B6F7276) << CString("site") << 12.5;
        ar.Close();
        file.Close();
    }
    EXPECT_EQ(ReadFile("project.qpr"), std::string("\x76\x72\x6F\x4B\x04site\0\0\0\0\0\0\x29\x40", 17));

    CFile file(PathOf("project.qpr"), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    DWORD magic = 0;
    CString name;
    double value = 0;
    ar >> magic >> name >> value;
    EXPECT_EQ(magic, 0x4B6F7276u);
    EXPECT_EQ(name, "site");
    EXPECT_EQ(value, 12.5);
    try {
        ar >> magic;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e->m_strFileName, PathOf("project.qpr"));
        e->Delete();
    }
}

TEST(FileDescriptor, ArchiveLoadsFromAStreamThatCannotSeek)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const BYTE content[] = {7, 0, 0, 0, 1, 2, 3};
    ASSERT_EQ(::write(fds[1], content, sizeof content), static_cast<ssize_t>(sizeof content));
    ::close(fds[1]);

    CFile pipe(fds[0]);
    {
        CArchive ar(&pipe, CArchive::load);
        int n = 0;
        ar >> n;
        EXPECT_EQ(n, 7);
        // The three bytes read ahead cannot be given back; closing still succeeds.
        EXPECT_NO_THROW(ar.Close());
    }
    pipe.Close();  // an adopted descriptor is closed by Close
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_EQ(::fcntl(fds[0], F_GETFD), -1);
}

class FileFindTest : public FileTest
{
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        WriteFile("b.qdt", "bb");
        WriteFile("A.QDT", "a");
        WriteFile("c.qdtx", "");
        WriteFile("d.txt", "");
        WriteFile("noext", "");
        WriteFile(".hidden.qdt", "");
        fs::create_directory(m_dir / "sub.qdt");
    }

    std::vector<std::string> Names(const std::string& pattern)
    {
        std::vector<std::string> names;
        CFileFind finder;
        BOOL bWorking = finder.FindFile(CString((m_dir / pattern).string()));
        while (bWorking) {
            bWorking = finder.FindNextFile();
            names.push_back(finder.GetFileName().GetStdString());
        }
        return names;
    }
};

TEST_F(FileFindTest, PatternsMatchTheLastComponentIgnoringCase)
{
    using Names_ = std::vector<std::string>;
    struct Case {
        const char* pattern;
        Names_ names;
    };
    const Case cases[] = {
        {"*.qdt", {".hidden.qdt", "A.QDT", "b.qdt", "sub.qdt"}},
        {"*.QDT", {".hidden.qdt", "A.QDT", "b.qdt", "sub.qdt"}},
        {"?.qdt", {"A.QDT", "b.qdt"}},
        {"B.QDT", {"b.qdt"}},
        {"*.qdt?", {"c.qdtx"}},
        {"*.*", {".", "..", ".hidden.qdt", "A.QDT", "b.qdt", "c.qdtx", "d.txt", "noext", "sub.qdt"}},
        {"*", {".", "..", ".hidden.qdt", "A.QDT", "b.qdt", "c.qdtx", "d.txt", "noext", "sub.qdt"}},
        {"n*t", {"noext"}},
        {"*.csv", {}},
        {"missing/*.qdt", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Names(c.pattern), c.names);
    }
}

TEST_F(FileFindTest, EntriesReportTheirKindSizeAndTime)
{
    const __time64_t stamp = 1234567890;
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(PathOf("b.qdt"), status));
    status.m_mtime = CTime(stamp);
    CFile::SetStatus(PathOf("b.qdt"), status);

    CFileFind finder;
    EXPECT_EQ(finder.GetFileName(), "");  // nothing before FindNextFile
    ASSERT_TRUE(finder.FindFile(PathOf("*.qdt")));
    EXPECT_EQ(finder.GetRoot(), CString(m_dir.string()));
    struct Seen {
        std::string name;
        bool directory;
        bool hidden;
        ULONGLONG length;
    };
    std::vector<Seen> seen;
    BOOL bMore = TRUE;
    while (bMore) {
        bMore = finder.FindNextFile();
        seen.push_back({finder.GetFileName().GetStdString(), finder.IsDirectory() != FALSE,
                        finder.IsHidden() != FALSE, finder.GetLength()});
        EXPECT_FALSE(finder.IsDots());
        if (finder.GetFileName() == "b.qdt") {
            EXPECT_EQ(finder.GetFilePath(), PathOf("b.qdt"));
            EXPECT_EQ(finder.GetFileTitle(), "b");
            CTime written;
            ASSERT_TRUE(finder.GetLastWriteTime(written));
            EXPECT_EQ(written.GetTime(), stamp);
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].hidden);
    EXPECT_EQ(seen[2].length, 2u);
    EXPECT_FALSE(seen[2].directory);
    EXPECT_TRUE(seen[3].directory);
    EXPECT_EQ(seen[3].name, "sub.qdt");

    ASSERT_TRUE(finder.FindFile(PathOf("*")));
    finder.FindNextFile();
    EXPECT_TRUE(finder.IsDots());
    EXPECT_TRUE(finder.IsDirectory());
}

} // namespace
