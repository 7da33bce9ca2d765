#include "platform/win/WinProcess.h"

#include "platform/win/WinError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <csignal>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// What ShellExecute reports for a started program or an opened document.
constexpr INT_PTR kShellExecuteSuccess = 42;

// How often a wait without a process descriptor looks at the child.
constexpr int kReapPollMs = 10;

// One started child, shared by its process and thread handles.
class CChildProcess {
public:
    explicit CChildProcess(pid_t pid) : m_pid(pid)
    {
#ifdef SYS_pidfd_open
        m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#endif
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // The last handle is gone: a child still running is reaped by a
    // thread of its own, so it does not linger as a zombie.
    ~CChildProcess()
    {
        if (m_pidfd >= 0) {
            close(m_pidfd);
        }
        if (!TryReap()) {
            std::thread([pid = m_pid] {
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        }
    }

    pid_t Pid() const { return m_pid; }

    // The exit status once reaped: the code it exited with, or 128 plus
    // the signal that ended it.
    bool GetExitCode(DWORD& code)
    {
        if (!TryReap()) {
            return false;
        }
        code = m_exitCode;
        return true;
    }

    bool Kill() { return TryReap() || kill(m_pid, SIGKILL) == 0; }

    DWORD Wait(DWORD timeoutMs)
    {
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            if (TryReap()) {
                return WAIT_OBJECT_0;
            }
            long waited = ElapsedMs(start);
            if (timeoutMs != INFINITE && waited >= static_cast<long>(timeoutMs)) {
                return WAIT_TIMEOUT;
            }
            int slice = timeoutMs == INFINITE ? -1 : static_cast<int>(std::min<long>(timeoutMs - waited, INT_MAX));
            if (m_pidfd >= 0) {
                pollfd watched{m_pidfd, POLLIN, 0};
                poll(&watched, 1, slice);
            } else {
                int pause = slice < 0 ? kReapPollMs : std::min(slice, kReapPollMs);
                timespec nap{0, static_cast<long>(pause) * 1000000L};
                nanosleep(&nap, nullptr);
            }
        }
    }

private:
    static long ElapsedMs(const timespec& start)
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
    }

    bool TryReap()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_exited) {
            return true;
        }
        int status = 0;
        pid_t result = waitpid(m_pid, &status, WNOHANG);
        if (result == m_pid) {
            m_exited = true;
            m_exitCode = WIFEXITED(status)     ? static_cast<DWORD>(WEXITSTATUS(status))
                         : WIFSIGNALED(status) ? static_cast<DWORD>(128 + WTERMSIG(status))
                                               : 0;
        } else if (result < 0 && errno == ECHILD) {
            m_exited = true;
        }
        return m_exited;
    }

    pid_t m_pid;
    int m_pidfd = -1;
    std::mutex m_lock;
    bool m_exited = false;
    DWORD m_exitCode = 0;
};

class CProcessHandle final : public CKernelObject {
public:
    explicit CProcessHandle(std::shared_ptr<CChildProcess> child) : m_child(std::move(child)) {}
    DWORD Wait(DWORD timeoutMs) override { return m_child->Wait(timeoutMs); }
    pid_t Pid() const { return m_child->Pid(); }
    CChildProcess& Child() { return *m_child; }

private:
    std::shared_ptr<CChildProcess> m_child;
};

struct LaunchRequest {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment; // empty: inherit ours
    std::string directory;                // empty: inherit ours
    bool inheritHandles = false;
};

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithExe(const std::string& name)
{
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0;
}

// The file that runs for a program name, or "" when there is none.
std::string ResolveProgram(const std::string& name)
{
    std::vector<std::string> spellings{name};
    if (EndsWithExe(name)) {
        spellings.push_back(name.substr(0, name.size() - 4));
    }
    for (const std::string& spelling : spellings) {
        if (spelling.find('/') != std::string::npos) {
            if (IsExecutableFile(spelling)) {
                return spelling;
            }
            continue;
        }
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
        size_t start = 0;
        while (start <= folders.size()) {
            size_t end = folders.find(':', start);
            std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + spelling;
            if (IsExecutableFile(candidate)) {
                return candidate;
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return {};
}

// A regular file the kernel can run: an ELF image or a "#!" script with
// the execute permission. A document that merely carries the permission
// (files on some mounted media do) is not a program.
bool IsProgramFile(const std::string& path)
{
    if (!IsExecutableFile(path)) {
        return false;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char magic[4] = {};
    ssize_t got = read(fd, magic, sizeof magic);
    close(fd);
    return (got == 4 && std::memcmp(magic, "\x7f" "ELF", 4) == 0) || (got >= 2 && magic[0] == '#' && magic[1] == '!');
}

std::vector<char*> PointerArray(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program; the child or nullptr with the last error set.
std::shared_ptr<CChildProcess> Launch(LaunchRequest request)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!request.directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());
    }
    if (!request.inheritHandles) {
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    std::vector<char*> argv = PointerArray(request.arguments);
    std::vector<char*> envp = PointerArray(request.environment);
    pid_t pid = -1;
    int err = posix_spawn(&pid, request.program.c_str(), &actions, nullptr, argv.data(),
                          request.environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        FailWithErrno(err == ENOENT && !request.directory.empty() ? ENOTDIR : err, request.program.c_str());
        return nullptr;
    }
    return std::make_shared<CChildProcess>(pid);
}

std::vector<std::string> EnvironmentBlock(LPVOID environment)
{
    std::vector<std::string> variables;
    for (auto* entry = static_cast<const char*>(environment); entry != nullptr && *entry != '\0';
         entry += std::strlen(entry) + 1) {
        variables.emplace_back(entry);
    }
    return variables;
}

INT_PTR ShellErrorOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
        return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
        return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY:
        return SE_ERR_OOM;
    default:
        return SE_ERR_NOASSOC;
    }
}

bool IsAddress(const std::string& target)
{
    return target.find("://") != std::string::npos || strncasecmp(target.c_str(), "mailto:", 7) == 0;
}

bool IsOpenVerb(LPCTSTR verb)
{
    return verb == nullptr || *verb == '\0' || strcasecmp(verb, "open") == 0 || strcasecmp(verb, "explore") == 0;
}

class CXdgOpener final : public CDocumentOpener {
public:
    BOOL Open(const std::string& target) override
    {
        std::string program = ResolveProgram("xdg-open");
        if (program.empty()) {
            return FailWithError(ERROR_NO_ASSOCIATION);
        }
        LaunchRequest request;
        request.program = program;
        request.arguments = {"xdg-open", target};
        // Nobody waits for the opener; the child's reaper takes it.
        return Launch(std::move(request)) != nullptr;
    }
};

CXdgOpener g_xdgOpener;
std::mutex g_openerLock;
CDocumentOpener* g_installedOpener = nullptr;

// Runs ShellExecute's work; the handle of a started program in process.
INT_PTR ShellRun(LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                 std::shared_ptr<CChildProcess>& process)
{
    if (file == nullptr || *file == '\0') {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return SE_ERR_FNF;
    }
    if (!IsOpenVerb(verb)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return SE_ERR_NOASSOC;
    }
    std::string target = IsAddress(file) ? std::string(file) : NormalizeWinPath(file);
    std::string program = IsAddress(target) ? std::string() : ResolveProgram(target);
    if (!program.empty() && IsProgramFile(program)) {
        LaunchRequest request;
        request.program = program;
        request.arguments.push_back(target);
        for (std::string& argument : SplitCommandLine(parameters != nullptr ? parameters : "")) {
            request.arguments.push_back(std::move(argument));
        }
        request.directory = NormalizeWinPath(directory);
        process = Launch(std::move(request));
        return process != nullptr ? kShellExecuteSuccess : ShellErrorOf(GetLastError());
    }
    if (!IsAddress(target) && access(target.c_str(), F_OK) != 0) {
        FailWithErrno(errno, target.c_str());
        return ShellErrorOf(GetLastError());
    }
    if (!AfxGetDocumentOpener().Open(target)) {
        return ShellErrorOf(GetLastError());
    }
    return kShellExecuteSuccess;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> arguments;
    size_t i = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    for (;;) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            return arguments;
        }
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(backslashes, '\\');
            if (backslashes == 0 && i < line.size()) {
                argument += line[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine, LPSECURITY_ATTRIBUTES /*processAttributes*/,
                   LPSECURITY_ATTRIBUTES /*threadAttributes*/, BOOL inheritHandles, DWORD creationFlags,
                   LPVOID environment, LPCTSTR currentDirectory, LPSTARTUPINFO /*startupInfo*/,
                   LPPROCESS_INFORMATION processInformation)
{
    if (processInformation == nullptr) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    if ((creationFlags & CREATE_SUSPENDED) != 0) {
        return FailWithError(ERROR_NOT_SUPPORTED);
    }
    LaunchRequest request;
    request.arguments = SplitCommandLine(commandLine != nullptr ? commandLine : "");
    std::string name = applicationName != nullptr ? std::string(applicationName)
                                                  : (request.arguments.empty() ? std::string() : request.arguments[0]);
    if (request.arguments.empty()) {
        request.arguments.push_back(name);
    }
    if (name.empty()) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    request.program = ResolveProgram(NormalizeWinPath(name.c_str()));
    if (request.program.empty()) {
        return FailWithError(ERROR_FILE_NOT_FOUND);
    }
    request.environment = EnvironmentBlock(environment);
    request.directory = NormalizeWinPath(currentDirectory);
    request.inheritHandles = inheritHandles != FALSE;
    std::shared_ptr<CChildProcess> child = Launch(std::move(request));
    if (child == nullptr) {
        return FALSE;
    }
    processInformation->hProcess = new CProcessHandle(child);
    processInformation->hThread = new CProcessHandle(child);
    processInformation->dwProcessId = static_cast<DWORD>(child->Pid());
    processInformation->dwThreadId = static_cast<DWORD>(child->Pid());
    return TRUE;
}

HINSTANCE ShellExecute(void* /*window*/, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       int /*showCommand*/)
{
    std::shared_ptr<CChildProcess> process;
    return reinterpret_cast<HINSTANCE>(ShellRun(verb, file, parameters, directory, process));
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info)
{
    if (info == nullptr) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    std::shared_ptr<CChildProcess> process;
    INT_PTR result = ShellRun(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, process);
    info->hInstApp = reinterpret_cast<HINSTANCE>(result);
    info->hProcess = nullptr;
    if (result <= 32) {
        return FALSE;
    }
    if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0 && process != nullptr) {
        info->hProcess = new CProcessHandle(process);
    }
    return TRUE;
}

CDocumentOpener& AfxGetDocumentOpener()
{
    std::lock_guard<std::mutex> guard(g_openerLock);
    return g_installedOpener != nullptr ? *g_installedOpener : g_xdgOpener;
}

void AfxSetDocumentOpener(CDocumentOpener* opener)
{
    std::lock_guard<std::mutex> guard(g_openerLock);
    g_installedOpener = opener;
}

pid_t ProcessIdOfHandle(HANDLE process)
{
    auto* handle = dynamic_cast<CProcessHandle*>(process == INVALID_HANDLE_VALUE ? nullptr : process);
    return handle != nullptr ? handle->Pid() : -1;
}

HANDLE StartProgramWithArguments(LPCTSTR program, const std::vector<std::string>& arguments)
{
    std::string name = program != nullptr ? std::string(program) : std::string();
    if (name.empty()) {
        FailWithError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LaunchRequest request;
    request.program = ResolveProgram(NormalizeWinPath(name.c_str()));
    if (request.program.empty()) {
        FailWithError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    request.arguments.push_back(name);
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    std::shared_ptr<CChildProcess> child = Launch(std::move(request));
    return child != nullptr ? new CProcessHandle(child) : nullptr;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    auto* handle = dynamic_cast<CProcessHandle*>(process);
    if (handle == nullptr || exitCode == nullptr) {
        return FailWithError(ERROR_INVALID_HANDLE);
    }
    DWORD code = 0;
    *exitCode = handle->Child().GetExitCode(code) ? code : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT /*exitCode*/)
{
    auto* handle = dynamic_cast<CProcessHandle*>(process);
    if (handle == nullptr) {
        return FailWithError(ERROR_INVALID_HANDLE);
    }
    return handle->Child().Kill() ? TRUE : FailWithErrno(errno, nullptr);
}
