#include "core/CCipherFile.h"
#include "platform/afx/CException.h"
#include "tests/core/RandomBytes.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CipherFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("quorix-cipher-" + std::to_string(::getpid()) + "-"
                                             + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    static std::vector<BYTE> DiskBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteDisk(const std::string& path, const std::vector<BYTE>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void CreateWith(const std::string& path, const std::vector<BYTE>& plain, const char* phrase = "phrase one")
    {
        CCipherFile file;
        ASSERT_TRUE(file.Open(path.c_str(), phrase, CCipherFile::Mode::Create)) << file.GetOpenError();
        file.Write(plain.data(), static_cast<UINT>(plain.size()));
        file.Close();
    }

    fs::path m_dir;
};

TEST_F(CipherFileTest, StoresEncipheredAndReadsBackAtAnyPosition)
{
    const auto plain = RandomBytes(1000, 1);
    const std::string path = PathOf("a.bin");
    CreateWith(path, plain);

    const auto disk = DiskBytes(path);
    ASSERT_EQ(disk.size(), plain.size() + CCipherFile::kHeaderSize) << "the stream keeps its length";
    EXPECT_EQ(CCipherFile::GetStreamLength(path.c_str()), 1000);
    EXPECT_NE(std::vector<BYTE>(disk.begin() + CCipherFile::kHeaderSize, disk.end()), plain)
        << "nothing stored in plain";

    CCipherFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "phrase one", CCipherFile::Mode::Read));
    EXPECT_EQ(file.GetLength(), 1000);
    // Ranges that start and end inside 64-byte cipher blocks and cross them.
    for (auto [at, count] : {std::pair{0, 1000}, {63, 2}, {1, 200}, {640, 64}, {999, 1}, {130, 1}}) {
        std::vector<BYTE> got(static_cast<std::size_t>(count));
        EXPECT_EQ(file.Seek(at, 0), at);
        ASSERT_EQ(file.Read(got.data(), static_cast<UINT>(count)), static_cast<UINT>(count));
        EXPECT_EQ(got, std::vector<BYTE>(plain.begin() + at, plain.begin() + at + count)) << "at " << at;
        EXPECT_EQ(file.GetPosition(), at + count);
    }
    BYTE past[8];
    EXPECT_EQ(file.Seek(-3, 2), 997);
    EXPECT_EQ(file.Read(past, sizeof past), 3u) << "a read stops at the end of the stream";
}

TEST_F(CipherFileTest, AppendAndOverwriteKeepTheStreamConsistent)
{
    const auto first = RandomBytes(100, 2);
    const auto second = RandomBytes(77, 3);
    const std::string path = PathOf("b.bin");
    CreateWith(path, first);
    {
        CCipherFile file;
        ASSERT_TRUE(file.Open(path.c_str(), "phrase one", CCipherFile::Mode::Append));
        EXPECT_EQ(file.GetPosition(), 100);
        file.Write(second.data(), static_cast<UINT>(second.size()));
        file.Seek(10, 0);
        const BYTE patch[3] = {0xAA, 0xBB, 0xCC};
        file.Write(patch, 3);
    }
    auto expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    expected[10] = 0xAA;
    expected[11] = 0xBB;
    expected[12] = 0xCC;

    CCipherFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "phrase one", CCipherFile::Mode::Read));
    std::vector<BYTE> got(expected.size());
    ASSERT_EQ(file.Read(got.data(), static_cast<UINT>(got.size())), got.size());
    EXPECT_EQ(got, expected);
}

// Records are read a few bytes at a time from a read-ahead of deciphered
// bytes: reads across its edges, and a write into a stretch already read
// ahead, must still give the stream's current bytes.
TEST_F(CipherFileTest, SmallReadsAcrossTheReadAheadSeeEarlierWrites)
{
    const auto plain = RandomBytes(10000, 4);
    const std::string path = PathOf("c.bin");
    CreateWith(path, plain);

    CCipherFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "phrase one", CCipherFile::Mode::Append));
    file.Seek(0, 0);
    std::vector<BYTE> got;
    BYTE chunk[7];
    for (UINT n; (n = file.Read(chunk, sizeof chunk)) > 0;)
        got.insert(got.end(), chunk, chunk + n);
    EXPECT_EQ(got, plain);

    file.Seek(4090, 0);
    ASSERT_EQ(file.Read(chunk, 3), 3u);
    const BYTE patch[4] = {1, 2, 3, 4};
    file.Write(patch, sizeof patch); // at 4093..4096, inside what was read ahead
    file.Seek(4092, 0);
    ASSERT_EQ(file.Read(chunk, 6), 6u);
    EXPECT_EQ(std::vector<BYTE>(chunk, chunk + 6), (std::vector<BYTE>{plain[4092], 1, 2, 3, 4, plain[4097]}));
}

// An open for reading deciphers the stream's first stretch with the header
// in one read. Streams shorter than, as long as and longer than that
// stretch must read back whole and tell their length; a record appended
// after the open shows in the file's current length, not in the length the
// open saw.
TEST_F(CipherFileTest, ReadingOpenSeesWholeStreamsAroundItsFirstRead)
{
    const std::size_t sizes[] = {0, 1, 63, 64, 264, 4095, 4096, 4097, 8192 + 17};
    for (std::size_t size : sizes) {
        const auto plain = RandomBytes(size, static_cast<unsigned>(size) + 11);
        const std::string path = PathOf("sized.bin");
        CreateWith(path, plain);

        CCipherFile file;
        ASSERT_TRUE(file.Open(path.c_str(), "phrase one", CCipherFile::Mode::Read)) << size;
        EXPECT_EQ(file.GetLengthAsOpened(), static_cast<LONGLONG>(size)) << size;
        EXPECT_EQ(file.GetLength(), static_cast<LONGLONG>(size)) << size;
        std::vector<BYTE> got(size + 8);
        EXPECT_EQ(file.Read(got.data(), static_cast<UINT>(got.size())), static_cast<UINT>(size)) << size;
        got.resize(size);
        EXPECT_EQ(got, plain) << size;

        if (size >= 16) {
            file.Seek(static_cast<LONGLONG>(size) - 16, 0);
            BYTE last[16];
            ASSERT_EQ(file.Read(last, sizeof last), 16u) << size;
            EXPECT_EQ(std::vector<BYTE>(last, last + 16), std::vector<BYTE>(plain.end() - 16, plain.end())) << size;
        }

        CCipherFile writer;
        ASSERT_TRUE(writer.Open(path.c_str(), "phrase one", CCipherFile::Mode::Append));
        const auto record = RandomBytes(16, 99);
        writer.Write(record.data(), 16);
        writer.Close();
        EXPECT_EQ(file.GetLength(), static_cast<LONGLONG>(size + 16)) << size;
        if (size < 4096) {
            EXPECT_EQ(file.GetLengthAsOpened(), static_cast<LONGLONG>(size)) << size;
        }
        file.Close();
        EXPECT_EQ(file.GetLengthAsOpened(), 0) << "a closed file has no length";
    }
}

TEST_F(CipherFileTest, EveryFileGetsItsOwnNonce)
{
    const auto plain = RandomBytes(64, 4);
    CreateWith(PathOf("x.bin"), plain);
    CreateWith(PathOf("y.bin"), plain);
    EXPECT_NE(DiskBytes(PathOf("x.bin")), DiskBytes(PathOf("y.bin")))
        << "same phrase, same content: the key streams must still differ";
}

TEST_F(CipherFileTest, WrongPhraseDecipheresToOtherBytes)
{
    const auto plain = RandomBytes(32, 5);
    CreateWith(PathOf("c.bin"), plain, "the right one");
    CCipherFile file;
    ASSERT_TRUE(file.Open(PathOf("c.bin").c_str(), "a wrong one", CCipherFile::Mode::Read));
    std::vector<BYTE> got(plain.size());
    file.Read(got.data(), static_cast<UINT>(got.size()));
    EXPECT_NE(got, plain);
}

TEST_F(CipherFileTest, RefusesForeignAndCutShortFilesWithoutTouchingThem)
{
    const std::vector<BYTE> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    const std::string plainPath = PathOf("plain.txt");
    WriteDisk(plainPath, text);

    const std::string cutPath = PathOf("cut.bin");
    CreateWith(cutPath, RandomBytes(10, 6));
    auto cut = DiskBytes(cutPath);
    cut.resize(CCipherFile::kHeaderSize - 5);
    WriteDisk(cutPath, cut);

    for (auto mode : {CCipherFile::Mode::Read, CCipherFile::Mode::Append}) {
        CCipherFile file;
        EXPECT_FALSE(file.Open(plainPath.c_str(), "phrase one", mode));
        EXPECT_NE(file.GetOpenError().Find("not an enciphered file"), -1) << file.GetOpenError().GetString();
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Open(cutPath.c_str(), "phrase one", mode));
        EXPECT_NE(file.GetOpenError().Find("cut short"), -1) << file.GetOpenError().GetString();
        EXPECT_EQ(file.GetOpenErrno(), 0) << "the file itself opened";
        EXPECT_FALSE(file.Open(PathOf("missing.bin").c_str(), "phrase one", mode));
        EXPECT_EQ(file.GetOpenErrno(), ENOENT);
    }
    EXPECT_EQ(DiskBytes(plainPath), text);
    EXPECT_EQ(DiskBytes(cutPath), cut);
    EXPECT_EQ(CCipherFile::GetStreamLength(cutPath.c_str()), -1);
    EXPECT_FALSE(fs::exists(PathOf("missing.bin")));
}

TEST_F(CipherFileTest, SeekBeforeTheStartRaisesAFileException)
{
    CreateWith(PathOf("d.bin"), RandomBytes(16, 7));
    CCipherFile file;
    ASSERT_TRUE(file.Open(PathOf("d.bin").c_str(), "phrase one", CCipherFile::Mode::Read));
    try {
        file.Seek(-1, 0);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    EXPECT_EQ(file.GetPosition(), 0);
}

} // namespace

namespace {

// The layout written in pieces of every size a data file uses (magic words,
// headers, records one by one) is the one whole-stream encipherment gives:
// deciphered here with the cipher library directly, from the key's and the
// nonce's definition, not through the class.
// Reads that jump back and forth, across cipher-block edges, within the
// open's first read and into the stretch after it, for reading and for
// appending, must all see the plain bytes.
TEST_F(CipherFileTest, ReadsInAnyOrderSeeThePlainStream)
{
    const auto plain = RandomBytes(4096 + 2500, 12);
    const std::string path = PathOf("order.bin");
    CreateWith(path, plain);

    struct Piece {
        LONGLONG at;
        UINT count;
    };
    const Piece pieces[] = {{0, 8},    {4000, 200}, {63, 2},   {6500, 96}, {640, 1},  {100, 700},
                            {4095, 2}, {5000, 7},   {4033, 9}, {62, 130},  {0, 4096}, {6595, 10}};
    for (CCipherFile::Mode mode : {CCipherFile::Mode::Read, CCipherFile::Mode::Append}) {
        CCipherFile file;
        ASSERT_TRUE(file.Open(path.c_str(), "phrase one", mode)) << file.GetOpenError();
        for (const Piece& piece : pieces) {
            file.Seek(piece.at, 0);
            std::vector<BYTE> got(piece.count);
            const auto expected = std::min<std::size_t>(piece.count, plain.size() - static_cast<std::size_t>(piece.at));
            ASSERT_EQ(file.Read(got.data(), piece.count), expected) << piece.at;
            got.resize(expected);
            EXPECT_EQ(got, std::vector<BYTE>(plain.begin() + piece.at, plain.begin() + piece.at + expected))
                << piece.at;
        }
        file.Seek(static_cast<LONGLONG>(plain.size()) + 5, 0);
        BYTE past[4];
        EXPECT_EQ(file.Read(past, sizeof past), 0u) << "nothing is read past the end";
    }
}

// A read of a read-ahead's worth or more goes straight into the caller's
// memory. Such reads starting inside and outside the read-ahead, inside a
// cipher block, reaching past the end, mixed with small reads and after a
// write, must all see the plain stream, and leave the position where the
// next read goes on.
TEST_F(CipherFileTest, LargeReadsStraightIntoPlaceSeeThePlainStream)
{
    const auto plain = RandomBytes(70000, 13);
    const std::string path = PathOf("large.bin");
    CreateWith(path, plain);

    struct Piece {
        LONGLONG at; // -1: where the last read ended
        UINT count;
    };
    const Piece pieces[] = {{264, 65536}, {-1, 16},    {-1, 4096},  {5000, 4096}, {4097 + 13, 10000},
                            {-1, 7},      {100, 4000}, {-1, 5000},  {65000, 9000}, {-1, 4096},
                            {0, 70000},   {69999, 4096}};
    for (CCipherFile::Mode mode : {CCipherFile::Mode::Read, CCipherFile::Mode::Append}) {
        CCipherFile file;
        ASSERT_TRUE(file.Open(path.c_str(), "phrase one", mode)) << file.GetOpenError();
        LONGLONG position = 0;
        for (const Piece& piece : pieces) {
            if (piece.at >= 0) {
                file.Seek(piece.at, 0);
                position = piece.at;
            }
            SCOPED_TRACE(::testing::Message() << "at " << position << ", " << piece.count);
            std::vector<BYTE> got(piece.count);
            const auto expected = std::min<std::size_t>(piece.count, plain.size() - static_cast<std::size_t>(position));
            ASSERT_EQ(file.Read(got.data(), piece.count), expected);
            got.resize(expected);
            EXPECT_EQ(got, std::vector<BYTE>(plain.begin() + position, plain.begin() + position + expected));
            position += static_cast<LONGLONG>(expected);
            EXPECT_EQ(file.GetPosition(), position);
        }
    }

    CCipherFile file;
    ASSERT_TRUE(file.Open(path.c_str(), "phrase one", CCipherFile::Mode::Append));
    file.Seek(0, 0);
    std::vector<BYTE> got(8192);
    ASSERT_EQ(file.Read(got.data(), 8192), 8192u);
    const BYTE patch[3] = {7, 8, 9};
    file.Seek(6000, 0);
    file.Write(patch, sizeof patch);
    file.Seek(5000, 0);
    ASSERT_EQ(file.Read(got.data(), 8192), 8192u);
    EXPECT_EQ(std::vector<BYTE>(got.begin() + 999, got.begin() + 1004),
              (std::vector<BYTE>{plain[5999], 7, 8, 9, plain[6003]}));
}

TEST_F(CipherFileTest, PieceByPieceWritesMatchTheWholeStreamCipher)
{
    const char* phrase = "phrase one";
    const auto plain = RandomBytes(8 + 256 + 16 * 50 + 100 + 3, 9);
    const std::string path = PathOf("pieces.bin");
    {
        CCipherFile file;
        ASSERT_TRUE(file.Open(path.c_str(), phrase, CCipherFile::Mode::Create));
        std::vector<std::size_t> pieces = {8, 128, 128};
        pieces.insert(pieces.end(), 50, 16);
        pieces.insert(pieces.end(), {100, 1, 1, 1});
        std::size_t at = 0;
        for (std::size_t piece : pieces) {
            file.Write(plain.data() + at, static_cast<UINT>(piece));
            at += piece;
        }
        ASSERT_EQ(at, plain.size());
    }
    const auto disk = DiskBytes(path);
    ASSERT_EQ(disk.size(), plain.size() + CCipherFile::kHeaderSize);
    EXPECT_EQ(std::string(disk.begin(), disk.begin() + 4), "QXCF");

    ASSERT_GE(sodium_init(), 0);
    unsigned char key[crypto_stream_xchacha20_KEYBYTES];
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(phrase), std::strlen(phrase), nullptr,
                       0);
    std::vector<BYTE> deciphered(disk.begin() + CCipherFile::kHeaderSize, disk.end());
    crypto_stream_xchacha20_xor(deciphered.data(), deciphered.data(), deciphered.size(), disk.data() + 8, key);
    EXPECT_EQ(deciphered, plain);
}

} // namespace

namespace {

// A file made whole reads back like one written piece by piece; the path
// never holds anything but a whole file, and a file already there is kept.
TEST_F(CipherFileTest, AFileMadeWholeReadsBackAndNeverReplacesOneThatIsThere)
{
    const auto plain = RandomBytes(264, 7);
    const std::string path = PathOf("new.bin");
    CCipherFile made;
    ASSERT_TRUE(made.CreateWhole(path.c_str(), "phrase one", plain.data(), plain.size())) << made.GetOpenError();
    EXPECT_FALSE(made.IsOpen());
    EXPECT_EQ(DiskBytes(path).size(), CCipherFile::kHeaderSize + plain.size());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"new.bin"}) << "nothing is left beside the file";

    CCipherFile reader;
    ASSERT_TRUE(reader.Open(path.c_str(), "phrase one", CCipherFile::Mode::Read)) << reader.GetOpenError();
    std::vector<BYTE> back(plain.size());
    EXPECT_EQ(reader.Read(back.data(), static_cast<UINT>(back.size())), plain.size());
    EXPECT_EQ(back, plain);
    reader.Close();

    const std::vector<BYTE> before = DiskBytes(path);
    struct Case {
        const char* what;
        std::string path;
        int error;
    } const cases[] = {
        {"a file at the path", path, EEXIST},
        {"no folder for it", PathOf("missing/new.bin"), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCipherFile again;
        EXPECT_FALSE(again.CreateWhole(c.path.c_str(), "phrase two", plain.data(), plain.size()));
        EXPECT_EQ(again.GetOpenErrno(), c.error);
        EXPECT_FALSE(again.GetOpenError().IsEmpty());
    }
    EXPECT_EQ(DiskBytes(path), before) << "the file there is untouched";
}

} // namespace
