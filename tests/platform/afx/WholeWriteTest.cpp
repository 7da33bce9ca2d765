// Copying what is left of one open file into another: the kernel copies
// where it can, and read and write take over where it cannot, so every
// kind of source and target gets the same bytes from where each stands.

#include "platform/afx/WholeWrite.h"
#include "tests/support/SystemTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class WholeWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = SystemTempFolder() + "/quorix-wholewrite-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Bytes that differ from one block to the next, so a block copied twice or
// left out shows.
std::string Pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
    return text;
}

TEST_F(WholeWriteTest, CopiesWhatIsLeftFromWhereEachFileStands)
{
    const std::string big = Pattern(3 * 1024 * 1024 + 17);
    struct Case {
        const char* name;
        std::string source;      // the source file's bytes
        off_t sourceAt;          // where its reading stands
        std::string targetHead;  // what the target holds before, written through its descriptor
        int targetFlags;
    };
    const Case cases[] = {
        {"a large file, whole", big, 0, "", O_WRONLY},
        {"the rest from part way", big, 1000, "head", O_WRONLY},
        {"after a target's own bytes, appending", big, 5, "head", O_WRONLY | O_APPEND},
        {"an empty file", "", 0, "head", O_WRONLY},
        {"a file read to its end", "abc", 3, "", O_WRONLY},
        {"a small file", "small", 0, "", O_RDWR},
    };
    for (const Case& c : cases) {
        const std::string from = PathOf("from.bin");
        const std::string to = PathOf("to.bin");
        WriteWhole(from, c.source);
        fs::remove(to);
        const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(to.c_str(), c.targetFlags | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(in, 0) << c.name;
        ASSERT_GE(out, 0) << c.name;
        ASSERT_EQ(::lseek(in, c.sourceAt, SEEK_SET), c.sourceAt) << c.name;
        ASSERT_EQ(::write(out, c.targetHead.data(), c.targetHead.size()), static_cast<ssize_t>(c.targetHead.size()));
        EXPECT_TRUE(CopyRemainingBytes(in, out)) << c.name;
        EXPECT_EQ(::lseek(in, 0, SEEK_CUR), static_cast<off_t>(c.source.size())) << c.name << ": read to its end";
        ::close(in);
        ::close(out);
        EXPECT_TRUE(ReadWhole(to) == c.targetHead + c.source.substr(static_cast<std::size_t>(c.sourceAt))) << c.name;
    }
}

// Sources whose size says nothing of what they hold: a file of the
// process file system says 0, a pipe has no size at all.
TEST_F(WholeWriteTest, CopiesSourcesWhoseSizeSaysNothing)
{
    const std::string to = PathOf("to.bin");
    {
        const int in = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        EXPECT_TRUE(CopyRemainingBytes(in, out));
        ::close(in);
        ::close(out);
        const std::string copied = ReadWhole(to);
        EXPECT_FALSE(copied.empty());
        EXPECT_EQ(copied, ReadWhole("/proc/self/cmdline"));
    }
    {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const std::string sent = Pattern(4000);
        ASSERT_EQ(::write(pipeEnds[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        ::close(pipeEnds[1]);
        const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(out, 0);
        EXPECT_TRUE(CopyRemainingBytes(pipeEnds[0], out));
        ::close(pipeEnds[0]);
        ::close(out);
        EXPECT_TRUE(ReadWhole(to) == sent);
    }
}

TEST_F(WholeWriteTest, ATargetThatTakesNoWritesFailsWithItsError)
{
    const std::string from = PathOf("from.bin");
    const std::string to = PathOf("to.bin");
    WriteWhole(from, Pattern(100000));
    WriteWhole(to, "kept");
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    errno = 0;
    EXPECT_FALSE(CopyRemainingBytes(in, out));
    EXPECT_EQ(errno, EBADF);
    ::close(in);
    ::close(out);
    EXPECT_EQ(ReadWhole(to), "kept");
}

} // namespace
