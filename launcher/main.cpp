// The launcher: installs a waiting software update when the user agrees
// (CLauncherApp), then starts the main program.
//
// The main program is the quorix beside the launcher's own executable
// (/proc/self/exe), never one found through PATH or the current folder, so
// the launcher of an installation always starts that installation's program.
// The launcher's arguments are passed on as they stand.

#include "launcher/CLauncherApp.h"
#include "platform/win/ProgramFolder.h"
#include "shell/CInstanceChannel.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exit codes when quorix cannot be started, as a shell reports them.
constexpr int ExitProgramNotFound = 127;
constexpr int ExitProgramNotStarted = 126;

constexpr const char* kLauncherTitle = "Quorix";

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

class CQtLauncherApp : public CLauncherApp {
public:
    CQtLauncherApp(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

protected:
    // Qt's platforms without a screen cannot ask anybody.
    bool HasDisplay() const override
    {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (platform != nullptr && (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0))
            return false;
        return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
    }
    bool IsMainProgramRunning() const override
    {
        return CInstanceChannel::IsAnswering(CInstanceChannel::DefaultName()) != FALSE;
    }
    bool AskYesNo(const std::string& text) override
    {
        EnsureApplication();
        return QMessageBox::question(nullptr, kLauncherTitle, QString::fromUtf8(text.c_str()),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    void ShowMessage(const std::string& text) override
    {
        std::fprintf(stderr, "_quorix: %s\n", text.c_str());
        EnsureApplication();
        QMessageBox::warning(nullptr, kLauncherTitle, QString::fromUtf8(text.c_str()));
    }
    int StartMainProgram(const std::string& path) override
    {
        // The window system's connection goes before the program takes
        // the process over.
        m_app.reset();
        std::vector<char*> arguments;
        std::string program = path;
        arguments.push_back(program.data());
        for (int i = 1; i < m_argc; ++i)
            arguments.push_back(m_argv[i]);
        arguments.push_back(nullptr);
        execv(program.c_str(), arguments.data());
        const int error = errno;
        std::fprintf(stderr, "_quorix: cannot start '%s': %s\n", program.c_str(), std::strerror(error));
        return error == ENOENT ? ExitProgramNotFound : ExitProgramNotStarted;
    }

private:
    void EnsureApplication()
    {
        if (!m_app)
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }

    int& m_argc;
    char** m_argv;
    std::unique_ptr<QApplication> m_app;
};

} // namespace

int main(int argc, char** argv)
{
    CQtLauncherApp launcher(argc, argv);
    if (GetExecutablePath().empty()) {
        std::fprintf(stderr, "_quorix: cannot find its own executable (/proc/self/exe): %s\n", std::strerror(errno));
        return ExitProgramNotFound;
    }
    return launcher.StartProgram();
}
