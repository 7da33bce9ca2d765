// The program's start-up and the GUI thread's responsiveness during an
// interrogation.
//
// Start-up: the real program (offscreen, --quit-after-start) started and
// closed with no project (/nodoc), with the sample project the build makes,
// and with projects of 1,000 and 3,000 Pelk loggers of 20 parameters (the
// larger one's added time should be at most 3.1 times the smaller one's: the
// start grows no faster than the project). Each run with
// a project is paired with a run without one, so that the machine's load
// touches both alike. Counters:
//   no_project_ms      the paired start-up without a project;
//   added_ms           what the project adds to it (goal for the 1,000
//                      loggers: under 2 s);
//   ratio_to_no_project the start-up with the project over the one without
//                      (goal for the 1,000 loggers: at most 2);
// The large project is opened once before timing, so every timed open finds
// this month's data files made.
//
// How the start grows with the project (BM_StartupGrowth): the 1,000 and the
// 3,000 loggers' projects started in turn, each start after its own start
// without a project, round after round, the two sizes taking turns to go
// first, so that the machine's load, which moves by more than the program's
// own time between runs of a few seconds, touches both alike. Each start
// meets a backup folder without that minute's copy, as a start a minute or
// more after the last does. Counters: added_1000_ms and added_3000_ms, the
// medians of each size's added time over the rounds; added_over_1000_loggers,
// the one over the other (goal: at most 3.1); round_ratio_median,
// round_ratio_min and round_ratio_max, the median and range of the rounds'
// own ratios.
//
// The first start in a month (BM_StartupFirstOfMonth): the start that makes
// the month's data files against the next start and the start without a
// project. QUORIX_BENCH_PROGRAM names another build of the program to
// start (an earlier one, for a before-and-after pair).
//
// The longest gap between two event-loop iterations of the GUI thread while
// a Pelk logger (tests/sim/pelk_sim.py on a pseudo-terminal at 115200 baud)
// uploads its log and the upload is stored, as an interrogation runs them,
// in-process with a QApplication on the offscreen platform and the Qt
// message pump in place. A precise 1 ms timer marks the iterations; the
// counter longest_gap_ms is the longest time between two of its timeouts
// (goal: under 100 ms).

#include "bench/BenchApplication.h"
#include "bench/BenchProject.h"

#include "bench/BenchPelkLogger.h"

#include "comm/CCommConnection.h"
#include "core/ProgramPaths.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommTiming.h"
#include "comm/CLoggerLogLayout.h"
#include "datasrc/CBaseDataSrcLogView.h"
#include "model/CCreateDevContext.h"
#include "platform/ui/QtMessagePump.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/OdbcIniSandbox.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kLargeProjectDevices = 1000;
constexpr int kLargerProjectDevices = 3000;

// ---- Start-up of the program

// What the program wrote to its standard error in the last run: the
// messages it answered unattended, among them a project that did not open.
std::string ProgramMessagesPath()
{
    static const benchproject::CScratch scratch;
    return scratch / "messages.txt";
}

bool ProgramReportedFailure()
{
    std::ifstream file(ProgramMessagesPath());
    const std::string messages((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return messages.find("Failed to open document") != std::string::npos;
}

// The peak resident memory of the last program run, in KiB.
long g_lastPeakKiB = 0;

// Runs the program to the end of its start-up and back; false when it
// could not be started, did not exit with 0 or could not open the project.
// The program finds its own folder beside it (the build tree), not the
// folder this benchmark set up for its own project building.
bool RunCommand(std::vector<std::string> args, double& seconds);

bool RunProgram(const std::vector<std::string>& words, double& seconds)
{
    const char* other = std::getenv("QUORIX_BENCH_PROGRAM");
    std::vector<std::string> args = {other != nullptr && *other != '\0' ? other : QUORIX_PROGRAM,
                                     "--quit-after-start"};
    args.insert(args.end(), words.begin(), words.end());
    return RunCommand(std::move(args), seconds);
}

// Runs a program (the first word) to its end, offscreen; false when it could
// not be started, did not exit with 0 or reported a project it could not
// open.
bool RunCommand(std::vector<std::string> args, double& seconds)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string messages = ProgramMessagesPath();

    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int fd = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
            ::_exit(126);
        ::unsetenv("QUORIX_HOME");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return false;
    }
    seconds = Seconds(start);
    g_lastPeakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !ProgramReportedFailure();
}

enum StartupProject : int {
    kNoProject = 0,
    kSampleProject = 1,
    kLargeProject = 2,
    kLargerProject = 3,
};

// The project a start-up opens, made in its scratch folder where needed.
class CStartupProject {
public:
    bool Make(int nKind)
    {
        switch (nKind) {
        case kNoProject:
            m_words = {"/nodoc"};
            return true;
        case kSampleProject: {
            // A copy: the program may save what it opened, and the build's
            // sample is the tests' fixture.
            const std::string path = m_scratch / "Sample1.qpr";
            std::error_code error;
            std::filesystem::copy_file(QUORIX_SAMPLE_PROJECT, path, error);
            m_words = {path};
            return !error;
        }
        case kLargeProject:
        case kLargerProject: {
            if (!benchproject::RegisterProgramServices())
                return false;
            const std::string path = m_scratch / "Network.qpr";
            const int nDevices = nKind == kLargeProject ? kLargeProjectDevices : kLargerProjectDevices;
            std::unique_ptr<CQuorixDoc> pDoc = benchproject::BuildProject(path, nDevices);
            if (!pDoc || !pDoc->OnSaveDocument(path.c_str()))
                return false;
            m_words = {path};
            m_path = path;
            m_nDevices = nDevices;
            // Its first open makes this month's data files; every timed
            // open finds them.
            double seconds = 0;
            return RunProgram(m_words, seconds);
        }
        default:
            return false;
        }
    }
    const std::vector<std::string>& Words() const { return m_words; }
    // Where the project's data files go.
    std::string DataFolder() const { return m_scratch / "Network.Data"; }

    // Moves the project's backup folder aside within the scratch folder and
    // leaves an empty one in its place, so that the next open finds no copy
    // of this minute to replace (a start a minute or more after the last
    // meets none). false when it could not be done; nothing to do without
    // a project.
    bool SetBackupsAside()
    {
        if (m_path.empty())
            return true;
        const std::string folder = m_scratch / "Network.Backup";
        std::error_code error;
        std::filesystem::rename(folder, folder + ".aside" + std::to_string(++m_nAside), error);
        if (error && error != std::errc::no_such_file_or_directory)
            return false;
        return std::filesystem::create_directory(folder, error) && !error;
    }

    // The floor's command line for a start with this project: the project
    // file, this month's data folder, the loggers, their sites' size and
    // their parameters; without a project, the plain Qt window program.
    std::vector<std::string> FloorCommand() const
    {
        if (m_path.empty())
            return {QUORIX_PLAIN_WINDOW_PROGRAM};
        const CString month = GetMonthlyDataFolder(m_path.c_str(), CTime::GetCurrentTime());
        return {QUORIX_STARTUP_FLOOR_PROGRAM, m_path, month.GetString(), std::to_string(m_nDevices),
                std::to_string(benchproject::kDevicesPerSite), std::to_string(benchproject::kParmsPerDevice)};
    }

private:
    benchproject::CScratch m_scratch;
    std::vector<std::string> m_words;
    std::string m_path;
    int m_nDevices = 0;
    int m_nAside = 0;
};

void BM_Startup(benchmark::State& state)
{
    const int nKind = static_cast<int>(state.range(0));
    // The program registers the sample's data source: in files of the run's
    // own, not the user's.
    COdbcIniSandbox odbcFiles;
    if (!odbcFiles.IsReady()) {
        state.SkipWithError(odbcFiles.Failure().c_str());
        return;
    }
    CStartupProject project;
    if (!project.Make(nKind)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    double withProject = 0;
    double withoutProject = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!RunProgram(project.Words(), seconds)) {
            state.SkipWithError("the program did not start, open the project and quit cleanly");
            return;
        }
        state.SetIterationTime(seconds);
        withProject += seconds;
        if (nKind == kNoProject) {
            withoutProject += seconds;
        } else if (!RunProgram({"/nodoc"}, seconds)) {
            state.SkipWithError("the program did not start and quit cleanly without a project");
            return;
        } else {
            withoutProject += seconds;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["no_project_ms"] = withoutProject / runs * 1e3;
    const double addedMs = (withProject - withoutProject) / runs * 1e3;
    state.counters["added_ms"] = addedMs;
    state.counters["ratio_to_no_project"] = withProject / withoutProject;
}
// The start against its floor, run in turn: without a project against a
// plain Qt window program, with the 1,000 loggers against a plain program
// that reads the project file, copies it into its backup folder as every
// open does, reads the heads of the month's data files and fills the same
// tree (StartupFloor.cpp); each run starts from a backup folder without
// this minute's copy. Counters: ours_ms, floor_ms and
// ratio_to_floor (goals: at most 3 without a project, 1.5 with the loggers);
// ours_peak_MiB, floor_peak_MiB and peak_to_floor, the largest resident
// memory of each run (goal with the loggers: at most 1.2).
void BM_StartupAgainstFloor(benchmark::State& state)
{
    COdbcIniSandbox odbcFiles;
    if (!odbcFiles.IsReady()) {
        state.SkipWithError(odbcFiles.Failure().c_str());
        return;
    }
    CStartupProject project;
    if (!project.Make(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the project could not be made");
        return;
    }
    double ours = 0;
    double floor = 0;
    long oursPeakKiB = 0;
    long floorPeakKiB = 0;
    for (auto _ : state) {
        double seconds = 0;
        // Both copy the project into a backup folder without this minute's
        // copy: the program's runs within a minute would otherwise replace
        // the copy of the one before.
        if (!project.SetBackupsAside()) {
            state.SkipWithError("the project's backup folder could not be set aside");
            return;
        }
        if (!RunProgram(project.Words(), seconds)) {
            state.SkipWithError("the program did not start and quit cleanly");
            return;
        }
        state.SetIterationTime(seconds);
        ours += seconds;
        oursPeakKiB = std::max(oursPeakKiB, g_lastPeakKiB);
        if (!project.SetBackupsAside()) {
            state.SkipWithError("the project's backup folder could not be set aside");
            return;
        }
        if (!RunCommand(project.FloorCommand(), seconds)) {
            state.SkipWithError("the floor program did not run cleanly");
            return;
        }
        floor += seconds;
        floorPeakKiB = std::max(floorPeakKiB, g_lastPeakKiB);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["floor_ms"] = floor / runs * 1e3;
    state.counters["ratio_to_floor"] = ours / floor;
    state.counters["ours_peak_MiB"] = static_cast<double>(oursPeakKiB) / 1024;
    state.counters["floor_peak_MiB"] = static_cast<double>(floorPeakKiB) / 1024;
    state.counters["peak_to_floor"] = static_cast<double>(oursPeakKiB) / static_cast<double>(floorPeakKiB);
}
BENCHMARK(BM_StartupAgainstFloor)
    ->Arg(kNoProject)
    ->Arg(kLargeProject)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Startup)
    ->Arg(kNoProject)
    ->Arg(kSampleProject)
    ->Arg(kLargeProject)
    ->Arg(kLargerProject)
    ->ArgName("project")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One start with the project after one without, from a backup folder
// without this minute's copy; the added seconds, or a negative number when
// a start failed.
double AddedByProject(CStartupProject& project)
{
    double without = 0;
    double with = 0;
    if (!RunProgram({"/nodoc"}, without) || !project.SetBackupsAside() || !RunProgram(project.Words(), with))
        return -1;
    return with - without;
}

void BM_StartupGrowth(benchmark::State& state)
{
    COdbcIniSandbox odbcFiles;
    if (!odbcFiles.IsReady()) {
        state.SkipWithError(odbcFiles.Failure().c_str());
        return;
    }
    CStartupProject smaller;
    CStartupProject larger;
    if (!smaller.Make(kLargeProject) || !larger.Make(kLargerProject)) {
        state.SkipWithError("the projects could not be made");
        return;
    }
    std::vector<double> addedSmaller;
    std::vector<double> addedLarger;
    std::vector<double> roundRatios;
    for (auto _ : state) {
        const bool largerFirst = addedSmaller.size() % 2 != 0;
        const double first = AddedByProject(largerFirst ? larger : smaller);
        const double second = AddedByProject(largerFirst ? smaller : larger);
        if (first <= 0 || second <= 0) {
            state.SkipWithError("the program did not start, open the project and quit cleanly");
            return;
        }
        addedSmaller.push_back(largerFirst ? second : first);
        addedLarger.push_back(largerFirst ? first : second);
        roundRatios.push_back(addedLarger.back() / addedSmaller.back());
        state.SetIterationTime(first + second);
    }
    const double smallerMs = Median(addedSmaller) * 1e3;
    const double largerMs = Median(addedLarger) * 1e3;
    state.counters["added_1000_ms"] = smallerMs;
    state.counters["added_3000_ms"] = largerMs;
    state.counters["added_over_1000_loggers"] = largerMs / smallerMs;
    state.counters["round_ratio_median"] = Median(roundRatios);
    state.counters["round_ratio_min"] = *std::min_element(roundRatios.begin(), roundRatios.end());
    state.counters["round_ratio_max"] = *std::max_element(roundRatios.begin(), roundRatios.end());
}
BENCHMARK(BM_StartupGrowth)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// The start with the 1,000 loggers' project on the first day of a month,
// when the start makes the month's 20,000 data files (the project's data
// folder removed before it), against the start after it, which finds them,
// and against the start without a project, in turn in each iteration.
// Counters: first_ms, next_ms, no_project_ms, first_to_next (goal: at most
// 1.5) and first_to_no_project.
void BM_StartupFirstOfMonth(benchmark::State& state)
{
    COdbcIniSandbox odbcFiles;
    if (!odbcFiles.IsReady()) {
        state.SkipWithError(odbcFiles.Failure().c_str());
        return;
    }
    CStartupProject project;
    if (!project.Make(kLargeProject)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    double first = 0;
    double next = 0;
    double floor = 0;
    for (auto _ : state) {
        benchproject::MoveDataFolderAside(project.DataFolder());
        double seconds = 0;
        bool ran = RunProgram(project.Words(), seconds);
        first += seconds;
        state.SetIterationTime(seconds);
        ran = ran && RunProgram(project.Words(), seconds);
        next += seconds;
        ran = ran && RunProgram({"/nodoc"}, seconds);
        floor += seconds;
        if (!ran) {
            state.SkipWithError("the program did not start, open the project and quit cleanly");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first / runs * 1e3;
    state.counters["next_ms"] = next / runs * 1e3;
    state.counters["no_project_ms"] = floor / runs * 1e3;
    state.counters["first_to_next"] = first / next;
    state.counters["first_to_no_project"] = first / floor;
}
BENCHMARK(BM_StartupFirstOfMonth)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- The GUI thread's longest gap during an interrogation

constexpr int kComNumber = 14;
constexpr int kBaud = 115200;
constexpr int kRecords = 2000;
constexpr long kFirstStamp = 1600000200;

// The longest time between two timeouts of a precise 1 ms timer: the
// longest the event loop went without an iteration.
class CGapRecorder {
public:
    CGapRecorder()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestMs = std::max(m_longestMs, m_clock.restart());
            ++m_ticks;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 LongestMs() const { return m_longestMs; }
    long Ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longestMs = 0;
    long m_ticks = 0;
};


void BM_InterrogationLongestGap(benchmark::State& state)
{
    QApplication& app = BenchApplication();
    CQtMessagePump pump;
    AfxSetMessagePump(&pump);
    benchpelk::CLoggerUploadRig rig(kComNumber, kRecords, kFirstStamp, kBaud, 0x0b2d, "Gap");
    if (!rig.Failure().empty()) {
        state.SkipWithError(rig.Failure().c_str());
        AfxSetMessagePump(nullptr);
        return;
    }

    qint64 longestMs = 0;
    long ticks = 0;
    int uploaded = 0;
    for (auto _ : state) {
        CGapRecorder gaps;
        // The interrogation runs from the event loop, as a command or the
        // document's tick starts it.
        QTimer::singleShot(0, [&] {
            uploaded = rig.Upload();
            if (uploaded >= 0 && !rig.Process())
                uploaded = -1;
            app.quit();
        });
        app.exec();
        longestMs = std::max(longestMs, gaps.LongestMs());
        ticks += gaps.Ticks();
        if (uploaded != kRecords) {
            state.SkipWithError("the interrogation did not upload the whole log");
            break;
        }
    }
    state.counters["records"] = uploaded;
    state.counters["loop_iterations"] = static_cast<double>(ticks);
    state.counters["longest_gap_ms"] = static_cast<double>(longestMs);
    SetSettingsServices(nullptr);
    AfxSetMessagePump(nullptr);
}
BENCHMARK(BM_InterrogationLongestGap)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same gap while the document interrogates the sample's first logger
// as the user's command does: upload, decoding, the data files and the
// project's SQLite database.
constexpr int kSampleRecords = 2000;
constexpr long kSampleStep = 60;

void BM_DocumentInterrogationLongestGap(benchmark::State& state)
{
    QApplication& app = BenchApplication();
    CQtMessagePump pump;
    AfxSetMessagePump(&pump);
    CParmTestShell shell;
    COdbcIniSandbox odbcFiles;
    if (!odbcFiles.IsReady() || !benchproject::RegisterProgramServices()) {
        state.SkipWithError("the ODBC files or the program's services could not be set up");
        AfxSetMessagePump(nullptr);
        return;
    }
    // The settings as the program loads them at start-up, defaults where
    // the program folder has none.
    CSettingsSet settings;
    settings.StartUp();
    SetSettingsServices(&settings);
    // The program folder of this run, with the temporary folder the upload
    // writes its raw file in; the libraries are loaded already.
    benchproject::CScratch scratch;
    ::setenv("QUORIX_HOME", (scratch / "").c_str(), 1);
    RefreshProgramFolder();
    std::filesystem::create_directories(std::string(GetTempFolder().GetString()));
    const std::string project = scratch / "Sample1.qpr";
    std::filesystem::copy_file(QUORIX_SAMPLE_PROJECT, project);

    const long now = static_cast<long>(std::time(nullptr));
    const long start = now / kSampleStep * kSampleStep - (kSampleRecords - 1) * kSampleStep;
    CSimProcess sim;
    std::string error;
    const std::string device = "addr=5,id=4660,model=800,ver=1/5,logch=12:2/7:1,logn=" +
                               std::to_string(kSampleRecords) + ",logstart=" + std::to_string(start) +
                               ",logstep=" + std::to_string(kSampleStep);
    if (!sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                   {"--device", device}, error)) {
        state.SkipWithError(error.c_str());
        AfxSetMessagePump(nullptr);
        return;
    }
    CScopedComPort mapping(1, sim.PtyPath());

    qint64 longestMs = 0;
    long ticks = 0;
    int result = 0;
    for (auto _ : state) {
        CQuorixDoc doc;
        if (!doc.OnOpenDocument(project.c_str())) {
            state.SkipWithError("the sample project did not open");
            break;
        }
        CGapRecorder gaps;
        QTimer::singleShot(0, [&] {
            result = doc.InterrogateDevice(0, TRUE, FALSE);
            app.quit();
        });
        app.exec();
        longestMs = std::max(longestMs, gaps.LongestMs());
        ticks += gaps.Ticks();
        if (result != CQuorixDoc::kResultNewData) {
            state.SkipWithError(("the interrogation brought no new data, result " + std::to_string(result)).c_str());
            break;
        }
    }
    state.counters["records"] = kSampleRecords;
    state.counters["loop_iterations"] = static_cast<double>(ticks);
    state.counters["longest_gap_ms"] = static_cast<double>(longestMs);
    ::setenv("QUORIX_HOME", benchproject::BuildResourcesFolder().c_str(), 1);
    RefreshProgramFolder();
    SetSettingsServices(nullptr);
    AfxSetMessagePump(nullptr);
}
// One iteration: a second one would find nothing new in the log.
BENCHMARK(BM_DocumentInterrogationLongestGap)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
