#pragma once
// What tests on the shared X screen (Xvfb with openbox managing its
// windows, as a user's desktop) do with its windows: a window's X id as
// wmctrl writes it, the wait until the window is on the screen and
// managed, and a shot of the whole screen, title bars and all. The screen
// must be up before the program's first QApplication and stay for the
// whole run.

#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestXServer.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <string>

namespace quorix_test {

// How long a window may take to show, and a request to reach it, on a
// loaded machine.
inline constexpr int kScreenWindowDeadlineMs = 20000;

// The shared screen with its window manager (see SharedTestXScreen).
inline SharedXScreen& TheSharedXScreen()
{
    return SharedTestXScreen(true);
}

// The X id of a window as wmctrl writes it ("0x01e00007").
inline std::string HexWindowId(QWidget* window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(window->winId()));
    return text;
}

// Whether the window manager lists the window among those it manages;
// the event loop runs between the looks.
inline bool WaitUntilManaged(const std::string& id)
{
    return WaitUntil(
        [&] {
            const CommandResult listed = RunCommand({"wmctrl", "-l"}, 10000);
            return listed.Succeeded() && listed.m_output.find(id) != std::string::npos;
        },
        kScreenWindowDeadlineMs);
}

// Whether the window came up on the screen and the window manager took it.
inline bool WaitUntilOnScreen(QWidget* window)
{
    const bool bExposed = WaitUntil(
        [&] { return window->windowHandle() != nullptr && window->windowHandle()->isExposed(); },
        kScreenWindowDeadlineMs);
    return bExposed && WaitUntilManaged(HexWindowId(window));
}

// The window drawn as it stands now and on the server: Qt paints a change
// only when its event loop comes round, and the server draws what it was
// sent only when the connection is flushed.
inline void DrawNow(QWidget* window)
{
    window->repaint();
    QGuiApplication::sync();
}

// The whole screen into the screenshot folder, the window given drawn
// first; the command's result.
inline CommandResult SaveScreenShot(const std::string& name, QWidget* drawFirst = nullptr)
{
    if (drawFirst != nullptr)
        DrawNow(drawFirst);
    return RunCommand({"import", "-window", "root", ScreenshotPath(QString::fromStdString(name)).toStdString()},
                      30000);
}

} // namespace quorix_test
