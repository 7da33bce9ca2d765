#include "platform/win/ProcessPriority.h"
#include "platform/win/WinError.h"
#include "platform/win/WinProcess.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Generous: the wait ends as soon as the child does.
constexpr DWORD kChildDeadlineMs = 10000;

INT_PTR ShellResult(HINSTANCE result)
{
    return reinterpret_cast<INT_PTR>(result);
}

// A script that writes each of its arguments on a line of out.txt in the
// current folder.
std::string WriteArgumentRecorder(const ScratchFolder& folder)
{
    std::string script = folder / "record";
    ScratchFolder::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > out.txt\n");
    chmod(script.c_str(), 0755);
    return script;
}

TEST(WinProcess, SplitsCommandLinesByTheWindowsRules)
{
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"  a\tb  c ", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"C:\\Path\\file.txt", {"C:\\Path\\file.txt"}},
        {"\"dir\\\\\" x", {"dir\\", "x"}},
        {"a\\\"b", {"a\"b"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\" x", {"", "x"}},
        {"$(rm -rf x);`y` >z", {"$(rm", "-rf", "x);`y`", ">z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
    }
}

TEST(WinProcess, CreateProcessRunsInTheGivenFolderAndEnvironment)
{
    ScratchFolder folder;
    std::string command = "/bin/sh -c \"echo $QX > out.txt\"";
    const char environment[] = "QX=42\0PATH=/usr/bin:/bin\0";
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, const_cast<char*>(environment),
                              folder.Path().c_str(), &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kChildDeadlineMs), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(process.hThread, 0), WAIT_OBJECT_0) << "both handles see the end";
    EXPECT_TRUE(CloseHandle(process.hThread));
    EXPECT_TRUE(CloseHandle(process.hProcess));
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "out.txt"), "42\n");
}

TEST(WinProcess, CreateProcessFindsProgramsWithoutTheirExeAndReportsMissingOnes)
{
    ScratchFolder folder;
    std::string recorder = WriteArgumentRecorder(folder);
    std::string command = "\"" + recorder + ".exe\" one \"two words\"";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcess(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.Path().c_str(),
                              nullptr, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kChildDeadlineMs), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "out.txt"), "one\ntwo words\n");

    std::string missing = folder / "missing.exe";
    EXPECT_FALSE(CreateProcess(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &process));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CreateProcess(recorder.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                               nullptr, nullptr, &process));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(WinProcess, WaitTimesOutOnARunningProgram)
{
    char command[] = "/bin/sleep 30";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcess(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 50), WAIT_TIMEOUT);
    pid_t pid = ProcessIdOfHandle(process.hProcess);
    ASSERT_GT(pid, 0);
    kill(pid, SIGKILL);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kChildDeadlineMs), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

TEST(WinProcess, ExitCodesOfStartedPrograms)
{
    struct Case {
        const char* script;
        DWORD exitCode;
    };
    const Case cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"kill -TERM $$", 128 + SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HANDLE process = StartProgramWithArguments("/bin/sh", {"-c", c.script});
        ASSERT_NE(process, nullptr);
        ASSERT_EQ(WaitForSingleObject(process, kChildDeadlineMs), WAIT_OBJECT_0);
        DWORD code = STILL_ACTIVE;
        ASSERT_TRUE(GetExitCodeProcess(process, &code));
        EXPECT_EQ(code, c.exitCode);
        CloseHandle(process);
    }
}

TEST(WinProcess, ArgumentsGoToTheProgramAsTheyStand)
{
    ScratchFolder folder;
    const std::string recorder = WriteArgumentRecorder(folder);
    const std::string out = folder / "out.txt";
    // The recorder writes into its current folder: run it from there.
    HANDLE process = StartProgramWithArguments(
        "/bin/sh", {"-c", "cd \"$1\" && shift && exec \"$0\" \"$@\"", recorder, folder.Path(), "p\"w d", "$(touch pwned)"});
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(WaitForSingleObject(process, kChildDeadlineMs), WAIT_OBJECT_0);
    CloseHandle(process);
    EXPECT_EQ(ScratchFolder::ReadFile(out), "p\"w d\n$(touch pwned)\n");
    EXPECT_FALSE(ScratchFolder::Exists(folder / "pwned"));

    EXPECT_EQ(StartProgramWithArguments("/no/such/program", {}), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(WinProcess, TerminateProcessStopsARunningProgram)
{
    HANDLE process = StartProgramWithArguments("/bin/sleep", {"30"});
    ASSERT_NE(process, nullptr);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    ASSERT_TRUE(TerminateProcess(process, 1));
    ASSERT_EQ(WaitForSingleObject(process, kChildDeadlineMs), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, static_cast<DWORD>(128 + SIGKILL));
    CloseHandle(process);
}

TEST(WinProcess, ShellExecutePassesParametersToTheProgramUninterpreted)
{
    ScratchFolder folder;
    std::string recorder = WriteArgumentRecorder(folder);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = recorder.c_str();
    info.lpParameters = "\"a b\" c;rm \"$(touch pwned)\" `id`";
    info.lpDirectory = folder.Path().c_str();
    ASSERT_TRUE(ShellExecuteEx(&info));
    EXPECT_GT(ShellResult(info.hInstApp), 32);
    ASSERT_NE(info.hProcess, nullptr);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, kChildDeadlineMs), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "out.txt"), "a b\nc;rm\n$(touch pwned)\n`id`\n");
    EXPECT_FALSE(ScratchFolder::Exists(folder / "pwned"));
}

class RecordingOpener final : public CDocumentOpener {
public:
    BOOL Open(const std::string& target) override
    {
        opened.push_back(target);
        if (refuse) {
            SetLastError(ERROR_NO_ASSOCIATION);
            return FALSE;
        }
        return TRUE;
    }
    std::vector<std::string> opened;
    bool refuse = false;
};

TEST(WinProcess, ShellExecuteHandsDocumentsToTheOpener)
{
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "report.csv", "a,b\n");
    chmod((folder / "report.csv").c_str(), 0755); // executable, yet no program
    RecordingOpener opener;
    AfxSetDocumentOpener(&opener);
    std::string windowsStyle = folder.Path() + "\\report.csv";

    EXPECT_GT(ShellResult(ShellExecute(nullptr, "open", windowsStyle.c_str(), nullptr, nullptr, 1)), 32);
    EXPECT_GT(ShellResult(ShellExecute(nullptr, nullptr, "http://example.com/a\\b", nullptr, nullptr, 1)), 32);
    EXPECT_GT(ShellResult(ShellExecute(nullptr, "explore", folder.Path().c_str(), nullptr, nullptr, 1)), 32);
    EXPECT_EQ(ShellResult(ShellExecute(nullptr, "open", (folder / "none.pdf").c_str(), nullptr, nullptr, 1)),
              SE_ERR_FNF);
    EXPECT_EQ(ShellResult(ShellExecute(nullptr, "print", windowsStyle.c_str(), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    opener.refuse = true;
    EXPECT_LE(ShellResult(ShellExecute(nullptr, "open", windowsStyle.c_str(), nullptr, nullptr, 1)), 32);
    AfxSetDocumentOpener(nullptr);

    EXPECT_EQ(opener.opened, (std::vector<std::string>{folder / "report.csv", "http://example.com/a\\b",
                                                        folder.Path(), folder / "report.csv"}));
}

// Runs check in a child process so that the test process keeps its own
// priority; returns the child's exit status (0 when every check held).
int InChildProcess(const std::function<bool()>& check)
{
    pid_t child = fork();
    if (child == 0) {
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

TEST(ProcessPriority, ClassesApplyToEveryThreadAndRaisingNeedsPrivilege)
{
    int status = InChildProcess([] {
        bool ok = true;
        std::atomic<pid_t> workerId{0};
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            workerId = gettid();
            while (!stop) {
                usleep(1000);
            }
        });
        while (workerId == 0) {
            usleep(1000);
        }
        ok = ok && SetPriorityClass(GetCurrentProcess(), BELOW_NORMAL_PRIORITY_CLASS);
        ok = ok && GetPriorityClass(GetCurrentProcess()) == BELOW_NORMAL_PRIORITY_CLASS;
        ok = ok && getpriority(PRIO_PROCESS, static_cast<id_t>(workerId.load())) == 10;
        ok = ok && !SetPriorityClass(GetCurrentProcess(), 0x1234) && GetLastError() == ERROR_INVALID_PARAMETER;

        // Without privilege, and with no nice allowance, raising is refused.
        rlimit none{0, 0};
        setrlimit(RLIMIT_NICE, &none);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            ok = false;
        }
        ok = ok && !SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS) &&
             GetLastError() == ERROR_ACCESS_DENIED;
        ok = ok && GetPriorityClass(GetCurrentProcess()) == BELOW_NORMAL_PRIORITY_CLASS;
        ok = ok && SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS);
        ok = ok && GetPriorityClass(GetCurrentProcess()) == IDLE_PRIORITY_CLASS;
        stop = true;
        worker.join();
        return ok;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
