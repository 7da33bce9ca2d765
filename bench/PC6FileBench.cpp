// Reading a sonde's PC6000 file record by record, as an import does: open,
// then every record forward (one window read per 1024 records or 10 KB),
// and a file backwards, where the window is loaded from the record asked
// for onwards and so is read again for every record. The files are written
// by the tests' writer of the format.

#include "drivers/instruments/sondes/CPC6File.h"
#include "tests/support/SystemPython.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// A file of nChannels channels and nRecords records in the temporary folder,
// written once per shape.
std::string SeriesFile(int nChannels, int nRecords)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorix-pc6-bench-" + std::to_string(nChannels) + "x" + std::to_string(nRecords) +
                               ".pc6"))
                                 .string();
    if (std::filesystem::exists(path))
        return path;
    std::string codes;
    for (int c = 1; c <= nChannels; ++c)
        codes += (c > 1 ? "," : "") + std::to_string(c);
    const std::string command = testpython::Command() + " '" + std::string(QUORIX_SOURCE_DIR) +
                                "/tests/drivers/instruments/pc6_writer.py' '" + path + "' --codes " + codes +
                                " --series " + std::to_string(nRecords) + " >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot write " + path);
    return path;
}

float Sum(CPC6File& file, long nIndex, int nChannels)
{
    const BYTE* pRecord = file.GetLoggedRec(nIndex);
    if (pRecord == nullptr)
        throw std::runtime_error("record " + std::to_string(nIndex) + " not read");
    float sum = 0;
    for (int c = 0; c < nChannels; ++c)
        sum += CPC6File::GetLoggedValue(pRecord, c);
    return sum;
}

void BM_PC6ForwardPass(benchmark::State& state)
{
    const int nChannels = static_cast<int>(state.range(0));
    const int nRecords = static_cast<int>(state.range(1));
    const std::string path = SeriesFile(nChannels, nRecords);
    for (auto _ : state) {
        CPC6File file;
        if (file.OpenFile(path.c_str()) != CPC6File::PC6_OK)
            throw std::runtime_error("cannot open " + path);
        float total = 0;
        for (long i = 0; i < nRecords; ++i)
            total += Sum(file, i, nChannels);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * nRecords);
}
BENCHMARK(BM_PC6ForwardPass)->Args({3, 100000})->Args({32, 20000});

void BM_PC6BackwardPass(benchmark::State& state)
{
    const int nChannels = static_cast<int>(state.range(0));
    const int nRecords = static_cast<int>(state.range(1));
    const std::string path = SeriesFile(nChannels, nRecords);
    for (auto _ : state) {
        CPC6File file;
        if (file.OpenFile(path.c_str()) != CPC6File::PC6_OK)
            throw std::runtime_error("cannot open " + path);
        float total = 0;
        for (long i = nRecords - 1; i >= 0; --i)
            total += Sum(file, i, nChannels);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * nRecords);
}
BENCHMARK(BM_PC6BackwardPass)->Args({3, 5000})->Args({32, 2000});

} // namespace

BENCHMARK_MAIN();
