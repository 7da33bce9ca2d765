#pragma once
// An X screen of the test's own: Xvfb on a display number it picks itself
// and, when asked, openbox managing its windows as a user's desktop does
// (title bars whose close box sends WM_DELETE_WINDOW). Both end with the
// object, or with the test process when it dies first.

#include "tests/support/ChildProcess.h"

#include <memory>
#include <string>

class CTestXServer {
public:
    CTestXServer() = default;
    ~CTestXServer();
    CTestXServer(const CTestXServer&) = delete;
    CTestXServer& operator=(const CTestXServer&) = delete;

    // Starts the server, its log in folder; true once it accepts clients.
    bool Start(const std::string& folder, std::string& error);
    // Starts the window manager on the screen; true once it has taken the
    // screen over (it names itself on the root window).
    bool StartWindowManager(std::string& error);
    // ":N", once started.
    const std::string& Display() const { return m_display; }

    // How long the server and the window manager may take to come up on a
    // loaded machine.
    static constexpr int kStartDeadlineMs = 60000;

private:
    CChildProcess m_server;
    CChildProcess m_windowManager;
    std::string m_folder;
    std::string m_display;
};

// The one X screen of a test process, started on the first call (with the
// window manager when bWindowManager) and DISPLAY set to it, so that the
// application, made afterwards, connects to it and keeps the connection to
// the end. failure says why there is none.
struct SharedXScreen {
    std::unique_ptr<CTestXServer> server;
    std::string failure;
};
SharedXScreen& SharedTestXScreen(bool bWindowManager);
