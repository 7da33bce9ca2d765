#include "tests/support/KillDuringSave.h"

#include "platform/afx/AtomicReplace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace {

using KillClock = std::chrono::steady_clock;

// How long a saving program may take to start or to report its next save.
constexpr auto kSaveProgressDeadline = std::chrono::seconds(60);
// The kill point within a save before the first save has been timed.
constexpr auto kFirstSaveGuess = std::chrono::milliseconds(5);

pid_t StartSavingProgram(const std::vector<std::string>& argv, int& progressFd)
{
    // Made before the fork: the child of a threaded process may only make
    // calls that are safe in a signal handler until it executes.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // dup2 leaves the new descriptor open across exec; a pipe end that
        // already is that descriptor keeps its close-on-exec flag otherwise.
        if (fds[1] == kSaveProgressFd)
            ::fcntl(fds[1], F_SETFD, 0);
        else
            ::dup2(fds[1], kSaveProgressFd);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    progressFd = fds[0];
    return pid;
}

// The next progress byte; 0 at the end of the stream or past the deadline.
char NextSaveProgress(int fd)
{
    const auto deadline = KillClock::now() + kSaveProgressDeadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - KillClock::now());
        if (left.count() <= 0)
            return 0;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return 0;
        char mark = 0;
        const ssize_t n = ::read(fd, &mark, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1 ? mark : 0;
    }
}

} // namespace

KillDuringSaveResult RunKillDuringSave(const std::vector<std::string>& argv, int rounds, unsigned seed,
                                       const std::function<std::string()>& check)
{
    KillDuringSaveResult result;
    std::mt19937 random(seed);
    KillClock::duration longestSave{};
    for (int round = 1; round <= rounds; ++round) {
        const std::string name = "round " + std::to_string(round) + ": ";
        int progress = -1;
        const pid_t pid = StartSavingProgram(argv, progress);
        if (pid < 0) {
            result.faults.push_back(name + "the saving program did not start");
            break;
        }
        // Until one save has been timed, let one run whole first.
        const int minimum = longestSave == KillClock::duration{} ? 2 : 1;
        const int savesToStart = std::uniform_int_distribution<int>(minimum, 2)(random);
        const double fraction = std::uniform_real_distribution<double>(0.0, 1.2)(random);
        int started = 0;
        bool inSave = false;
        KillClock::time_point saveStart;
        bool lost = false;
        while (started < savesToStart) {
            const char mark = NextSaveProgress(progress);
            if (mark == 'w') {
                ++started;
                inSave = true;
                saveStart = KillClock::now();
            } else if (mark == 'd') {
                inSave = false;
                longestSave = std::max(longestSave, KillClock::now() - saveStart);
            } else {
                lost = true;
                break;
            }
        }
        if (!lost) {
            const auto save = longestSave == KillClock::duration{} ? KillClock::duration(kFirstSaveGuess) : longestSave;
            // The kill point, not a wait for anything: somewhere in the save
            // that just started, or just after it.
            std::this_thread::sleep_for(std::chrono::duration_cast<KillClock::duration>(save * fraction));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // What the program told before it died.
        pollfd ready{progress, POLLIN, 0};
        while (::poll(&ready, 1, 0) > 0) {
            char mark = 0;
            if (::read(progress, &mark, 1) != 1)
                break;
            inSave = mark == 'w';
        }
        ::close(progress);
        if (lost) {
            result.faults.push_back(name + "the saving program stopped reporting (exit status " +
                                    std::to_string(status) + ")");
            break;
        }
        ++result.rounds;
        if (inSave)
            ++result.killedInSave;
        const std::string fault = check();
        if (!fault.empty())
            result.faults.push_back(name + fault);
    }
    return result;
}

std::vector<std::string> SaveTemporariesBeside(const std::string& folder, const std::string& targetName)
{
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsTemporaryNameOf(name, targetName))
            found.push_back(name);
    }
    return found;
}
