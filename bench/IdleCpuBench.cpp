// The program at rest: the CPU time the real program (offscreen) spends
// over a stretch of wall time with nothing due, against a plain Qt program
// with the same timers, tool bars and tree (IdleQtBaseline), both run in
// turn in each iteration so that the machine's load touches both alike.
// Each sleeps between its timers' ticks as it would on a desk.
//
// Both are "ready" once they catch SIGTERM, which the program does at the
// end of its start-up; a settling time later (the first paints, the first
// ticks' one-time work) the process's CPU time, summed over its threads,
// is read at the start and the end of the measured stretch; SIGTERM then
// ends it. The argument is the number of loggers: 0 is the program
// without a project against an empty tree, 10 and 1,000 a network of Pelk
// loggers of 20 parameters (as StartupBench builds it, interrogated once a
// day far from now) against a tree of as many items (21,050 for the 1,000).
// The 10 loggers' run against the 1,000's shows whether idling grows with
// the project. Counters:
//   program_cpu_ms_per_s   the program's CPU milliseconds per wall second;
//   baseline_cpu_ms_per_s  the same of the plain Qt program;
//   ratio_to_baseline      the first over the second (goal with the 1,000
//                          loggers: at most 1.5).
// Measure on one core (taskset) for figures that compare runs.
// QUORIX_BENCH_PROGRAM names another build of the program to measure (an
// earlier one, for a before-and-after pair).

#include "bench/BenchProject.h"

#include "tests/support/OdbcIniSandbox.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchclock::Clock;
using benchclock::Seconds;

// How long a start may take on a loaded machine before the run is given up.
constexpr double kReadyDeadlineSeconds = 300;
constexpr auto kReadyPoll = std::chrono::milliseconds(20);
// After "ready": the window's first paints and the first ticks' one-time
// work (the first pass over the web-post queue, the first look at the
// schedules) are not what idling costs.
constexpr auto kSettle = std::chrono::seconds(3);
// The measured stretch: many 200 ms ticks, so a tick's cost shows.
constexpr auto kWindow = std::chrono::seconds(15);

// The CPU time of every thread of the process in nanoseconds, from the
// scheduler's own accounting; -1 when it cannot be read.
long long ProcessCpuNs(pid_t pid)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    long long total = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream file(task.path() / "schedstat");
        long long ns = 0;
        if (file >> ns) {
            total += ns;
            any = true;
        }
    }
    return any ? total : -1;
}

// The process has a handler for SIGTERM.
bool CatchesStop(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0)
            continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask & (1ULL << (SIGTERM - 1))) != 0;
    }
    return false;
}

pid_t Start(const std::vector<std::string>& words, const std::string& messages)
{
    std::vector<std::string> args = words;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const int fd = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
        ::_exit(126);
    ::unsetenv("QUORIX_HOME");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

bool WaitExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// The CPU seconds the process spent per wall second of the measured
// stretch; -1 when it did not get ready or could not be measured.
double IdleCpuPerSecond(const std::vector<std::string>& words, const std::string& messages)
{
    const pid_t pid = Start(words, messages);
    if (pid < 0)
        return -1;
    const auto start = Clock::now();
    while (!CatchesStop(pid)) {
        if (Seconds(start) > kReadyDeadlineSeconds || ::waitpid(pid, nullptr, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(kReadyPoll);
    }
    std::this_thread::sleep_for(kSettle);
    const long long before = ProcessCpuNs(pid);
    const auto from = Clock::now();
    // The measured stretch is wall time on purpose: what is measured is
    // what the process does while it sleeps between its ticks.
    std::this_thread::sleep_for(kWindow);
    const long long after = ProcessCpuNs(pid);
    const double wall = Seconds(from);
    ::kill(pid, SIGTERM);
    if (!WaitExit(pid) || before < 0 || after < before)
        return -1;
    return static_cast<double>(after - before) * 1e-9 / wall;
}

std::string ProgramPath()
{
    const char* other = std::getenv("QUORIX_BENCH_PROGRAM");
    return other != nullptr && *other != '\0' ? other : QUORIX_PROGRAM;
}

// The project of the loggers, saved, with this month's data files
// made by a first start of the program.
class CIdleProject {
public:
    bool Make(int nLoggers)
    {
        if (!benchproject::RegisterProgramServices())
            return false;
        m_path = m_scratch / "Network.qpr";
        std::unique_ptr<CQuorixDoc> pDoc = benchproject::BuildProject(m_path, nLoggers);
        if (!pDoc || !pDoc->OnSaveDocument(m_path.c_str()))
            return false;
        const pid_t pid = Start({ProgramPath(), "--quit-after-start", m_path}, m_scratch / "first.txt");
        return pid > 0 && WaitExit(pid);
    }
    const std::string& Path() const { return m_path; }
    std::string Messages() const { return m_scratch / "messages.txt"; }

private:
    benchproject::CScratch m_scratch;
    std::string m_path;
};

void BM_IdleCpu(benchmark::State& state)
{
    const int nLoggers = static_cast<int>(state.range(0));
    const bool bWithProject = nLoggers != 0;
    // The program registers the sample's data source: in files of the
    // run's own, not the user's.
    COdbcIniSandbox odbcFiles;
    if (!odbcFiles.IsReady()) {
        state.SkipWithError(odbcFiles.Failure().c_str());
        return;
    }
    CIdleProject project;
    if (bWithProject && !project.Make(nLoggers)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    const std::vector<std::string> program = {ProgramPath(), bWithProject ? project.Path() : "/nodoc"};
    const std::vector<std::string> baseline = {QUORIX_IDLE_BASELINE, std::to_string(nLoggers)};
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        const double programCpu = IdleCpuPerSecond(program, project.Messages());
        const double baselineCpu = IdleCpuPerSecond(baseline, project.Messages());
        if (programCpu < 0 || baselineCpu <= 0) {
            state.SkipWithError("a program did not start, idle and stop");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(kWindow).count());
        ours += programCpu;
        floor += baselineCpu;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["program_cpu_ms_per_s"] = ours / runs * 1e3;
    state.counters["baseline_cpu_ms_per_s"] = floor / runs * 1e3;
    state.counters["ratio_to_baseline"] = ours / floor;
}
BENCHMARK(BM_IdleCpu)->Arg(0)->Arg(10)->Arg(1000)->ArgName("loggers")->Iterations(3)->Unit(benchmark::kSecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
