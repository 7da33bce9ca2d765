// The live-value box and its label: the colour pair each takes from a
// colour set, the backgrounds they paint or leave to the parent, and the
// font that shrinks so a one-line text fits.

#include "tests/support/ShellTest.h"

#include "settings/CColorProp.h"
#include "shell/CLabelWnd.h"
#include "shell/CValWnd.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

namespace {

constexpr int kFontPixels = 20;

class ValueLabelWndTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        panel = std::make_unique<CWnd>();
        ASSERT_TRUE(panel->Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 240, 120), nullptr, 0));
        panel->m_hWnd->setAutoFillBackground(true);
        QPalette palette = panel->m_hWnd->palette();
        palette.setColor(QPalette::Window, Qt::red);
        panel->m_hWnd->setPalette(palette);
        QFont font;
        font.setPixelSize(kFontPixels);
        panel->m_hWnd->setFont(font);
    }

    void TearDown() override
    {
        panel->DestroyWindow();
        panel.reset();
        ShellTest::TearDown();
    }

    std::string PixelAt(int x, int y) const
    {
        return panel->m_hWnd->grab().toImage().pixelColor(x, y).name().toStdString();
    }

    std::unique_ptr<CWnd> panel;
};

// Text at least the given width in pixels at a font.
CString ValueLabelWndTextOfWidth(const QFont& font, int width)
{
    CString text;
    while (QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text.GetString())) < width)
        text += "8";
    return text;
}

TEST_F(ValueLabelWndTest, ValueTakesTheNormalOrTheAlarmPair)
{
    CColorProp defaults;
    CColorProp custom;
    custom.m_crText = RGB(1, 2, 3);
    custom.m_crBack = RGB(4, 5, 6);
    custom.m_crAlarmText = RGB(7, 8, 9);
    custom.m_crAlarmBack = RGB(10, 11, 12);
    struct Case {
        const CColorProp* colors;
        BOOL alarm;
        COLORREF text;
        COLORREF back;
    };
    const Case cases[] = {
        {&defaults, TRUE, RGB(255, 0, 0), RGB(255, 255, 255)},
        {&defaults, FALSE, RGB(0, 0, 255), RGB(255, 255, 255)},
        {&custom, TRUE, RGB(7, 8, 9), RGB(10, 11, 12)},
        {&custom, FALSE, RGB(1, 2, 3), RGB(4, 5, 6)},
    };
    for (const Case& c : cases) {
        CValWnd value;
        value.SetColors(c.colors, c.alarm);
        EXPECT_EQ(value.GetTextColor(), c.text) << c.alarm;
        EXPECT_EQ(value.GetBackColor(), c.back) << c.alarm;
    }
}

TEST_F(ValueLabelWndTest, ValueIsADisabledReadOnlyBoxThatAlwaysPaintsItsBackground)
{
    CValWnd value;
    EXPECT_EQ(value.GetExtraStyle(), WS_CHILD | WS_VISIBLE | WS_DISABLED | ES_READONLY | ES_AUTOHSCROLL | ES_CENTER);
    ASSERT_TRUE(value.Create(0, CRect(10, 10, 110, 40), panel.get(), 1));
    EXPECT_FALSE(value.IsWindowEnabled());
    EXPECT_TRUE(value.IsWindowVisible());
    EXPECT_TRUE(value.GetStyle() & ES_READONLY);
    CColorProp colors;
    colors.m_crBack = RGB(0, 255, 0);
    colors.m_nOpaque = 0; // a value box has no transparent mode
    value.SetColors(&colors, FALSE);
    value.Invalidate();
    EXPECT_EQ(PixelAt(12, 12), "#00ff00");

    CValWnd plain;
    plain.SetExtraStyle(WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(plain.Create(0, CRect(10, 50, 110, 80), panel.get(), 2));
    EXPECT_TRUE(plain.IsWindowEnabled());
}

TEST_F(ValueLabelWndTest, TextTwiceTheWidthIsDrawnAtHalfHeight)
{
    CValWnd value;
    ASSERT_TRUE(value.Create(0, CRect(10, 10, 110, 40), panel.get(), 1));
    CLabelWnd label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 80), panel.get(), 2));
    const QFont font = value.m_hWnd->font();
    ASSERT_EQ(font.pixelSize(), kFontPixels);
    const CString wide = ValueLabelWndTextOfWidth(font, 200);
    const int textWidth = QFontMetrics(font).horizontalAdvance(QString::fromUtf8(wide.GetString()));
    value.SetWindowText(wide);
    label.SetWindowText(wide);

    QFont fitted;
    ASSERT_TRUE(value.GetPaintFont(fitted));
    EXPECT_EQ(fitted.pixelSize(), kFontPixels * 100 / textWidth);
    EXPECT_LE(fitted.pixelSize(), kFontPixels / 2);
    ASSERT_TRUE(label.GetPaintFont(fitted));
    EXPECT_EQ(fitted.pixelSize(), kFontPixels * 100 / textWidth);

    label.SetFormat(DT_CENTER | DT_WORDBREAK);
    ASSERT_TRUE(label.GetPaintFont(fitted));
    EXPECT_EQ(fitted.pixelSize(), kFontPixels) << "a label of several lines keeps its font";

    value.SetWindowText("1.5");
    ASSERT_TRUE(value.GetPaintFont(fitted));
    EXPECT_EQ(fitted.pixelSize(), kFontPixels) << "a value that fits keeps its font";
}

TEST_F(ValueLabelWndTest, LabelModeZeroLeavesTheParentsBackground)
{
    CLabelWnd label;
    EXPECT_EQ(label.GetFormat(), 0x25u);
    ASSERT_TRUE(label.Create("Level", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), panel.get(), 1));
    CColorProp colors;
    colors.m_crText = RGB(0, 0, 0);
    colors.m_crBack = RGB(0, 255, 0);
    label.SetColors(&colors);
    EXPECT_EQ(label.GetBkMode(), OPAQUE);
    label.Invalidate();
    EXPECT_EQ(PixelAt(12, 12), "#00ff00");

    colors.m_nOpaque = 0;
    label.SetColors(&colors);
    EXPECT_EQ(label.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(label.GetTextColor(), RGB(0, 0, 0));
    label.Invalidate();
    EXPECT_EQ(PixelAt(12, 12), "#ff0000");
}

TEST_F(ValueLabelWndTest, ArraysDeleteTheirWindows)
{
    CValWndArray values;
    CLabelWndArray labels;
    for (int i = 0; i < 3; ++i) {
        auto* pValue = new CValWnd;
        ASSERT_TRUE(pValue->Create(0, CRect(0, 30 * i, 100, 30 * i + 25), panel.get(), 10 + i));
        values.Add(pValue);
        auto* pLabel = new CLabelWnd;
        ASSERT_TRUE(pLabel->Create("x", WS_CHILD | WS_VISIBLE, CRect(100, 30 * i, 200, 30 * i + 25), panel.get(), 20 + i));
        labels.Add(pLabel);
    }
    values.DeleteAll();
    labels.DeleteAll();
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_EQ(panel->GetDlgItem(10), nullptr);
    EXPECT_EQ(panel->GetDlgItem(22), nullptr);
}

TEST_F(ValueLabelWndTest, Screenshot)
{
    CColorProp colors;
    CLabelWnd label;
    CValWnd value;
    CLabelWnd label2;
    CValWnd alarm;
    ASSERT_TRUE(label.Create("Water temperature (C)", WS_CHILD | WS_VISIBLE, CRect(5, 10, 120, 40), panel.get(), 1));
    ASSERT_TRUE(value.Create(0, CRect(125, 10, 235, 40), panel.get(), 2));
    ASSERT_TRUE(label2.Create("Dissolved oxygen (mg/L)", WS_CHILD | WS_VISIBLE, CRect(5, 60, 120, 90), panel.get(), 3));
    ASSERT_TRUE(alarm.Create(0, CRect(125, 60, 235, 90), panel.get(), 4));
    label.SetFormat(DT_VCENTER | DT_SINGLELINE);
    label.SetColors(&colors);
    colors.m_nOpaque = 0;
    label2.SetColors(&colors);
    value.SetColors(&colors, FALSE);
    alarm.SetColors(&colors, TRUE);
    value.SetWindowText("12.34");
    alarm.SetWindowText("1.02 (low)");
    EXPECT_TRUE(quorix_test::SaveScreenshot(panel->m_hWnd, "value-label-windows.png"));
}

} // namespace
