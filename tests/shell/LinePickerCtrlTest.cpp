// The line-style and line-thickness pickers: how they are built, what a
// pick gives, and the strokes each button draws, read back pixel by pixel.

#include "tests/support/ShellTest.h"

#include "platform/ui/CDC.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CLinePickerCtrl.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <vector>

namespace {

using LinePickerCtrlTest = ShellTest;

// Button nIndex of a bar, painted on its own.
QImage PaintedButton(COXPopupBarCtrl& bar, UINT nIndex)
{
    const CRect margins = bar.GetButtonMargins();
    const int width = bar.GetButtonSize().cx + margins.left + margins.right;
    const int height = bar.GetButtonSize().cy + margins.top + margins.bottom;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(&painter);
    bar.PaintButton(dc, nIndex, CRect(0, 0, width, height));
    painter.end();
    return image;
}

bool IsBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 0);
}

// The rows of column x that are black, as offsets from the middle.
std::vector<int> BlackRowsAt(const QImage& image, int x, int middle)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (IsBlack(image, x, y))
            rows.push_back(y - middle);
    }
    return rows;
}

TEST_F(LinePickerCtrlTest, BarsAreBuiltWithTheirCountsSizesAndMargins)
{
    CLineStylePickerCtrl style;
    CLineThicknessPickerCtrl thickness;
    struct Case {
        const COXPopupBarCtrl& bar;
        UINT buttons;
        CSize size;
        CRect margins;
    };
    const CRect barDefault = COXPopupBarCtrl(1, 1, 0, CSize(1, 1), "", "").GetButtonMargins();
    const Case cases[] = {
        {style, 6, CSize(100, 18), barDefault},
        {thickness, 9, CSize(120, 18), CRect(2, 2, 2, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bar.GetNumButtons(), c.buttons);
        EXPECT_EQ(c.bar.GetNumRows(), c.buttons) << "one column";
        EXPECT_EQ(c.bar.GetButtonSize(), c.size);
        EXPECT_EQ(c.bar.GetButtonMargins(), c.margins);
        EXPECT_EQ(c.bar.GetDefaultData(), 0u);
        EXPECT_STREQ(c.bar.GetDefaultText(), " ");
        EXPECT_STREQ(c.bar.GetCustomText(), " ");
    }
}

TEST_F(LinePickerCtrlTest, PickGivesTheChosenButtonsIndex)
{
    CScriptedResponder responder;
    CLineStylePickerCtrl style;
    std::vector<std::string> tips;
    responder.ExpectWindow([&tips](CWnd& bar) {
        EXPECT_EQ(bar.GetDlgItem(COXPopupBarCtrl::kDefaultButtonId), nullptr) << "blank texts show no button";
        EXPECT_EQ(bar.GetDlgItem(COXPopupBarCtrl::kCustomButtonId), nullptr);
        for (int i = 0; i < 6; ++i)
            tips.push_back(bar.GetDlgItem(COXPopupBarCtrl::kFirstButtonId + i)->m_hWnd->toolTip().toStdString());
        CUserInput::Press(bar, COXPopupBarCtrl::kFirstButtonId + 3);
    });
    EXPECT_TRUE(style.Pick());
    EXPECT_EQ(style.GetSelectedData(), 3u);
    EXPECT_EQ(style.GetPopupBarStyle(), 0x16u);
    EXPECT_EQ(tips, (std::vector<std::string>{"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot", "No Line"}));

    // Closing the bar chooses nothing and keeps the selection.
    responder.ExpectWindow([](CWnd& bar) { CUserInput::PressEscape(bar); });
    EXPECT_FALSE(style.Pick());
    EXPECT_EQ(style.GetSelectedData(), 3u);

    CLineThicknessPickerCtrl thickness;
    responder.ExpectWindow([](CWnd& bar) {
        EXPECT_TRUE(bar.GetDlgItem(COXPopupBarCtrl::kFirstButtonId)->m_hWnd->toolTip().isEmpty());
        CUserInput::Press(bar, COXPopupBarCtrl::kFirstButtonId + 8);
    });
    EXPECT_TRUE(thickness.Pick());
    EXPECT_EQ(thickness.GetSelectedData(), 8u);
    EXPECT_EQ(thickness.GetPopupBarStyle(), 0x16u);
}

TEST_F(LinePickerCtrlTest, ThicknessButtonsDrawTheirLabelAndStrokes)
{
    struct Case {
        const char* label;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {"1 pix", {0}},         {"2 pix", {0, 1}},        {"3 pix", {-1, 0, 1}},
        {"4 pix", {-1, 0, 1, 2}}, {"6 pix", {-2, -1, 0, 1, 2, 3}}, {"3 pix", {-1, 1}},
        {"4 pix", {-1, 1, 2}},  {"4 pix", {-1, 0, 2}},    {"7 pix", {-3, -2, 0, 2, 3}},
    };
    CLineThicknessPickerCtrl thickness;
    const int middle = 1 + (thickness.GetButtonSize().cy + 2) / 2; // the area inside the 1-pixel frame
    for (UINT i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(CLineThicknessPickerCtrl::GetLabel(i), cases[i].label);
        const QImage image = PaintedButton(thickness, i);
        // A column inside the stroke area, clear of the label.
        EXPECT_EQ(BlackRowsAt(image, 1 + CLineThicknessPickerCtrl::kLabelWidth + 20, middle), cases[i].offsets);
        EXPECT_TRUE(BlackRowsAt(image, 1 + CLineThicknessPickerCtrl::kLabelWidth - 1, middle).empty())
            << "the strokes start after the label column";
    }
}

TEST_F(LinePickerCtrlTest, StyleButtonsDrawThreeLinesOfTheirStyle)
{
    CLineStylePickerCtrl style;
    const CRect margins = style.GetButtonMargins();
    const int height = style.GetButtonSize().cy + margins.top + margins.bottom;
    const int middle = 1 + (height - 2) / 2;
    const int left = 3;
    const int right = style.GetButtonSize().cx + margins.left + margins.right - 3;
    std::vector<int> blackInMiddleRow;
    for (UINT i = 0; i < 6; ++i) {
        const QImage image = PaintedButton(style, i);
        int black = 0;
        for (int x = left; x < right; ++x)
            black += IsBlack(image, x, middle) ? 1 : 0;
        blackInMiddleRow.push_back(black);
        for (int offset : {-1, 1})
            EXPECT_EQ(IsBlack(image, left, middle + offset), IsBlack(image, left, middle)) << i;
        EXPECT_FALSE(IsBlack(image, left + 10, middle - 2)) << i;
        EXPECT_FALSE(IsBlack(image, left + 10, middle + 2)) << i;
    }
    const int width = right - left;
    EXPECT_EQ(blackInMiddleRow[0], width) << "solid";
    for (int i : {1, 2, 3, 4}) {
        EXPECT_GT(blackInMiddleRow[i], 0) << i;
        EXPECT_LT(blackInMiddleRow[i], width) << i;
    }
    EXPECT_GT(blackInMiddleRow[1], blackInMiddleRow[2]) << "a dash covers more than a dot";
    EXPECT_EQ(blackInMiddleRow[5], 0) << "no line";
}

TEST_F(LinePickerCtrlTest, Screenshots)
{
    CScriptedResponder responder;
    auto shoot = [](const char* file) {
        return [file](CWnd& bar) {
            EXPECT_TRUE(quorix_test::SaveScreenshot(bar.m_hWnd, file));
            CUserInput::PressEscape(bar);
        };
    };
    CLineStylePickerCtrl style;
    CLineThicknessPickerCtrl thickness;
    responder.ExpectWindow(shoot("line-style-picker.png"));
    responder.ExpectWindow(shoot("line-thickness-picker.png"));
    style.Pick();
    thickness.Pick();
}

} // namespace
