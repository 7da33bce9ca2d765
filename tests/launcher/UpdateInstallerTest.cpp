// The update installer on archives written by Python's tarfile: a good
// update installs files equal to the archive's, and every bad one (names
// outside the tree, links, devices, damaged or cut short, too large) is
// refused whole with the installation unchanged, as is one that would put a
// file where a folder stands; what killed installs leave beside the
// installation is cleared by the next recovery, unless another install runs.

#include "launcher/CUpdateInstaller.h"

#include "LauncherTestSupport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace launchertest;

class UpdateInstallerTest : public ::testing::Test {
protected:
    TestFolder tmp;
    fs::path root = MakeInstallation(tmp.Make("install"));
    fs::path archive = tmp.Path() / "quorixupdate.tar.gz";

    // No staging folder is left beside the installation.
    bool NothingLeftBeside() const
    {
        for (const auto& entry : fs::directory_iterator(root)) {
            if (entry.path().filename().string().rfind(".quorix-update", 0) == 0)
                return false;
        }
        return true;
    }
};

TEST_F(UpdateInstallerTest, AGoodUpdateInstallsTheArchivesFilesAndKeepsTheOthers)
{
    const fs::path expected = tmp.Make("expected");
    MakeUpdate("good", archive, expected);
    CUpdateInstaller installer(root.string());
    std::string error;
    ASSERT_TRUE(installer.Install(archive.string(), error)) << error;
    EXPECT_EQ(CompareInstalled(expected, root), "");
    EXPECT_EQ(installer.GetFiles().size(), 4u);
    EXPECT_TRUE(IsExecutable(root / "bin/quorix"));
    EXPECT_FALSE(IsExecutable(root / "share/quorix/DEVLIB/lib.xml"));
    EXPECT_EQ(ReadWholeFile(root / "share/quorix/keep.txt"), "kept\n");
    EXPECT_TRUE(NothingLeftBeside());
}

TEST_F(UpdateInstallerTest, ABadUpdateIsRefusedWholeAndChangesNothing)
{
    struct Case {
        const char* kind;
        const char* reason; // a part of the error
    };
    const Case cases[] = {
        {"absolute", "outside bin/ and share/quorix/"},
        {"dotdot", "outside bin/ and share/quorix/"},
        {"outside", "outside bin/ and share/quorix/"},
        {"symlink", "not a plain file"},
        {"hardlink", "not a plain file"},
        {"device", "not a plain file"},
        {"fifo", "not a plain file"},
        {"duplicate", "twice"},
        {"empty", "no files"},
        {"big", "larger than"},
        {"cut-20", "damaged or cut short"},
        {"cut-60", "damaged or cut short"},
        {"cut-99", "damaged or cut short"},
    };
    CUpdateInstaller::Limits limits;
    limits.maxFileBytes = 200000;
    const auto before = TreeOf(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MakeUpdate(c.kind, archive);
        CUpdateInstaller installer(root.string(), limits);
        std::string error;
        EXPECT_FALSE(installer.Install(archive.string(), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(TreeOf(root), before);
        EXPECT_FALSE(fs::exists(tmp.Path() / "escape.txt"));
    }
}

TEST_F(UpdateInstallerTest, TheUpdatesSizeLimitsHold)
{
    MakeUpdate("good", archive);
    const auto before = TreeOf(root);
    struct Case {
        const char* name;
        CUpdateInstaller::Limits limits;
    };
    CUpdateInstaller::Limits small;
    const Case cases[] = {
        {"archive", {100, small.maxFileBytes, small.maxTotalBytes, small.maxEntries}},
        {"one file", {small.maxArchiveBytes, 5000, small.maxTotalBytes, small.maxEntries}},
        {"all files", {small.maxArchiveBytes, small.maxFileBytes, 10000, small.maxEntries}},
        {"entries", {small.maxArchiveBytes, small.maxFileBytes, small.maxTotalBytes, 3}},
    };
    for (const Case& c : cases) {
        CUpdateInstaller installer(root.string(), c.limits);
        std::string error;
        EXPECT_FALSE(installer.Install(archive.string(), error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(TreeOf(root), before) << c.name;
    }
}

TEST_F(UpdateInstallerTest, AFolderWhereTheUpdateHasAFileRefusesItWhole)
{
    // bin/quorix comes first in the archive; the folder share/quorix/DEVLIB
    // stands where the update has a file.
    MakeUpdate("clash", archive);
    const auto before = TreeOf(root);
    CUpdateInstaller installer(root.string());
    std::string error;
    EXPECT_FALSE(installer.Install(archive.string(), error));
    EXPECT_NE(error.find("share/quorix/DEVLIB"), std::string::npos) << error;
    EXPECT_NE(error.find("as it was"), std::string::npos) << error;
    EXPECT_EQ(TreeOf(root), before);
    EXPECT_EQ(ReadWholeFile(root / "bin/quorix"), kOldProgram);
    EXPECT_TRUE(NothingLeftBeside());
}

TEST_F(UpdateInstallerTest, RecoveryRemovesWhatKilledInstallsLeftAndKeepsADamagedJournal)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string journal; // empty: none
        bool bRecovered;
    };
    const Case cases[] = {
        {"killed while unpacking", "", true},
        {"a damaged journal", "quorix-update-journal\0apply\0Rbin/quo"s, false},
        {"a journal naming a file outside", "quorix-update-journal\0apply\0R../escape.txt\0end\0"s, false},
    };
    const auto before = TreeOf(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path staging = root / ".quorix-update-999999";
        fs::remove_all(staging);
        WriteWholeFile(staging / "new/bin/quorix", "half\n");
        WriteWholeFile(tmp.Path() / "escape.txt", "outside\n");
        if (!c.journal.empty())
            WriteWholeFile(staging / "journal", c.journal);
        CUpdateInstaller installer(root.string());
        std::string error;
        EXPECT_EQ(installer.Recover(error), c.bRecovered) << error;
        EXPECT_EQ(NothingLeftBeside(), c.bRecovered);
        if (!c.bRecovered) {
            EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        }
        EXPECT_EQ(ReadWholeFile(tmp.Path() / "escape.txt"), "outside\n");
        fs::remove_all(staging);
        EXPECT_EQ(TreeOf(root), before);
    }
}

TEST_F(UpdateInstallerTest, WhileAnInstallRunsNoOtherInstallsOrClearsItsFolder)
{
    MakeUpdate("good", archive);
    const fs::path staging = tmp.Make("install/.quorix-update-999999/new");
    const auto before = TreeOf(root);
    // The lock a running install holds.
    const int held = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    CUpdateInstaller installer(root.string());
    std::string error;
    EXPECT_TRUE(installer.Recover(error)) << error;
    EXPECT_FALSE(installer.Install(archive.string(), error));
    EXPECT_NE(error.find("Another update"), std::string::npos) << error;
    EXPECT_EQ(TreeOf(root), before);

    ::close(held);
    ASSERT_TRUE(installer.Install(archive.string(), error)) << error;
    EXPECT_TRUE(NothingLeftBeside()) << "the killed install's folder goes with the next install";
    EXPECT_NE(ReadWholeFile(root / "bin/quorix"), kOldProgram);
}

TEST_F(UpdateInstallerTest, NamesInsideTheTreeOnly)
{
    struct Case {
        const char* name;
        bool bDirectory;
        const char* clean; // null: refused
    };
    const Case cases[] = {
        {"bin/quorix", false, "bin/quorix"},
        {"./bin/quorix", false, "bin/quorix"},
        {"share/quorix/a/b.txt", false, "share/quorix/a/b.txt"},
        {"share/quorix/", true, "share/quorix"},
        {"share", true, "share"},
        {"share/other/x", false, nullptr},
        {"share/quorixx/x", false, nullptr},
        {"bin", false, nullptr},
        {"bin/", false, nullptr},
        {"/bin/quorix", false, nullptr},
        {"bin/../bin/quorix", false, nullptr},
        {"bin/./quorix", false, nullptr},
        {"bin//quorix", false, nullptr},
        {"..", true, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        std::string clean;
        const bool accepted = CUpdateInstaller::CleanName(c.name, c.bDirectory, clean);
        EXPECT_EQ(accepted, c.clean != nullptr) << c.name;
        if (accepted && c.clean != nullptr) {
            EXPECT_EQ(clean, c.clean) << c.name;
        }
    }
}

} // namespace
