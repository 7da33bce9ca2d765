// The MDI background: the wallpaper over the whole area and the text at its
// place in its colour.

#include "tests/support/ShellTest.h"

#include "platform/ui/CFrameWnd.h"
#include "shell/CMyBackgroundPainter.h"
#include "tests/support/Screenshot.h"

#include <QImage>
#include <QMdiArea>
#include <QPixmap>

namespace {

class MyBackgroundPainterTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Quorix", WS_OVERLAPPEDWINDOW, CRect(0, 0, 520, 300)));
        frame->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        frame->DestroyWindow();
        ShellTest::TearDown();
    }

    QImage Background() const { return frame->GetMdiArea()->viewport()->grab().toImage(); }

    // How many pixels of the colour lie in the rectangle.
    static int CountColour(const QImage& image, const QRect& rect, const QColor& colour)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
            for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }

    CMDIFrameWnd* frame = nullptr;
};

TEST_F(MyBackgroundPainterTest, TextAppearsAtItsPlaceOverTheWallpaper)
{
    CMyBackgroundPainter painter;
    ASSERT_TRUE(painter.Attach(frame));
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(QColor(20, 40, 90));
    painter.SetWallpaper(tile);

    const QColor text(151, 188, 232);
    QImage shot = Background();
    EXPECT_EQ(CountColour(shot, QRect(0, 0, 300, 60), text), 0);
    EXPECT_EQ(shot.pixelColor(400, 200), QColor(20, 40, 90));

    painter.SetText("Lake network");
    shot = Background();
    EXPECT_GT(CountColour(shot, QRect(16, 13, 280, 50), text), 50);
    EXPECT_EQ(CountColour(shot, QRect(0, 0, 16, 13), text), 0) << "nothing above or left of the text's place";
    EXPECT_EQ(shot.pixelColor(400, 200), QColor(20, 40, 90));
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "MyBackgroundPainter.png"));
}

// Where the picture covers the area for each way of painting it.
TEST_F(MyBackgroundPainterTest, PaintTypesPlaceThePicture)
{
    struct Case {
        COXBackgroundPainter::PaintType type;
        bool corner, centre, farCorner;
    };
    const Case cases[] = {{COXBackgroundPainter::Tile, true, true, true},
                          {COXBackgroundPainter::Stretch, true, true, true},
                          {COXBackgroundPainter::Center, false, true, false},
                          {COXBackgroundPainter::TopLeft, true, false, false}};
    const QColor picture(200, 30, 30);
    const QColor back(0, 128, 0);
    CMyBackgroundPainter painter;
    ASSERT_TRUE(painter.Attach(frame));
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(picture);
    painter.SetWallpaper(small);
    painter.SetBackColor(RGB(0, 128, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        painter.SetPaintType(c.type);
        const QImage shot = Background();
        const QPoint farCorner(shot.width() - 5, shot.height() - 5);
        EXPECT_EQ(shot.pixelColor(5, 5), c.corner ? picture : back);
        EXPECT_EQ(shot.pixelColor(shot.rect().center()), c.centre ? picture : back);
        EXPECT_EQ(shot.pixelColor(farCorner), c.farCorner ? picture : back);
    }
}

// A wallpaper set by name and one set by resource id are removed each on
// its own; the named one shows while both are set.
TEST_F(MyBackgroundPainterTest, WallpapersByNameAndByIdAreRemovedEachOnItsOwn)
{
    CMyBackgroundPainter painter;
    ASSERT_TRUE(painter.Attach(frame, "TESSEL_PROJECT"));
    const QImage named(QUORIX_SOURCE_DIR "/resources/bitmaps/TESSEL_PROJECT.png");
    const QImage byId(QUORIX_SOURCE_DIR "/resources/bitmaps/580.png");
    ASSERT_FALSE(named.isNull());
    ASSERT_FALSE(byId.isNull());
    const QPoint probe(30, 10); // where the two pictures differ
    ASSERT_NE(named.pixelColor(probe), byId.pixelColor(probe));
    EXPECT_TRUE(painter.HasWallpaper());
    EXPECT_EQ(Background().pixelColor(probe), named.pixelColor(probe));

    EXPECT_TRUE(painter.SetWallpaper(580u));
    EXPECT_EQ(Background().pixelColor(probe), named.pixelColor(probe));
    EXPECT_TRUE(painter.SetWallpaper(""));
    EXPECT_EQ(Background().pixelColor(probe), byId.pixelColor(probe));
    EXPECT_TRUE(painter.SetWallpaper(0u));
    EXPECT_FALSE(painter.HasWallpaper());
    EXPECT_EQ(Background().pixelColor(probe), QColor(128, 128, 128));

    // A name that is no resource, or a path, gives no wallpaper.
    for (const char* name : {"NO_SUCH_PICTURE", "../bitmaps/TESSEL_PROJECT"}) {
        EXPECT_FALSE(painter.SetWallpaper(name)) << name;
        EXPECT_FALSE(painter.HasWallpaper()) << name;
    }
}

TEST_F(MyBackgroundPainterTest, AttachNeedsAnMdiFrame)
{
    CMyBackgroundPainter painter;
    EXPECT_FALSE(painter.Attach(nullptr));
    EXPECT_EQ(painter.m_crText, RGB(151, 188, 232));
    EXPECT_EQ(painter.m_ptText, CPoint(16, 13));
    EXPECT_EQ(painter.m_font.family(), "Verdana");
    EXPECT_EQ(painter.m_font.weight(), QFont::Bold);
}

} // namespace
