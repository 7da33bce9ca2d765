#pragma once
// Kills a program that saves one file over and over, at random points of
// its saves, and checks the file after every kill: whatever the moment, it
// must hold either its old content or a whole new one.
//
// The saving program tells its progress on descriptor kSaveProgressFd: 'w'
// as it starts a save and 'd' once the save is done. The killer waits for
// those bytes (never for a time) and kills after a random number of started
// saves, a random part of a save's length later.

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

constexpr int kSaveProgressFd = 3;

// For the saving program.
inline void TellSaveStarted()
{
    const char mark = 'w';
    [[maybe_unused]] const ssize_t n = ::write(kSaveProgressFd, &mark, 1);
}
inline void TellSaveDone()
{
    const char mark = 'd';
    [[maybe_unused]] const ssize_t n = ::write(kSaveProgressFd, &mark, 1);
}

struct KillDuringSaveResult {
    int rounds = 0;
    // Rounds whose kill came after a save started and before it was done.
    int killedInSave = 0;
    // "round N: <what the check said>" per bad round, and the program's
    // own failures (it ended by itself, it never started a save).
    std::vector<std::string> faults;
};

// Runs argv rounds times, each run killed with SIGKILL as above. check()
// looks at the file after each kill: "" when it is acceptable, else what is
// wrong. The same seed gives the same kill points in terms of saves started
// and fractions of a save.
KillDuringSaveResult RunKillDuringSave(const std::vector<std::string>& argv, int rounds, unsigned seed,
                                       const std::function<std::string()>& check);

// The names in folder that are temporaries of a save of targetName.
std::vector<std::string> SaveTemporariesBeside(const std::string& folder, const std::string& targetName);
