// The pictures of commands named in a resource folder's icons/*.json: what
// a bad entry does to loading, and that a named picture is one.

#include "platform/ui/CommandIcons.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/UiTest.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using CommandIconsTest = UiTest;

bool WriteIconsFile(const QDir& folder, const QByteArray& text)
{
    if (!folder.mkpath("icons"))
        return false;
    QFile file(folder.filePath("icons/commands.json"));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

TEST_F(CommandIconsTest, ATestResourceNamesAThemePictureAndAFileOfItsOwn)
{
    const QIcon theme = AfxCommandIcon(57600);
    const QIcon file = AfxCommandIcon(41001);
    ASSERT_FALSE(theme.isNull()) << "is the " << kAfxFallbackIconTheme << " icon theme installed?";
    ASSERT_FALSE(file.isNull());
    EXPECT_FALSE(theme.pixmap(16, 16).isNull());
    EXPECT_EQ(file.pixmap(16, 16).toImage().pixelColor(8, 8), QColor("#3465a4"));
    // A command the file does not name has none.
    EXPECT_TRUE(AfxCommandIcon(57601).isNull());
}

TEST_F(CommandIconsTest, BadEntriesAreListedAndTheGoodOnesKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    ASSERT_TRUE(WriteIconsFile(dir, R"({ "icons": [
        {"command": 47001, "theme": "go-top"},
        {"command": 47002},
        {"command": 47003, "theme": "go-top", "file": "x.svg"},
        {"command": 47004, "file": "missing.svg"},
        {"command": 47005, "file": "../strings/x.svg"},
        {"theme": "go-top"},
        {"command": 47001, "theme": "go-bottom"}
    ] })"));
    CString errors;
    EXPECT_FALSE(AfxLoadResourceFolder(AfxFromQt(dir.absolutePath()), &errors));
    const QStringList lines = AfxToQt(errors).split('\n');
    EXPECT_EQ(lines.size(), 6) << errors.GetString();
    EXPECT_TRUE(AfxToQt(errors).contains("missing.svg")) << errors.GetString();
    EXPECT_TRUE(AfxToQt(errors).contains("named twice")) << errors.GetString();
    EXPECT_EQ(AfxFindCommandPictureName(47001).themeName, "go-top");
    for (UINT nID : {47002u, 47003u, 47004u, 47005u}) {
        EXPECT_TRUE(AfxFindCommandPictureName(nID).themeName.IsEmpty()) << nID;
        EXPECT_TRUE(AfxFindCommandPictureName(nID).file.IsEmpty()) << nID;
    }
}
