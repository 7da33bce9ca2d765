// The document tick of an idle project, as the program runs it: a
// QApplication on the offscreen platform and the program's own progress
// box, whose cancel check pumps the event loop. A project of 1,000 Pelk
// loggers and one of 10 (20 parameters each, interrogated once a day far
// from now, so nothing falls due) are both open, and their ticks alternate
// in the same run. Counters:
//   tick_10_us, tick_1000_us   one tick of each project;
//   ratio_1000_to_10           the large project's tick over the small one's
//                              (goal: flat, near 1);
//   pumps_10, pumps_1000       event-loop passes a tick made (the event
//                              dispatcher's wake-ups), per tick.

#include "bench/BenchProject.h"

#include "widgets/CMsgDlgProgressBox.h"

#include "platform/ui/ResourceStore.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace benchproject;

using Clock = std::chrono::steady_clock;

// The application with the program's resources, where the progress box's
// dialog is described; false when they do not load.
bool StartApplication()
{
    static int argc = 1;
    static char name[] = "IdleTickBench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    CString errors;
    return AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors);
}

// The event-loop passes made while it lives.
class CPumpCounter {
public:
    CPumpCounter()
    {
        m_connection = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                        [this] { ++m_count; });
    }
    ~CPumpCounter() { QObject::disconnect(m_connection); }
    long Count() const { return m_count; }

private:
    QMetaObject::Connection m_connection;
    long m_count = 0;
};

// A saved and opened project of nDevices loggers, nothing due.
class COpenProject {
public:
    // "" when open, else what went wrong.
    std::string Open(int nDevices)
    {
        const std::string path = m_scratch / "Tick.qpr";
        {
            std::unique_ptr<CQuorixDoc> pBuilt = BuildProject(path, nDevices);
            if (!pBuilt || !pBuilt->OnSaveDocument(path.c_str()))
                return "the project could not be made and saved";
        }
        m_pDoc = std::make_unique<CQuorixDoc>();
        if (!m_pDoc->OnOpenDocument(path.c_str()) || m_pDoc->GetDataSrcCount() != nDevices)
            return "the project did not open";
        if (m_pDoc->GetProgressDlg() == nullptr)
            return "the document has no progress box";
        return m_pDoc->IsAnyDeviceDue() ? "a logger is due" : "";
    }
    CQuorixDoc& Doc() { return *m_pDoc; }

private:
    CScratch m_scratch;
    std::unique_ptr<CQuorixDoc> m_pDoc;
};

// One tick's time in seconds; pumps gets the event-loop passes it made.
double TimedTick(CQuorixDoc& doc, long& pumps)
{
    CPumpCounter counter;
    const auto start = Clock::now();
    benchmark::DoNotOptimize(doc.OnTick());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    pumps += counter.Count();
    return seconds;
}

void BM_IdleTick(benchmark::State& state)
{
    if (!StartApplication()) {
        state.SkipWithError("the program's resources did not load");
        return;
    }
    CMsgDlgProgressBoxFactory boxes;
    SetProgressBoxFactory(&boxes);
    COpenProject small;
    COpenProject large;
    std::string failure = RegisterProgramServices() ? small.Open(10) : "the parameter library did not load";
    if (failure.empty())
        failure = large.Open(1000);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        SetProgressBoxFactory(nullptr);
        return;
    }
    double smallSeconds = 0;
    double largeSeconds = 0;
    long smallPumps = 0;
    long largePumps = 0;
    for (auto _ : state) {
        smallSeconds += TimedTick(small.Doc(), smallPumps);
        const double seconds = TimedTick(large.Doc(), largePumps);
        largeSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["tick_10_us"] = smallSeconds / runs * 1e6;
    state.counters["tick_1000_us"] = largeSeconds / runs * 1e6;
    state.counters["ratio_1000_to_10"] = largeSeconds / smallSeconds;
    state.counters["pumps_10"] = static_cast<double>(smallPumps) / runs;
    state.counters["pumps_1000"] = static_cast<double>(largePumps) / runs;
    SetProgressBoxFactory(nullptr);
}
BENCHMARK(BM_IdleTick)->MinTime(2.0)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
