// Importing a delimited text file of 100,000 records of 4 values into the
// data files of a generic import source, against reading the same file
// alone through the same reader, in the same run. The counter "vs_parse"
// is the import's time over the reading's (1 is as fast): what storing,
// the duplicate test and the counters add to the parsing.

#include "core/CCSVFile.h"
#include "core/ImportDefinition.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "drivers/instruments/import/CGenImportParmSrc.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include "BenchDataSrc.h"
#include "BenchScratch.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kRecords = 100000;
constexpr int kValues = 4;
// 2024-01-01 00:00:00 local, one record a minute: about 70 days.
constexpr int kDateTimeNID = 0x00010000;

void WriteImportFile(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    char line[128];
    for (int n = 0; n < kRecords; ++n) {
        const CTime time(2024, 1, 1, 0, 0, 0);
        const CTime at(time.GetTime() + 60LL * n);
        std::snprintf(line, sizeof line, "%s,%.2f,%.3f,%d,%.1f\n", at.Format("%m/%d/%Y %H:%M:%S").GetString(),
                      10.0 + n % 100 / 8.0, 101.0 - n % 7 / 3.0, n % 50, 7.0 + n % 13 / 10.0);
        out << line;
    }
}

// The source's parameter list made without a parameter library: the
// columns detected, then one cache per value column.
class CBenchImportParmSrc : public CGenImportParmSrc {
public:
    void Setup()
    {
        CGenImportConfig config;
        for (int c = 0; c <= kValues; ++c) {
            auto* pColumn = new CImportParm;
            pColumn->m_dwNID = c == 0 ? kDateTimeNID : 0x30000 + static_cast<DWORD>(c - 1);
            config.m_Columns.Add(pColumn);
        }
        CCreateDevContext context;
        context.m_pDevConfig = &config;
        CDWordArray nids;
        detectDeviceParmList(nids, &context);
        for (int i = 0; i < nids.GetSize(); ++i)
            m_ParmData.Add(new CParmData(4));
    }
};

// Reads every record, storing nothing.
double ParseOnly(const std::string& path, const CGenImportConfig& config)
{
    const Clock::time_point start = Clock::now();
    CImportFormat format;
    for (int i = 0; i < config.m_Columns.GetSize(); ++i)
        format.m_columns.Add(new CImportColumn(config.m_Columns.GetAt(i)->m_nValueIndex,
                                               config.m_Columns.GetAt(i)->m_dwNID));
    CTimeStampDataArray values;
    values.Allocate(config.m_Columns.GetSize());
    CImportRecordContext context;
    context.pFormat = &format;
    context.pValues = &values;
    CCSVFile file(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead))
        return -1;
    int nRead = 0;
    while (file.ReadNextRecord(context))
        ++nRead;
    file.Close();
    return nRead == kRecords ? Seconds(start) : -1;
}

void BM_ImportCsvFile(benchmark::State& state)
{
    CSettingsSet settings;
    SetSettingsServices(&settings);
    CBenchScratch scratch("quorix-genimport");
    const std::string csv = scratch / "import.csv";
    WriteImportFile(csv);

    double importSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CBenchScratch project("quorix-genimport-project");
        const std::string projectPath = project / "Bench.qpr";
        CBenchDataSrc src(5, kValues);
        CBenchImportParmSrc source;
        source.Setup();
        CDataStorage storage;
        CImportDevContext context;
        context.m_pDataStorage = &storage;
        context.m_strProjectPath = projectPath.c_str();
        context.m_pDataSrc = &src;
        context.m_nFileType = CImportDevContext::kFileTypeCSV;
        context.m_strFilePath = csv.c_str();
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        if (!source.importDevData(&context)) {
            state.SkipWithError("the import failed");
            break;
        }
        importSeconds += Seconds(start);
        const double parse = ParseOnly(csv, source.GetConfig());
        if (parse < 0) {
            state.SkipWithError("the file did not read back");
            break;
        }
        parseSeconds += parse;
    }
    state.counters["vs_parse"] = parseSeconds > 0 ? importSeconds / parseSeconds : 0;
    state.counters["import_s"] = importSeconds / static_cast<double>(state.iterations());
    state.counters["parse_s"] = parseSeconds / static_cast<double>(state.iterations());
    SetSettingsServices(nullptr);
}

} // namespace

BENCHMARK(BM_ImportCsvFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
