// The windows of text components and read-outs: editing a text by double
// click, what the page is told, the read-out's title and value and where
// they go, with screenshots for a person to look at.

#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CReadoutComp.h"
#include "graphics/drawing/CReadoutWnd.h"
#include "graphics/drawing/CTextObj.h"
#include "graphics/drawing/CTextWnd.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CColorProp.h"
#include "settings/CFontStruct.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace display_wnd {

using namespace drawtest;

constexpr int kPageCx = 400;
constexpr int kPageCy = 300;
constexpr UINT kEnterStringEdit = 1829;

struct SPosted {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool operator==(const SPosted&) const = default;
};

// The program's dialogs, for the text entry a double click opens.
void LoadProgramResources()
{
    static const bool loaded = [] {
        TestApplication();
        CString errors;
        return AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors) != FALSE;
    }();
    ASSERT_TRUE(loaded);
}

// A page that notes the messages its component windows send and post.
class CNotedPage : public CWnd {
public:
    CNotedPage()
    {
        TestApplication();
        EXPECT_TRUE(Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, kPageCx, kPageCy), nullptr, 0));
        m_hWnd->setAutoFillBackground(true);
        m_hWnd->setStyleSheet("background: white");
    }
    ~CNotedPage() override { DestroyWindow(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER || message == WM_LBUTTONDBLCLK)
            received.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // Runs the event loop until n messages arrived, or five seconds.
    void WaitFor(std::size_t n)
    {
        quorix_test::WaitUntil([&] { return received.size() >= n; }, 5000);
    }
    // Lets anything still posted arrive.
    void Settle() { QCoreApplication::processEvents(); }

    std::vector<SPosted> received;
};

CFontStruct ValueFont(COLORREF color = RGB(0, 0, 0))
{
    CFontStruct font;
    font.Reset();
    font.m_nSize = 80;
    font.m_bBold = TRUE;
    font.m_crColor = color;
    return font;
}

void DoubleClick(QWidget* widget, QPoint at)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

int CountColour(const QImage& image, const QRect& area, QColor colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// A text component placed over (100, 50)-(220, 90) with its window.
class TextOnPage {
public:
    explicit TextOnPage(CNotedPage& page, BOOL bEditMode)
        : text(DC_TEXT, ValueFont(RGB(0, 0, 160)), Pen(0), Brush(RGB(255, 255, 255)), 100, 50, kPageCx, kPageCy,
               "North weir", &page, 7, bEditMode)
    {
        CSurface surface(kPageCx, kPageCy);
        text.TrackCreate(surface.DC(), 220, 90);
        EXPECT_TRUE(text.EndCreate(surface.DC()));
        text.SetEditMode(bEditMode);
    }
    CTextWnd& Wnd() { return *static_cast<CTextWnd*>(text.GetCompWnd()); }
    CTextObj text;
};

TEST(TextWndTest, DoubleClickOutsideEditModeIsOnlyPassedToThePage)
{
    LoadProgramResources();
    CScriptedResponder responder;
    CNotedPage page;
    TextOnPage placed(page, FALSE);
    const CRect rc = placed.text.GetWndRect();
    DoubleClick(placed.Wnd().m_hWnd, QPoint(4, 6));
    page.WaitFor(1);
    page.Settle();
    const std::vector<SPosted> expected = {
        {WM_LBUTTONDBLCLK, MK_LBUTTON | MK_COMPWND,
         MAKELPARAM(static_cast<WORD>(rc.left + 4), static_cast<WORD>(rc.top + 6))},
    };
    EXPECT_EQ(page.received, expected);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST(TextWndTest, DoubleClickInEditModeEditsTheTextAndTellsThePage)
{
    struct SEditCase {
        const char* what;
        bool accept;
        const char* typed;
        const char* shown;
    };
    const SEditCase cases[] = {
        {"accepted", true, "South weir", "South weir"},
        {"cancelled", false, "South weir", "North weir"},
        {"emptied", true, "", ""},
    };
    LoadProgramResources();
    for (const SEditCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedResponder responder;
        CNotedPage page;
        TextOnPage placed(page, TRUE);
        CString offered;
        responder.ExpectWindow([&](CWnd& window) {
            window.GetDlgItemText(kEnterStringEdit, offered);
            CUserInput::Type(window, kEnterStringEdit, c.typed);
            CUserInput::Press(window, c.accept ? IDOK : IDCANCEL);
        });
        const CRect rc = placed.text.GetWndRect();
        DoubleClick(placed.Wnd().m_hWnd, QPoint(2, 3));
        const std::size_t n = c.accept ? 3 : 1;
        page.WaitFor(n);
        page.Settle();
        EXPECT_EQ(offered, CString("North weir"));
        std::vector<SPosted> expected;
        if (c.accept) {
            expected.push_back({WM_COMPWND_TEXTCHANGED, 0, reinterpret_cast<LPARAM>(&placed.Wnd())});
            expected.push_back({WM_COMPWND_TEXTCHANGED, 0, 0});
        }
        expected.push_back({WM_LBUTTONDBLCLK, MK_LBUTTON | MK_COMPWND,
                            MAKELPARAM(static_cast<WORD>(rc.left + 2), static_cast<WORD>(rc.top + 3))});
        EXPECT_EQ(page.received, expected);
        EXPECT_EQ(placed.Wnd().GetCompText(), CString(c.shown));
        // The page is saved with the text the window shows.
        CTextObj read;
        Load(Store([&](CArchive& ar) { placed.text.Serialize(ar); }), [&](CArchive& ar) { read.Serialize(ar); });
        EXPECT_EQ(read.GetText(), CString(c.shown));
    }
}

TEST(TextWndTest, CopyPlacementTakesPlaceFlagsColourAndText)
{
    CNotedPage page;
    TextOnPage source(page, TRUE);
    source.Wnd().m_lUserData = 9;
    source.Wnd().m_bShow = FALSE;
    CTextWnd copy;
    ASSERT_TRUE(copy.CreateTextWnd(ValueFont(), "other", CRect(0, 0, 10, 10), &page, 3));
    copy.CopyPlacement(source.Wnd());
    EXPECT_EQ(copy.GetCompRect(), source.Wnd().GetCompRect());
    EXPECT_EQ(copy.m_bShow, FALSE);
    EXPECT_EQ(copy.m_bEditMode, TRUE);
    EXPECT_EQ(copy.m_lUserData, 9);
    EXPECT_EQ(copy.m_crText, RGB(0, 0, 160));
    EXPECT_EQ(copy.GetCompText(), CString("North weir"));
    copy.DestroyWindow();
}

// A read-out over the rectangle with a pen of the width.
class ReadoutOnPage {
public:
    ReadoutOnPage(CNotedPage& page, const CRect& rect, int nPenWidth, const char* value = "12.50")
        : readout(DC_READOUT, ValueFont(RGB(0, 0, 0)), Pen(RGB(0, 0, 0), nPenWidth), Brush(RGB(255, 255, 255)),
                  rect.left, rect.top, kPageCx, kPageCy, value, "Stage (m)", "Weir", &page, 0xFFFF, TRUE)
    {
        CSurface surface(kPageCx, kPageCy);
        readout.TrackCreate(surface.DC(), rect.right, rect.bottom);
        EXPECT_TRUE(readout.EndCreate(surface.DC()));
    }
    CReadoutWnd& Wnd() { return *static_cast<CReadoutWnd*>(readout.GetCompWnd()); }
    CReadoutComp readout;
};

TEST(ReadoutWndTest, TitleNeedsRoomForTwiceItsHeightAndTheFrameAndMovesDownByTheFrame)
{
    CNotedPage page;
    ReadoutOnPage placed(page, CRect(10, 10, 150, 80), 1);
    CReadoutWnd& wnd = placed.Wnd();
    const int h = wnd.GetTitleHeight();
    EXPECT_GT(h, 0);
    struct STitleCase {
        int frame;
        int clientHeight;
        bool titled;
    };
    const STitleCase cases[] = {
        {0, h * 2 + 2, true},       {0, h * 2 + 1, false}, {3, (h + 3) * 2 + 2, true},
        {3, (h + 3) * 2 + 1, false}, {3, 200, true},        {0, 0, false},
    };
    for (const STitleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " height " << c.clientHeight);
        wnd.SetFrameWidth(c.frame);
        const CRect title = wnd.TitleRect(CRect(0, 0, 120, c.clientHeight));
        EXPECT_EQ(!title.IsRectEmpty(), c.titled);
        if (c.titled) {
            EXPECT_EQ(title, CRect(0, c.frame, 120, h + c.frame));
        }
    }
}

TEST(ReadoutWndTest, PaintsTheBlueTitleAboveTheValueInTheTextColour)
{
    struct SPaintCase {
        const char* what;
        CRect rect;
        int pen;
        bool titled;
    };
    const SPaintCase cases[] = {
        {"tall enough", CRect(20, 20, 180, 90), 1, true},
        {"wide frame", CRect(20, 20, 180, 90), 3, true},
        {"too short", CRect(20, 20, 180, 40), 1, false},
    };
    for (const SPaintCase& c : cases) {
        SCOPED_TRACE(c.what);
        CNotedPage page;
        ReadoutOnPage placed(page, c.rect, c.pen, "88.88");
        placed.readout.SetColors([] {
            CColorProp colors;
            colors.m_crText = RGB(200, 0, 0);
            colors.m_crBack = RGB(255, 255, 255);
            return colors;
        }());
        CReadoutWnd& wnd = placed.Wnd();
        const QImage shot = wnd.m_hWnd->grab().toImage();
        const int h = wnd.GetTitleHeight();
        // Inside the two-pixel sunken edge.
        const int edge = 2;
        const QRect titleBand(0, 0, shot.width(), edge + h + c.pen);
        const QRect aboveTitle(0, 0, shot.width(), edge + c.pen);
        const int blue = CountColour(shot, titleBand, QColor(0, 0, 255));
        EXPECT_EQ(blue > 0, c.titled);
        EXPECT_EQ(CountColour(shot, aboveTitle, QColor(0, 0, 255)), 0) << "the frame width moves the title down";
        const int valueTop = edge + (c.titled ? h : 0) + 2;
        const QRect valueBand(0, valueTop, shot.width(), shot.height() - valueTop);
        EXPECT_EQ(shot.pixelColor(0, 0), QColor(160, 160, 160)) << "the sunken edge";
        EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 1), QColor(255, 255, 255));
        EXPECT_GT(CountColour(shot, valueBand, QColor(200, 0, 0)), 10);
        EXPECT_EQ(CountColour(shot, shot.rect(), QColor(0, 0, 255)), blue) << "blue only in the title";
        wnd.m_bShow = FALSE;
        const QImage hidden = wnd.m_hWnd->grab().toImage();
        EXPECT_EQ(CountColour(hidden, hidden.rect(), QColor(200, 0, 0)), 0) << "a hidden read-out paints nothing";
    }
}

TEST(ReadoutWndTest, NewValuesAreShownWithoutTellingThePageAndUpdateTextTellsIt)
{
    CNotedPage page;
    ReadoutOnPage placed(page, CRect(10, 10, 150, 80), 1);
    placed.readout.SetValueText(0, "3.75");
    page.Settle();
    EXPECT_TRUE(page.received.empty());
    CString shown;
    placed.Wnd().GetWindowText(shown);
    EXPECT_EQ(shown, CString("3.75"));
    placed.Wnd().UpdateText("4.00");
    page.WaitFor(1);
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0], (SPosted{WM_COMPWND_VALUECHANGED, 0, reinterpret_cast<LPARAM>(&placed.Wnd())}));
    page.received.clear();
    DoubleClick(placed.Wnd().m_hWnd, QPoint(3, 3));
    page.Settle();
    EXPECT_TRUE(page.received.empty()) << "a double click on a read-out does nothing";
}

TEST(ReadoutWndTest, Screenshot)
{
    CNotedPage page;
    TextOnPage text(page, FALSE);
    ReadoutOnPage stage(page, CRect(20, 120, 180, 190), 1, "12.50");
    ReadoutOnPage flow(page, CRect(200, 120, 380, 190), 3, "*Invalid*");
    ReadoutOnPage small(page, CRect(200, 220, 300, 245), 1, "7.1");
    page.m_hWnd->resize(kPageCx, kPageCy);
    EXPECT_TRUE(quorix_test::SaveScreenshot(page.m_hWnd, "display-text-and-readouts.png"));
}

} // namespace display_wnd
