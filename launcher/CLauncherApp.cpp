#include "launcher/CLauncherApp.h"

#include "launcher/CUpdateInstaller.h"
#include "platform/win/ProgramFolder.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsWritableFolder(const std::string& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

bool CLauncherApp::FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string CLauncherApp::GetLauncherFolder() const
{
    return FolderOf(GetExecutablePath());
}

std::string CLauncherApp::GetProgramFolder() const
{
    return ::GetProgramFolder();
}

CLauncherApp::Paths CLauncherApp::BuildPaths() const
{
    Paths paths;
    paths.launcherFolder = GetLauncherFolder();
    // The launcher sits in the installation's bin/.
    std::string folder = paths.launcherFolder;
    if (!folder.empty())
        folder.pop_back();
    paths.installRoot = FolderOf(folder);
    const std::string programFolder = GetProgramFolder();
    paths.update = programFolder + kUpdateFile;
    paths.marker = programFolder + kMarkerFile;
    paths.program = paths.launcherFolder + "quorix";
    return paths;
}

bool CLauncherApp::AreFoldersWritable(const Paths& paths) const
{
    if (paths.installRoot.empty() || !IsWritableFolder(paths.installRoot) || !IsWritableFolder(paths.launcherFolder))
        return false;
    const std::string shared = paths.installRoot + "share/quorix";
    if (FileExists(shared) && !IsWritableFolder(shared))
        return false;
    return IsWritableFolder(FolderOf(paths.update));
}

bool CLauncherApp::OfferUpdate(const Paths& paths)
{
    if (!FileExists(paths.update) || FileExists(paths.marker) || !HasDisplay())
        return false;
    if (!AreFoldersWritable(paths)) {
        std::fprintf(stderr, "_quorix: an update waits in '%s', but the installation at '%s' cannot be written.\n",
                     paths.update.c_str(), paths.installRoot.c_str());
        return false;
    }
    if (IsMainProgramRunning() || !AskYesNo(kQuestion) || FileExists(paths.marker))
        return false;

    CUpdateInstaller installer(paths.installRoot);
    std::string error;
    const bool bInstalled = installer.Install(paths.update, error);
    if (!bInstalled)
        ShowMessage(std::string(kInstallFailed) + "\n" + error);
    else if (::unlink(paths.update.c_str()) != 0)
        ShowMessage(kRemoveFailed);
    // Offered once: a refused update is not asked about at every start.
    const int fd = ::open(paths.marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    return bInstalled;
}

void CLauncherApp::RecoverInterruptedUpdate(const Paths& paths)
{
    if (paths.installRoot.empty())
        return;
    CUpdateInstaller installer(paths.installRoot);
    std::string error;
    if (installer.Recover(error))
        return;
    const std::string text = std::string(kInstallFailed) + "\n" + error;
    if (HasDisplay())
        ShowMessage(text);
    else
        std::fprintf(stderr, "_quorix: %s\n", text.c_str());
}

int CLauncherApp::StartProgram()
{
    const Paths paths = BuildPaths();
    RecoverInterruptedUpdate(paths);
    OfferUpdate(paths);
    return StartMainProgram(paths.program);
}
