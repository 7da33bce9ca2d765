// The picture window of a data component: the picture of the strip it
// shows, the yellow stand-in, its context menu and what the mouse tells
// the page in edit and in run mode.

#include "graphics/drawing/CCompBaseWnd.h"
#include "graphics/drawing/CMetaWnd.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include "DrawingTestSupport.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MetaMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const MetaMessage&) const = default;
};

// A page that notes what its picture windows tell it.
class CMetaRecordingPage : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
            message == WM_METAWND_CLICK || message == WM_METAWND_COMMAND || message == WM_METAWND_DBLCLK)
            received.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<MetaMessage> received;
};

void SendMetaMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void WaitForMetaMessages(const CMetaRecordingPage& page, std::size_t n)
{
    quorix_test::WaitUntil([&] { return page.received.size() >= n; }, 5000);
}

QImage PictureStrip()
{
    return QImage(QString::fromUtf8(AfxFindBitmapFile(CMetaWnd::kPictureStripID).GetString()))
        .convertToFormat(QImage::Format_RGB32);
}

class MetaWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        ASSERT_TRUE(page.Create(nullptr, "Map", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(picture.CreateMetaWnd(CRect(40, 30, 100, 70), &page, 17));
        picture.BuildContextMenu();
    }
    void TearDown() override
    {
        picture.DestroyWindow();
        page.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CMetaRecordingPage page;
    CMetaWnd picture;
};

} // namespace

TEST_F(MetaWndTest, ShowsTheChosenPictureAtItsOriginWithThePageAroundIt)
{
    const QImage strip = PictureStrip();
    ASSERT_EQ(strip.size(), QSize(864, 24));
    const QRgb background = qRgb(10, 120, 40);
    for (int index : {0, 5, 35}) {
        SCOPED_TRACE(index);
        picture.m_prop.m_prop.m_lPictureIndex = index;
        drawtest::CSurface surface(60, 40, background);
        picture.PaintPicture(surface.DC(), CRect(0, 0, 60, 40));
        EXPECT_EQ(surface.Pixel(12, 12), strip.pixel(index * 24 + 12, 12) & 0xFFFFFF);
        EXPECT_EQ(surface.Pixel(12, 18), strip.pixel(index * 24 + 12, 18) & 0xFFFFFF);
        // The mask colour and everything past the picture show the page.
        EXPECT_EQ(strip.pixel(index * 24, 0) & 0xFFFFFF, qRgb(212, 208, 200) & 0xFFFFFF);
        EXPECT_EQ(surface.Pixel(0, 0), background & 0xFFFFFF);
        EXPECT_EQ(surface.Pixel(40, 30), background & 0xFFFFFF);
    }
    // The window itself paints the same way.
    picture.m_prop.m_prop.m_lPictureIndex = 5;
    const QImage shot = picture.m_hWnd->grab().toImage();
    EXPECT_EQ(shot.pixel(12, 12) & 0xFFFFFF, strip.pixel(5 * 24 + 12, 12) & 0xFFFFFF);
    quorix_test::SaveScreenshot(page.m_hWnd, "meta-wnd-picture-5.png");
}

TEST_F(MetaWndTest, PaintsOnlyWhenVisibleOrEditedAndYellowWithoutTheStrip)
{
    struct Case {
        BOOL bVisible;
        BOOL bEditMode;
        bool bPainted;
    };
    const QRgb background = qRgb(10, 120, 40);
    picture.m_prop.m_prop.m_lPictureIndex = 12; // a filled square covers (12, 12)
    for (const Case& c : {Case{TRUE, FALSE, true}, Case{FALSE, TRUE, true}, Case{FALSE, FALSE, false}}) {
        picture.m_bVisible = c.bVisible;
        picture.m_bEditMode = c.bEditMode;
        drawtest::CSurface surface(60, 40, background);
        picture.PaintPicture(surface.DC(), CRect(0, 0, 60, 40));
        EXPECT_EQ(surface.Pixel(12, 12) != (background & 0xFFFFFF), c.bPainted) << c.bVisible << c.bEditMode;
    }
    picture.m_bVisible = TRUE;
    AfxClearResources();
    drawtest::CSurface surface(60, 40, background);
    picture.PaintPicture(surface.DC(), CRect(0, 0, 60, 40));
    for (const CPoint& p : {CPoint(0, 0), CPoint(12, 12), CPoint(59, 39)})
        EXPECT_EQ(surface.Pixel(p.x, p.y), qRgb(255, 255, 0) & 0xFFFFFF);
}

TEST_F(MetaWndTest, TheContextMenuSendsItsCommandIndexToThePageInRunMode)
{
    CMenu* pPopup = picture.GetContextMenu().GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    ASSERT_EQ(pPopup->GetMenuItemCount(), 4u);
    const char* const texts[] = {"&Edit Device", "&Interrogate", "&Report", "&Custom View"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pPopup->GetMenuItemID(i), 35900u + static_cast<UINT>(i));
        CString text;
        pPopup->GetMenuString(35900u + static_cast<UINT>(i), text, MF_BYCOMMAND);
        EXPECT_EQ(text, CString(texts[i]));
    }
    EXPECT_EQ(picture.BuildContextMenu(), 4);
    EXPECT_EQ(pPopup->GetMenuItemCount(), 4u);

    const LPARAM self = reinterpret_cast<LPARAM>(&picture);
    CScriptedResponder responder;
    responder.ChoosePopupCommand(35901);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(3, 3), picture.m_hWnd->mapToGlobal(QPoint(3, 3)));
    QCoreApplication::sendEvent(picture.m_hWnd, &menuEvent);
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0], (MetaMessage{WM_METAWND_COMMAND, 0x10000, self}));

    responder.ChoosePopupCommand(35903);
    QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    QCoreApplication::sendEvent(picture.m_hWnd, &shiftF10);
    ASSERT_EQ(page.received.size(), 2u);
    EXPECT_EQ(page.received[1], (MetaMessage{WM_METAWND_COMMAND, 0x30000, self}));

    // In edit mode the page owns the mouse: no menu opens.
    picture.m_bEditMode = TRUE;
    QCoreApplication::sendEvent(picture.m_hWnd, &menuEvent);
    EXPECT_EQ(page.received.size(), 2u);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
}

// Inside a frame the menu's commands are still the picture's own: they
// are offered enabled and reach the page.
TEST_F(MetaWndTest, TheContextMenuWorksInsideAFrame)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Map View", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240)));
    {
        CMetaRecordingPage framedPage;
        ASSERT_TRUE(framedPage.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 1));
        CMetaWnd framed;
        ASSERT_TRUE(framed.CreateMetaWnd(CRect(10, 10, 40, 40), &framedPage, 5));
        framed.BuildContextMenu();
        ASSERT_NE(framed.GetParentFrame(), nullptr);
        CScriptedResponder responder;
        responder.ChoosePopupCommand(35902);
        framed.ShowContextMenu(CPoint(15, 15));
        ASSERT_EQ(framedPage.received.size(), 1u);
        EXPECT_EQ(framedPage.received[0],
                  (MetaMessage{WM_METAWND_COMMAND, 0x20000, reinterpret_cast<LPARAM>(&framed)}));
        framed.DestroyWindow();
        framedPage.DestroyWindow();
    }
    frame->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MetaWndTest, MouseReachesThePageAsMouseMessagesInEditModeAndAsClicksInRunMode)
{
    const LPARAM self = reinterpret_cast<LPARAM>(&picture);
    const LPARAM at = MAKELPARAM(40 + 6, 30 + 9);
    struct Case {
        BOOL bEditMode;
        QEvent::Type type;
        Qt::MouseButtons buttons;
        MetaMessage expected;
    };
    const Case cases[] = {
        {TRUE, QEvent::MouseButtonPress, Qt::LeftButton, {WM_LBUTTONDOWN, MK_LBUTTON | MK_COMPWND, at}},
        {FALSE, QEvent::MouseButtonPress, Qt::LeftButton, {WM_METAWND_CLICK, 0, self}},
        {TRUE, QEvent::MouseButtonRelease, Qt::NoButton, {WM_LBUTTONUP, MK_COMPWND, at}},
        {FALSE, QEvent::MouseButtonRelease, Qt::NoButton, {WM_LBUTTONUP, MK_COMPWND, at}},
        {TRUE, QEvent::MouseButtonDblClick, Qt::LeftButton, {WM_METAWND_DBLCLK, 0, self}},
        {FALSE, QEvent::MouseButtonDblClick, Qt::LeftButton, {WM_METAWND_DBLCLK, 0, self}},
        {FALSE, QEvent::MouseMove, Qt::NoButton, {WM_MOUSEMOVE, MK_COMPWND, at}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.message);
        page.received.clear();
        picture.m_bEditMode = c.bEditMode;
        SendMetaMouse(picture.m_hWnd, c.type, QPoint(6, 9), Qt::LeftButton, c.buttons);
        WaitForMetaMessages(page, 1);
        ASSERT_EQ(page.received.size(), 1u);
        EXPECT_EQ(page.received[0], c.expected);
    }
}

TEST_F(MetaWndTest, CopiesTakeTheIdAndLinksOfTheirSource)
{
    CMetaWnd other;
    ASSERT_TRUE(other.CreateMetaWnd(CRect(0, 0, 30, 30), &page, 4));
    other.m_prop.m_prop.m_lLinkedDevice = 9;
    other.m_prop.m_prop.m_strReportLink = "river.qrp";
    picture.SetProp(other);
    EXPECT_EQ(picture.m_nID, 4u);
    EXPECT_EQ(picture.m_prop.m_prop.m_lLinkedDevice, 9);
    EXPECT_EQ(picture.m_prop.m_prop.m_strReportLink, CString("river.qrp"));
    picture.SetCompId(21);
    EXPECT_EQ(picture.m_nID, 21u);
    EXPECT_EQ(other.m_nID, 4u);
    other.DestroyWindow();
}
