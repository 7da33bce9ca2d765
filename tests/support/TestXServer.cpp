#include "tests/support/TestXServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>

namespace {

bool Before(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::steady_clock::now() < deadline;
}

std::chrono::steady_clock::time_point StartDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(CTestXServer::kStartDeadlineMs);
}

// The display number Xvfb wrote to its log, or empty.
std::string DisplayNumberIn(const std::string& log)
{
    std::istringstream words(log);
    for (std::string word; words >> word;) {
        if (word.find_first_not_of("0123456789") == std::string::npos)
            return word;
    }
    return {};
}

} // namespace

CTestXServer::~CTestXServer()
{
    m_windowManager.Stop(SIGTERM, 10000);
    m_server.Stop(SIGTERM, 10000);
}

bool CTestXServer::Start(const std::string& folder, std::string& error)
{
    m_folder = folder;
    const std::string log = folder + "/xvfb.log";
    // -displayfd: the server picks a free display and writes its number to
    // its output once it accepts clients.
    if (!m_server.Start({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, log,
                        SIGTERM, {}, error))
        return false;
    for (const auto deadline = StartDeadline(); Before(deadline); PauseBriefly()) {
        const std::string number = DisplayNumberIn(ReadTextFile(log));
        if (!number.empty()) {
            m_display = ":" + number;
            return true;
        }
        if (!m_server.IsRunning())
            break;
    }
    error = "Xvfb gave no display: " + ReadTextFile(log);
    return false;
}

bool CTestXServer::StartWindowManager(std::string& error)
{
    const std::string log = m_folder + "/openbox.log";
    const std::string display = "DISPLAY=" + m_display;
    // openbox keeps its settings and session files under the home folder:
    // the test's own, so that a user's openbox setup plays no part.
    const std::string home = "HOME=" + m_folder;
    if (!m_windowManager.Start({"env", display, home, "XDG_CONFIG_HOME=" + m_folder, "openbox", "--sm-disable"},
                               log, SIGTERM, {}, error))
        return false;
    // wmctrl -m answers once the manager has named itself on the root window.
    for (const auto deadline = StartDeadline(); Before(deadline); PauseBriefly()) {
        const CommandResult named = RunCommand({"env", display, "wmctrl", "-m"}, 10000);
        if (named.Succeeded() && named.m_output.find("Openbox") != std::string::npos)
            return true;
        if (!m_windowManager.IsRunning())
            break;
    }
    error = "openbox did not take the screen over: " + ReadTextFile(log);
    return false;
}

SharedXScreen& SharedTestXScreen(bool bWindowManager)
{
    static SharedXScreen screen = [bWindowManager] {
        SharedXScreen made;
        const std::string folder = MakeTempFolder("quorix-xscreen");
        made.server = std::make_unique<CTestXServer>();
        if (folder.empty())
            made.failure = "no folder for the X screen";
        else if (made.server->Start(folder, made.failure) &&
                 (!bWindowManager || made.server->StartWindowManager(made.failure)))
            setenv("DISPLAY", made.server->Display().c_str(), 1);
        return made;
    }();
    return screen;
}
