// The MDI background: the wallpaper over the whole area and the text at its
// place in its colour.

#include "ShellTest.h"

#include "platform/ui/CFrameWnd.h"
#include "shell/CMyBackgroundPainter.h"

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
    EXPECT_TRUE(frame->m_hWnd->grab().save("MyBackgroundPainter.png"));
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
