// Reading a 10 MB SonTek file record by record, as an interrogation stores
// it: open, every record decoded (its time turned into local time) and its
// values taken, against reading the same file whole into memory in the same
// run. The recorder file has 38-byte records; the ADCM file has CTD, A-band
// and flow blocks and a diagnostic block every tenth record. Both are
// written by the tests' writer of the formats.

#include "platform/afx/CFile.h"
#include "protocols/CAdcmFile.h"
#include "protocols/CSontekFile.h"
#include "tests/support/SystemPython.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// 275,000 recorder records of 38 bytes: 10.4 MB.
constexpr int kRecorderRecords = 275000;
// 69 bytes a record and a 2,435-byte block after every tenth: 10.3 MB.
constexpr int kAdcmRecords = 33000;

// Written once per file into the temporary folder, beside and renamed so
// that a stopped run leaves no half file behind.
std::string WrittenFile(const std::string& name, const std::string& kind, const std::string& options)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("quorix-sontek-bench-" + name)).string();
    if (std::filesystem::exists(path))
        return path;
    const std::string partial = path + ".part";
    const std::string command = "TZ=Europe/Berlin " + testpython::Command() + " '" + std::string(QUORIX_SOURCE_DIR) +
                                "/tests/protocols/sontek_writer.py' " + kind + " '" + partial + "' " + options +
                                " >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
    std::filesystem::rename(partial, path);
    return path;
}

std::string RecorderFile()
{
    return WrittenFile("recorder.arg", "argonaut", "--count " + std::to_string(kRecorderRecords) + " --step 60");
}

std::string AdcmFile()
{
    return WrittenFile("adcm.adcm", "adcm",
                       "--count " + std::to_string(kAdcmRecords) +
                           " --step 60 --sensors 1 --flow-code 16 --flow-block 1 --diag 10");
}

void ReadWhole(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
            throw std::runtime_error("cannot open " + path);
        const auto nLength = static_cast<UINT>(file.GetLength());
        auto bytes = std::make_unique<BYTE[]>(nLength);
        if (file.Read(bytes.get(), nLength) != nLength)
            throw std::runtime_error("short read of " + path);
        benchmark::DoNotOptimize(bytes.get());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
}

// What a source takes of a sample: its time and a few values.
double Take(CSontekSample& sample)
{
    return double(sample.GetTime().GetTime()) + sample.GetValue(0)->GetValue() + sample.GetValue(3)->GetValue() +
           sample.GetParmValue(DWORD(3) << 16)->GetValue();
}

void BM_SontekRecorderReadWhole(benchmark::State& state)
{
    ReadWhole(state, RecorderFile());
}
BENCHMARK(BM_SontekRecorderReadWhole)->Unit(benchmark::kMillisecond);

void BM_SontekRecorderParse(benchmark::State& state)
{
    const std::string path = RecorderFile();
    for (auto _ : state) {
        CSontekFile file;
        if (file.DFOpen(path.c_str(), CSontekFile::kTypeMD, 0) != CSontekFile::SONTEK_OK)
            throw std::runtime_error("cannot open " + path);
        double total = 0;
        int nRead = 0;
        while (CSontekSample* sample = file.ReadRecord(0)) {
            total += Take(*sample);
            ++nRead;
        }
        if (nRead != kRecorderRecords)
            throw std::runtime_error("records missing in " + path);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_SontekRecorderParse)->Unit(benchmark::kMillisecond);

void BM_SontekAdcmReadWhole(benchmark::State& state)
{
    ReadWhole(state, AdcmFile());
}
BENCHMARK(BM_SontekAdcmReadWhole)->Unit(benchmark::kMillisecond);

void BM_SontekAdcmParse(benchmark::State& state)
{
    const std::string path = AdcmFile();
    for (auto _ : state) {
        CAdcmFile file;
        if (file.Open(path.c_str()) != CAdcmFile::ADCM_OK)
            throw std::runtime_error("cannot open " + path);
        double total = 0;
        int nRead = 0;
        while (CSontekSample* sample = file.ReadRecord()) {
            total += Take(*sample);
            ++nRead;
        }
        if (nRead != kAdcmRecords)
            throw std::runtime_error("records missing in " + path);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_SontekAdcmParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
