// Size bars that make what they show only when they first show: a bar
// marked to show in a frame that is still hidden makes it when the frame
// shows, a bar hidden at creation when it is shown, each once, and a bar
// whose contents are asked for while it is hidden makes them then. The
// contents count in the bar's docked width, as if made with the bar.

#include "UiTest.h"

#include "platform/ui/COXSizeControlBar.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/QtBridge.h"

#include <QDockWidget>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kContentsWidth = 333;

class CLateBar : public COXSizeControlBar {
public:
    using COXSizeControlBar::MakeShownContents;

    int nMade = 0;
    bool bVisibleWhenMade = false;
    QLabel* pContents = nullptr;

protected:
    void OnFirstShow() override
    {
        ++nMade;
        bVisibleWhenMade = m_hWnd->isVisible();
        QWidget* client = afxui::ClientArea(m_hWnd);
        auto* layout = new QVBoxLayout(client);
        pContents = new QLabel("contents", client);
        pContents->setMinimumWidth(kContentsWidth);
        layout->addWidget(pContents);
        // As a child window made visible shows at once.
        pContents->show();
    }
};

class SizeControlBarTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 600)));
    }

    void TearDown() override
    {
        frame->DestroyWindow();
        UiTest::TearDown();
    }

    // A bar as the main frame makes its panels: marked to show, docked at
    // the right, 120 wide.
    void CreateBar(CLateBar& bar)
    {
        ASSERT_TRUE(bar.Create(frame, "Late", 200, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, CRect(0, 0, 120, 200)));
        frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    }

    static int DockedWidth(CLateBar& bar)
    {
        QCoreApplication::processEvents();
        return bar.m_hWnd->width();
    }

    CFrameWnd* frame = nullptr;
};

TEST_F(SizeControlBarTest, ABarMarkedToShowMakesItsContentsWhenTheFrameShows)
{
    CLateBar bar;
    CreateBar(bar);
    EXPECT_EQ(bar.nMade, 0);

    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.nMade, 1);
    ASSERT_NE(bar.pContents, nullptr);
    EXPECT_TRUE(bar.pContents->isVisible());
    EXPECT_GE(DockedWidth(bar), kContentsWidth);
    bar.DestroyWindow();
}

TEST_F(SizeControlBarTest, AHiddenBarMakesItsContentsBeforeItFirstShowsAndOnlyThen)
{
    CLateBar bar;
    CreateBar(bar);
    frame->ShowControlBar(&bar, FALSE, FALSE);
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.nMade, 0);

    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_EQ(bar.nMade, 1);
    EXPECT_FALSE(bar.bVisibleWhenMade);
    ASSERT_NE(bar.pContents, nullptr);
    EXPECT_TRUE(bar.pContents->isVisible());
    EXPECT_GE(DockedWidth(bar), kContentsWidth);

    frame->ShowControlBar(&bar, FALSE, FALSE);
    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_EQ(bar.nMade, 1);
    bar.DestroyWindow();
}

TEST_F(SizeControlBarTest, ContentsAskedForWhileHiddenAreMadeThenAndNotAgain)
{
    CLateBar bar;
    CreateBar(bar);
    frame->ShowControlBar(&bar, FALSE, FALSE);
    frame->ShowWindow(SW_SHOW);

    bar.MakeShownContents();
    EXPECT_EQ(bar.nMade, 1);
    EXPECT_FALSE(bar.IsWindowVisible());

    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_EQ(bar.nMade, 1);
    EXPECT_TRUE(bar.pContents->isVisible());
    EXPECT_GE(DockedWidth(bar), kContentsWidth);
    bar.DestroyWindow();
}

} // namespace
