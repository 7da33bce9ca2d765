// The transparent picture control: which pixels let the parent show
// through, what a bitmap smaller than the control leaves, and a control
// without a bitmap.

#include "CoreUiTest.h"

#include "core/ui/CTransparentImage.h"
#include "platform/ui/CBitmap.h"
#include "tests/support/Screenshot.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <memory>

namespace {

// The parent's background, which transparent pixels let through.
const QColor kParentColor(0, 128, 0);

class TransparentImageTest : public CoreUiTest {
protected:
    void SetUp() override
    {
        CoreUiTest::SetUp();
        panel = std::make_unique<CWnd>();
        ASSERT_TRUE(panel->Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 120, 80), nullptr, 0));
        panel->m_hWnd->setAutoFillBackground(true);
        QPalette palette = panel->m_hWnd->palette();
        palette.setColor(QPalette::Window, kParentColor);
        panel->m_hWnd->setPalette(palette);
    }

    void TearDown() override
    {
        panel->DestroyWindow();
        panel.reset();
        CoreUiTest::TearDown();
    }

    // A control at (10, 10), 40 x 30, showing the bitmap.
    void MakeControl(CTransparentImage& control, const QImage& bitmap)
    {
        ASSERT_TRUE(control.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 40), panel.get(), 1001));
        if (!bitmap.isNull()) {
            CBitmap picture;
            ASSERT_TRUE(picture.Attach(bitmap));
            control.SetBitmap(picture);
        }
    }

    QColor PixelAt(int x, int y) const { return panel->m_hWnd->grab().toImage().pixelColor(x, y); }

    std::unique_ptr<CWnd> panel;
};

TEST_F(TransparentImageTest, OnlyExactMagentaAndUncoveredAreaAreTransparent)
{
    // 20 x 10: columns 0-4 magenta, 5-9 one step off magenta, 10-19 blue.
    QImage bitmap(20, 10, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 0, 255));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x)
            bitmap.setPixelColor(x, y, QColor(255, 0, 255));
        for (int x = 5; x < 10; ++x)
            bitmap.setPixelColor(x, y, QColor(254, 0, 255));
    }
    CTransparentImage control;
    EXPECT_EQ(control.m_crTransparent, RGB(255, 0, 255));
    MakeControl(control, bitmap);
    const struct {
        const char* where;
        int x;
        int y;
        QColor expected;
    } cases[] = {
        {"magenta", 12, 12, kParentColor},
        {"almost magenta", 17, 12, QColor(254, 0, 255)},
        {"blue", 25, 15, QColor(0, 0, 255)},
        {"right of the bitmap", 40, 12, kParentColor},
        {"below the bitmap", 12, 30, kParentColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(PixelAt(c.x, c.y), c.expected);
    }
    quorix_test::SaveScreenshot(panel->m_hWnd, "transparent-image.png");
}

TEST_F(TransparentImageTest, AnotherTransparentColourLeavesMagentaDrawn)
{
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(QColor(255, 0, 255));
    for (int x = 5; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            bitmap.setPixelColor(x, y, QColor(255, 255, 0));
    CTransparentImage control;
    control.m_crTransparent = RGB(255, 255, 0);
    MakeControl(control, bitmap);
    EXPECT_EQ(PixelAt(12, 12), QColor(255, 0, 255));
    EXPECT_EQ(PixelAt(17, 12), kParentColor);
}

TEST_F(TransparentImageTest, WithoutBitmapPaintsAsPlainStatic)
{
    CTransparentImage control;
    MakeControl(control, QImage());
    EXPECT_TRUE(control.GetBitmapImage().isNull());
    // A plain label leaves the parent's background as it is.
    EXPECT_EQ(PixelAt(20, 20), kParentColor);
}

} // namespace
