// The shipped sample project: the file the build made with
// make_sample_project opens in the project document and holds the site, the
// two loggers and their links that scripts/run-with-logger simulates; and
// that script's simulator answers on the sample's COM port.

#include "ProjectTestSupport.h"
#include "SampleProjectRig.h"

#include "alarms/CThresholdAlarmFactory.h"
#include "tools/sampleproject/SampleProject.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "model/CParmNID.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "core/ProgramPaths.h"
#include "platform/win/ComPortMap.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/ProgramRunner.h"
#include "datasrc/ConnectString.h"
#include "platform/win/ProgramFolder.h"
#include "platform/db/OdbcDataSources.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using sampleproject::kLoggers;

class SampleProject : public projecttest::ProjectTest {
protected:
    // A copy of the build's sample: opening it makes its data files beside
    // it.
    std::string CopyOfSample() const
    {
        const std::string path = Folder() + "/" + sampleproject::kFileName;
        std::filesystem::copy_file(QUORIX_SAMPLE_PROJECT, path);
        return path;
    }

    // Opening the sample registers its data source: in the test's own
    // ODBC files, not the user's.
    COdbcIniSandbox odbcFiles;
    CThresholdAlarmRegistration alarms;
};

TEST_F(SampleProject, OpensWithOneSiteAndTheLoggersTheRunScriptSimulates)
{
    CQuorixDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CopyOfSample().c_str()))
        << (responder.boxes.empty() ? "" : responder.boxes.back());
    EXPECT_TRUE(responder.boxes.empty()) << responder.boxes.front();
    EXPECT_FALSE(doc.m_bReadOnly);

    ASSERT_EQ(doc.m_SiteArray.GetSize(), 1);
    CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(0);
    EXPECT_EQ(pSite->GetName(), sampleproject::kSiteName);
    ASSERT_EQ(pSite->GetDevCount(), sampleproject::kLoggerCount);
    ASSERT_EQ(doc.GetDataSrcCount(), sampleproject::kLoggerCount);
    EXPECT_TRUE(doc.m_ODBC.GetConfig().GetEnabled());

    for (int i = 0; i < sampleproject::kLoggerCount; ++i) {
        SCOPED_TRACE(kLoggers[i].name);
        EXPECT_EQ(pSite->GetDev(i)->GetDataSrcIdx(), i);
        CBaseDataSrc& dataSrc = *doc.GetDataSrc(i);
        EXPECT_TRUE(dataSrc.IsKindOf(RUNTIME_CLASS(CPelkDataSrc)));
        EXPECT_EQ(dataSrc.GetName(), kLoggers[i].name);
        EXPECT_EQ(dataSrc.GetDeviceID(), kLoggers[i].deviceID);
        EXPECT_EQ(dataSrc.GetDevUniqueID(), i + 1);
        ASSERT_EQ(dataSrc.GetParmObjCount(), sampleproject::kParmCount);
        for (int p = 0; p < sampleproject::kParmCount; ++p) {
            const sampleproject::SampleParm& parm = sampleproject::kParms[p];
            EXPECT_EQ(dataSrc.GetParmObj(p)->GetDevParmNID(), MakeParmNID(parm.group, parm.unit)) << "parameter " << p;
        }
        // The intervals an identification of the simulated logger reads.
        const auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(dataSrc.GetParmSrc());
        ASSERT_NE(pParmSrc, nullptr);
        EXPECT_EQ(pParmSrc->GetKorvaneConfig()->m_dwLogInterval, 900u);
        EXPECT_EQ(pParmSrc->GetKorvaneConfig()->m_dwSampleInterval, 60u);
        auto& schedule = dynamic_cast<CInterrogateSch&>(*dataSrc.GetInterrogateSch());
        EXPECT_TRUE(schedule.IsEnabled());
        EXPECT_EQ(schedule.GetDailySch().GetInterval(), sampleproject::kInterrogateSeconds);
        // Due within one interval of opening, whenever the sample was made.
        const CTimeSpan untilDue = schedule.GetNextTime() - CTime::GetCurrentTime();
        EXPECT_GT(untilDue.GetTotalSeconds(), -2);
        EXPECT_LE(untilDue.GetTotalSeconds(), sampleproject::kInterrogateSeconds);
        ASSERT_NE(doc.GetStorage(i), nullptr);
        EXPECT_TRUE(doc.GetStorage(i)->IsOpen());

        // The run script maps this port to its simulator.
        EXPECT_EQ(dataSrc.GetPortInfo()->GetPortIndex(), sampleproject::kComNumber - 1);
        const CCommOption& chain = *dataSrc.GetCommOption();
        const bool relayed = kLoggers[i].relayAddress != 0;
        ASSERT_EQ(chain.GetConnectionCount(), relayed ? 2 : 1);
        EXPECT_EQ(chain.GetConnection(0)->GetType(), CONN_DIRECT);
        if (relayed) {
            EXPECT_EQ(chain.GetConnection(1)->GetType(), CONN_PELK_ROUTE);
            EXPECT_EQ(chain.GetConnection(1)->GetNumber(),
                      std::to_string(kLoggers[i].relayAddress) + " " + std::to_string(sampleproject::kRelayPort));
        }
    }
}

TEST_F(SampleProject, OpeningRegistersAndOpensTheProjectsOwnSqliteDatabase)
{
    ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
    const std::string path = CopyOfSample();
    const std::string dataSource = sampleproject::kProjectName;
    ASSERT_FALSE(UserDataSourceExists(dataSource.c_str()));

    CQuorixDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());
    EXPECT_TRUE(responder.boxes.empty()) << responder.boxes.front();
    EXPECT_TRUE(doc.m_ODBC.IsOpen());
    EXPECT_EQ(std::string(doc.m_ODBC.GetConfig().GetDSN()), "DSN=" + dataSource + ";");
    ASSERT_TRUE(UserDataSourceExists(dataSource.c_str()));
    const std::string database = static_cast<LPCTSTR>(GetProjectODBCFolder(path.c_str())) + ("/" + dataSource + ".db");
    EXPECT_EQ(std::string(GetUserDataSourceAttribute(dataSource.c_str(), "Database")), database);
    EXPECT_TRUE(std::filesystem::exists(database));
    // The new database has the project's tables, one data table per logger.
    const CommandResult tables =
        RunCommand({"sqlite3", database, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"}, 10000);
    ASSERT_TRUE(tables.Succeeded()) << tables.Describe();
    EXPECT_NE(tables.m_output.find("_DevData_1\n"), std::string::npos) << tables.m_output;
    EXPECT_NE(tables.m_output.find("_DevData_2\n"), std::string::npos) << tables.m_output;
}

// The sample in two program folders: each copy writes its own database in
// its own folder, though the first copy registered the data source that
// the project file names.
TEST_F(SampleProject, EachProgramFoldersCopyWritesItsOwnDatabase)
{
    ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
    std::string databases[2];
    for (const char* home : {"first", "second"}) {
        SCOPED_TRACE(home);
        const std::filesystem::path programFolder = std::filesystem::path(Folder()) / home;
        std::filesystem::create_directories(programFolder / "Users");
        CScopedEnv homeEnv("QUORIX_HOME", programFolder.string());
        RefreshProgramFolder();
        const std::filesystem::path path = programFolder / "Users" / sampleproject::kFileName;
        std::filesystem::copy_file(QUORIX_SAMPLE_PROJECT, path);

        CQuorixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());
        ASSERT_TRUE(doc.m_ODBC.IsOpen());
        CString dsnPart;
        CString connectPart;
        ASSERT_TRUE(IsolateDSN(doc.m_ODBC.GetConfig().GetDSN(), dsnPart, connectPart));
        const std::string dataSource = std::string(dsnPart).substr(4, dsnPart.GetLength() - 5);
        const std::string database = GetUserDataSourceAttribute(dataSource.c_str(), "Database").GetString();
        EXPECT_EQ(std::filesystem::path(database).parent_path(),
                  std::filesystem::path(GetProjectODBCFolder(path.c_str()).GetString()));
        EXPECT_TRUE(std::filesystem::exists(database));
        databases[home[0] == 'f' ? 0 : 1] = database;
    }
    RefreshProgramFolder();
    EXPECT_NE(databases[0], databases[1]);
}

// ---- The sample against the run script's simulator
//
// The outer test runs scripts/run-with-logger with this test program as the
// program it starts; the program, told so by the environment, runs only the
// probe, which opens a copy of the sample and interrogates both loggers
// over the sample's COM port as the COM-port map resolves it, and exits with
// the probe's result.

constexpr const char* kProbeSwitch = "QUORIX_SAMPLE_LOGGER_PROBE";

class SampleLoggerProbe : public ::testing::Test, protected projecttest::CSampleProjectRig {};

TEST_F(SampleLoggerProbe, BothLoggersOfTheSampleUploadTheirReadings)
{
    if (std::getenv(kProbeSwitch) == nullptr)
        GTEST_SKIP() << "runs inside scripts/run-with-logger";
    ASSERT_TRUE(parmLibLoaded);
    ASSERT_FALSE(CComPortMap::ForThisMachine().DevicePath(sampleproject::kComNumber).empty())
        << "COM" << sampleproject::kComNumber << " is not mapped";
    const std::string path = CopyOfSample();
    CQuorixDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str())) << shell.diag;
    for (int i = 0; i < sampleproject::kLoggerCount; ++i) {
        EXPECT_EQ(doc.InterrogateDevice(i, TRUE, FALSE), CQuorixDoc::kResultNewData)
            << kLoggers[i].name << "\n" << shell.diag;
        EXPECT_FALSE(doc.GetDataSrc(i)->IsLastFailed()) << kLoggers[i].name;
    }
    EXPECT_TRUE(responder.boxes.empty()) << responder.boxes.front();
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
}

// True while a process runs whose command line holds text.
bool ProcessRunsWith(const std::string& text)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(SampleLoggerRun, TheScriptsSimulatorAnswersOnTheMappedPortAndStopsWithTheProgram)
{
    const std::string folder = MakeTempFolder("quorix-run-script");
    const std::string events = folder + "/events";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string("env ") + kProbeSwitch + "=1 SIM_EVENTS='" + events + "' '" +
                                QUORIX_SOURCE_DIR + "/scripts/run-with-logger' '" + self +
                                "' --gtest_filter=SampleLoggerProbe.* >'" + folder + "/out' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadTextFile(folder + "/out");
    const std::string seen = ReadTextFile(events);
    // Both loggers were asked for their logs, the second through the first.
    EXPECT_NE(seen.find("UPLOAD"), std::string::npos) << seen;
    EXPECT_NE(seen.find("ROUTE 5 open 3"), std::string::npos) << seen;
    EXPECT_NE(ReadTextFile(folder + "/out").find("[  PASSED  ] 1 test"), std::string::npos)
        << ReadTextFile(folder + "/out");
    // The simulator, named by its events file, ended with the program.
    EXPECT_FALSE(ProcessRunsWith(events));
    std::filesystem::remove_all(folder);
}

} // namespace
