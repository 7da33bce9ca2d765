// Replacing a file's content: whatever stops a save (a kill, a full disk, a
// size limit, a folder without create rights), the file holds its old or its
// new content, and the temporaries of killed saves go at the next save.

#include "platform/afx/AtomicReplace.h"
#include "tests/platform/afx/SaveInterruption.h"
#include "tests/support/SystemTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace save_interruption;

namespace {

class AtomicReplaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An unprivileged child writes here: a folder every user reaches.
        std::string pattern = SystemTempFolder() + "/quorix-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        ::chmod(m_dir.c_str(), 0755);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    std::string m_dir;
};

// Two contents large enough that a kill lands inside a write.
std::string Content(char fill) { return std::string(256 * 1024, fill); }

TEST_F(AtomicReplaceTest, AKilledSaveLeavesTheOldOrTheNewContentAndTheNextSaveRemovesItsTemporary)
{
    const std::string path = PathOf("data.bin");
    const std::string a = Content('a');
    const std::string b = Content('b');
    ASSERT_TRUE(ReplaceFileContent(path, a));
    const bool ran = KillDuringSaves(
        30, [&](unsigned round) { ReplaceFileContent(path, round % 2 == 0 ? b : a); },
        [&](int kill) {
            const std::string left = ReadWhole(path);
            EXPECT_TRUE(left == a || left == b) << "kill " << kill << " left " << left.size() << " bytes";
        });
    ASSERT_TRUE(ran);
    ASSERT_TRUE(ReplaceFileContent(path, a));
    EXPECT_TRUE(StrayTemporaries(m_dir, "data.bin").empty());
    EXPECT_EQ(ReadWhole(path), a);
}

TEST_F(AtomicReplaceTest, ASaveOverTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    const std::string path = PathOf("data.bin");
    WriteFile(path, "old content");
    int error = 0;
    EXPECT_FALSE(SaveUnderFileSizeLimit(64 * 1024, [&] { return ReplaceFileContent(path, Content('n'), &error); }));
    EXPECT_EQ(ReadWhole(path), "old content");
    EXPECT_TRUE(StrayTemporaries(m_dir, "data.bin").empty());
}

TEST_F(AtomicReplaceTest, ASaveOntoAFullFileSystemFailsWithTheReasonAndKeepsTheOldFile)
{
    SmallTmpfs tmpfs("64k");
    if (!tmpfs.IsMounted())
        GTEST_SKIP() << "this process may not mount a tmpfs";
    const std::string path = tmpfs / "data.bin";
    ASSERT_TRUE(ReplaceFileContent(path, "old content"));
    tmpfs.Fill();
    int error = 0;
    EXPECT_FALSE(ReplaceFileContent(path, std::string(16 * 1024, 'n'), &error));
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(ReadWhole(path), "old content");
}

TEST_F(AtomicReplaceTest, AFolderWithoutCreateRightFailsTheSaveInsteadOfWritingInPlace)
{
    const std::string path = PathOf("data.bin");
    WriteFile(path, "old content");
    ::chmod(path.c_str(), 0666);
    const int saved = RunWithoutCreateRight({m_dir}, {path}, [&] { return ReplaceFileContent(path, "new"); });
    if (saved < 0)
        GTEST_SKIP() << "cannot take the create right away";
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(ReadWhole(path), "old content");
}

TEST_F(AtomicReplaceTest, TheReplacementKeepsTheOldFilesMode)
{
    for (mode_t mode : {0640, 0600, 0664, 0644}) {
        const std::string path = PathOf("mode.bin");
        WriteFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(ReplaceFileContent(path, "new"));
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
    }
}

TEST_F(AtomicReplaceTest, ANewFileGetsTheModeTheCreationMaskLeaves)
{
    const mode_t previous = ::umask(027);
    const bool saved = ReplaceFileContent(PathOf("new.bin"), "new");
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ModeOf(PathOf("new.bin")), 0640u);
}

TEST_F(AtomicReplaceTest, ATemporaryOfARunningSaveStaysAndAnAbandonedOneGoes)
{
    const std::string path = PathOf("data.bin");
    WriteFile(path, "old");
    CAtomicReplace running(path);
    ASSERT_TRUE(running.Begin());
    // What a killed save leaves: a temporary nobody holds locked.
    const std::string abandoned = PathOf(".data.bin.~Ab12Cd");
    WriteFile(abandoned, "cut");
    const std::string legacy = PathOf("data.bin.~XyZ987");
    WriteFile(legacy, "cut");
    const std::string other = PathOf(".other.bin.~Ab12Cd");
    WriteFile(other, "not ours");

    RemoveStaleTemporaries(path);

    EXPECT_TRUE(fs::exists(running.TemporaryPath()));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_TRUE(fs::exists(other));
    ASSERT_TRUE(running.Write("new", 3));
    ASSERT_TRUE(running.Commit());
    EXPECT_EQ(ReadWhole(path), "new");
}

// A process in the middle of a save of path, with content written to its
// temporary: it tells so on its pipe and goes on holding the save until it
// is killed or its pipe is closed.
struct SaveInProgress {
    pid_t pid = -1;
    int hold = -1;

    bool Start(const std::string& path, const std::string& content)
    {
        int told[2];
        int held[2];
        if (::pipe2(told, O_CLOEXEC) != 0 || ::pipe2(held, O_CLOEXEC) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            ::close(told[0]);
            ::close(held[1]);
            CAtomicReplace save(path);
            const char ready = 1;
            if (!save.Begin() || !save.Write(content.data(), content.size()) || ::write(told[1], &ready, 1) != 1)
                ::_exit(1);
            char never = 0;
            [[maybe_unused]] const ssize_t n = ::read(held[0], &never, 1);
            ::_exit(0);
        }
        ::close(told[1]);
        ::close(held[0]);
        hold = held[1];
        char ready = 0;
        const bool started = ::read(told[0], &ready, 1) == 1;
        ::close(told[0]);
        return started;
    }
    void Kill()
    {
        ::kill(pid, SIGKILL);
        End();
    }
    void End()
    {
        ::close(hold);
        ::waitpid(pid, nullptr, 0);
    }
};

// Writers that name each file anew (a time in the name) never save the name
// a killed save left its temporary for: clearing the kind removes it, and
// leaves live saves and other kinds alone.
TEST_F(AtomicReplaceTest, ClearingAKindRemovesTheTemporariesOfKilledSavesOfAnyFileOfIt)
{
    SaveInProgress killed;
    ASSERT_TRUE(killed.Start(PathOf("unit_120101_000001.sbd"), std::string(700 * 1024, 'k')));
    killed.Kill();
    const std::vector<std::string> left = StrayTemporaries(m_dir, "unit_120101_000001.sbd");
    ASSERT_EQ(left.size(), 1u) << "the kill leaves the temporary behind";
    SaveInProgress running;
    ASSERT_TRUE(running.Start(PathOf("unit_120101_000002.sbd"), "live"));
    const std::vector<std::string> live = StrayTemporaries(m_dir, "unit_120101_000002.sbd");
    ASSERT_EQ(live.size(), 1u);
    // What killed saves of earlier versions left, of this kind and of others.
    const std::vector<std::string> gone = {"unit_120101_000003.sbd.saving", ".unit_120101_000004.sbd.part-Ab12Cd",
                                           "unit_120101_000005.sbd.~Ab12Cd"};
    const std::vector<std::string> kept = {"unit_120101_000006.sbd", ".notes.txt.~Ab12Cd", ".sbd.~Ab12Cd",
                                           ".unit.sbd.~Ab12", ".unit.sbdx.~Ab12Cd"};
    for (const std::string& name : gone)
        WriteFile(PathOf(name), "cut");
    for (const std::string& name : kept)
        WriteFile(PathOf(name), "other");

    RemoveStaleTemporariesOfKind(PathOf("unit_120102_000001.sbd"));

    EXPECT_FALSE(fs::exists(PathOf(left[0])));
    for (const std::string& name : gone)
        EXPECT_FALSE(fs::exists(PathOf(name))) << name;
    EXPECT_TRUE(fs::exists(PathOf(live[0])));
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(PathOf(name))) << name;
    running.End();
}

TEST_F(AtomicReplaceTest, AnAppendingSaveKeepsTheOldContentUntilTheWholeAdditionIsCommitted)
{
    const std::string path = PathOf("dump.bin");
    WriteFile(path, Content('o'));
    {
        CAtomicReplace dropped(path);
        ASSERT_TRUE(dropped.BeginAppending());
        ASSERT_TRUE(dropped.Write("cut", 3));
    }
    EXPECT_EQ(ReadWhole(path), Content('o'));
    CAtomicReplace append(path);
    ASSERT_TRUE(append.BeginAppending());
    ASSERT_TRUE(append.Write("new", 3));
    EXPECT_EQ(ReadWhole(path), Content('o'));
    ASSERT_TRUE(append.Commit());
    EXPECT_EQ(ReadWhole(path), Content('o') + "new");

    const std::string fresh = PathOf("fresh.bin");
    CAtomicReplace first(fresh);
    ASSERT_TRUE(first.BeginAppending());
    ASSERT_TRUE(first.Write("first", 5));
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(ReadWhole(fresh), "first");
    EXPECT_TRUE(StrayTemporaries(m_dir, "dump.bin").empty());
}

TEST_F(AtomicReplaceTest, DiscardAndDestructionLeaveTheTargetAndNoTemporary)
{
    const std::string path = PathOf("data.bin");
    WriteFile(path, "old");
    {
        CAtomicReplace dropped(path);
        ASSERT_TRUE(dropped.Begin());
        ASSERT_TRUE(dropped.Write("new", 3));
    }
    CAtomicReplace discarded(path);
    ASSERT_TRUE(discarded.Begin());
    discarded.Discard();
    EXPECT_EQ(ReadWhole(path), "old");
    EXPECT_TRUE(StrayTemporaries(m_dir, "data.bin").empty());
}

TEST_F(AtomicReplaceTest, TargetsThatMustNotBeReplacedAreRefused)
{
    struct Case {
        const char* what;
        std::function<std::string(const std::string& dir)> make;
        int error;
    };
    const std::vector<Case> cases = {
        {"a read-only file",
         [](const std::string& dir) {
             std::string path = dir + "/ro.bin";
             WriteFile(path, "old");
             ::chmod(path.c_str(), 0444);
             return path;
         },
         EACCES},
        {"a folder",
         [](const std::string& dir) {
             std::string path = dir + "/folder";
             fs::create_directory(path);
             return path;
         },
         EISDIR},
        {"a missing folder", [](const std::string& dir) { return dir + "/missing/file.bin"; }, ENOENT},
    };
    for (const Case& c : cases) {
        const std::string path = c.make(m_dir);
        int error = 0;
        EXPECT_FALSE(ReplaceFileContent(path, "new", &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    EXPECT_EQ(ReadWhole(PathOf("ro.bin")), "old");
}

TEST_F(AtomicReplaceTest, ASymbolicLinkKeepsPointingAtTheReplacedFile)
{
    const std::string real = PathOf("real.bin");
    const std::string link = PathOf("link.bin");
    WriteFile(real, "old");
    fs::create_symlink(real, link);
    ASSERT_TRUE(ReplaceFileContent(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWhole(real), "new");
}

TEST_F(AtomicReplaceTest, KeepExistingRefusesATargetThatAppearedMeanwhile)
{
    const std::string path = PathOf("data.bin");
    CAtomicReplace replace(path);
    ASSERT_TRUE(replace.Begin());
    WriteFile(path, "someone else's");
    EXPECT_FALSE(replace.Commit(CAtomicReplace::Overwrite::KeepExisting));
    EXPECT_EQ(replace.GetError(), EEXIST);
    EXPECT_EQ(ReadWhole(path), "someone else's");
    EXPECT_TRUE(StrayTemporaries(m_dir, "data.bin").empty());
}

TEST_F(AtomicReplaceTest, BackslashesInTheTargetPathAreFolderSeparators)
{
    fs::create_directory(PathOf("sub"));
    std::string path = PathOf("sub\\data.bin");
    ASSERT_TRUE(ReplaceFileContent(path, "new"));
    EXPECT_EQ(ReadWhole(PathOf("sub/data.bin")), "new");
}

// Content in pieces is the pieces one after another: a difference inside
// any piece, across a boundary between pieces or in the length shows, and
// empty pieces change nothing. The pieces cross the reads' chunk size.
TEST_F(AtomicReplaceTest, ContentInPiecesIsComparedAsTheWholeContent)
{
    std::string whole(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<char>(i * 31 + i / 4096);
    const std::string path = PathOf("pieces.bin");
    WriteFile(path, whole);
    const std::string_view all(whole);
    const std::size_t cut1 = 1024 * 1024 - 3;
    const std::size_t cut2 = 2 * 1024 * 1024 + 5;
    const std::vector<std::string_view> split = {all.substr(0, cut1), all.substr(cut1, 0),
                                                 all.substr(cut1, cut2 - cut1), all.substr(cut2)};
    EXPECT_TRUE(FileHoldsPieces(path, split));
    // The pieces likely to differ are read first; the answer is the same.
    const std::vector<bool> lastFirst = {false, false, false, true};
    EXPECT_TRUE(FileHoldsPieces(path, split, &lastFirst));
    EXPECT_TRUE(FileHoldsPieces(path, {all}));
    EXPECT_TRUE(FileHoldsContent(path, all));

    struct Case {
        const char* what;
        std::size_t at; // the byte changed in a copy of the content
        std::size_t length;
    };
    const Case cases[] = {
        {"first byte", 0, whole.size()},
        {"last byte of a piece", cut1 - 1, whole.size()},
        {"first byte of a piece", cut1, whole.size()},
        {"middle of the last piece", cut2 + 1000, whole.size()},
        {"last byte", whole.size() - 1, whole.size()},
        {"one byte short", whole.size(), whole.size() - 1},
    };
    for (const Case& c : cases) {
        std::string other = whole.substr(0, c.length);
        if (c.at < other.size())
            other[c.at] = static_cast<char>(other[c.at] ^ 0x5A);
        const std::string_view view(other);
        const std::size_t end2 = std::min(cut2, view.size());
        const std::vector<std::string_view> pieces = {view.substr(0, cut1), view.substr(cut1, end2 - cut1),
                                                      view.substr(end2)};
        EXPECT_FALSE(FileHoldsPieces(path, pieces)) << c.what;
        for (const std::vector<bool>& first : {std::vector<bool>{true}, std::vector<bool>{false, true, false}}) {
            EXPECT_FALSE(FileHoldsPieces(path, pieces, &first)) << c.what;
        }
    }
    EXPECT_FALSE(FileHoldsPieces(PathOf("missing.bin"), split));
}

// Pieces of sizes 0 to 999 bytes cut from a patterned content, more of
// them than one gathered write takes, with a large piece in the middle.
std::vector<std::string> ManyPieces(std::size_t count)
{
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = i == count / 2 ? 3 * 1024 * 1024 + 7 : (i * 7919) % 1000;
        std::string piece(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            piece[k] = static_cast<char>(i * 13 + k);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<std::string_view> ViewsOf(const std::vector<std::string>& pieces)
{
    return {pieces.begin(), pieces.end()};
}

std::string Joined(const std::vector<std::string>& pieces)
{
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    return whole;
}

// What a save writes in pieces is the pieces one after another, whatever
// their number (beyond what one system call takes), their sizes (empty
// ones among them) and the bytes written before and after them.
TEST_F(AtomicReplaceTest, ContentWrittenInPiecesIsThePiecesOneAfterAnother)
{
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"more pieces than a call takes", ManyPieces(2500), "", ""},
        {"after and before plain writes", ManyPieces(40), "head", "tail"},
        {"one piece", {std::string("only")}, "", ""},
        {"empty pieces only", {std::string(), std::string()}, "", ""},
        {"no pieces", {}, "x", ""},
    };
    const std::string path = PathOf("pieces.bin");
    for (const Case& c : cases) {
        WriteFile(path, "old content");
        CAtomicReplace replace(path);
        ASSERT_TRUE(replace.Begin()) << c.what;
        ASSERT_TRUE(replace.Write(c.before.data(), c.before.size())) << c.what;
        ASSERT_TRUE(replace.WritePieces(ViewsOf(c.pieces))) << c.what;
        ASSERT_TRUE(replace.Write(c.after.data(), c.after.size())) << c.what;
        EXPECT_EQ(ReadWhole(path), "old content") << c.what;
        ASSERT_TRUE(replace.Commit()) << c.what;
        EXPECT_EQ(ReadWhole(path), c.before + Joined(c.pieces) + c.after) << c.what;
    }
    EXPECT_TRUE(StrayTemporaries(m_dir, "pieces.bin").empty());
}

// A limit reached inside a piece stops the write there: the save fails
// with the reason and the old file stays, with no temporary left.
TEST_F(AtomicReplaceTest, PiecesPastTheFileSizeLimitFailTheSaveAndKeepTheOldFile)
{
    const std::string path = PathOf("limited.bin");
    WriteFile(path, "old content");
    const std::vector<std::string> pieces(300, std::string(1000, 'p'));
    const bool failedWithReason = SaveUnderFileSizeLimit(64 * 1024, [&] {
        CAtomicReplace replace(path);
        return replace.Begin() && !replace.WritePieces(ViewsOf(pieces)) && replace.GetError() == EFBIG &&
               !replace.Commit();
    });
    EXPECT_TRUE(failedWithReason);
    EXPECT_EQ(ReadWhole(path), "old content");
    EXPECT_TRUE(StrayTemporaries(m_dir, "limited.bin").empty());
}

// How many of the file's pages the page cache holds.
std::size_t ResidentPages(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0)
        return 0;
    const auto size = static_cast<std::size_t>(info.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return 0;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> held((size + page - 1) / page);
    std::size_t count = 0;
    if (::mincore(mapped, size, held.data()) == 0) {
        for (unsigned char state : held)
            count += state & 1;
    }
    ::munmap(mapped, size);
    return count;
}

// Releasing the replaced file's cache frees its pages and nothing else:
// its content stays whole whether the save then goes on or is dropped, and
// a save of a file that does not exist yet goes on as before.
TEST_F(AtomicReplaceTest, ReleasingTheTargetsCacheKeepsItsContent)
{
    const std::string path = PathOf("cached.bin");
    const std::string old = Content('o') + Content('l');
    ASSERT_TRUE(ReplaceFileContent(path, old));
    struct statfs where {};
    ASSERT_EQ(::statfs(path.c_str(), &where), 0);
    // tmpfs pages are the files themselves: nothing is released there.
    const bool releasable = where.f_type != 0x01021994;
    ASSERT_EQ(ReadWhole(path), old);
    const bool cached = ResidentPages(path) > 0;
    for (bool commit : {false, true}) {
        CAtomicReplace replace(path);
        ASSERT_TRUE(replace.Begin());
        replace.ReleaseTargetCache();
        if (releasable && cached && !commit) {
            EXPECT_EQ(ResidentPages(path), 0u);
        }
        EXPECT_EQ(ReadWhole(path), old) << commit;
        ASSERT_TRUE(replace.Write("new", 3));
        if (commit) {
            ASSERT_TRUE(replace.Commit());
        }
    }
    EXPECT_EQ(ReadWhole(path), "new");

    const std::string fresh = PathOf("fresh.bin");
    CAtomicReplace replace(fresh);
    replace.ReleaseTargetCache();
    ASSERT_TRUE(replace.Begin());
    replace.ReleaseTargetCache();
    ASSERT_TRUE(replace.WritePieces({"fr", "esh"}));
    ASSERT_TRUE(replace.Commit());
    EXPECT_EQ(ReadWhole(fresh), "fresh");
}

TEST(TemporaryNames, OnlyTheSaveTemporariesOfThatFileMatch)
{
    struct Case {
        const char* entry;
        bool matches;
    };
    const Case cases[] = {
        {".data.ini.~a1B2c3", true},  {"data.ini.~a1B2c3", true},   {".data.ini.part-a1B2c3", true},
        {"data.ini.saving", true},     {"data.ini", false},          {".data.ini.~a1B2c", false},
        {".data.ini.~a1B2c3d", false}, {".data.ini.~a1-2c3", false}, {".other.ini.~a1B2c3", false},
        {"xdata.ini.~a1B2c3", false},  {".data.ini.bak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryNameOf(c.entry, "data.ini"), c.matches) << c.entry;
}

TEST(TemporaryNames, TemporariesOfAKindAreThoseOfFilesEndingInItsExtension)
{
    struct Case {
        const char* entry;
        bool matches;
    };
    const Case cases[] = {
        {".out_312.cap.~a1B2c3", true}, {"out_312.cap.~a1B2c3", true},   {".out.cap.part-a1B2c3", true},
        {"out.cap.saving", true},       {"out_312.cap", false},          {".cap.~a1B2c3", false},
        {".out.capx.~a1B2c3", false},   {".out.cap.~a1B2c", false},      {".out.xml.~a1B2c3", false},
        {".out.cap.~a1B2c3.bak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryOfKind(c.entry, ".cap"), c.matches) << c.entry;
    EXPECT_FALSE(IsTemporaryOfKind(".out.cap.~a1B2c3", ""));
}

} // namespace
