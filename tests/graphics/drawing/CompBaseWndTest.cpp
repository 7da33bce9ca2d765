// Component base windows: their font, their painted text, and the mouse
// they pass on to the parent view.

#include "graphics/drawing/CCompBaseWnd.h"

#include "platform/ui/CDC.h"
#include "settings/CFontStruct.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// A view that notes the messages that reach it.
class CRecordingView : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
            message == WM_COMPWND_DBLCLK)
            received.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Posted> received;
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Runs the event loop until the view has n messages, or five seconds.
void WaitForMessages(const CRecordingView& view, std::size_t n)
{
    quorix_test::WaitUntil([&] { return view.received.size() >= n; }, 5000);
}

CFontStruct Font(int nSize, int bBold)
{
    CFontStruct font;
    font.Set("Arial", nSize, RGB(0, 0, 255), bBold, 0, 0, 0);
    return font;
}

class CompBaseWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(view.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override
    {
        comp.DestroyWindow();
        view.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CRecordingView view;
    CCompBaseWnd comp;
};

TEST_F(CompBaseWndTest, FontDescriptionsBecomeLogicalFonts)
{
    struct Case {
        int nSize;
        int bBold;
        LONG lHeight;
        LONG lWeight;
    };
    // The size is taken as a signed 16-bit value and divided with truncation.
    const Case cases[] = {{300, 1, 60, FW_BOLD}, {300, 0, 60, FW_NORMAL}, {-12, 0, -2, FW_NORMAL}, {0x1FFFF, 0, 0, FW_NORMAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSize);
        CFontStruct font = Font(c.nSize, c.bBold);
        font.m_bItalic = 0x101;
        const LOGFONT lf = font.GetLogFont();
        EXPECT_EQ(lf.lfHeight, c.lHeight);
        EXPECT_EQ(lf.lfWeight, c.lWeight);
        EXPECT_EQ(lf.lfItalic, 1);
        EXPECT_EQ(lf.lfClipPrecision, 0x12);
        EXPECT_EQ(lf.lfPitchAndFamily, 0x20);
        EXPECT_EQ(lf.lfOutPrecision, 0);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
}

TEST_F(CompBaseWndTest, PaintsItsTextCentredOnlyWhileShown)
{
    ASSERT_TRUE(comp.CreateComp(0, WS_CHILD | WS_VISIBLE, Font(300, 1), "WWW", CRect(10, 20, 210, 120), &view, 77));
    EXPECT_EQ(comp.GetDlgCtrlID(), 77);
    EXPECT_EQ(comp.GetCompText(), CString("WWW"));
    EXPECT_EQ(comp.m_crText, RGB(0, 0, 255));
    EXPECT_EQ(comp.GetLogFont().lfHeight, 60);

    auto blueInside = [this] {
        const QImage shot = comp.m_hWnd->grab().toImage();
        int blue = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                blue += shot.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
        return blue;
    };
    EXPECT_GT(blueInside(), 100);
    quorix_test::SaveScreenshot(view.m_hWnd, "comp-base-wnd-text.png");
    comp.m_bShow = FALSE;
    EXPECT_EQ(blueInside(), 0);

    comp.m_bShow = TRUE;
    comp.SetValueText(3, "x");
    EXPECT_EQ(comp.GetCompText(), CString("x"));
    CString text;
    comp.GetWindowText(text);
    EXPECT_EQ(text, CString("x"));

    comp.MoveComp(CRect(30, 40, 80, 90));
    EXPECT_EQ(comp.m_hWnd->geometry(), QRect(30, 40, 50, 50));
    comp.ResizeComp(CRect(5, 6, 105, 56));
    EXPECT_EQ(comp.m_hWnd->geometry(), QRect(5, 6, 100, 50));
    EXPECT_EQ(comp.GetCompRect(), CRect(5, 6, 105, 56));
}

// A click at (5, 7) of a window placed at (100, 200) reaches the view as a
// posted button press at (105, 207) with bit 0x8000 set; a double click
// posts the window itself.
TEST_F(CompBaseWndTest, MouseGoesToTheParentInItsCoordinates)
{
    ASSERT_TRUE(comp.CreateComp(0, WS_CHILD | WS_VISIBLE, Font(300, 0), "t", CRect(100, 200, 180, 240), &view, 5));
    SendMouse(comp.m_hWnd, QEvent::MouseButtonPress, QPoint(5, 7), Qt::LeftButton, Qt::LeftButton);
    // Posted, not sent: nothing has arrived while the handler ran.
    EXPECT_TRUE(view.received.empty());
    SendMouse(comp.m_hWnd, QEvent::MouseMove, QPoint(6, 8), Qt::NoButton, Qt::LeftButton);
    SendMouse(comp.m_hWnd, QEvent::MouseButtonRelease, QPoint(6, 9), Qt::LeftButton, Qt::NoButton);
    SendMouse(comp.m_hWnd, QEvent::MouseButtonDblClick, QPoint(6, 9), Qt::LeftButton, Qt::LeftButton);
    WaitForMessages(view, 4);
    const std::vector<Posted> expected = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_COMPWND, MAKELPARAM(105, 207)},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_COMPWND, MAKELPARAM(106, 208)},
        {WM_LBUTTONUP, MK_COMPWND, MAKELPARAM(106, 209)},
        {WM_COMPWND_DBLCLK, 0, reinterpret_cast<LPARAM>(&comp)},
    };
    EXPECT_EQ(view.received, expected);

    comp.m_bEditMode = TRUE;
    SendMouse(comp.m_hWnd, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(comp.m_hWnd->testAttribute(Qt::WA_SetCursor));
}

TEST_F(CompBaseWndTest, CopyFromTakesPlacementFlagsAndTextButNotTheFont)
{
    ASSERT_TRUE(comp.CreateComp(0, WS_CHILD, Font(300, 0), "one", CRect(0, 0, 50, 50), &view, 1));
    CCompBaseWnd other;
    ASSERT_TRUE(other.CreateComp(0, WS_CHILD, Font(100, 1), "two", CRect(60, 70, 80, 90), &view, 2));
    other.m_bShow = FALSE;
    other.m_bEditMode = TRUE;
    other.m_lUserData = 9;
    other.m_strText2 = "second";
    comp.CopyFrom(other);
    EXPECT_EQ(comp.GetCompRect(), CRect(60, 70, 80, 90));
    EXPECT_EQ(comp.m_hWnd->geometry(), QRect(0, 0, 50, 50)); // not moved
    EXPECT_FALSE(comp.m_bShow);
    EXPECT_TRUE(comp.m_bEditMode);
    EXPECT_EQ(comp.m_lUserData, 9);
    EXPECT_EQ(comp.GetCompText(), CString("two"));
    EXPECT_EQ(comp.m_strText2, CString());
    EXPECT_EQ(comp.GetLogFont().lfHeight, 60);
    other.DestroyWindow();
}

// A single-line text wider than its rectangle is drawn with the height
// scaled by the ratio of the widths; one that fits, or a multi-line format,
// keeps the font.
TEST_F(CompBaseWndTest, FittedTextShrinksOnlyWideSingleLines)
{
    QFont font("Arial");
    font.setPixelSize(40);
    const QString text = "MMMMMMMM";
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    struct Case {
        int nWidth;
        UINT nFormat;
        bool bShrunk;
    };
    const Case cases[] = {{textWidth / 2, DT_SINGLELINE, true}, {textWidth + 10, DT_SINGLELINE, false},
                          {textWidth / 2, DT_WORDBREAK, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWidth);
        QImage surface(textWidth * 2, 100, QImage::Format_RGB32);
        surface.fill(Qt::white);
        QPainter painter(&surface);
        CDC dc(&painter);
        dc.SetTextColor(RGB(0, 0, 0));
        CCompBaseWnd::DrawFittedText(&dc, font, CRect(0, 0, c.nWidth, 100), "MMMMMMMM", c.nFormat);
        painter.end();
        surface.save(quorix_test::ScreenshotPath(QString("fitted-text-%1.png").arg(c.nWidth)));
        int top = surface.height(), bottom = -1;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (qGray(surface.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, top);
        const int inkHeight = bottom - top + 1;
        if (c.bShrunk)
            EXPECT_LT(inkHeight, 20);
        else
            EXPECT_GT(inkHeight, 22);
    }
}

// Masked drawing: the transparent colour (here the colour of pixel (0, 0)
// given as 0) lets the destination show through, the rest is copied.
TEST_F(CompBaseWndTest, MaskedBlitLeavesTheTransparentColourOut)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    image.setPixel(2, 2, qRgb(200, 10, 10));
    QImage mask;
    CCompBaseWnd::CreateMask(image, mask, 0, 0, 0);
    EXPECT_EQ(mask.pixelIndex(0, 0), 1);
    EXPECT_EQ(mask.pixelIndex(2, 2), 0);
    EXPECT_EQ(image.pixel(0, 0) & RGB_MASK, 0u);

    QImage surface(10, 10, QImage::Format_RGB32);
    surface.fill(qRgb(30, 40, 50));
    QPainter painter(&surface);
    CDC dc(&painter);
    CCompBaseWnd::BlitMasked(&dc, 3, 3, 4, 4, image, 0, 0, mask);
    painter.end();
    EXPECT_EQ(surface.pixel(3, 3) & RGB_MASK, qRgb(30, 40, 50) & RGB_MASK);
    EXPECT_EQ(surface.pixel(5, 5) & RGB_MASK, qRgb(200, 10, 10) & RGB_MASK);
    EXPECT_EQ(surface.pixel(0, 0) & RGB_MASK, qRgb(30, 40, 50) & RGB_MASK);
}

} // namespace
