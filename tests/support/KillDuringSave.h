#pragma once
// Kills a process that saves one file over and over, at random points of
// its saves, and checks the file after every kill: whatever the moment, it
// must hold either its old content or a whole new one.
//
// The saving program is started once and serves the rounds: for each byte
// the killer writes on kSaveCommandFd it forks a saver, which saves until
// it is killed (a round costs a fork, not a program start). On
// kSaveProgressFd the program tells 'p' and the saver's process id (four
// bytes, native order) after each fork, and 'x' once the saver is gone;
// the saver tells 'w' as it starts a save and 'd' once the save is done.
// The killer waits for those bytes (never for a time) and kills after a
// random number of started saves, a random part of a save's length later.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

constexpr int kSaveProgressFd = 3;
constexpr int kSaveCommandFd = 4;

// For the saving program: serves rounds until the killer closes its end.
inline int ServeSaveRounds(const std::function<bool()>& save)
{
    const auto tell = [](const void* bytes, size_t size) {
        [[maybe_unused]] const ssize_t n = ::write(kSaveProgressFd, bytes, size);
    };
    char command = 0;
    while (::read(kSaveCommandFd, &command, 1) == 1) {
        const pid_t saver = ::fork();
        if (saver < 0)
            return 1;
        if (saver == 0) {
            for (;;) {
                tell("w", 1);
                if (!save())
                    ::_exit(1);
                tell("d", 1);
            }
        }
        // One write, so that the saver's marks never split it.
        char forked[1 + sizeof(std::int32_t)] = {'p'};
        const std::int32_t id = saver;
        std::copy_n(reinterpret_cast<const char*>(&id), sizeof id, forked + 1);
        tell(forked, sizeof forked);
        int status = 0;
        while (::waitpid(saver, &status, 0) < 0 && errno == EINTR) {
        }
        tell("x", 1);
    }
    return 0;
}

struct KillDuringSaveResult {
    int rounds = 0;
    // Rounds whose kill came after a save started and before it was done.
    int killedInSave = 0;
    // "round N: <what the check said>" per bad round, and the program's
    // own failures (it ended, a save failed, it stopped telling).
    std::vector<std::string> faults;
};

// Runs argv (a program that calls ServeSaveRounds) for the rounds, each
// saver killed with SIGKILL as above. check() looks at the file after each
// kill: "" when it is acceptable, else what is wrong. The same seed gives
// the same kill points in terms of saves started and fractions of a save.
KillDuringSaveResult RunKillDuringSave(const std::vector<std::string>& argv, int rounds, unsigned seed,
                                       const std::function<std::string()>& check);

// The names in folder that are temporaries of a save of targetName.
std::vector<std::string> SaveTemporariesBeside(const std::string& folder, const std::string& targetName);
