// Reading a disk file ahead must not show: every position, write, seek and
// length seen through CFile is the one an unbuffered file would give, and
// bytes appended after the end was reached are still read.

#include "platform/afx/CFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr UINT kAhead = CFile::kReadAheadSize;

class FileReadAheadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quorix-readahead-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    CString PathOf(const std::string& name) const { return CString((m_dir / name).string()); }

    void WriteFile(const std::string& name, const std::string& content) const
    {
        std::ofstream out(m_dir / name, std::ios::binary);
        out << content;
    }
    void AppendFile(const std::string& name, const std::string& content) const
    {
        std::ofstream out(m_dir / name, std::ios::binary | std::ios::app);
        out << content;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Bytes that differ from their neighbours at every offset, so a byte
    // from the wrong place shows.
    static std::string Pattern(std::size_t n)
    {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>((i * 7 + i / 251) % 251);
        return s;
    }

    static std::string ReadString(CFile& file, UINT n)
    {
        std::string s(n, '\0');
        s.resize(file.Read(s.data(), n));
        return s;
    }

    // Where the descriptor itself stands.
    static off_t DescriptorOffset(const CFile& file) { return ::lseek(file.m_hFile, 0, SEEK_CUR); }

    fs::path m_dir;
};

TEST_F(FileReadAheadTest, ByteReadsAcrossTheReadAheadKeepPositionAndContent)
{
    const std::string content = Pattern(2 * kAhead + 100);
    WriteFile("data.bin", content);
    CFile file(PathOf("data.bin"), CFile::modeRead);
    for (std::size_t i = 0; i < content.size(); ++i) {
        char ch = 0;
        ASSERT_EQ(file.Read(&ch, 1), 1u) << i;
        ASSERT_EQ(ch, content[i]) << i;
        ASSERT_EQ(file.GetPosition(), i + 1) << i;
    }
    char ch = 0;
    EXPECT_EQ(file.Read(&ch, 1), 0u);
    EXPECT_EQ(file.GetPosition(), content.size());
}

// A walk of reads, seeks from every origin and writes on a read-write file,
// checked step by step against the same walk on a string.
TEST_F(FileReadAheadTest, MixedReadsSeeksAndWritesMatchAPlainModel)
{
    std::string model = Pattern(3 * kAhead + 37);
    WriteFile("walk.bin", model);
    CFile file(PathOf("walk.bin"), CFile::modeReadWrite);
    std::size_t pos = 0;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    const UINT readSizes[] = {1, 1, 1, 2, 3, 17, kAhead - 1, kAhead, kAhead + 5};
    for (int step = 0; step < 3000; ++step) {
        const std::uint32_t op = next(10);
        if (op < 6) {
            const UINT n = readSizes[next(std::size(readSizes))];
            const std::string got = ReadString(file, n);
            const std::string want = pos < model.size() ? model.substr(pos, n) : std::string();
            ASSERT_EQ(got, want) << "step " << step << " read " << n << " at " << pos;
            pos += want.size();
        } else if (op == 6) {
            const LONGLONG off = static_cast<LONGLONG>(next(2 * kAhead + 1)) - kAhead;
            if (static_cast<LONGLONG>(pos) + off < 0)
                continue;
            pos = static_cast<std::size_t>(static_cast<LONGLONG>(pos) + off);
            ASSERT_EQ(file.Seek(off, CFile::current), pos) << "step " << step;
        } else if (op == 7) {
            pos = next(static_cast<std::uint32_t>(model.size()) + 1);
            ASSERT_EQ(file.Seek(static_cast<LONGLONG>(pos), CFile::begin), pos) << "step " << step;
        } else if (op == 8) {
            const LONGLONG back = static_cast<LONGLONG>(next(kAhead));
            pos = model.size() - static_cast<std::size_t>(back);
            ASSERT_EQ(file.Seek(-back, CFile::end), pos) << "step " << step;
        } else {
            const std::string bytes = "W" + std::to_string(step);
            file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
            if (pos + bytes.size() > model.size())
                model.resize(pos + bytes.size());
            model.replace(pos, bytes.size(), bytes);
            pos += bytes.size();
        }
        ASSERT_EQ(file.GetPosition(), pos) << "step " << step;
        ASSERT_EQ(file.GetLength(), model.size()) << "step " << step;
    }
    file.Close();
    EXPECT_EQ(ReadFile("walk.bin"), model);
}

TEST_F(FileReadAheadTest, AWriteAfterReadsLandsAtTheReadPosition)
{
    WriteFile("rw.txt", "0123456789");
    CFile file(PathOf("rw.txt"), CFile::modeReadWrite);
    EXPECT_EQ(ReadString(file, 3), "012");
    file.Write("abc", 3);
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_EQ(ReadString(file, 2), "67");
    file.Seek(-4, CFile::current);
    EXPECT_EQ(ReadString(file, 10), "bc6789");
    file.Close();
    EXPECT_EQ(ReadFile("rw.txt"), "012abc6789");
}

// Neither reaching the end nor a short read is remembered: a reader that
// ran out sees what another descriptor appended afterwards.
TEST_F(FileReadAheadTest, BytesAppendedAfterTheEndAreRead)
{
    WriteFile("log.txt", "abc");
    CFile reader(PathOf("log.txt"), CFile::modeRead | CFile::shareDenyNone);
    EXPECT_EQ(ReadString(reader, 1), "a");
    AppendFile("log.txt", "def");
    // "bc" were read ahead with "a"; "def" came after and is read now.
    EXPECT_EQ(ReadString(reader, 5), "bcdef");
    EXPECT_EQ(ReadString(reader, 1), "");
    EXPECT_EQ(ReadString(reader, 1), "");

    CFile writer(PathOf("log.txt"), CFile::modeWrite | CFile::shareDenyNone);
    writer.SeekToEnd();
    writer.Write("gh", 2);
    EXPECT_EQ(ReadString(reader, 1), "g");
    EXPECT_EQ(reader.GetPosition(), 7u);
    EXPECT_EQ(ReadString(reader, 10), "h");
    EXPECT_EQ(reader.GetPosition(), 8u);
}

TEST_F(FileReadAheadTest, TruncationDropsBytesAlreadyReadAhead)
{
    WriteFile("cut.bin", Pattern(100));
    CFile file(PathOf("cut.bin"), CFile::modeReadWrite);
    EXPECT_EQ(ReadString(file, 1).size(), 1u);
    file.SetLength(50);
    EXPECT_EQ(file.GetPosition(), 1u);
    EXPECT_EQ(ReadString(file, 200), Pattern(50).substr(1));
}

// A large read goes to the caller's memory and leaves nothing read ahead,
// so the descriptor stands exactly at the position.
TEST_F(FileReadAheadTest, LargeReadsGoStraightToTheCaller)
{
    const std::string content = Pattern(4 * kAhead);
    WriteFile("big.bin", content);
    CFile file(PathOf("big.bin"), CFile::modeRead);
    EXPECT_EQ(ReadString(file, kAhead + 10), content.substr(0, kAhead + 10));
    EXPECT_EQ(DescriptorOffset(file), static_cast<off_t>(kAhead + 10));

    // A large read that starts inside the read-ahead takes its rest first.
    EXPECT_EQ(ReadString(file, 1), content.substr(kAhead + 10, 1));
    EXPECT_EQ(ReadString(file, 2 * kAhead), content.substr(kAhead + 11, 2 * kAhead));
    EXPECT_EQ(file.GetPosition(), 3u * kAhead + 11);
    EXPECT_EQ(DescriptorOffset(file), static_cast<off_t>(3 * kAhead + 11));
    EXPECT_EQ(ReadString(file, 2 * kAhead), content.substr(3 * kAhead + 11));
    EXPECT_EQ(DescriptorOffset(file), static_cast<off_t>(content.size()));
}

// Code that works on m_hFile itself gets it at the position after a Seek,
// and a descriptor that outlives its CFile is left where reading stopped.
TEST_F(FileReadAheadTest, TheDescriptorIsPutBackAtThePosition)
{
    const std::string content = Pattern(3 * kAhead);
    WriteFile("fd.bin", content);
    CFile file(PathOf("fd.bin"), CFile::modeRead);
    EXPECT_EQ(ReadString(file, 10).size(), 10u);
    EXPECT_EQ(file.Seek(0, CFile::current), 10u);
    EXPECT_EQ(DescriptorOffset(file), 10);

    int fd = -1;
    {
        CFile kept(PathOf("fd.bin"), CFile::modeRead);
        EXPECT_EQ(ReadString(kept, 5), content.substr(0, 5));
        kept.m_bCloseOnDelete = FALSE;
        fd = kept.m_hFile;
    }
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 5);
    ::close(fd);

    // An adopted descriptor is never read ahead: its owner may use it too.
    const int own = ::open(PathOf("fd.bin"), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    {
        CFile adopted(own);
        EXPECT_EQ(ReadString(adopted, 3), content.substr(0, 3));
        EXPECT_EQ(::lseek(own, 0, SEEK_CUR), 3);
    }
    EXPECT_EQ(::lseek(own, 0, SEEK_CUR), 3);
    ::close(own);
}

TEST_F(FileReadAheadTest, AFailedSeekKeepsThePositionAndTheBytesAhead)
{
    const std::string content = Pattern(kAhead / 2);
    WriteFile("seek.bin", content);
    CFile file(PathOf("seek.bin"), CFile::modeRead);
    auto seekCause = [&file](LONGLONG off, UINT from) {
        try {
            file.Seek(off, from);
        } catch (CFileException* e) {
            const int cause = e->m_cause;
            e->Delete();
            return cause;
        }
        return -1;
    };
    EXPECT_EQ(ReadString(file, 4), content.substr(0, 4));
    EXPECT_EQ(seekCause(-1, CFile::begin), CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 4u);
    EXPECT_EQ(ReadString(file, 4), content.substr(4, 4));
    EXPECT_EQ(seekCause(-100, CFile::current), CFileException::badSeek);
    EXPECT_EQ(file.GetPosition(), 8u);
    EXPECT_EQ(ReadString(file, 4), content.substr(8, 4));
}

} // namespace
