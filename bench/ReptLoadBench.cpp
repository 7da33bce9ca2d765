// Report items loading a year of 1-minute samples (12 monthly data files a
// parameter, 525,600 samples each), against the floor of the same job in
// the same run: the same files read plainly (pread) into memory sized from
// their lengths and deciphered there, with nothing of the program's file
// classes. "vs_floor" gives a load's time as a multiple of the floor's,
// both the median of the rounds.
//
// BM_LoadYearOfMinutes: one parameter, as a standard report and as a
// condensed report by hour. A standard item makes its chart series when a
// graph first asks for them, after the load: "series_s" is that time, apart.
//
// BM_YearReportOf100: a standard report of 100 parameters, every item held
// at once as the report document holds them; "with_series_vs_floor" adds
// the chart series of all of them. Peak memory is measured in a child
// process per case (the high-water mark of its resident memory above what
// it held before the case) and given against the records' own size (16
// bytes a record): "mem_load" for the load, "mem_series" with the series,
// "mem_floor" for the floor.
//
// Big blocks are always mapped fresh from the kernel (a fixed mmap
// threshold), so every round pays for fresh memory as a program's first
// report does, on both sides alike, in whichever order they run.

#include "core/CCipherFile.h"
#include "core/CCryptoBaseFile.h"
#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "datasrc/MonthDataFiles.h"
#include "reports/model/CReptParm.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include "BenchDataSrc.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kYear = 2025;
constexpr int kReportParms = 100;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr const char* kPeakSwitch = "--peak-case";

// ---------------------------------------------------------------------------
// The project: one data source with its parameters' year of data.

class CYearProject {
public:
    // Writes the year of every parameter into a new folder.
    explicit CYearProject(int parms) : m_src(0x0a1b, parms)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-rept-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern + "/";
        m_bOwner = true;
        SetSettingsServices(&m_settings);
        for (int p = 0; p < parms; ++p)
            WriteYear(Parm(p));
    }
    // The project another process wrote there.
    CYearProject(int parms, const std::string& folder) : m_src(0x0a1b, parms), m_folder(folder)
    {
        SetSettingsServices(&m_settings);
    }
    ~CYearProject()
    {
        SetSettingsServices(nullptr);
        if (!m_bOwner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CYearProject(const CYearProject&) = delete;
    CYearProject& operator=(const CYearProject&) = delete;

    const std::string& Folder() const { return m_folder; }
    std::string Project() const { return m_folder + "Site.qpr"; }
    int ParmCount() const { return m_src.GetParmObjCount(); }
    CParmObj& Parm(int p) { return *m_src.GetParmObj(p); }

    // The listed files of each parameter, as a report item lists them.
    std::vector<std::vector<CString>> FileLists()
    {
        std::vector<std::vector<CString>> lists;
        for (int p = 0; p < ParmCount(); ++p) {
            CReptParm lister;
            SetYear(lister, Parm(p));
            lister.BuildFileList(Project().c_str());
            lists.emplace_back();
            for (int i = 0; i < lister.GetFileList().GetSize(); ++i)
                lists.back().push_back(lister.GetFileList()[i]);
        }
        return lists;
    }

    static void SetYear(CReptParm& item, CParmObj& parm)
    {
        item.SetParm(&parm);
        item.GetProperty().SetTimeLimitType(CReptProperty::kTimeLimitYear);
        item.GetProperty().SetTimeLimitMode(CReptProperty::kModeFixed);
        item.GetProperty().SetRefTime(CTime(kYear, 6, 1, 0, 0, 0));
    }

private:
    void WriteYear(CParmObj& parm)
    {
        for (int month = 1; month <= 12; ++month) {
            const CTime first(kYear, month, 1, 0, 0, 0);
            const CTime next(kYear, month + 1, 1, 0, 0, 0);
            std::vector<CTimeStampData> samples;
            for (__time64_t t = first.GetTime(); t < next.GetTime(); t += 60)
                samples.emplace_back(0, CTime(t), static_cast<double>(t % 997) * 0.25);
            std::filesystem::create_directories(GetMonthlyDataFolder(Project().c_str(), first).GetString());
            const CString path = MonthDataFileNames(Project().c_str(), m_src, parm, first)[0];
            CDataFile(path).Create(m_src, parm);
            CDataFile file(path);
            file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE);
            file.WriteRecs(samples.data(), static_cast<int>(samples.size()));
            file.Close();
        }
    }

    CSettingsSet m_settings;
    CBenchDataSrc m_src;
    std::string m_folder;
    bool m_bOwner = false;
};

// ---------------------------------------------------------------------------
// The floor: each file read whole with pread into one block per parameter,
// sized from the files' lengths, and deciphered there with the cipher
// library itself (ChaCha20 under the file's nonce, the key the hash of the
// pass phrase whose magic words come out, as the files are written).

// Memory as the report's big arrays get it: 2 MB aligned, offered for huge
// pages, not filled.
struct CFloorBlock {
    explicit CFloorBlock(std::size_t bytes)
    {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        data = static_cast<unsigned char*>(std::aligned_alloc(kHugePage, std::max(rounded, kHugePage)));
        if (data == nullptr)
            std::abort();
        ::madvise(data, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
    }
    ~CFloorBlock() { std::free(data); }
    CFloorBlock(const CFloorBlock&) = delete;
    CFloorBlock& operator=(const CFloorBlock&) = delete;
    unsigned char* data = nullptr;
};

class CFloorReader {
public:
    CFloorReader()
    {
        if (sodium_init() < 0)
            std::abort();
        for (const CString& phrase : CCryptoBaseFile::GetPassPhrases()) {
            std::array<unsigned char, crypto_generichash_BYTES> key{};
            crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(phrase.GetString()),
                               static_cast<unsigned long long>(phrase.GetLength()), nullptr, 0);
            m_keys.push_back(key);
        }
    }

    // Every record of the files, in one block; returns the records read.
    long long ReadParm(const std::vector<CString>& files, std::unique_ptr<CFloorBlock>& block)
    {
        std::vector<int> fds;
        std::size_t total = 0;
        for (const CString& path : files) {
            fds.push_back(::open(path.GetString(), O_RDONLY | O_CLOEXEC));
            struct stat st {};
            if (fds.back() < 0 || ::fstat(fds.back(), &st) != 0)
                std::abort();
            total += static_cast<std::size_t>(st.st_size);
        }
        block = std::make_unique<CFloorBlock>(total);
        std::size_t at = 0;
        long long records = 0;
        for (int fd : fds) {
            const std::size_t got = ReadWhole(fd, block->data + at);
            ::close(fd);
            records += Decipher(block->data + at, got);
            at += got;
        }
        return records;
    }

private:
    static std::size_t ReadWhole(int fd, unsigned char* to)
    {
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::pread(fd, to + got, std::size_t{1} << 20, static_cast<off_t>(got));
            if (n < 0)
                std::abort();
            if (n == 0)
                return got;
            got += static_cast<std::size_t>(n);
        }
    }

    // The file's stream in place after its cipher header; its records.
    long long Decipher(unsigned char* file, std::size_t size)
    {
        if (size < static_cast<std::size_t>(CCipherFile::kHeaderSize) + CDataFile::kFirstRecordPos)
            std::abort();
        const unsigned char* nonce = file + 8;
        unsigned char* stream = file + CCipherFile::kHeaderSize;
        const std::size_t length = size - CCipherFile::kHeaderSize;
        std::array<unsigned char, crypto_stream_chacha20_KEYBYTES> subkey{};
        for (const auto& key : m_keys) {
            crypto_core_hchacha20(subkey.data(), nonce, key.data(), nullptr);
            std::array<unsigned char, 8> magic{};
            crypto_stream_chacha20_xor_ic(magic.data(), stream, magic.size(), nonce + 16, 0, subkey.data());
            if (ReadLe(magic.data()) != CCryptoBaseFile::MagicKorv
                || ReadLe(magic.data() + 4) != CCryptoBaseFile::MagicDataFile)
                continue;
            crypto_stream_chacha20_xor_ic(stream, stream, length, nonce + 16, 0, subkey.data());
            return static_cast<long long>((length - CDataFile::kFirstRecordPos) / CDataFile::kRecordSize);
        }
        std::abort();
    }

    static DWORD ReadLe(const unsigned char* at)
    {
        return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 8) | (static_cast<DWORD>(at[2]) << 16)
            | (static_cast<DWORD>(at[3]) << 24);
    }

    std::vector<std::array<unsigned char, crypto_generichash_BYTES>> m_keys;
};

long long ReadFloor(const std::vector<std::vector<CString>>& lists)
{
    CFloorReader reader;
    std::vector<std::unique_ptr<CFloorBlock>> blocks(lists.size());
    long long records = 0;
    for (std::size_t p = 0; p < lists.size(); ++p)
        records += reader.ReadParm(lists[p], blocks[p]);
    benchmark::DoNotOptimize(blocks.data());
    return records;
}

// ---------------------------------------------------------------------------
// The report side.

std::unique_ptr<CReptParm> LoadItem(CParmObj& parm, const std::string& project, bool condensed)
{
    auto item = std::make_unique<CReptParm>();
    CYearProject::SetYear(*item, parm);
    item->BuildFileList(project.c_str());
    if (condensed) {
        item->SetStatMode(CReptParm::kStatCondensed);
        item->SetResolution(CReptParm::kResHour);
        const int count = item->CountPeriods(3600);
        if (!item->AllocatePeriods(item->GetPeriodStart(3600), 3600, count))
            std::abort();
    } else {
        item->SetStatMode(CReptParm::kStatStandard);
        if (!item->Allocate())
            std::abort();
    }
    item->LoadData(1);
    return item;
}

void MakeSeries(std::vector<std::unique_ptr<CReptParm>>& items)
{
    for (auto& item : items) {
        benchmark::DoNotOptimize(item->GetDataBuf().GetTimeSeries());
        benchmark::DoNotOptimize(item->GetDataBuf().GetValueSeries(0));
    }
}

std::vector<std::unique_ptr<CReptParm>> LoadReport(CYearProject& year, bool condensed)
{
    std::vector<std::unique_ptr<CReptParm>> items;
    for (int p = 0; p < year.ParmCount(); ++p)
        items.push_back(LoadItem(year.Parm(p), year.Project(), condensed));
    return items;
}

long long RowsOf(const std::vector<std::unique_ptr<CReptParm>>& items)
{
    long long rows = 0;
    for (const auto& item : items)
        rows += item->GetDataBuf().GetCount();
    return rows;
}

// ---------------------------------------------------------------------------
// Peak memory, in a child process per case.

long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length);
    return -1;
}

// Runs one case in this process and prints the bytes its resident memory
// rose by at its highest, then the records it read.
int RunPeakCase(const std::string& which, int parms, const std::string& folder)
{
    CYearProject year(parms, folder);
    std::vector<std::vector<CString>> lists;
    if (which == "floor")
        lists = year.FileLists();
    // The high-water mark starts again from what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    long long records = 0;
    if (which == "floor") {
        records = ReadFloor(lists);
    } else {
        std::vector<std::unique_ptr<CReptParm>> items = LoadReport(year, false);
        if (which == "series")
            MakeSeries(items);
        records = RowsOf(items);
    }
    const long peak = StatusKb("VmHWM:");
    std::printf("%lld %lld\n", static_cast<long long>(peak - before) * 1024, records);
    return 0;
}

// The case's rise of resident memory as a multiple of its records' size;
// -1 when the child failed.
double PeakRatio(const char* which, const CYearProject& year)
{
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " " + kPeakSwitch + " " + which + " "
        + std::to_string(year.ParmCount()) + " " + year.Folder();
    FILE* child = ::popen(command.c_str(), "r");
    long long bytes = 0;
    long long records = 0;
    const bool read = child != nullptr && std::fscanf(child, "%lld %lld", &bytes, &records) == 2;
    if (child == nullptr || ::pclose(child) != 0 || !read || records <= 0)
        return -1.0;
    return static_cast<double>(bytes) / static_cast<double>(records * CDataFile::kRecordSize);
}

// ---------------------------------------------------------------------------
// The benchmarks.

CYearProject& OneParm()
{
    static CYearProject year(1);
    return year;
}

CYearProject& ReportParms()
{
    static CYearProject year(kReportParms);
    return year;
}

// The seconds of each side in every round, and what each side read.
struct CRounds {
    std::vector<double> floor;
    std::vector<double> load;
    std::vector<double> series;
    long long records = 0;
    long long rows = 0;
};

// The median round: on a shared machine a round now and then runs slow on
// either side, and a sum would carry it into the ratio.
double Median(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2);
}

// Each round: the report's load, its chart series, then the floor.
CRounds RunRounds(benchmark::State& state, CYearProject& year, bool condensed)
{
    const std::vector<std::vector<CString>> lists = year.FileLists();
    ReadFloor(lists);
    CRounds rounds;
    for (auto _ : state) {
        const auto loadStart = Clock::now();
        std::vector<std::unique_ptr<CReptParm>> items = LoadReport(year, condensed);
        rounds.load.push_back(Seconds(loadStart));
        const auto seriesStart = Clock::now();
        MakeSeries(items);
        rounds.series.push_back(Seconds(seriesStart));
        rounds.rows = RowsOf(items);
        items.clear();
        const auto floorStart = Clock::now();
        rounds.records = ReadFloor(lists);
        rounds.floor.push_back(Seconds(floorStart));
    }
    state.counters["floor_s"] = Median(rounds.floor);
    state.counters["load_s"] = Median(rounds.load);
    state.counters["series_s"] = Median(rounds.series);
    state.counters["vs_floor"] = Median(rounds.load) / Median(rounds.floor);
    state.counters["records"] = static_cast<double>(rounds.records);
    return rounds;
}

void BM_LoadYearOfMinutes(benchmark::State& state)
{
    const CRounds rounds = RunRounds(state, OneParm(), state.range(0) != 0);
    state.counters["rows"] = static_cast<double>(rounds.rows);
}

BENCHMARK(BM_LoadYearOfMinutes)->ArgName("condensed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(31);

void BM_YearReportOf100(benchmark::State& state)
{
    CYearProject& year = ReportParms();
    const CRounds rounds = RunRounds(state, year, false);
    if (rounds.rows != rounds.records)
        state.SkipWithError("the report and the floor read different numbers of records");
    state.counters["with_series_vs_floor"] = (Median(rounds.load) + Median(rounds.series)) / Median(rounds.floor);
    state.counters["mem_load"] = PeakRatio("load", year);
    state.counters["mem_series"] = PeakRatio("series", year);
    state.counters["mem_floor"] = PeakRatio("floor", year);
    for (const char* name : {"mem_load", "mem_series", "mem_floor"})
        if (state.counters[name] < 0)
            state.SkipWithError("a child process measuring peak memory failed");
}

BENCHMARK(BM_YearReportOf100)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Every big block is mapped fresh and given back when freed, as in a
    // program's first report, instead of glibc raising its threshold after
    // the first free and handing later rounds reused pages.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    if (argc == 5 && std::strcmp(argv[1], kPeakSwitch) == 0)
        return RunPeakCase(argv[2], std::atoi(argv[3]), argv[4]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
