// The true-colour tool bar: bitmap strips cut into button images with
// light grey transparent, the three lists set in order and the first
// failure stopping the rest.

#include "tests/support/ShellTest.h"

#include "platform/ui/CFrameWnd.h"
#include "shell/CTrueColorCoolToolBar.h"
#include "tests/core/CoreTempDir.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <memory>

namespace {

constexpr UINT kStrip = 9101;       // 384 x 24: sixteen 24-pixel images
constexpr UINT kHotStrip = 9102;    // the same strip, another colour
constexpr UINT kNarrowStrip = 9103; // 48 x 16
constexpr UINT kMissing = 9199;

const QColor kGrey(215, 215, 215);

// Each 24-pixel image is a colour of its own with a grey left half.
QImage Strip(int width, int height, int shade)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, (x % 24) < 12 ? kGrey : QColor(shade, x / 24 * 10, 0));
    return image;
}

class TrueColorToolBarTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const std::filesystem::path resources = std::filesystem::path(folder.Path()) / "resources";
        const std::filesystem::path bitmaps = resources / "bitmaps";
        std::filesystem::create_directories(bitmaps);
        ASSERT_TRUE(Strip(384, 24, 100).save(QString::fromStdString((bitmaps / "9101.png").string())));
        ASSERT_TRUE(Strip(384, 24, 200).save(QString::fromStdString((bitmaps / "9102.png").string())));
        ASSERT_TRUE(Strip(48, 16, 50).save(QString::fromStdString((bitmaps / "9103.png").string())));
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(resources.c_str(), &errors)) << errors.GetString();

        frame = new CFrameWnd; // it deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "bars"));
        ASSERT_TRUE(bar.CreateEx(frame));
        const UINT buttons[] = {101, 102, 0, 103};
        ASSERT_TRUE(bar.SetButtons(buttons, 4));
    }

    void TearDown() override
    {
        bar.DestroyWindow();
        frame->DestroyWindow();
        ShellTest::TearDown();
    }

    static QImage ImageOf(const CImageList* list, int nImage)
    {
        const QIcon icon = list->Icon(nImage);
        return icon.pixmap(icon.availableSizes().front()).toImage();
    }

    CCoreTempDir folder;
    CFrameWnd* frame = nullptr;
    CTrueColorCoolToolBar bar;
};

TEST_F(TrueColorToolBarTest, StripIsCutIntoButtonWideImagesWithGreyTransparent)
{
    ASSERT_EQ(bar.SetTrueColorImages(24, kStrip, kHotStrip, kStrip), 1);
    const CImageList* normal = bar.GetImageListOf(CTrueColorCoolToolBar::TB_SETIMAGELIST);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetImageCount(), 16);
    const QImage third = ImageOf(normal, 2);
    EXPECT_EQ(third.size(), QSize(24, 24));
    EXPECT_EQ(third.pixelColor(3, 3).alpha(), 0);           // the grey half
    EXPECT_EQ(third.pixelColor(20, 3), QColor(100, 20, 0)); // its own colour
    const QImage hot = ImageOf(bar.GetImageListOf(CTrueColorCoolToolBar::TB_SETHOTIMAGELIST), 2);
    EXPECT_EQ(hot.pixelColor(20, 3), QColor(200, 20, 0));
    // The buttons show them, the separator takes none.
    EXPECT_EQ(bar.GetButtonImage(3).pixelColor(20, 3), QColor(100, 20, 0));
}

TEST_F(TrueColorToolBarTest, ListsAreSetInOrderUntilTheFirstFailure)
{
    const struct {
        const char* name;
        UINT hot;
        UINT disabled;
        int result;
        bool hotSet;
        bool disabledSet;
    } cases[] = {
        {"normal only", 0, 0, 1, false, false},
        {"normal and disabled", 0, kStrip, 1, false, true},
        {"hot missing stops", kMissing, kStrip, 0, false, false},
        {"disabled missing", kHotStrip, kMissing, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTrueColorCoolToolBar fresh;
        ASSERT_TRUE(fresh.CreateEx(frame));
        const UINT buttons[] = {101, 102};
        ASSERT_TRUE(fresh.SetButtons(buttons, 2));
        EXPECT_EQ(fresh.SetTrueColorImages(24, kStrip, c.hot, c.disabled), c.result);
        EXPECT_NE(fresh.GetImageListOf(CTrueColorCoolToolBar::TB_SETIMAGELIST), nullptr);
        EXPECT_EQ(fresh.GetImageListOf(CTrueColorCoolToolBar::TB_SETHOTIMAGELIST) != nullptr, c.hotSet);
        EXPECT_EQ(fresh.GetImageListOf(CTrueColorCoolToolBar::TB_SETDISABLEDIMAGELIST) != nullptr, c.disabledSet);
        fresh.DestroyWindow();
    }
    EXPECT_EQ(bar.SetTrueColorImages(24, kMissing, kStrip, kStrip), 0);
    EXPECT_EQ(bar.GetImageListOf(CTrueColorCoolToolBar::TB_SETIMAGELIST), nullptr);
}

TEST_F(TrueColorToolBarTest, ImageHeightIsTheBitmapsAndAnUnknownMessageIsRefused)
{
    EXPECT_EQ(bar.LoadToolbarImageList(CTrueColorCoolToolBar::TB_SETIMAGELIST, kNarrowStrip, 16), 1);
    const CImageList* normal = bar.GetImageListOf(CTrueColorCoolToolBar::TB_SETIMAGELIST);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetImageCount(), 3);
    EXPECT_EQ(ImageOf(normal, 0).size(), QSize(16, 16));
    EXPECT_EQ(bar.LoadToolbarImageList(1077, kStrip, 24), 0);
    EXPECT_EQ(bar.LoadToolbarImageList(CTrueColorCoolToolBar::TB_SETHOTIMAGELIST, kStrip, 0), 0);
}

} // namespace
