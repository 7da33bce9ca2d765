// Bitmaps from files: loading and size, and drawing with one colour left out.

#include "tests/support/ShellTest.h"

#include "platform/ui/CBitmap.h"
#include "platform/ui/CDC.h"
#include "shell/BitmapFileOps.h"
#include "tests/support/Screenshot.h"

#include <QImage>
#include <QTemporaryDir>
#include <QPainter>

namespace {

class BitmapFileOpsTest : public ShellTest {};

// A 6 x 4 picture: magenta with a blue 2 x 2 square at (2, 1).
QImage SamplePicture()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 4; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

TEST_F(BitmapFileOpsTest, LoadsAFileAtItsOwnSizeAndReplacesTheOldPicture)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString sample = folder.filePath("sample.bmp");
    ASSERT_TRUE(SamplePicture().save(sample));
    CBitmap bitmap;
    EXPECT_EQ(GetBitmapWidth(bitmap), 0);
    ASSERT_TRUE(LoadBitmapFromFile(bitmap, sample.toUtf8().constData()));
    EXPECT_EQ(GetBitmapWidth(bitmap), 6);
    EXPECT_EQ(GetBitmapHeight(bitmap), 4);

    EXPECT_FALSE(LoadBitmapFromFile(bitmap, folder.filePath("missing.bmp").toUtf8().constData()));
    EXPECT_FALSE(bitmap.GetSafeHandle()) << "a failed load leaves no stale picture";
    EXPECT_EQ(GetBitmapHeight(bitmap), 0);
}

TEST_F(BitmapFileOpsTest, TransparentColourLeavesTheDestinationAsItWas)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(SamplePicture()));
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::green);
    {
        QPainter painter(&target);
        CDC dc(&painter);
        DrawBitmapTransparent(bitmap, &dc, 1, 1, RGB(255, 0, 255));
    }
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(3, 2), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(4, 3), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(6, 4), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::green));
    target.scaled(100, 100).save(quorix_test::ScreenshotPath("BitmapTransparent.png"));
}

} // namespace
