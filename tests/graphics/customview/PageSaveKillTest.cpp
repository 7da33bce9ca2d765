// A custom page saved by a program that is killed at random points of its
// saves: after every kill the page file is the old page or a whole new one
// that loads, and the next save clears what the killed ones left behind.

#include "graphics/customview/CQuorixCustomDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KillDuringSave.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kOldPageRectangles = 50;
constexpr int kNewPageRectangles = 2000;
// A round costs a fork and a few saves.
constexpr int kPageKillRounds = 20;

// The rectangles of the page file as the program reads it; -1 when it does
// not load.
int LoadedPageRectangles(const std::string& path)
{
    CQuorixCustomDoc doc;
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return -1;
    try {
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    return static_cast<int>(doc.GetDrawingLayer().size());
}

bool SavePageOnce(const std::string& path, int rectangles)
{
    return RunCommand({QUORIX_PAGE_SAVER, path, std::to_string(rectangles), "once"}, 60000).Succeeded();
}

TEST(PageSaveKillTest, AKilledSaveLeavesTheOldPageOrAWholeNewOne)
{
    TestApplication();
    QTemporaryDir folder;
    const std::string path = folder.filePath("north.cvw").toStdString();
    ASSERT_TRUE(SavePageOnce(path, kOldPageRectangles));
    const std::string old = ReadTextFile(path);
    ASSERT_EQ(LoadedPageRectangles(path), kOldPageRectangles);

    const auto check = [&]() -> std::string {
        if (ReadTextFile(path) == old)
            return "";
        const int loaded = LoadedPageRectangles(path);
        if (loaded < 0)
            return "the page does not load (" + std::to_string(ReadTextFile(path).size()) + " bytes)";
        return loaded == kNewPageRectangles ? "" : "the page loads " + std::to_string(loaded) + " rectangles";
    };
    const KillDuringSaveResult result = RunKillDuringSave(
        {QUORIX_PAGE_SAVER, path, std::to_string(kNewPageRectangles), "rounds"}, kPageKillRounds, 4177, check);
    EXPECT_EQ(result.faults, std::vector<std::string>{});
    EXPECT_EQ(result.rounds, kPageKillRounds);
    EXPECT_GT(result.killedInSave, 0) << "no kill came during a save";

    ASSERT_TRUE(SavePageOnce(path, kNewPageRectangles));
    EXPECT_EQ(LoadedPageRectangles(path), kNewPageRectangles);
    EXPECT_EQ(SaveTemporariesBeside(folder.path().toStdString(), "north.cvw"), std::vector<std::string>{});
}

} // namespace
