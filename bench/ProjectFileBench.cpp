// The project file and the document tick on a network of Pelk loggers.
//
// Saving and opening a project of 1,000 loggers of 20 parameters each (the
// file's Pelk type code, each logger with its channels, its parameter list,
// its caches of 32 samples and its storage record; 50 sites of 20 device
// nodes; the default group), each against reading or writing the same
// number of bytes raw. A save writes a whole new file and makes it durable
// (fsync of the file and its folder) before it replaces the old one, so the
// raw write is a plain write of the bytes followed by fsync; the raw read
// is a plain read of the file. "ratio_to_raw" is the project's time over
// the raw time (1 is as fast). The save timed is a changed one: 20 of the
// 1,000 loggers got a sample since the last save, so it serialises those
// and copies the others' bytes as the last save wrote them.
//
// Opening a project opens its storages, and a storage opens this month's
// data file of every parameter: 20,000 files here. That is part of opening
// a project, so it is measured as it comes (month_files): without the
// month's data folder (0: every file is created), with files that hold
// only their headers (1: each is verified, and the search for the
// parameter's last stored sample goes back month by month through the
// previous year), and with a sample in every file (2: the search ends in
// this month, as it does for a project that logs).
//
// Opening the project of 1,000 loggers against opening an empty project,
// both in the same run, with the heap the open project holds: the goal is
// an open that adds under 2 s to the empty one, and memory that follows
// the samples held rather than the capacity of every parameter's queue.
//
// A round of automatic interrogation over every site, on projects of 1,000
// and 10,000 loggers (50 and 500 sites): each site's walk leaves new
// samples in its 20 loggers, and the round saves the project once, at its
// end, as the document's round does. Against it, in the same run, one save
// of the same project after one site's walk got data (the save a round
// made after each site before: it serialises the 20 loggers and copies
// the others' bytes as the last save wrote them). The goal: a round's
// saving at most twice that one save, at both sizes. The same project
// saved with nothing changed (as a close saves) is timed too: its bytes
// equal the file's, and it is not written.
//
// One document tick with nothing due, on a project of 10 loggers whose
// parameters hold 0, 10,000 or 100,000 samples each, both in their caches'
// rings and in their data files: the tick's time must not grow with them.
//
// The first open in a new month, which makes this month's data files (20
// a logger; projects of 1,000, 3,000 and 10,000 loggers), against the next
// open, which finds them, and against a plain making of the same files: in
// the same run, each iteration moving the project's data folder aside first.
//
// The setup wizard's Finish on the project of 1,000 loggers makes every
// storage again and saves the project: against opening it
// (BM_OpenProject/month_files:1), the goal is at most 1.2 times as long.

#include "bench/BenchProject.h"

#include "core/CTimeStampData.h"
#include "drivers/base/sampledb/CParmData.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using namespace benchproject;

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kDevices = 1000;
constexpr int kTickDevices = 10;
// Seconds between two samples of a history.
constexpr int kHistoryStep = 60;

// ---- Raw file work of the same size

std::vector<char> ReadAll(const std::string& path)
{
    std::vector<char> bytes(std::filesystem::file_size(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        std::abort();
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(read);
    return bytes;
}

double RawRead(const std::string& path)
{
    const auto start = Clock::now();
    const std::vector<char> bytes = ReadAll(path);
    benchmark::DoNotOptimize(bytes.data());
    return Seconds(start);
}

double RawWrite(const std::string& path, const std::vector<char>& bytes)
{
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            std::abort();
        written += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    return Seconds(start);
}

void ReportAgainstRaw(benchmark::State& state, double ours, double raw, std::size_t bytes)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["raw_ms"] = raw / runs * 1e3;
    state.counters["ratio_to_raw"] = ours / raw;
}

// ---- Histories

// nSamples samples a minute apart, ending now.
std::vector<CTimeStampData> History(int nSamples)
{
    const time_t now = CTime::GetCurrentTime().GetTime();
    std::vector<CTimeStampData> history;
    history.reserve(static_cast<std::size_t>(nSamples));
    for (int k = 0; k < nSamples; ++k)
        history.emplace_back(0, CTime(now - static_cast<time_t>(nSamples - k) * kHistoryStep), k * 0.25);
    return history;
}

// The history in every parameter's data files, stored as a logging run
// stores it, before the project is opened.
bool StoreFileHistories(const CQuorixDoc& doc, const std::vector<CTimeStampData>& history)
{
    if (history.empty())
        return true;
    const CString path = doc.GetPathName();
    for (int d = 0; d < doc.GetDataSrcCount(); ++d) {
        const CBaseDataSrc& logger = *doc.GetDataSrc(d);
        CDataStorage storage;
        if (!storage.OpenForLogging(path, logger, history.front().GetTime(), 1))
            return false;
        for (int p = 0; p < logger.GetParmObjCount(); ++p) {
            if (!storage.AppendRecs(path, logger, history.data(), static_cast<int>(history.size()), p))
                return false;
        }
        storage.CloseAll();
    }
    return true;
}

// ---- Save and open

// The saved project of nDevices loggers in its scratch folder.
class CSavedProject {
public:
    explicit CSavedProject(int nDevices = kDevices) : m_nDevices(nDevices) {}
    bool Save()
    {
        m_pDoc = BuildProject(Path(), m_nDevices);
        return m_pDoc && m_pDoc->OnSaveDocument(Path().c_str());
    }
    int Devices() const { return m_nDevices; }
    std::string Path() const { return m_scratch / "Network.qpr"; }
    std::string DataFolder() const { return m_scratch / "Network.Data"; }
    std::string RawPath() const { return m_scratch / "raw.bin"; }
    CQuorixDoc& Doc() { return *m_pDoc; }
    int Devices() const { return m_nDevices; }

private:
    int m_nDevices;
    CScratch m_scratch;
    std::unique_ptr<CQuorixDoc> m_pDoc;
};

// The program's services for the benchmark, or the benchmark skipped
// with the reason.
bool ProgramServicesOrSkip(benchmark::State& state)
{
    if (RegisterProgramServices())
        return true;
    state.SkipWithError("the parameter library did not load");
    return false;
}

// The program's services and the saved project, or the benchmark skipped
// with the reason.
bool SavedOrSkip(benchmark::State& state, CSavedProject& project)
{
    if (!ProgramServicesOrSkip(state))
        return false;
    if (project.Save())
        return true;
    state.SkipWithError("the project could not be made and saved");
    return false;
}

// New samples in every parameter of the site's loggers, as a walk that
// got data leaves them: each logger's acquisition lays its changes at that
// logger's door, as the document's interrogation of a device does.
void TakeSiteSamples(CQuorixDoc& doc, int nSite, time_t when)
{
    for (int d = nSite * kDevicesPerSite; d < (nSite + 1) * kDevicesPerSite && d < doc.GetDataSrcCount(); ++d) {
        CBaseDataSrc& logger = *doc.GetDataSrc(d);
        const CStateChangesOf acquiring(&logger.GetStateChanges());
        for (int p = 0; p < logger.GetParmObjCount(); ++p)
            logger.GetParmSrc()->GetParmData(p)->AppendSample(CTimeStampData(0, CTime(when), 1.5), TRUE);
    }
}

// A save after one site's walk got data: 20 of the 1,000 loggers hold a
// new sample, the others are as the last save left them.
void BM_SaveProject(benchmark::State& state)
{
    CSavedProject project;
    if (!SavedOrSkip(state, project))
        return;
    const int nSites = kDevices / kDevicesPerSite;
    time_t when = CTime::GetCurrentTime().GetTime() - 86400;
    int nSave = 0;
    std::size_t nBytes = 0;
    double ours = 0;
    double raw = 0;
    for (auto _ : state) {
        TakeSiteSamples(project.Doc(), nSave++ % nSites, ++when);
        const auto start = Clock::now();
        if (!project.Doc().SaveChangedDataSrcs(project.Path().c_str())) {
            state.SkipWithError("a save failed");
            return;
        }
        const double saved = Seconds(start);
        state.SetIterationTime(saved);
        ours += saved;
        // The same bytes written raw: what any save of them costs at least.
        const std::vector<char> bytes = ReadAll(project.Path());
        nBytes = bytes.size();
        raw += RawWrite(project.RawPath(), bytes);
    }
    ReportAgainstRaw(state, ours, raw, nBytes);
}
// Disk and load vary from one save to the next: a few seconds of them.
BENCHMARK(BM_SaveProject)->MinTime(5.0)->Unit(benchmark::kMillisecond)->UseManualTime();

// Opens the project of nDevices loggers; the document's time only, its
// teardown outside.
bool TimedOpen(const std::string& path, double& seconds, int nDevices = kDevices)
{
    CQuorixDoc doc;
    const auto start = Clock::now();
    const BOOL bOpened = doc.OnOpenDocument(path.c_str());
    seconds = Seconds(start);
    if (!bOpened || doc.GetDataSrcCount() != nDevices || doc.m_StorageArray.GetSize() != nDevices)
        return false;
    for (int i = 0; i < nDevices; ++i) {
        if (!doc.GetStorage(i)->IsOpen())
            return false;
    }
    return true;
}

// What this month's data folder holds when the project opens.
enum MonthFiles : int {
    kNoMonthFolder = 0,
    kHeadersOnly = 1, // a project opened before that has logged nothing yet
    kWithSamples = 2, // a project that logs: a sample in every file
};

void BM_OpenProject(benchmark::State& state)
{
    const int nMonthFiles = static_cast<int>(state.range(0));
    CSavedProject project;
    if (!SavedOrSkip(state, project))
        return;
    if (nMonthFiles == kWithSamples && !StoreFileHistories(project.Doc(), History(1))) {
        state.SkipWithError("the samples could not be stored");
        return;
    }
    const std::size_t bytes = std::filesystem::file_size(project.Path());
    double ours = 0;
    double raw = 0;
    double opened = 0;
    // An open makes the month's files that are missing.
    if (nMonthFiles != kNoMonthFolder && !TimedOpen(project.Path(), opened)) {
        state.SkipWithError("the project did not open");
        return;
    }
    for (auto _ : state) {
        if (nMonthFiles == kNoMonthFolder)
            std::filesystem::remove_all(project.DataFolder());
        if (!TimedOpen(project.Path(), opened)) {
            state.SkipWithError("the project did not open with every storage");
            return;
        }
        state.SetIterationTime(opened);
        ours += opened;
        raw += RawRead(project.Path());
    }
    ReportAgainstRaw(state, ours, raw, bytes);
    state.counters["data_files"] = kDevices * kParmsPerDevice;
}
BENCHMARK(BM_OpenProject)
    ->Arg(kNoMonthFolder)
    ->Arg(kHeadersOnly)
    ->Arg(kWithSamples)
    ->ArgName("month_files")
    ->MinTime(5.0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The files a first open made, by folder: each file's name and bytes, so
// that a making of the same files writes the same bytes.
struct MadeFolder {
    std::filesystem::path relative; // to the data folder
    std::vector<std::string> names;
    std::vector<std::vector<char>> bytes;
};

// The rank of each data file's name in the order the open makes them:
// logger by logger, parameter by parameter. A folder's entries come back in
// the file system's own order, in which its entries are cheaper to add.
std::unordered_map<std::string, std::size_t> OpenOrder(const CQuorixDoc& doc)
{
    std::unordered_map<std::string, std::size_t> rank;
    for (int d = 0; d < doc.GetDataSrcCount(); ++d) {
        const CBaseDataSrc& logger = *doc.GetDataSrc(d);
        for (int p = 0; p < logger.GetParmObjCount(); ++p)
            rank.emplace(CDataStorage::MakeStorageFileName("", logger, *logger.GetParmObj(p)).GetStdString(),
                         rank.size());
    }
    return rank;
}

// The files under folder in the order the open of doc made them.
std::vector<MadeFolder> FilesUnder(const std::string& folder, const CQuorixDoc& doc)
{
    const std::unordered_map<std::string, std::size_t> rank = OpenOrder(doc);
    std::vector<std::pair<std::filesystem::path, std::size_t>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const auto known = rank.find(entry.path().filename().string());
        found.emplace_back(entry.path(), known != rank.end() ? known->second : rank.size());
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::make_pair(a.first.parent_path(), a.second) < std::make_pair(b.first.parent_path(), b.second);
    });
    std::vector<MadeFolder> folders;
    for (const auto& [path, order] : found) {
        const std::string parent = path.parent_path().string();
        const std::filesystem::path relative = parent.size() > folder.size() ? parent.substr(folder.size() + 1) : "";
        if (folders.empty() || folders.back().relative != relative)
            folders.push_back(MadeFolder{relative, {}, {}});
        folders.back().names.push_back(path.filename().string());
        folders.back().bytes.push_back(ReadAll(path.string()));
    }
    return folders;
}

// The least a program can do to make the files a first open made, in a new
// tree beside the project's: each folder made and opened once, and in it
// each file made by name with an exclusive create, its bytes (the same the
// open wrote) in one write, and closed. Nothing read, nothing checked, no
// header made: the system's own cost of the new folders, inodes and
// entries, through the same calls the open makes them with, in its order.
double PlainMaking(const std::vector<MadeFolder>& folders, const std::string& tree)
{
    const auto start = Clock::now();
    for (const MadeFolder& made : folders) {
        const std::filesystem::path path = std::filesystem::path(tree) / made.relative;
        std::filesystem::create_directories(path);
        const int dir = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            std::abort();
        for (std::size_t i = 0; i < made.names.size(); ++i) {
            const std::vector<char>& bytes = made.bytes[i];
            const int fd = ::openat(dir, made.names[i].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                std::abort();
            ::close(fd);
        }
        ::close(dir);
    }
    return Seconds(start);
}

// The first open in a new month of a project of range(0) loggers, which
// makes the month's data files (20 a logger), against the open after it,
// which finds them made, and against the plain making of the same files
// (PlainMaking, with the bytes a first open before the timed ones wrote).
// Each iteration moves the data folder aside and times the three; the
// making goes before the first open in every other iteration, so that
// neither always follows the other's writes. Counters: first_ms, next_ms,
// first_to_next, making_ms, first_to_making (goal: at most 1.1) and
// median_first_to_making, of the iterations' own ratios.
void BM_FirstOpenOfMonth(benchmark::State& state)
{
    const int nDevices = static_cast<int>(state.range(0));
    CSavedProject project(nDevices);
    if (!SavedOrSkip(state, project))
        return;
    double seconds = 0;
    if (!TimedOpen(project.Path(), seconds, nDevices)) {
        state.SkipWithError("the first open did not make every storage");
        return;
    }
    const std::vector<MadeFolder> folders = FilesUnder(project.DataFolder(), project.Doc());
    // Nothing is removed before the end: ext4 passes over the inodes of
    // files removed in the last seconds when it makes new ones, which would
    // slow whichever making came after a removal.
    std::vector<std::string> trees;
    std::vector<double> ratios;
    double first = 0;
    double next = 0;
    double making = 0;
    const auto makeOnce = [&] {
        trees.push_back(project.DataFolder() + ".made" + std::to_string(trees.size()));
        ::sync();
        const double made = PlainMaking(folders, trees.back());
        making += made;
        return made;
    };
    for (auto _ : state) {
        trees.push_back(project.DataFolder() + ".aside" + std::to_string(trees.size()));
        std::filesystem::rename(project.DataFolder(), trees.back());
        const bool bMakingFirst = ratios.size() % 2 == 1;
        const double madeBefore = bMakingFirst ? makeOnce() : 0;
        ::sync();
        if (!TimedOpen(project.Path(), seconds, nDevices)) {
            state.SkipWithError("the first open did not make every storage");
            return;
        }
        state.SetIterationTime(seconds);
        first += seconds;
        const double opened = seconds;
        if (!TimedOpen(project.Path(), seconds, nDevices)) {
            state.SkipWithError("the next open did not open every storage");
            return;
        }
        next += seconds;
        ratios.push_back(opened / (bMakingFirst ? madeBefore : makeOnce()));
    }
    for (const std::string& tree : trees)
        std::filesystem::remove_all(tree);
    std::sort(ratios.begin(), ratios.end());
    const double runs = static_cast<double>(state.iterations());
    state.counters["data_files"] = nDevices * kParmsPerDevice;
    state.counters["first_ms"] = first / runs * 1e3;
    state.counters["next_ms"] = next / runs * 1e3;
    state.counters["first_to_next"] = first / next;
    state.counters["making_ms"] = making / runs * 1e3;
    state.counters["first_to_making"] = first / making;
    state.counters["median_first_to_making"] =
        (ratios[(ratios.size() - 1) / 2] + ratios[ratios.size() / 2]) / 2;
}
BENCHMARK(BM_FirstOpenOfMonth)->Arg(1000)->ArgName("loggers")->Iterations(8)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstOpenOfMonth)->Arg(3000)->ArgName("loggers")->Iterations(4)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstOpenOfMonth)->Arg(10000)->ArgName("loggers")->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- The setup wizard's Finish

// The setup wizard as its Finish ends it: the sheet hands back the Finish
// code, on which the document makes every storage again; the command then
// saves the project and rebuilds the site tree. The pages' own work before
// that (the list of loggers still to be programmed) needs a screen and is
// a walk over the nodes, so the sheet is stood in for by its end code.
class CFinishedWizard : public CProjectServices {
public:
    INT_PTR RunProjectSetupSheet(CQuorixDoc&) override
    {
        ++m_nRuns;
        return CQuorixDoc::kWizardFinished;
    }
    int m_nRuns = 0;
};

// Project > Setup Device Wizard ended with Finish on the open project of
// kDevices loggers, whose month's files hold their headers (as after the
// first open): compare with BM_OpenProject/month_files:1 of the same run.
void BM_SetupWizardFinish(benchmark::State& state)
{
    CSavedProject project;
    if (!SavedOrSkip(state, project))
        return;
    CQuorixDoc doc;
    if (!doc.OnOpenDocument(project.Path().c_str()) || doc.GetDataSrcCount() != kDevices) {
        state.SkipWithError("the project did not open");
        return;
    }
    CFinishedWizard wizard;
    SetProjectServices(&wizard);
    for (auto _ : state) {
        const auto start = Clock::now();
        doc.OnSetupDeviceWizard();
        state.SetIterationTime(Seconds(start));
    }
    SetProjectServices(nullptr);
    if (wizard.m_nRuns != static_cast<int>(state.iterations()) || doc.m_StorageArray.GetSize() != kDevices) {
        state.SkipWithError("the wizard did not finish with every storage");
        return;
    }
    for (int i = 0; i < kDevices; ++i) {
        if (!doc.GetStorage(i)->IsOpen()) {
            state.SkipWithError("a storage was not opened again");
            return;
        }
    }
    state.counters["data_files"] = kDevices * kParmsPerDevice;
}
BENCHMARK(BM_SetupWizardFinish)->MinTime(5.0)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- Opening against an empty project, and the heap it holds

// Bytes of heap in use, mapped blocks included.
double HeapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Opens the saved project at path and returns the open time; heldBytes
// gets the heap the open document holds. Negative when it did not open
// with nDevices loggers.
double OpenHolding(const std::string& path, int nDevices, double& heldBytes)
{
    const double before = HeapBytes();
    auto pDoc = std::make_unique<CQuorixDoc>();
    const auto start = Clock::now();
    const BOOL bOpened = pDoc->OnOpenDocument(path.c_str());
    const double seconds = Seconds(start);
    heldBytes = HeapBytes() - before;
    if (!bOpened || pDoc->GetDataSrcCount() != nDevices)
        return -1;
    return seconds;
}

void BM_OpenAgainstEmpty(benchmark::State& state)
{
    if (!ProgramServicesOrSkip(state))
        return;
    CSavedProject project;
    CScratch emptyScratch;
    const std::string emptyPath = emptyScratch / "Empty.qpr";
    std::unique_ptr<CQuorixDoc> pEmpty = BuildProject(emptyPath, 0);
    // One site without devices: a file with no site at all reads as a
    // project of an older model, which an open offers to convert.
    if (pEmpty)
        pEmpty->m_SiteArray.Add(new CKiv2_SiteObj);
    if (!project.Save() || !pEmpty || !pEmpty->OnSaveDocument(emptyPath.c_str())) {
        state.SkipWithError("the projects could not be made and saved");
        return;
    }
    double held = 0;
    // The first open makes this month's data files; every timed open finds
    // them, as a program started again does.
    if (OpenHolding(project.Path(), kDevices, held) < 0) {
        state.SkipWithError("the project did not open");
        return;
    }
    double empty = 0;
    double large = 0;
    double heldLarge = 0;
    for (auto _ : state) {
        const double emptySeconds = OpenHolding(emptyPath, 0, held);
        const double largeSeconds = OpenHolding(project.Path(), kDevices, heldLarge);
        if (emptySeconds < 0 || largeSeconds < 0) {
            state.SkipWithError("a project did not open");
            return;
        }
        state.SetIterationTime(largeSeconds);
        empty += emptySeconds;
        large += largeSeconds;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["empty_ms"] = empty / runs * 1e3;
    state.counters["added_ms"] = (large - empty) / runs * 1e3;
    state.counters["held_MiB"] = heldLarge / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenAgainstEmpty)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- A round's saving

// The save the document makes of the project as it is, timed; negative
// when it failed.
double TimedSave(CSavedProject& project)
{
    const auto start = Clock::now();
    if (!project.Doc().SaveChangedDataSrcs(project.Path().c_str()))
        return -1;
    return Seconds(start);
}

// nLoggers: the project's size. Counters: round_ms (the round's saving:
// one save after every site got data), one_save_ms (one save after one
// site got data), ratio_round_to_one_save (goal: at most 2),
// unchanged_save_ms, MB (the file) and sites.
void BM_SaveRound(benchmark::State& state)
{
    const int nLoggers = static_cast<int>(state.range(0));
    CSavedProject project(nLoggers);
    if (!SavedOrSkip(state, project))
        return;
    const int nSites = nLoggers / kDevicesPerSite;
    time_t when = CTime::GetCurrentTime().GetTime() - 86400;
    int nSite = 0;
    double round = 0;
    double one = 0;
    double unchanged = 0;
    for (auto _ : state) {
        TakeSiteSamples(project.Doc(), nSite++ % nSites, ++when);
        const double oneSave = TimedSave(project);
        for (int s = 0; s < nSites; ++s)
            TakeSiteSamples(project.Doc(), s, ++when);
        const double roundSave = TimedSave(project);
        const double unchangedSave = TimedSave(project);
        if (oneSave < 0 || roundSave < 0 || unchangedSave < 0) {
            state.SkipWithError("a save failed");
            return;
        }
        state.SetIterationTime(roundSave);
        one += oneSave;
        round += roundSave;
        unchanged += unchangedSave;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["round_ms"] = round / runs * 1e3;
    state.counters["one_save_ms"] = one / runs * 1e3;
    state.counters["ratio_round_to_one_save"] = round / one;
    state.counters["unchanged_save_ms"] = unchanged / runs * 1e3;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(project.Path())) / 1e6;
    state.counters["sites"] = nSites;
}
BENCHMARK(BM_SaveRound)
    ->Arg(kDevices)
    ->Arg(10 * kDevices)
    ->ArgName("loggers")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// ---- The document tick

// The history in every parameter's cache, whose ring is made to hold it.
void FillRingHistories(CQuorixDoc& doc, const std::vector<CTimeStampData>& history)
{
    if (history.empty())
        return;
    for (int d = 0; d < doc.GetDataSrcCount(); ++d) {
        CBaseDataSrc& logger = *doc.GetDataSrc(d);
        logger.SetRingSize(static_cast<int>(history.size()));
        for (int p = 0; p < logger.GetParmObjCount(); ++p) {
            CParmData* pCache = logger.GetParmSrc()->GetParmData(p);
            for (const CTimeStampData& sample : history)
                pCache->AppendSample(sample, TRUE);
        }
    }
}

std::uintmax_t FolderBytes(const std::string& folder)
{
    std::uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file())
            bytes += entry.file_size();
    }
    return bytes;
}

// What shows that a logger was read: its last acquisition's status and its
// counts of reads that succeeded and failed.
struct SLoggerReads {
    int status = 0;
    int succeeded = 0;
    int failed = 0;
    bool operator==(const SLoggerReads&) const = default;
};

std::vector<SLoggerReads> LoggerReads(const CQuorixDoc& doc)
{
    std::vector<SLoggerReads> reads;
    for (int d = 0; d < doc.GetDataSrcCount(); ++d) {
        const CBaseDataSrc& logger = *doc.GetDataSrc(d);
        reads.push_back({logger.GetStatus(), logger.GetSuccessCount(), logger.GetFailCount()});
    }
    return reads;
}

void BM_TickNothingDue(benchmark::State& state)
{
    const int nSamples = static_cast<int>(state.range(0));
    if (!ProgramServicesOrSkip(state))
        return;
    CScratch scratch;
    const std::string path = scratch / "Tick.qpr";
    const std::vector<CTimeStampData> history = History(nSamples);
    {
        std::unique_ptr<CQuorixDoc> pBuilt = BuildProject(path, kTickDevices);
        if (!pBuilt || !StoreFileHistories(*pBuilt, history) || !pBuilt->OnSaveDocument(path.c_str())) {
            state.SkipWithError("the project could not be made, take its histories and be saved");
            return;
        }
    }
    CQuorixDoc doc;
    if (!doc.OnOpenDocument(path.c_str())) {
        state.SkipWithError("the project did not open");
        return;
    }
    FillRingHistories(doc, history);
    if (doc.IsAnyDeviceDue()) {
        state.SkipWithError("a logger is due");
        return;
    }
    // A tick that finds nothing due leaves every logger as it was: it does
    // not even ask them, so their last status stays the open's.
    const std::vector<SLoggerReads> before = LoggerReads(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnTick());
    if (LoggerReads(doc) != before)
        state.SkipWithError("a tick read a logger");
    state.counters["loggers"] = kTickDevices;
    state.counters["samples_per_parm"] = nSamples;
    state.counters["data_MB"] = static_cast<double>(FolderBytes(scratch / "Tick.Data")) / 1e6;
}
BENCHMARK(BM_TickNothingDue)->Arg(0)->Arg(10000)->Arg(100000)->ArgName("samples")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
