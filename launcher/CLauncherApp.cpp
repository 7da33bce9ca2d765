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

// The launcher sits in the installation's bin/.
std::string CLauncherApp::InstallRoot() const
{
    std::string folder = GetLauncherFolder();
    if (!folder.empty())
        folder.pop_back();
    return FolderOf(folder);
}

bool CLauncherApp::AreFoldersWritable() const
{
    const std::string root = InstallRoot();
    if (root.empty() || !IsWritableFolder(root) || !IsWritableFolder(GetLauncherFolder()))
        return false;
    const std::string shared = root + "share/quorix";
    if (FileExists(shared) && !IsWritableFolder(shared))
        return false;
    return IsWritableFolder(FolderOf(GetProgramFolder() + kUpdateFile));
}

bool CLauncherApp::OfferUpdate()
{
    const std::string update = GetProgramFolder() + kUpdateFile;
    const std::string marker = GetProgramFolder() + kMarkerFile;
    if (!FileExists(update) || FileExists(marker) || !HasDisplay())
        return false;
    if (!AreFoldersWritable()) {
        std::fprintf(stderr, "_quorix: an update waits in '%s', but the installation at '%s' cannot be written.\n",
                     update.c_str(), InstallRoot().c_str());
        return false;
    }
    if (IsMainProgramRunning() || !AskYesNo(kQuestion) || FileExists(marker))
        return false;

    CUpdateInstaller installer(InstallRoot());
    std::string error;
    const bool bInstalled = installer.Install(update, error);
    if (!bInstalled)
        ShowMessage(std::string(kInstallFailed) + "\n" + error);
    else if (::unlink(update.c_str()) != 0)
        ShowMessage(kRemoveFailed);
    // Offered once: a refused update is not asked about at every start.
    const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
    return bInstalled;
}

int CLauncherApp::StartProgram()
{
    OfferUpdate();
    return StartMainProgram(GetLauncherFolder() + "quorix");
}
