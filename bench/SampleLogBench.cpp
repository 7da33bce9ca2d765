// Posting logged sample sets into the project database: 100,000 sets of 10
// parameters handed to the parameter source's logging path, against the
// same rows inserted by a plain loop over one prepared ODBC statement, in
// the same run, on SQLite (a file) and PostgreSQL (a server on loopback).
// The counter "vs_plain" is the logging path's time over the plain
// loop's (1 is as fast).
//
// The logging path's data files go to a storage that keeps nothing: their
// cost is DataStorageBench's; this measures what the database adds. Both
// sides commit every row, as the logging path does.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CODBCDBase.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CProjectDbSchema.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "model/CCreateDevContext.h"
#include "platform/db/CDBException.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/support/SharedTestDatabases.h"

#include "BenchDataSrc.h"
#include "PlainOdbcInsertLoop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSets = 100000;
constexpr int kParms = 10;
constexpr int kUniqueID = 5;
// 2024-01-01 00:00:00, one set a minute.
constexpr time_t kStart = 1704067200;

// Takes every sample and keeps none.
class CDiscardStorage : public CSampleLogStorage {
public:
    BOOL OpenForLogging(LPCTSTR, CBaseDataSrc*, CTime, int) override { return TRUE; }
    BOOL AppendRec(LPCTSTR, CBaseDataSrc*, CTimeStampData&, int) override { return TRUE; }
    BOOL CloseAll() override { return TRUE; }
};

double Value(int nSet, int nParm)
{
    return 10.0 + nParm + static_cast<double>(nSet % 1000) / 8.0;
}

std::string ConnectFor(TestDatabaseKind kind, const CTestDatabase& server)
{
    // No sync after each commit on SQLite: the disk would be measured.
    return server.ConnectString() + (kind == TestDatabaseKind::Sqlite ? "SyncPragma=OFF;" : "");
}

void BM_PostSampleSets(benchmark::State& state)
{
    const auto kind = static_cast<TestDatabaseKind>(state.range(0));
    CTestDatabase& server = SharedTestDatabase(kind);
    if (!server.IsReady()) {
        state.SkipWithError(server.Failure().c_str());
        return;
    }
    CSettingsSet settings;
    SetSettingsServices(&settings);
    CAppProfile& profile = settings.GetAppProfile();
    profile.LoadProfile();
    if (kind == TestDatabaseKind::Postgres) {
        profile.m_strDateTimeDataType = "TIMESTAMP";
        profile.m_strGenericAutoIncrement = "SERIAL";
    }

    CBenchDataSrc src(kUniqueID, kParms);
    CBaseDataSrc* sources[] = {&src};
    CODBCDBase db;
    db.GetConfig().SetEnabled(TRUE);
    const std::string connect = ConnectFor(kind, server);
    const std::string project = "/tmp/BenchLog.qpr";
    std::vector<std::string> columns;
    for (int i = 0; i < kParms; ++i)
        columns.emplace_back(db.GetParmColumnIdent(&src, i).GetString());
    try {
        if (!db.OpenEx(connect.c_str())) {
            state.SkipWithError("cannot open the database");
            return;
        }
        db.ExecSQL("DROP TABLE IF EXISTS _DevData_5");
        db.ExecSQL("DROP TABLE IF EXISTS bench_plain");
        CProjectDbSchema(db, project.c_str(), sources).CreateDevDataTables();
        db.ExecSQL("CREATE TABLE bench_plain AS SELECT * FROM _DevData_5 WHERE 1=0");
    } catch (CDBException* e) {
        state.SkipWithError(e->m_strError.GetString());
        e->Delete();
        return;
    }

    std::vector<CTime> times;
    times.reserve(kSets);
    for (int n = 0; n < kSets; ++n)
        times.emplace_back(static_cast<__time64_t>(kStart + 60 * n));
    std::string failure;
    const double plainSeconds = PlainOdbcInsertLoop(connect, "bench_plain", kUniqueID, columns, kSets,
        [&](int n, char* timeText, std::size_t size, double* values) {
            std::snprintf(timeText, size, "%s", times[n].Format("%Y-%m-%d %H:%M:%S").GetString());
            for (int i = 0; i < kParms; ++i)
                values[i] = Value(n, i);
        },
        failure);
    if (plainSeconds < 0) {
        state.SkipWithError(failure.c_str());
        return;
    }

    CDiscardStorage storage;
    CBaseParmSrc parmSrc;
    CInterogateDevContext context;
    context.m_pDataSrc = &src;
    context.m_pDataStorage = &storage;
    context.m_pszProject = project.c_str();
    context.m_pDatabase = &db;
    double pathSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int n = 0; n < kSets; ++n) {
            CTimeStampDataArray set;
            for (int i = 0; i < kParms; ++i)
                set.Add(new CTimeStampData(0, times[n], Value(n, i)));
            parmSrc.logSampleSet(&context, set);
        }
        pathSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(pathSeconds);
    }
    if (parmSrc.GetSQLFailCount() != 0)
        state.SkipWithError("the logging path had refused statements");
    state.counters["sets_per_s"] = kSets / pathSeconds;
    state.counters["plain_sets_per_s"] = kSets / plainSeconds;
    state.counters["vs_plain"] = pathSeconds / plainSeconds;
    state.SetLabel(TestDatabaseKindName(kind));
    SetSettingsServices(nullptr);
}

} // namespace

BENCHMARK(BM_PostSampleSets)
    ->Arg(static_cast<int>(TestDatabaseKind::Sqlite))
    ->Arg(static_cast<int>(TestDatabaseKind::Postgres))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
