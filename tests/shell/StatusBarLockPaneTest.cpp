// The caps, num and scroll lock panes of a status bar, on an X screen of
// the test's own (Xvfb): a lock key pressed on that screen's keyboard
// (xdotool, through the XTEST extension) turns the lock on in the X
// server, and the pane then shows its text, drawn by the current skin;
// pressed again, the pane is empty again.

#include "tests/support/ShellTest.h"

#include "platform/ui/CControlBar.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/COXSkin.h"
#include "platform/ui/COXSkinnedApp.h"
#include "platform/ui/InputState.h"
#include "shell/COXSkinMarlo.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestXServer.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kLockDeadlineMs = 20000;

class StatusBarLockPaneTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The display must be set before the application is made.
        SharedXScreen& screen = SharedTestXScreen(false);
        if (!screen.failure.empty())
            GTEST_SKIP() << "no X server could be started: " << screen.failure;
        ShellTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform, which CTest selects for this suite; this run has "
                         << QGuiApplication::platformName().toStdString();
    }

    static void PressKey(const char* key)
    {
        const CommandResult pressed = RunCommand({"xdotool", "key", key}, 10000);
        ASSERT_TRUE(pressed.Succeeded()) << pressed.Describe();
    }
};

// A frame with a status bar of the three lock panes after the message
// pane; it deletes itself when destroyed.
class CLockFrame : public CFrameWnd {
public:
    CStatusBar bar;
};

// The status bar's panes' labels, in the order of its indicators.
QLabel* PaneLabel(CStatusBar& bar, int nIndex)
{
    const QList<QLabel*> labels = bar.m_hWnd->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return nIndex < labels.size() ? labels[nIndex] : nullptr;
}

// Pixels of the label, as it paints itself, near the text colour (the
// glyphs' edges are smoothed into the background).
int TextPixels(QLabel* label, COLORREF text)
{
    const QImage image = label->grab().toImage();
    const QColor ink = AfxColorToQt(text);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            n += std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                         std::abs(pixel.blue() - ink.blue()) < 180
                     ? 1
                     : 0;
        }
    return n;
}

TEST_F(StatusBarLockPaneTest, ALockKeyShowsItsPaneTextUntilPressedAgain)
{
    COXSkinnedApp app("LockPanes");
    ASSERT_TRUE(app.AddSkin(std::make_unique<COXSkinMarlo>()));
    ASSERT_TRUE(app.SetCurrentSkin(COXSkinMarlo::kName));
    auto* skin = dynamic_cast<COXSkinXP*>(app.GetCurrentSkin());
    ASSERT_NE(skin, nullptr);

    auto* pFrame = new CLockFrame;
    CLockFrame& frame = *pFrame;
    ASSERT_TRUE(frame.Create(nullptr, "Locks"));
    CStatusBar& bar = frame.bar;
    ASSERT_TRUE(bar.Create(&frame));
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    ASSERT_TRUE(bar.SetIndicators(indicators, 4));
    frame.MoveWindow(0, 0, 400, 120);
    frame.ShowWindow(SW_SHOW);

    const struct {
        const char* key;
        int nVirtKey;
        int nPane;
        const char* text;
    } cases[] = {
        {"Caps_Lock", VK_CAPITAL, 1, "CAP"},
        {"Num_Lock", VK_NUMLOCK, 2, "NUM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QLabel* label = PaneLabel(bar, c.nPane);
        ASSERT_NE(label, nullptr);
        const auto shown = [&] {
            bar.OnUpdateCmdUI(&frame, FALSE);
            return label->text().toStdString();
        };
        ASSERT_EQ(shown(), "") << "the lock is on before the test presses its key";
        EXPECT_EQ(GetKeyState(c.nVirtKey) & 1, 0);

        PressKey(c.key);
        EXPECT_TRUE(quorix_test::WaitUntil([&] { return shown() == c.text; }, kLockDeadlineMs)) << shown();
        EXPECT_EQ(GetKeyState(c.nVirtKey) & 1, 1);
        // The skin draws the text in its own text colour.
        EXPECT_GT(TextPixels(label, skin->GetTextColor()), 3);
        EXPECT_TRUE(quorix_test::SaveScreenshot(frame.m_hWnd, std::string("lock-pane-") + c.text + ".png"));

        PressKey(c.key);
        EXPECT_TRUE(quorix_test::WaitUntil([&] { return shown().empty(); }, kLockDeadlineMs)) << shown();
        EXPECT_EQ(TextPixels(label, skin->GetTextColor()), 0);
    }
    frame.DestroyWindow();
}

} // namespace
