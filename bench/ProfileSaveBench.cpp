// Saving a settings file: the persistent choices as the program saves them
// at exit (one batched write), and the same number of keys written one by
// one, each a whole replacement of the file on the disk.

#include "settings/CPersistProfile.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kKeys = 30;

// A scratch program folder for the whole run, removed at its end.
class CScratchHome {
public:
    CScratchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
        ::setenv("QUORIX_HOME", m_path.c_str(), 1);
        RefreshProgramFolder();
    }
    ~CScratchHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& ScratchHome()
{
    static const CScratchHome home;
    return home.Path();
}

void WriteKeys(const std::string& path, int round)
{
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = "Key" + std::to_string(k);
        const std::string value = std::to_string(round + k);
        WritePrivateProfileString("Bench", key.c_str(), value.c_str(), path.c_str());
    }
}

void BM_PersistentProfileSave(benchmark::State& state)
{
    ScratchHome();
    CPersistProfile persist;
    persist.Load();
    int round = 0;
    for (auto _ : state) {
        persist.m_nMfg = ++round;
        if (!persist.Save())
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_PersistentProfileSave)->Unit(benchmark::kMillisecond);

void BM_KeysWrittenOneByOne(benchmark::State& state)
{
    const std::string path = ScratchHome() + "/single.ini";
    int round = 0;
    for (auto _ : state)
        WriteKeys(path, ++round);
}
BENCHMARK(BM_KeysWrittenOneByOne)->Unit(benchmark::kMillisecond);

void BM_KeysWrittenInOneBatch(benchmark::State& state)
{
    const std::string path = ScratchHome() + "/batched.ini";
    int round = 0;
    for (auto _ : state) {
        CProfileWriteBatch batch(path.c_str());
        WriteKeys(path, ++round);
        if (!batch.Commit())
            state.SkipWithError("the batch failed");
    }
}
BENCHMARK(BM_KeysWrittenInOneBatch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
