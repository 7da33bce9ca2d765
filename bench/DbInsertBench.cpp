// One INSERT per logged sample set is the database's hot path. This
// compares the bound statement, prepared once and kept by the connection,
// with the same row written into the statement text, which the database
// parses afresh every time; on SQLite (a file) and PostgreSQL (a server on
// loopback), each a throw-away database of the test support library.

#include "platform/db/CDBException.h"
#include "platform/db/CDatabase.h"

#include "tests/support/SharedTestDatabases.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kCreate[] = "CREATE TABLE bench_data (_DevUniqueID INTEGER, _Time TIMESTAMP, P_1 REAL)";
constexpr char kBoundInsert[] = "INSERT INTO bench_data (_DevUniqueID, _Time, P_1) VALUES (?, ?, ?)";

// The sample time of row n: one a minute from the start of 2024.
std::string SampleTime(long n)
{
    char text[32];
    std::snprintf(text, sizeof text, "2024-01-%02ld %02ld:%02ld:00", 1 + n / 1440 % 28, n / 60 % 24, n % 60);
    return text;
}

// An open connection on a fresh table of the database kind; the state is
// skipped with the reason when the database cannot start.
bool OpenFreshTable(benchmark::State& state, TestDatabaseKind kind, CDatabase& db)
{
    CTestDatabase& server = SharedTestDatabase(kind);
    if (!server.IsReady()) {
        state.SkipWithError(server.Failure().c_str());
        return false;
    }
    try {
        // No sync after each commit on SQLite: the disk would be measured.
        const std::string connect = server.ConnectString() + (kind == TestDatabaseKind::Sqlite ? "SyncPragma=OFF;" : "");
        if (!db.OpenEx(connect.c_str())) {
            state.SkipWithError("cannot open the database");
            return false;
        }
        db.ExecuteSQL("DROP TABLE IF EXISTS bench_data");
        db.ExecuteSQL(kCreate);
    } catch (CDBException* e) {
        state.SkipWithError(e->m_strError.GetString());
        e->Delete();
        return false;
    }
    return true;
}

void RunInserts(benchmark::State& state, bool bound)
{
    CDatabase db;
    if (!OpenFreshTable(state, static_cast<TestDatabaseKind>(state.range(0)), db))
        return;
    long n = 0;
    try {
        for (auto _ : state) {
            const std::string time = SampleTime(n);
            const double value = 12.5 + static_cast<double>(n % 100) / 8.0;
            if (bound) {
                db.ExecuteSQL(kBoundInsert, {CDBParam::FromLong(7), CDBParam::FromTimeText(time.c_str()),
                                             CDBParam::FromDouble(value)});
            } else {
                char sql[160];
                std::snprintf(sql, sizeof sql, "INSERT INTO bench_data (_DevUniqueID, _Time, P_1) VALUES (7, '%s', %1.*f)",
                              time.c_str(), 3, value);
                db.ExecuteSQL(sql);
            }
            ++n;
        }
    } catch (CDBException* e) {
        state.SkipWithError(e->m_strError.GetString());
        e->Delete();
    }
    state.SetItemsProcessed(n);
    state.SetLabel(TestDatabaseKindName(static_cast<TestDatabaseKind>(state.range(0))));
}

void BM_BoundInsert(benchmark::State& state)
{
    RunInserts(state, true);
}

void BM_LiteralInsert(benchmark::State& state)
{
    RunInserts(state, false);
}

} // namespace

BENCHMARK(BM_BoundInsert)->Arg(static_cast<int>(TestDatabaseKind::Sqlite))->Arg(static_cast<int>(TestDatabaseKind::Postgres));
BENCHMARK(BM_LiteralInsert)->Arg(static_cast<int>(TestDatabaseKind::Sqlite))->Arg(static_cast<int>(TestDatabaseKind::Postgres));

BENCHMARK_MAIN();
