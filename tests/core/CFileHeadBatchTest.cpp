// Opening a set of files together: each file's first bytes and descriptor
// handed over once, files that cannot be read left to their caller, every
// descriptor closed when the batch ends, and the cipher file's reading open
// served from its thread's batch with the same results as its own.

#include "core/CCipherFile.h"
#include "core/CFileHeadBatch.h"
#include "tests/core/RandomBytes.h"
#include "tests/support/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHead = 100;

bool IsOpenDescriptor(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

class FileHeadBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("quorix-heads-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
        // A machine whose kernel offers no io_uring keeps its batches empty;
        // callers then open their files themselves.
        const std::string probe = Write("probe", RandomBytes(1, 1));
        CFileHeadBatch batch({probe}, 1);
        if (batch.Untaken() == 0)
            GTEST_SKIP() << "this kernel opens no files in batches";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::vector<BYTE>& bytes) const
    {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(FileHeadBatchTest, HandsEachReadableFileOverOnceWithItsFirstBytes)
{
    struct Case {
        const char* name;
        std::size_t size;
    };
    const std::vector<Case> files = {{"empty", 0}, {"short", 10}, {"exact", kHead}, {"long", kHead + 57}};
    std::vector<std::string> paths;
    std::vector<std::vector<BYTE>> contents;
    for (std::size_t i = 0; i < files.size(); ++i) {
        contents.push_back(RandomBytes(files[i].size, static_cast<unsigned>(i) + 5));
        paths.push_back(Write(files[i].name, contents.back()));
    }
    fs::create_directory(m_dir / "folder");
    const std::vector<std::string> unreadable = {PathOf("missing"), PathOf("folder")};
    std::vector<std::string> asked = paths;
    asked.insert(asked.end(), unreadable.begin(), unreadable.end());
    asked.push_back(paths[1]); // named twice, held once

    const std::size_t before = OpenDescriptorCount();
    {
        CFileHeadBatch batch(asked, kHead);
        EXPECT_EQ(CFileHeadBatch::Current(), &batch);
        EXPECT_EQ(batch.Untaken(), files.size());
        for (const std::string& path : unreadable)
            EXPECT_FALSE(batch.Take(path)) << path << ": left to its caller, who meets the failure";

        for (std::size_t i = 0; i < files.size(); ++i) {
            const auto head = batch.Take(paths[i]);
            ASSERT_TRUE(head) << files[i].name;
            EXPECT_TRUE(IsOpenDescriptor(head->fd)) << files[i].name;
            const std::size_t expected = std::min(files[i].size, kHead);
            ASSERT_EQ(head->count, expected) << files[i].name;
            EXPECT_EQ(std::vector<BYTE>(head->bytes, head->bytes + head->count),
                      std::vector<BYTE>(contents[i].begin(), contents[i].begin() + static_cast<long>(expected)))
                << files[i].name;
            EXPECT_FALSE(batch.Take(paths[i])) << files[i].name << ": handed over once";
            if (i % 2 == 0)
                EXPECT_TRUE(CFileHeadBatch::CloseLater(head->batch, head->fd)) << files[i].name;
            else
                ::close(head->fd);
        }
        EXPECT_EQ(batch.Untaken(), 0u);
    }
    EXPECT_EQ(CFileHeadBatch::Current(), nullptr);
    EXPECT_EQ(OpenDescriptorCount(), before) << "handed-back descriptors close with the batch";
}

TEST_F(FileHeadBatchTest, EndingClosesWhatNoOneTookAndRestoresTheOuterBatch)
{
    const std::string a = Write("a", RandomBytes(20, 1));
    const std::string b = Write("b", RandomBytes(20, 2));
    const std::size_t before = OpenDescriptorCount();
    int kept = -1;
    {
        CFileHeadBatch outer({a}, kHead);
        std::uint64_t innerSerial = 0;
        int innerFd = -1;
        {
            CFileHeadBatch inner({b}, kHead);
            EXPECT_EQ(CFileHeadBatch::Current(), &inner);
            EXPECT_FALSE(inner.Take(a)) << "a file of the outer batch is not the inner one's";
            const auto head = inner.Take(b);
            ASSERT_TRUE(head);
            innerSerial = head->batch;
            innerFd = head->fd;
        }
        EXPECT_EQ(CFileHeadBatch::Current(), &outer);
        EXPECT_FALSE(CFileHeadBatch::CloseLater(innerSerial, innerFd))
            << "an ended batch takes no descriptor back: its taker closes it";
        EXPECT_TRUE(IsOpenDescriptor(innerFd));
        ::close(innerFd);
        const auto head = outer.Take(a);
        ASSERT_TRUE(head);
        kept = head->fd;
        ::close(kept);
        EXPECT_EQ(OpenDescriptorCount(), before);
        CFileHeadBatch untaken({a, b}, kHead);
        EXPECT_EQ(untaken.Untaken(), 2u);
    }
    EXPECT_EQ(OpenDescriptorCount(), before) << "files no one took are closed";
}

// A child of fork shares its parent's ring memory: the child's batches must
// not go through it, or each process would take the other's completions.
TEST_F(FileHeadBatchTest, AForkedChildBatchesApartFromItsParent)
{
    std::vector<std::string> paths;
    std::vector<std::vector<BYTE>> contents;
    for (int i = 0; i < 70; ++i) { // more than one round of the ring
        contents.push_back(RandomBytes(30 + static_cast<std::size_t>(i), static_cast<unsigned>(i) + 40));
        paths.push_back(Write("f" + std::to_string(i), contents.back()));
    }
    const auto allRead = [&] {
        CFileHeadBatch batch(paths, kHead);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const auto head = batch.Take(paths[i]);
            if (!head || std::vector<BYTE>(head->bytes, head->bytes + head->count) != contents[i])
                return false;
            CFileHeadBatch::CloseLater(head->batch, head->fd);
        }
        return true;
    };
    ASSERT_TRUE(allRead()) << "the parent's ring, made before the fork";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(allRead() && allRead() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's batches read every file";
    EXPECT_TRUE(allRead()) << "the parent's ring after the child used its own";
}

TEST_F(FileHeadBatchTest, CipherFileReadsTheSameThroughABatch)
{
    const std::size_t sizes[] = {0, 1, 63, 4095, 4096, 4097, 9000};
    for (std::size_t size : sizes) {
        const auto plain = RandomBytes(size, static_cast<unsigned>(size) + 3);
        const std::string path = PathOf("cipher-" + std::to_string(size));
        {
            CCipherFile writer;
            ASSERT_TRUE(writer.Open(path.c_str(), "phrase", CCipherFile::Mode::Create)) << size;
            writer.Write(plain.data(), static_cast<UINT>(plain.size()));
        }
        const std::size_t before = OpenDescriptorCount();
        {
            CFileHeadBatch batch({path}, CCipherFile::kFirstReadSize);
            CCipherFile file;
            ASSERT_TRUE(file.Open(path.c_str(), "phrase", CCipherFile::Mode::Read)) << size;
            EXPECT_EQ(batch.Untaken(), 0u) << size << ": the open took the batch's descriptor";
            EXPECT_EQ(file.GetLengthAsOpened(), static_cast<LONGLONG>(size)) << size;
            std::vector<BYTE> got(size + 8);
            EXPECT_EQ(file.Read(got.data(), static_cast<UINT>(got.size())), static_cast<UINT>(size)) << size;
            got.resize(size);
            EXPECT_EQ(got, plain) << size;
            file.Close();
        }
        EXPECT_EQ(OpenDescriptorCount(), before) << size;
    }
    // A file that is not ours is refused the same way from a batch.
    const std::string foreign = Write("foreign", RandomBytes(200, 9));
    CFileHeadBatch batch({foreign}, CCipherFile::kFirstReadSize);
    CCipherFile file;
    EXPECT_FALSE(file.Open(foreign.c_str(), "phrase", CCipherFile::Mode::Read));
    EXPECT_NE(file.GetOpenError().Find("not an enciphered file"), -1) << file.GetOpenError().GetString();
    EXPECT_FALSE(file.IsOpen());
}

} // namespace

namespace {

// Files made together: each new one holds its bytes whole, a file already
// at its path is kept as it was, a path without its folder fails alone, and
// no descriptor stays open.
TEST_F(FileHeadBatchTest, FilesMadeTogetherAreWholeAndNeverReplaceOneThatIsThere)
{
    const std::vector<BYTE> kept = RandomBytes(50, 3);
    const std::string existing = Write("existing", kept);
    const std::vector<std::string> paths = {PathOf("first"), existing, PathOf("missing/third"), PathOf("fourth")};
    std::vector<std::vector<BYTE>> contents;
    for (std::size_t i = 0; i < paths.size(); ++i)
        contents.push_back(RandomBytes(296, static_cast<unsigned>(10 + i)));
    const std::size_t descriptorsBefore = OpenDescriptorCount();

    const std::vector<int> errors = CFileHeadBatch::CreateWhole(paths, contents);

    EXPECT_EQ(errors, (std::vector<int>{0, EEXIST, ENOENT, 0}));
    for (std::size_t i : {0u, 3u}) {
        std::ifstream in(paths[i], std::ios::binary);
        const std::vector<BYTE> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, contents[i]) << paths[i];
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    {
        std::ifstream in(existing, std::ios::binary);
        EXPECT_EQ(std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), kept);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"existing", "first", "fourth", "probe"}));
}

// A file whose bytes the file system will not take whole (here: past the
// size a process may write) is not left behind short at its name, where it
// would pass for a file cut by a crash; the error is the write's.
TEST_F(FileHeadBatchTest, AFileWhoseWriteFailsIsNotLeftBehind)
{
    const std::string path = PathOf("too-long");
    const std::string beside = PathOf("short-enough");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        const std::vector<int> errors =
            CFileHeadBatch::CreateWhole({path, beside}, {RandomBytes(296, 4), RandomBytes(60, 5)});
        ::_exit(errors == std::vector<int>{EFBIG, 0} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write's error, and the next file made";
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fs::file_size(beside), 60u);
}

} // namespace
