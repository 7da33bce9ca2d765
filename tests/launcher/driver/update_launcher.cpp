// The launcher's whole work with the question answered from the command
// line, for the tests that kill it while it installs:
//
//   quorix_update_launcher <installation root> <program folder> yes|no
//
// The launcher's own folder is the root's bin/. Every message it would show
// goes to standard output as "shown: <text>", and the program it would
// start as "started: <path>".

#include "launcher/CLauncherApp.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class CAnsweringLauncher : public CLauncherApp {
public:
    CAnsweringLauncher(std::string root, std::string programFolder, bool bYes)
        : m_root(std::move(root)), m_programFolder(std::move(programFolder)), m_bYes(bYes)
    {
    }

protected:
    std::string GetLauncherFolder() const override { return m_root + "/bin/"; }
    std::string GetProgramFolder() const override { return m_programFolder + "/"; }
    bool HasDisplay() const override { return true; }
    bool IsMainProgramRunning() const override { return false; }
    bool AskYesNo(const std::string&) override { return m_bYes; }
    void ShowMessage(const std::string& text) override { std::printf("shown: %s\n", text.c_str()); }
    int StartMainProgram(const std::string& path) override
    {
        std::printf("started: %s\n", path.c_str());
        return 0;
    }

private:
    std::string m_root;
    std::string m_programFolder;
    bool m_bYes;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[3], "yes") != 0 && std::strcmp(argv[3], "no") != 0)) {
        std::fprintf(stderr, "usage: quorix_update_launcher <installation root> <program folder> yes|no\n");
        return 2;
    }
    CAnsweringLauncher launcher(argv[1], argv[2], std::strcmp(argv[3], "yes") == 0);
    return launcher.StartProgram();
}
