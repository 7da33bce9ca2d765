#include "tests/support/ProgramRunner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::chrono::seconds kProgramDeadline{60};

// The variables that choose where the program keeps its files; a test sets
// the ones it means.
const char* const kFolderVariables[] = {"QUORIX_HOME", "XDG_DATA_HOME"};

std::vector<std::string> ChildEnvironment(const std::map<std::string, std::optional<std::string>>& overrides)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        auto equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const char* name : kFolderVariables)
        variables.erase(name);
    for (const auto& [name, value] : overrides) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> result;
    for (const auto& [name, value] : variables)
        result.push_back(name + "=" + value);
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void RunChild(const ProgramStart& start, int outPipe, int errPipe, char** argv, char** envp)
{
    if (!start.folder.empty() && chdir(start.folder.c_str()) != 0)
        _exit(125);
    dup2(outPipe, STDOUT_FILENO);
    dup2(errPipe, STDERR_FILENO);
    execve(start.program.c_str(), argv, envp);
    _exit(errno == ENOENT ? 127 : 126);
}

// Reads both streams until the child closes them or the deadline passes.
bool CollectOutput(int outFd, int errFd, ProgramResult& result)
{
    auto deadline = std::chrono::steady_clock::now() + kProgramDeadline;
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

} // namespace

ProgramResult RunProgram(const ProgramStart& start)
{
    std::vector<std::string> argTexts{start.argv0.empty() ? start.program : start.argv0};
    argTexts.insert(argTexts.end(), start.args.begin(), start.args.end());
    std::vector<std::string> envTexts = ChildEnvironment(start.env);
    std::vector<char*> argv = Pointers(argTexts);
    std::vector<char*> envp = Pointers(envTexts);

    ProgramResult result;
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return result;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return result;
    }
    pid_t child = fork();
    if (child == 0)
        RunChild(start, outPipe[1], errPipe[1], argv.data(), envp.data());
    close(outPipe[1]);
    close(errPipe[1]);
    if (child < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    bool finished = CollectOutput(outPipe[0], errPipe[0], result);
    close(outPipe[0]);
    close(errPipe[0]);
    if (!finished)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (finished && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

TestFolder::TestFolder() : TestFolder(std::filesystem::temp_directory_path()) {}

TestFolder::TestFolder(const std::filesystem::path& parent)
{
    std::string pattern = (parent / "quorix-shell-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

TestFolder::~TestFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TestFolder::Make(const std::string& relative) const
{
    std::filesystem::path folder = m_path / relative;
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> QuittingAfterStart(std::vector<std::string> args)
{
    // Sized first: inserting a literal in front trips a false bounds
    // warning of the compiler.
    std::vector<std::string> words(args.size() + 1);
    words[0] = "--quit-after-start";
    std::move(args.begin(), args.end(), words.begin() + 1);
    return words;
}
