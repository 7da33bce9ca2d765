// The program end to end: the real quorix program, without a screen, opens
// a copy of the sample project from its command line while the simulated
// logger pair answers on COM1; the schedule interrogates both loggers, and
// their records, up to the last one each logged and with the values the
// simulators logged, reach the monthly data files and the project's own
// SQLite database. SIGTERM then ends the program through its exit
// sequence.

#include "tests/datasrc/DataFileReaders.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"

#include "SampleLoggerPair.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSampleEndToEndProgram = QUORIX_BIN_DIR "/quorix";
const std::string kSampleEndToEndSampleMaker = QUORIX_BIN_DIR "/make_sample_project";
const char* const kSampleEndToEndStopBanner = "------------  A p p l i c a t i o n   S T O P  -------------";

// The sample's names (tools/sampleproject/SampleProject.h).
constexpr const char* kSampleEndToEndProjectFile = "Sample1.qpr";
constexpr const char* kDataSource = "Sample1";
// The loggers' unique ids as the data files' names spell them.
constexpr const char* kSampleEndToEndInletFilePrefix = "0001-";
constexpr const char* kSampleEndToEndOutfallFilePrefix = "0002-";
// Their data tables in the project's database.
constexpr const char* kInletTable = "_DevData_1";
constexpr const char* kOutfallTable = "_DevData_2";

// A short schedule so the test waits seconds, not the shipped two minutes.
constexpr const char* kInterrogateSeconds = "5";
// Long enough for both loggers' day of readings on a loaded machine, and
// short of the test's own time limit.
constexpr auto kSampleEndToEndDataDeadline = std::chrono::seconds(60);
constexpr int kSampleEndToEndStopTimeoutMs = 30000;

long LastLoggedSeconds(const LoggedValues& logged)
{
    return logged.empty() ? 0 : logged.rbegin()->first;
}

bool SameValue(double a, double b, double tolerance = 1e-4)
{
    return std::fabs(a - b) < tolerance;
}

// Each data file of a logger holds one parameter: every stored record must
// carry the value the simulator logged at that time in one and the same
// column, and together the files cover every column. An empty text means
// the files agree with the simulator.
std::string CompareStoredValues(const fs::path& dataFolder, const std::string& filePrefix,
                                const LoggedValues& logged)
{
    std::set<std::size_t> columnsFound;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.rfind(filePrefix, 0) != 0 || entry.path().extension() != ".qdt")
            continue;
        const std::vector<StoredRecord> records = ReadStoredRecords(entry.path().string());
        const std::size_t columns = logged.empty() ? 0 : logged.begin()->second.size();
        bool matched = false;
        for (std::size_t column = 0; column < columns && !matched; ++column) {
            matched = !records.empty();
            for (const StoredRecord& rec : records) {
                const auto made = logged.find(rec.time);
                if (made == logged.end() || column >= made->second.size() ||
                    !SameValue(made->second[column], rec.value)) {
                    matched = false;
                    break;
                }
            }
            if (matched)
                columnsFound.insert(column);
        }
        if (!matched)
            return name + ": its values are not the simulator's (first stored value " +
                   (records.empty() ? std::string("none") : std::to_string(records.front().value)) + ")";
    }
    const std::size_t columns = logged.empty() ? 0 : logged.begin()->second.size();
    if (columnsFound.size() != columns)
        return filePrefix + ": " + std::to_string(columnsFound.size()) + " of " + std::to_string(columns) +
               " logged values found in the data files";
    return {};
}

// The record times in the data files of one logger (named by its unique
// id) under the project's data folder.
std::set<long> StoredTimesOf(const fs::path& dataFolder, const std::string& filePrefix)
{
    std::set<long> times;
    if (!fs::exists(dataFolder))
        return times;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.rfind(filePrefix, 0) != 0 || entry.path().extension() != ".qdt")
            continue;
        for (const StoredRecord& rec : ReadStoredRecords(entry.path().string()))
            times.insert(rec.time);
    }
    return times;
}

// Every cell of a table of the SQLite database, as the client prints it.
std::set<std::string> TableCells(const fs::path& database, const std::string& table)
{
    std::set<std::string> cells;
    if (!fs::exists(database))
        return cells;
    const CommandResult rows =
        RunCommand({"sqlite3", "-separator", "\n", database.string(), "SELECT * FROM \"" + table + "\";"}, 10000);
    std::istringstream lines(rows.m_output);
    for (std::string cell; std::getline(lines, cell);)
        cells.insert(cell);
    return cells;
}

// Every logged value of one record appears among a table's cells, which
// hold them with the parameters' two decimals.
bool TableHoldsValues(const std::set<std::string>& cells, const std::vector<double>& values)
{
    for (double value : values) {
        bool found = false;
        for (const std::string& cell : cells) {
            char* end = nullptr;
            const double number = std::strtod(cell.c_str(), &end);
            if (end != cell.c_str() && *end == '\0' && SameValue(number, value, 0.0051)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

class SampleEndToEnd : public ::testing::Test {
protected:
    TestFolder tmp;
    fs::path home = tmp.Make("home");
    fs::path simFolder = tmp.Make("sim");
    fs::path project = home / "Users" / kSampleEndToEndProjectFile;
    fs::path dataFolder = home / "Users" / "Sample1.Data";
    fs::path database = home / "Users" / "Sample1.ODBC" / (std::string(kDataSource) + ".db");
    // The program registers the sample's data source in these files.
    COdbcIniSandbox odbcFiles;
    CSimProcess loggers;

    // The program folder with the shipped data, and the sample made there
    // with the short schedule.
    void MakeProgramFolder()
    {
        fs::copy(QUORIX_SOURCE_DIR "/resources", home, fs::copy_options::recursive);
        fs::create_directories(project.parent_path());
        const CommandResult made = RunCommand({kSampleEndToEndSampleMaker, project.string(), kInterrogateSeconds}, 60000);
        ASSERT_TRUE(made.Succeeded()) << made.Describe();
    }

    // The logger pair of scripts/run-with-logger: a day of readings every
    // 15 minutes up to now, the second logger behind the first one's port 3.
    void StartLoggers()
    {
        std::string error;
        ASSERT_TRUE(StartSampleLoggerPair(loggers, simFolder, error)) << error;
        ASSERT_FALSE(loggers.IsTcp());
    }
};

TEST_F(SampleEndToEnd, ScheduledInterrogationsReachTheDataFilesAndTheDatabase)
{
    ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
    CScopedEnv programFolder("QUORIX_HOME", home.string());
    CScopedEnv quietQt("QT_LOGGING_RULES", "default.warning=false");
    ASSERT_NO_FATAL_FAILURE(MakeProgramFolder());
    ASSERT_NO_FATAL_FAILURE(StartLoggers());
    CScopedEnv comPort("QUORIX_COM1", loggers.PtyPath());

    CChildProcess program;
    std::string error;
    const fs::path output = tmp.Path() / "quorix.out";
    ASSERT_TRUE(program.Start({kSampleEndToEndProgram, project.string()}, output.string(), SIGKILL, "", error)) << error;

    const LoggedValues inletValues = ReadLoggedValues(simFolder / "inlet.txt");
    const LoggedValues outfallValues = ReadLoggedValues(simFolder / "outfall.txt");
    const long inletLast = LastLoggedSeconds(inletValues);
    const long outfallLast = LastLoggedSeconds(outfallValues);
    ASSERT_NE(inletLast, 0);
    ASSERT_NE(outfallLast, 0);
    const auto deadline = std::chrono::steady_clock::now() + kSampleEndToEndDataDeadline;
    bool filesHold = false;
    bool databaseHolds = false;
    while (!(filesHold && databaseHolds) && std::chrono::steady_clock::now() < deadline && program.IsRunning()) {
        PauseBriefly();
        filesHold = StoredTimesOf(dataFolder, kSampleEndToEndInletFilePrefix).count(inletLast) != 0 &&
                    StoredTimesOf(dataFolder, kSampleEndToEndOutfallFilePrefix).count(outfallLast) != 0;
        databaseHolds = TableCells(database, kInletTable).count(DatabaseTimeText(inletLast)) != 0 &&
                        TableCells(database, kOutfallTable).count(DatabaseTimeText(outfallLast)) != 0;
    }
    EXPECT_TRUE(filesHold) << "the data files lack the loggers' last records\n"
                           << ReadWholeFile(home / "quorix.log") << ReadWholeFile(output);
    EXPECT_TRUE(databaseHolds) << "the database lacks the loggers' last records";
    // The values, not only the times, are the loggers'.
    EXPECT_EQ(CompareStoredValues(dataFolder, kSampleEndToEndInletFilePrefix, inletValues), "");
    EXPECT_EQ(CompareStoredValues(dataFolder, kSampleEndToEndOutfallFilePrefix, outfallValues), "");
    EXPECT_TRUE(TableHoldsValues(TableCells(database, kInletTable), inletValues.rbegin()->second))
        << "the database lacks the first logger's last values";
    EXPECT_TRUE(TableHoldsValues(TableCells(database, kOutfallTable), outfallValues.rbegin()->second))
        << "the database lacks the second logger's last values";
    // The first logger was asked for its log, the second through it.
    EXPECT_TRUE(loggers.HasEvent("UPLOAD"));
    EXPECT_TRUE(loggers.HasEvent("ROUTE 5 open 3"));

    int exitCode = -1;
    EXPECT_TRUE(program.Stop(SIGTERM, kSampleEndToEndStopTimeoutMs, &exitCode)) << "the program did not end when asked";
    EXPECT_EQ(exitCode, 0) << ReadWholeFile(output);
    EXPECT_NE(ReadWholeFile(home / "quorix.log").find(kSampleEndToEndStopBanner), std::string::npos)
        << "the program ended without its exit sequence";
}

} // namespace
