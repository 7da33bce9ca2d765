#include "platform/win/CAppendedLogFile.h"

#include "ScratchFolder.h"
#include "tests/support/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// What another program may do to the log between two lines, and what the
// name should hold after the next line.
struct Interference {
    const char* name;
    void (*act)(const std::string& path);
    const char* expectedAtName;
    const char* expectedAside;  // the moved file's content, or null
};

const Interference kInterferences[] = {
    {"nothing", [](const std::string&) {}, "one\ntwo\n", nullptr},
    {"removed", [](const std::string& path) { std::remove(path.c_str()); }, "two\n", nullptr},
    {"moved aside",
     [](const std::string& path) { std::rename(path.c_str(), (path + ".moved").c_str()); }, "two\n", "one\n"},
    {"replaced",
     [](const std::string& path) {
         ScratchFolder::WriteFile(path + ".new", "fresh\n");
         std::rename((path + ".new").c_str(), path.c_str());
     },
     "fresh\ntwo\n", nullptr},
};

TEST(AppendedLogFileTest, EachLineGoesToTheFileThatHoldsTheNameAtItsWrite)
{
    for (const Interference& interference : kInterferences) {
        SCOPED_TRACE(interference.name);
        ScratchFolder folder;
        const std::string path = folder / "out.log";
        CAppendedLogFile log;
        log.SetPath(path);
        ASSERT_TRUE(log.Append("one\n"));
        interference.act(path);
        ASSERT_TRUE(log.Append("two\n"));
        EXPECT_EQ(ScratchFolder::ReadFile(path), interference.expectedAtName);
        if (interference.expectedAside != nullptr) {
            EXPECT_EQ(ScratchFolder::ReadFile(path + ".moved"), interference.expectedAside);
        }
    }
}

TEST(AppendedLogFileTest, KeepsOneFileOpenAcrossLinesAndNoneAfterClose)
{
    ScratchFolder folder;
    const std::size_t before = OpenDescriptorCount();
    {
        CAppendedLogFile log;
        log.SetPath(folder / "a.log");
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(log.Append("line\n"));
        EXPECT_EQ(OpenDescriptorCount(), before + 1);
        log.SetPath(folder / "b.log");
        EXPECT_EQ(OpenDescriptorCount(), before);
        ASSERT_TRUE(log.Append("other\n"));
    }
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "a.log").size(), 500u);
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "b.log"), "other\n");
}

TEST(AppendedLogFileTest, FullFileMovesAsideBeforeTheLineThatWouldPassTheBound)
{
    ScratchFolder folder;
    const std::string path = folder / "bounded.log";
    CAppendedLogFile log;
    log.SetPath(path);
    log.SetMaxBytes(10);
    // A line longer than the bound still goes into an empty file.
    ASSERT_TRUE(log.Append("0123456789ab\n"));
    ASSERT_TRUE(log.Append("cd\n"));
    EXPECT_EQ(ScratchFolder::ReadFile(OldLogFilePath(path)), "0123456789ab\n");
    ASSERT_TRUE(log.Append("efgh\n"));
    ASSERT_TRUE(log.Append("ijkl\n"));
    EXPECT_EQ(ScratchFolder::ReadFile(path), "ijkl\n");
    EXPECT_EQ(ScratchFolder::ReadFile(OldLogFilePath(path)), "cd\nefgh\n");
}

TEST(AppendedLogFileTest, UnwritableNameFailsAndRecoversWhenTheFolderComesBack)
{
    ScratchFolder folder;
    const std::string sub = folder / "gone";
    CAppendedLogFile log;
    log.SetPath(sub + "/x.log");
    errno = 0;
    EXPECT_FALSE(log.Append("lost\n"));
    EXPECT_EQ(errno, ENOENT);
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    EXPECT_TRUE(log.Append("kept\n"));
    EXPECT_EQ(ScratchFolder::ReadFile(sub + "/x.log"), "kept\n");
    CAppendedLogFile unnamed;
    EXPECT_FALSE(unnamed.Append("nowhere\n"));
}

} // namespace
