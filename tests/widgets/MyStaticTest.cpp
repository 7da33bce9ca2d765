// The colour text controls: their colours, their background modes and the
// font that shrinks so a one-line text fits.

#include "tests/support/ShellTest.h"

#include "settings/CColorProp.h"
#include "tests/support/Screenshot.h"
#include "widgets/CMyStatic.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace {

constexpr UINT IDC_VALUE = 1200;
constexpr int kPanelWidth = 220;

class MyStaticTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        panel = std::make_unique<CWnd>();
        ASSERT_TRUE(panel->Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, kPanelWidth, 120), nullptr, 0));
        panel->m_hWnd->setAutoFillBackground(true);
        QPalette palette = panel->m_hWnd->palette();
        palette.setColor(QPalette::Window, Qt::red);
        panel->m_hWnd->setPalette(palette);
        QFont font;
        font.setPixelSize(20);
        panel->m_hWnd->setFont(font);
    }

    void TearDown() override
    {
        panel->DestroyWindow();
        panel.reset();
        ShellTest::TearDown();
    }

    // The panel as it looks now, with every child painted.
    QImage Shot() const { return panel->m_hWnd->grab().toImage(); }

    std::unique_ptr<CWnd> panel;
};

// Text of the given width in pixels at the panel's font.
CString TextOfWidth(const QFont& font, int width)
{
    CString text;
    const QFontMetrics metrics(font);
    while (metrics.horizontalAdvance(QString::fromUtf8(text.GetString())) < width)
        text += "8";
    return text;
}

TEST_F(MyStaticTest, StartsOpaqueWhiteWithBlueCentredSingleLineText)
{
    CMyStatic value;
    EXPECT_EQ(value.m_crBack, RGB(255, 255, 255));
    EXPECT_EQ(value.m_crText, RGB(0, 0, 255));
    EXPECT_EQ(value.m_nBkMode, OPAQUE);
    EXPECT_EQ(value.m_nFormat, 37u);
}

TEST_F(MyStaticTest, SetColorsTakesTheNormalPairAndMode)
{
    CColorProp colors;
    colors.m_crText = RGB(10, 20, 30);
    colors.m_crBack = RGB(40, 50, 60);
    colors.m_crAlarmText = RGB(1, 1, 1);
    colors.m_nOpaque = 0;
    CMyStatic value;
    value.SetColors(colors);
    EXPECT_EQ(value.m_crText, RGB(10, 20, 30));
    EXPECT_EQ(value.m_crBack, RGB(40, 50, 60));
    EXPECT_EQ(value.m_nBkMode, TRANSPARENT);

    CMyEdit edit;
    colors.m_nOpaque = 256;
    edit.SetColors(colors);
    EXPECT_EQ(edit.m_nBkMode, OPAQUE);
    EXPECT_EQ(edit.GetBrushColor(), RGB(40, 50, 60));
}

TEST_F(MyStaticTest, TextTwiceTheWidthIsDrawnAtHalfHeight)
{
    CMyStatic value;
    ASSERT_TRUE(value.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), panel.get(), IDC_VALUE));
    const QFont font = value.m_hWnd->font();
    value.SetWindowText(TextOfWidth(font, 200));
    const int textWidth = QFontMetrics(font).horizontalAdvance(value.m_hWnd->property("text").toString());

    QFont fitted;
    ASSERT_TRUE(value.GetPaintFont(fitted));
    EXPECT_EQ(fitted.pixelSize(), 20 * 100 / textWidth);
    EXPECT_LE(fitted.pixelSize(), 10);

    value.m_nFormat = DT_CENTER | DT_WORDBREAK;
    ASSERT_TRUE(value.GetPaintFont(fitted));
    EXPECT_EQ(fitted.pixelSize(), 20) << "a multi-line format keeps the full size";

    value.m_nFormat = CMyStatic::DefaultFormat;
    value.SetWindowText("88");
    ASSERT_TRUE(value.GetPaintFont(fitted));
    EXPECT_EQ(fitted.pixelSize(), 20) << "a text that fits keeps the full size";
}

TEST_F(MyStaticTest, TextFarTooWideForAnyFontIsNotDrawn)
{
    CMyStatic value;
    ASSERT_TRUE(value.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 2, 30), panel.get(), IDC_VALUE));
    value.SetWindowText(TextOfWidth(value.m_hWnd->font(), 100));
    QFont fitted;
    EXPECT_FALSE(value.GetPaintFont(fitted));
}

TEST_F(MyStaticTest, TransparentModeLeavesTheParentBackground)
{
    CMyStatic value;
    ASSERT_TRUE(value.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), panel.get(), IDC_VALUE));
    value.m_crBack = RGB(0, 255, 0);
    EXPECT_EQ(Shot().pixelColor(12, 12).name().toStdString(), QColor(Qt::green).name().toStdString());
    value.m_nBkMode = TRANSPARENT;
    value.Invalidate();
    EXPECT_EQ(Shot().pixelColor(12, 12).name().toStdString(), QColor(Qt::red).name().toStdString());
}

TEST_F(MyStaticTest, EditPaintsItsColoursUntilFocused)
{
    CMyEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 80), panel.get(), IDC_VALUE));
    CColorProp colors;
    colors.m_crBack = RGB(255, 255, 0);
    edit.SetColors(colors);
    edit.SetWindowText("12.5");
    EXPECT_EQ(Shot().pixelColor(12, 52).name().toStdString(), QColor(Qt::yellow).name().toStdString());
    colors.m_nOpaque = 0;
    edit.SetColors(colors);
    EXPECT_EQ(Shot().pixelColor(12, 52).name().toStdString(), QColor(Qt::red).name().toStdString());
}

TEST_F(MyStaticTest, Screenshot)
{
    CMyStatic label;
    CMyStatic value;
    CMyEdit edit;
    ASSERT_TRUE(label.Create("Water level (m)", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 35), panel.get(), 1));
    ASSERT_TRUE(value.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 70), panel.get(), 2));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 80, 210, 110), panel.get(), 3));
    CColorProp alarm;
    alarm.m_crText = RGB(255, 255, 255);
    alarm.m_crBack = RGB(180, 0, 0);
    value.SetColors(alarm);
    value.SetWindowText("1234567.891 m3/s");
    label.m_nBkMode = TRANSPARENT;
    edit.SetWindowText("Lake Outlet");
    EXPECT_TRUE(quorix_test::SaveScreenshot(panel->m_hWnd, "MyStatic.png"));
}

} // namespace
