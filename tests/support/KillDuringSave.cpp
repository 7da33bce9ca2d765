#include "tests/support/KillDuringSave.h"

#include "platform/afx/AtomicReplace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>

namespace {

using KillClock = std::chrono::steady_clock;

// How long the saving program may take to start or to tell its next step.
constexpr auto kSaveProgressDeadline = std::chrono::seconds(60);
// The kill point within a save before the first save has been timed.
constexpr auto kFirstSaveGuess = std::chrono::milliseconds(5);

// The saving program with its two pipes.
class CSaveServer {
public:
    ~CSaveServer()
    {
        Close(m_command);
        Close(m_progress);
        if (m_pid > 0) {
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    bool Start(const std::vector<std::string>& argv)
    {
        // Made before the fork: the child of a threaded process may only
        // make calls that are safe in a signal handler until it executes.
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        int progress[2];
        int command[2];
        if (::pipe2(progress, O_CLOEXEC) != 0)
            return false;
        if (::pipe2(command, O_CLOEXEC) != 0) {
            Close(progress[0]);
            Close(progress[1]);
            return false;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // Above the two fixed numbers first, so that neither end is
            // overwritten by the other; dup2 leaves its copies open across
            // exec.
            const int progressEnd = ::fcntl(progress[1], F_DUPFD_CLOEXEC, 10);
            const int commandEnd = ::fcntl(command[0], F_DUPFD_CLOEXEC, 10);
            ::dup2(progressEnd, kSaveProgressFd);
            ::dup2(commandEnd, kSaveCommandFd);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        Close(progress[1]);
        Close(command[0]);
        m_progress = progress[0];
        m_command = command[1];
        if (m_pid < 0) {
            Close(m_progress);
            Close(m_command);
            return false;
        }
        return true;
    }

    bool AskForRound() { return ::write(m_command, "g", 1) == 1; }

    // The next mark; 0 at the end of the stream or past the deadline. A
    // fork's mark also gives the saver's process id.
    char NextMark(pid_t& saver)
    {
        char mark = 0;
        if (!ReadExactly(&mark, 1))
            return 0;
        if (mark == 'p') {
            std::int32_t id = 0;
            if (!ReadExactly(&id, sizeof id))
                return 0;
            saver = id;
        }
        return mark;
    }

private:
    static void Close(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    bool ReadExactly(void* data, size_t size)
    {
        auto* next = static_cast<char*>(data);
        const auto deadline = KillClock::now() + kSaveProgressDeadline;
        while (size > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - KillClock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{m_progress, POLLIN, 0};
            const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return false;
            const ssize_t n = ::read(m_progress, next, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            next += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_progress = -1;
    int m_command = -1;
};

} // namespace

KillDuringSaveResult RunKillDuringSave(const std::vector<std::string>& argv, int rounds, unsigned seed,
                                       const std::function<std::string()>& check)
{
    KillDuringSaveResult result;
    CSaveServer server;
    if (!server.Start(argv)) {
        result.faults.push_back("the saving program did not start");
        return result;
    }
    std::mt19937 random(seed);
    KillClock::duration longestSave{};
    for (int round = 1; round <= rounds; ++round) {
        const std::string name = "round " + std::to_string(round) + ": ";
        // Until one save has been timed, let one run whole first.
        const int minimum = longestSave == KillClock::duration{} ? 2 : 1;
        const int savesToStart = std::uniform_int_distribution<int>(minimum, 2)(random);
        const double fraction = std::uniform_real_distribution<double>(0.0, 1.2)(random);
        if (!server.AskForRound()) {
            result.faults.push_back(name + "the saving program is gone");
            break;
        }
        pid_t saver = -1;
        int started = 0;
        bool inSave = false;
        KillClock::time_point saveStart;
        std::string lost;
        while (lost.empty() && (saver < 0 || started < savesToStart)) {
            switch (server.NextMark(saver)) {
            case 'p': break;
            case 'w':
                ++started;
                inSave = true;
                saveStart = KillClock::now();
                break;
            case 'd':
                inSave = false;
                longestSave = std::max(longestSave, KillClock::now() - saveStart);
                break;
            case 'x': lost = "a save failed"; break;
            default: lost = "the saving program stopped telling its progress"; break;
            }
        }
        if (!lost.empty()) {
            result.faults.push_back(name + lost);
            break;
        }
        const auto save = longestSave == KillClock::duration{} ? KillClock::duration(kFirstSaveGuess) : longestSave;
        // The kill point, not a wait for anything: somewhere in the save
        // that just started, or just after it.
        std::this_thread::sleep_for(std::chrono::duration_cast<KillClock::duration>(save * fraction));
        ::kill(saver, SIGKILL);
        // What the saver told before it died, up to its end.
        for (char mark = server.NextMark(saver); mark != 'x'; mark = server.NextMark(saver)) {
            if (mark == 0) {
                lost = "the saving program did not tell the saver's end";
                break;
            }
            inSave = mark == 'w';
        }
        if (!lost.empty()) {
            result.faults.push_back(name + lost);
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
