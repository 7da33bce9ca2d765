#include "platform/win/ProgramFolder.h"

#include "platform/win/WinError.h"
#include "platform/win/WinFiles.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_folderLock;
std::optional<std::string> g_programFolder;
std::atomic<bool> g_shippedDataBesideExecutable{false};

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string WithTrailingSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string FolderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsWritableFolder(const std::string& folder)
{
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string CurrentFolder()
{
    std::vector<char> path(MAX_PATH);
    DWORD length = GetCurrentDirectory(static_cast<DWORD>(path.size()), path.data());
    if (length >= path.size()) {
        path.resize(length);
        length = GetCurrentDirectory(static_cast<DWORD>(path.size()), path.data());
    }
    return length == 0 ? std::string("/") : WithTrailingSlash(std::string(path.data(), length));
}

std::string ExecutableName()
{
    std::string name = NameOf(GetExecutablePath());
    return name.empty() ? std::string("quorix") : name;
}

bool PathExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

ProgramFolderInputs CurrentProgramFolderInputs()
{
    return ProgramFolderInputs{Environment("QUORIX_HOME"), GetExecutablePath(), Environment("XDG_DATA_HOME"),
                               Environment("HOME")};
}

std::string ChooseProgramFolder(const ProgramFolderInputs& inputs,
                                const std::function<bool(const std::string&)>& isWritable)
{
    if (!inputs.quorixHome.empty()) {
        return WithTrailingSlash(NormalizeWinPath(inputs.quorixHome.c_str()));
    }
    std::string executableFolder = FolderOf(inputs.executable);
    if (!executableFolder.empty() && isWritable(executableFolder)) {
        return executableFolder;
    }
    // The base directory specification says to ignore a relative
    // XDG_DATA_HOME.
    if (!inputs.xdgDataHome.empty() && inputs.xdgDataHome.front() == '/') {
        return WithTrailingSlash(inputs.xdgDataHome) + "quorix/";
    }
    if (!inputs.home.empty()) {
        return WithTrailingSlash(inputs.home) + ".local/share/quorix/";
    }
    return {};
}

std::string GetProgramFolder()
{
    std::lock_guard<std::mutex> guard(g_folderLock);
    if (!g_programFolder) {
        std::string folder = ChooseProgramFolder(CurrentProgramFolderInputs(), IsWritableFolder);
        if (!folder.empty() && folder.front() != '/') {
            // The program may change its current folder later (report
            // output does); the program folder must not move with it.
            folder = CurrentFolder() + folder;
        }
        if (!folder.empty()) {
            CreateDirectoryTree(folder.c_str());
        }
        g_programFolder = folder;
    }
    return *g_programFolder;
}

void RefreshProgramFolder()
{
    std::lock_guard<std::mutex> guard(g_folderLock);
    g_programFolder.reset();
}

std::string ProgramFilePath(const std::string& name)
{
    return GetProgramFolder() + name;
}

std::string MakeExeNamedFilePath(const std::string& extension)
{
    std::string name = ExecutableName();
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return ProgramFilePath(name + "." + extension);
}

std::string GetExecutablePath()
{
    std::vector<char> path(4096);
    for (;;) {
        ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<size_t>(length) < path.size()) {
            return std::string(path.data(), static_cast<size_t>(length));
        }
        path.resize(path.size() * 2);
    }
}

std::string GetInstalledDataFolder()
{
    std::string executableFolder = FolderOf(GetExecutablePath());
    if (executableFolder.empty()) {
        return {};
    }
    // The build fixes where the data folder lies relative to the programs'
    // folder (GNU install directories: "../share/quorix").
    std::filesystem::path folder = std::filesystem::path(executableFolder) / QUORIX_INSTALLED_DATA_FROM_BIN;
    return WithTrailingSlash(folder.lexically_normal().string());
}

void SetShippedDataBesideExecutable(bool enabled)
{
    g_shippedDataBesideExecutable = enabled;
}

std::string FindShippedDataFolder(const std::string& relative)
{
    std::string programFolder = GetProgramFolder();
    if (PathExists(programFolder + relative)) {
        return programFolder;
    }
    std::string source = FindShippedDataSource(relative);
    return source.empty() ? programFolder : source;
}

std::string FindShippedDataSource(const std::string& relative)
{
    if (g_shippedDataBesideExecutable) {
        std::string executableFolder = FolderOf(GetExecutablePath());
        if (!executableFolder.empty() && PathExists(executableFolder + relative)) {
            return executableFolder;
        }
    }
    std::string installedFolder = GetInstalledDataFolder();
    if (!installedFolder.empty() && PathExists(installedFolder + relative)) {
        return installedFolder;
    }
    return {};
}

std::string FindShippedFile(const std::string& relative)
{
    return FindShippedDataFolder(relative) + relative;
}

DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size)
{
    if (module != nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::string path = GetProgramFolder() + ExecutableName();
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
