// The launcher: applies a pending software update, then starts the main
// program. Updating arrives with its own work; until then it starts quorix.
//
// The main program is the quorix beside the launcher's own executable
// (/proc/self/exe), never one found through PATH or the current folder, so
// the launcher of an installation always starts that installation's program.
// The launcher's arguments are passed on as they stand.

#include "platform/win/ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Exit codes when quorix cannot be started, as a shell reports them.
constexpr int ExitProgramNotFound = 127;
constexpr int ExitProgramNotStarted = 126;

std::string ProgramBesideLauncher()
{
    std::string launcher = GetExecutablePath();
    auto slash = launcher.rfind('/');
    if (slash == std::string::npos)
        return {};
    return launcher.substr(0, slash + 1) + "quorix";
}

} // namespace

int main(int argc, char** argv)
{
    std::string program = ProgramBesideLauncher();
    if (program.empty()) {
        std::fprintf(stderr, "_quorix: cannot find its own executable (/proc/self/exe): %s\n", std::strerror(errno));
        return ExitProgramNotFound;
    }
    std::vector<char*> arguments;
    arguments.push_back(program.data());
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    execv(program.c_str(), arguments.data());
    int error = errno;
    std::fprintf(stderr, "_quorix: cannot start '%s': %s\n", program.c_str(), std::strerror(error));
    return error == ENOENT ? ExitProgramNotFound : ExitProgramNotStarted;
}
