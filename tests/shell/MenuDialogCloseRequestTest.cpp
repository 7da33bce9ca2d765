// The close request of a real window manager in every dialog the menu bar
// opens: the program runs on an X screen of the test's own (Xvfb) under
// openbox, and wmctrl asks openbox to close the dialog's window, which
// openbox does as for a click on the title bar's close box, with
// WM_DELETE_WINDOW. The dialog must then do what its own Close, Exit or
// Cancel does, or stay open where it guards itself. A screenshot of each
// dialog on the screen, title bar and all, is kept.

#include "MenuDialogWalk.h"

#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SharedXScreen.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace {

using namespace menudialogs;

using quorix_test::HexWindowId;
using quorix_test::TheSharedXScreen;
using quorix_test::WaitUntilManaged;
constexpr int kWindowDeadlineMs = quorix_test::kScreenWindowDeadlineMs;

// Notes the close events that reach a window.
class CCloseEventWatch : public QObject {
public:
    explicit CCloseEventWatch(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    ~CCloseEventWatch() override { m_window->removeEventFilter(this); }
    bool Arrived() const { return m_bArrived; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Close)
            m_bArrived = true;
        return false;
    }

private:
    QWidget* m_window;
    bool m_bArrived = false;
};

// A file name for the screenshot of a case ("Project > Setup Site" gives
// "CloseRequest-Project-Setup-Site.png").
std::string ScreenshotName(const char* what)
{
    std::string name = "CloseRequest-";
    bool bGap = false;
    for (const char* p = what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            if (bGap && name.back() != '-')
                name += '-';
            name += *p;
            bGap = false;
        } else {
            bGap = true;
        }
    }
    return name + ".png";
}

class MenuDialogCloseRequestTest : public MenuDialogWalkTest {
protected:
    void SetUp() override
    {
        // The display must be set before the application is made.
        ASSERT_EQ(TheSharedXScreen().failure, "");
        MenuDialogWalkTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform, which CTest selects for this suite; this run has "
                         << QGuiApplication::platformName().toStdString();
    }

    // The dialog on the screen gets the window manager's close request;
    // whether that closed it is the result.
    static bool ClosedByTheWindowManager(CWnd& window, const char* what)
    {
        QWidget* widget = window.m_hWnd;
        const bool bShown = quorix_test::WaitUntil(
            [&] { return widget->windowHandle() != nullptr && widget->windowHandle()->isExposed(); },
            kWindowDeadlineMs);
        EXPECT_TRUE(bShown) << "the dialog did not come up on the screen";
        const std::string id = HexWindowId(widget);
        EXPECT_TRUE(WaitUntilManaged(id)) << "the window manager does not manage " << id;
        const CommandResult shot = quorix_test::SaveScreenShot(ScreenshotName(what), widget);
        EXPECT_TRUE(shot.Succeeded()) << shot.Describe();

        CCloseEventWatch watch(widget);
        const CommandResult request = RunCommand({"wmctrl", "-i", "-c", id}, 10000);
        EXPECT_TRUE(request.Succeeded()) << request.Describe();
        EXPECT_TRUE(quorix_test::WaitUntil([&] { return watch.Arrived() || HasEnded(window); }, kWindowDeadlineMs))
            << "the close request did not reach the dialog";
        return HasEnded(window);
    }

    void CheckCloseRequests(std::span<const MenuDialogCase> cases, bool bWithProject = true)
    {
        if (bWithProject)
            ASSERT_NE(OpenSample(), nullptr) << DiagText();
        else
            ASSERT_TRUE(Start({"/nodoc"}));
        for (const MenuDialogCase& c : cases) {
            SCOPED_TRACE(c.what);
            std::string caption;
            const char* what = c.what;
            EXPECT_EQ(ClosedBy(c, [what](CWnd& window) { ClosedByTheWindowManager(window, what); }, caption),
                      c.keys != Keys::Ignored)
                << "the close box of \"" << caption << "\"";
            responder.ClearMessageBoxes();
        }
    }
};

} // namespace

TEST_F(MenuDialogCloseRequestTest, TheProjectDialogsDoAsTheirCloseButton)
{
    CheckCloseRequests(kProjectMenus);
}

TEST_F(MenuDialogCloseRequestTest, TheToolDialogsDoAsTheirCloseButton)
{
    CheckCloseRequests(kToolMenus);
}

TEST_F(MenuDialogCloseRequestTest, TheDialogsWithoutAProjectDoAsTheirCloseButton)
{
    CheckCloseRequests(kNoProjectMenus, false);
}
