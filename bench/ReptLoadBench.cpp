// A report item loading a year of 1-minute samples of one parameter (12
// monthly data files, 525,600 samples), as a standard report and as a
// condensed report by hour, against reading the same 12 files raw (every
// record through the data-file class into memory, nothing else) in the same
// run. The counter "vs_raw" gives the load's time as a multiple of the raw
// read's; the goal is 2 or less. A standard item makes its chart series
// when a graph first asks for them, after the load: "series_s" is that
// time, apart.

#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "reports/model/CReptParm.h"
#include "reports/model/LargeBlockAllocator.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include "BenchDataSrc.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kYear = 2025;
constexpr int kReadBlock = CReptDataBuf::kAppendBlock;

// The project with its year of data, made once for the whole run.
class CYearProject {
public:
    CYearProject() : m_src(0x0a1b, 1)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-rept-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern + "/";
        m_project = m_folder + "Site.qpr";
        SetSettingsServices(&m_settings);
        WriteYear();
    }
    ~CYearProject()
    {
        SetSettingsServices(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const char* Project() const { return m_project.c_str(); }
    CParmObj& Parm() { return *m_src.GetParmObj(0); }
    const std::vector<CString>& Files() const { return m_files; }

private:
    void WriteYear()
    {
        CReptParm lister;
        lister.SetParm(&Parm());
        lister.GetProperty().SetTimeLimitType(CReptProperty::kTimeLimitYear);
        lister.GetProperty().SetTimeLimitMode(CReptProperty::kModeFixed);
        lister.GetProperty().SetRefTime(CTime(kYear, 6, 1, 0, 0, 0));
        for (int month = 1; month <= 12; ++month) {
            const CTime first(kYear, month, 1, 0, 0, 0);
            const CTime next(kYear, month + 1, 1, 0, 0, 0);
            std::vector<CTimeStampData> samples;
            for (__time64_t t = first.GetTime(); t < next.GetTime(); t += 60)
                samples.emplace_back(0, CTime(t), static_cast<double>(t % 997) * 0.25);
            const CString folder = GetMonthlyDataFolder(Project(), first);
            std::filesystem::create_directories(folder.GetString());
            const CString path = CDataStorage::MakeDataFileName(folder, 0x0a1b, 1, 0x30000);
            CDataFile(path).Create(m_src, Parm());
            CDataFile file(path);
            file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE);
            file.WriteRecs(samples.data(), static_cast<int>(samples.size()));
            file.Close();
        }
        lister.BuildFileList(Project());
        for (int i = 0; i < lister.GetFileList().GetSize(); ++i)
            m_files.push_back(lister.GetFileList()[i]);
    }

    CSettingsSet m_settings;
    CBenchDataSrc m_src;
    std::string m_folder;
    std::string m_project;
    std::vector<CString> m_files;
};

CYearProject& Year()
{
    static CYearProject year;
    return year;
}

// Every record of the 12 files, through the data-file class alone, decoded
// into memory sized from the files up front. The records go into memory of
// the kind the report's buffer takes, so both sides pay the same for fresh
// memory and the ratio shows what the load does beyond reading.
double RawRead(const std::vector<CString>& files, long long& records)
{
    const auto start = Clock::now();
    std::size_t total = 0;
    for (const CString& path : files)
        total += static_cast<std::size_t>(std::max(CDataFile::GetNumRec(path), LONG{0}));
    std::vector<CTimeStampData, CLargeBlockAllocator<CTimeStampData>> samples;
    samples.reserve(total + kReadBlock);
    for (const CString& path : files) {
        CDataFile file(path);
        file.OpenFile(CCryptoBaseFile::OpenRead);
        file.CheckFileHeader(nullptr);
        file.CheckParmHeader(nullptr);
        // Straight into the memory, as many records a call as the load
        // reads at a time.
        for (;;) {
            const std::size_t at = samples.size();
            samples.resize(at + kReadBlock);
            const int got = file.ReadRecs(samples.data() + at, kReadBlock);
            samples.resize(at + static_cast<std::size_t>(std::max(got, 0)));
            if (got < kReadBlock)
                break;
        }
        file.Close();
    }
    records += static_cast<long long>(samples.size());
    benchmark::DoNotOptimize(samples.data());
    return Seconds(start);
}

double LoadItem(CParmObj& parm, const char* project, bool condensed, int& rows, double& series)
{
    const auto start = Clock::now();
    CReptParm item;
    item.SetParm(&parm);
    CReptProperty& property = item.GetProperty();
    property.SetTimeLimitType(CReptProperty::kTimeLimitYear);
    property.SetTimeLimitMode(CReptProperty::kModeFixed);
    property.SetRefTime(CTime(kYear, 6, 1, 0, 0, 0));
    item.BuildFileList(project);
    if (condensed) {
        item.SetStatMode(CReptParm::kStatCondensed);
        item.SetResolution(CReptParm::kResHour);
        const int count = item.CountPeriods(3600);
        if (!item.AllocatePeriods(item.GetPeriodStart(3600), 3600, count))
            std::abort();
    } else {
        item.SetStatMode(CReptParm::kStatStandard);
        if (!item.Allocate())
            std::abort();
    }
    item.LoadData(1);
    rows = item.GetDataBuf().GetCount();
    const double load = Seconds(start);
    const auto seriesStart = Clock::now();
    benchmark::DoNotOptimize(item.GetDataBuf().GetTimeSeries());
    benchmark::DoNotOptimize(item.GetDataBuf().GetValueSeries(0));
    series += Seconds(seriesStart);
    return load;
}

void BM_LoadYearOfMinutes(benchmark::State& state)
{
    const bool condensed = state.range(0) != 0;
    CYearProject& year = Year();
    double raw = 0;
    double load = 0;
    double series = 0;
    long long records = 0;
    int rows = 0;
    for (auto _ : state) {
        // The load goes first: whichever side runs first gets memory fresh
        // from the kernel, the other the pages the first just gave back.
        load += LoadItem(year.Parm(), year.Project(), condensed, rows, series);
        raw += RawRead(year.Files(), records);
    }
    state.counters["raw_s"] = raw / static_cast<double>(state.iterations());
    state.counters["load_s"] = load / static_cast<double>(state.iterations());
    state.counters["series_s"] = series / static_cast<double>(state.iterations());
    state.counters["vs_raw"] = load / raw;
    state.counters["rows"] = rows;
    state.counters["records"] = static_cast<double>(records / static_cast<long long>(state.iterations()));
}

BENCHMARK(BM_LoadYearOfMinutes)->ArgName("condensed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
