// The mouse capture moves between windows and is released once; keys and
// buttons that nobody pressed read as up.

#include "UiTest.h"

#include "platform/ui/InputState.h"

#include <QWidget>

#include <memory>

namespace {

class InputStateTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (auto& window : m_windows) {
            window = std::make_unique<QWidget>();
            window->resize(50, 50);
            window->show();
        }
    }

    void TearDown() override
    {
        ReleaseCapture();
        UiTest::TearDown();
    }

    HWND Window(int index) const { return m_windows[index].get(); }

private:
    std::unique_ptr<QWidget> m_windows[2];
};

TEST_F(InputStateTest, TheCaptureMovesFromWindowToWindowAndIsReleasedOnce)
{
    ASSERT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(SetCapture(Window(0)), nullptr);
    EXPECT_EQ(GetCapture(), Window(0));
    // Taking it again keeps it; another window takes it over.
    EXPECT_EQ(SetCapture(Window(0)), Window(0));
    EXPECT_EQ(SetCapture(Window(1)), Window(0));
    EXPECT_EQ(GetCapture(), Window(1));
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(ReleaseCapture());
    // A null window takes nothing.
    EXPECT_EQ(SetCapture(nullptr), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputStateTest, KeysAndButtonsNobodyPressedAreUp)
{
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, 0x41, 0}) {
        EXPECT_EQ(GetKeyState(key) & 0x8000, 0) << key;
        EXPECT_EQ(GetAsyncKeyState(key) & 0x8000, 0) << key;
    }
}

} // namespace
