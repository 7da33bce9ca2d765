// The program's main window in the skin its settings name: the bar that
// View > Full Screen floats is framed by the skin as a floating bar's own
// small window.

#include "QuorixAppFixture.h"

#include "MenuBarClicks.h"
#include "platform/ui/COXSkin.h"
#include "shell/CMainFrame.h"
#include "tests/support/Screenshot.h"

#include <QImage>

#include <fstream>

namespace {

class SkinnedMainWindowTest : public QuorixAppTest {};

TEST_F(SkinnedMainWindowTest, TheFullScreenBarFloatsInTheSkinsBorder)
{
    std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\nAppSkin=3\nShowFullScreenTool=1\n";
    ASSERT_TRUE(Start({"/nodoc"}));
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* skin = dynamic_cast<COXSkinXP*>(app->GetCurrentSkin());
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->GetName(), "Marlo Skin");

    ASSERT_EQ(menuclicks::ChooseFromMenuBar(frame->m_hWnd, CMainFrame::kCmdViewFullScreen), "");
    CToolBar* bar = frame->GetFullScreenBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsFloating());
    ASSERT_TRUE(WaitFor([&] { return bar->m_hWnd->isVisible(); }, 10000));
    QCoreApplication::processEvents();
    const QImage shot = bar->m_hWnd->grab().toImage();
    EXPECT_TRUE(quorix_test::SaveScreenshot(bar->m_hWnd, "skin-marlo-floating-bar.png"));

    // Every ring of the border, on all four sides, in the skin's colour;
    // the button stays inside it.
    const QColor border = AfxColorToQt(skin->GetMiniFrameBorderColor());
    const int w = shot.width();
    const int h = shot.height();
    for (int i = 0; i < COXMiniFrameSkinXP::kBorder; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shot.pixelColor(i, h / 2), border);
        EXPECT_EQ(shot.pixelColor(w - 1 - i, h / 2), border);
        EXPECT_EQ(shot.pixelColor(w / 2, i), border);
        EXPECT_EQ(shot.pixelColor(w / 2, h - 1 - i), border);
    }
    const int nBorder = COXMiniFrameSkinXP::kBorder;
    for (QWidget* child : bar->m_hWnd->findChildren<QWidget*>()) {
        if (child->isVisible()) {
            EXPECT_TRUE(QRect(nBorder, nBorder, w - 2 * nBorder, h - 2 * nBorder).contains(child->geometry()))
                << child->metaObject()->className();
        }
    }
}

} // namespace
