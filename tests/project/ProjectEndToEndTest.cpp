// A project run end to end without windows: one site with a Pelk logger
// (tests/sim/pelk_sim.py on a pseudo-terminal reached as a COM port) whose
// data source is made as the project loader makes it. The document's tick
// interrogates the logger once its hourly schedule is due, the monthly data
// files then hold exactly what the logger logged, the saved project reopens
// equal and saves to the same bytes, and on-demand interrogations of the
// reopened project store only what is new.

#include "PelkProjectSupport.h"
#include "ProjectTestSupport.h"
#include "SiteTreeAddr.h"

#include "tests/datasrc/DataFileReaders.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/drivers/korvane/PelkUploadTestSupport.h"

#include "datasrc/CInterrogateSch.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CProjectDbSchema.h"
#include "datasrc/ODBCNames.h"
#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/TestSqliteDatabase.h"
#include "model/CCreateDevContext.h"

#include "platform/win/MessagePump.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using pelkuploadtest::LoggedRecord;
using pelkuploadtest::LogSetup;
using projecttest::Addr;
using projecttest::Bytes;
using projecttest::ParmIndexes;
using projecttest::ReadBytes;

// The Pelk logger's data source in the project file.
constexpr int kProjectEndToEndPelkTypeCode = 42;
constexpr int kLoggerAddress = 5;
constexpr int kHour = 3600;

// The simulator's log memory: the given number of records every 15 minutes,
// the 40th stamped a quarter before the hour.
LogSetup LogEndingBefore(CTime hour, int nCount)
{
    LogSetup log;
    log.count = nCount;
    log.start = static_cast<long>(hour.GetTime()) - 40L * log.step;
    return log;
}

// Every sample of the data files of the project of one logger.
std::vector<parmsrctest::StoredSample> StoredSamples(const std::string& dataFolder)
{
    std::vector<parmsrctest::StoredSample> samples;
    for (auto& [nDevice, stored] : pelkproject::StoredSamplesByDevice(dataFolder))
        samples.insert(samples.end(), stored.begin(), stored.end());
    return samples;
}

class ProjectEndToEnd : public ::testing::Test, protected pelkproject::CLoggerProjectRig {
protected:
    ProjectEndToEnd() { shell.logDiagnosticData = TRUE; }

    std::string ProjectPath() const { return home.Path() + "Lake.qpr"; }
    std::string DataFolder() const { return home.Path() + "Lake.Data"; }
    std::string ValuesPath() const { return home.Path() + "logged.txt"; }
    std::vector<LoggedRecord> Logged() const { return pelkuploadtest::ReadLoggedValues(ValuesPath()); }
    std::vector<long> UploadStarts() const { return pelkuploadtest::UploadStarts(link->sim); }

    // The logger with the log memory on a pseudo-terminal that COM57
    // reaches; a second start replaces the first.
    void StartLogger(const LogSetup& log)
    {
        link = std::make_unique<CSimLink>();
        std::string error;
        ASSERT_TRUE(link->Start({"--device", pelkuploadtest::LoggerDeviceFields(kLoggerAddress, log, ValuesPath())},
                                error))
            << error;
    }

    // A new project as the setup wizard leaves it: one site whose one
    // device node is the logger's data source, made as the loader makes
    // it, with the logged channels, the link to the simulator, hourly
    // interrogation at the data source's offset and a storage; the default
    // group; then the document's own start of a new project, which saves it.
    void MakeProject()
    {
        doc = std::make_unique<CQuorixDoc>();
        doc->SetPathName(ProjectPath().c_str(), FALSE);
        doc->m_strProjectName = "Lake";

        CBaseDataSrc* pDataSrc = projecttest::NewLoadedDataSrc(kProjectEndToEndPelkTypeCode);
        ASSERT_NE(pDataSrc, nullptr);
        doc->m_DataSrcArray.Add(pDataSrc);
        pDataSrc->SetName("North logger");
        ASSERT_NO_FATAL_FAILURE(ConfigureLogger(*pDataSrc));
        ScheduleHourly(*pDataSrc);

        CDataStorage* pStorage = doc->CreateDataStorage(pDataSrc);
        doc->m_StorageArray.Add(pStorage);
        ASSERT_TRUE(pStorage->IsOpen()) << shell.diag;

        CKiv2_SiteObj* pSite = projecttest::AddSite(*doc, "North shore");
        pSite->SetSiteID(1);
        doc->m_SiteArray.m_nNextSiteID = 2;
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        pSite->AddDevNode(pNode);
        doc->m_GroupArray.ResetToDefault(doc->m_DataSrcArray);

        ASSERT_TRUE(doc->InitNewProject());
        ASSERT_TRUE(std::filesystem::exists(ProjectPath()));
    }

    // The channels the simulator logs, run in LOG mode (the logger logs, the
    // computer uploads), the sample and log schedules switched off as the
    // setup wizard leaves a new device, over COM57 straight to the logger.
    void ConfigureLogger(CBaseDataSrc& dataSrc)
    {
        auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(dataSrc.GetParmSrc());
        ASSERT_NE(pParmSrc, nullptr);
        pelkuploadtest::ConfigureLoggedChannels(*pParmSrc);
        pParmSrc->GetKorvaneConfig()->SetLoggerAttached(FALSE);
        CDWordArray nids;
        pelkuploadtest::FillLoggedNIDs(nids);
        ASSERT_TRUE(dataSrc.SetDeviceParmNIDList(nids, 8)) << shell.diag;
        dataSrc.SetDeviceID(pelkuploadtest::kLoggerDeviceID);
        dataSrc.setSampleInterval(0);
        dataSrc.setLogInterval(0);

        CCommPortInfo info;
        link->FillPortInfo(info);
        dataSrc.SetPortInfo(info);
        CCommOption& chain = *dataSrc.GetCommOption();
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        chain.SetTimeout(2);
        dataSrc.SetDeviceAddress(kLoggerAddress);
    }

    // Hourly, at the data source's offset past the hour, next due from the
    // pinned clock.
    void ScheduleHourly(CBaseDataSrc& dataSrc)
    {
        auto& schedule = dynamic_cast<CInterrogateSch&>(*dataSrc.GetInterrogateSch());
        schedule.SetInterval(kHour, dataSrc.GetInterrogateOffset());
        schedule.UpdateNextTime();
    }

    // The project, saved and interrogated by the tick once its schedule was
    // due: the logger's memory stored.
    void RunFirstScheduledInterrogation()
    {
        ASSERT_NO_FATAL_FAILURE(StartLogger(LogEndingBefore(hour, 40)));
        ASSERT_NO_FATAL_FAILURE(MakeProject());
        clock.now = DueTime() + CTimeSpan(1);
        ASSERT_EQ(doc->OnTick(), 1) << shell.diag;
    }

    CBaseDataSrc& DataSrc(CQuorixDoc& project) const { return *project.GetDataSrc(0); }
    CTime DueTime() const { return hour + CTimeSpan(CBaseDataSrc::kDefaultInterrogateOffset); }

    // The bytes the project file holds when the document is saved now.
    Bytes StoredNow(CQuorixDoc& project) const
    {
        const std::string path = home.Path() + "Scratch.qpr";
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        const Bytes bytes = ReadBytes(path);
        std::filesystem::remove(path);
        return bytes;
    }

    // Opens the saved project in a new document.
    std::unique_ptr<CQuorixDoc> Reopen() const
    {
        auto reopened = std::make_unique<CQuorixDoc>();
        EXPECT_TRUE(reopened->OnOpenDocument(ProjectPath().c_str())) << shell.diag;
        return reopened;
    }

    std::unique_ptr<CSimLink> link;
    std::unique_ptr<CQuorixDoc> doc;
};

// Due at five past the hour: a tick before that reads nothing; the tick
// after it uploads the logger's memory into the monthly data files and
// saves the project, which reopens with the same data source, site, group
// and storage and saves to the same bytes.
TEST_F(ProjectEndToEnd, TheTickInterrogatesOnScheduleStoresTheLogAndTheProjectReopensEqual)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(LogEndingBefore(hour, 40)));
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    CBaseDataSrc& dataSrc = DataSrc(*doc);
    EXPECT_EQ(dataSrc.GetInterrogateSch()->GetNextTime(), DueTime());
    const Bytes asCreated = ReadBytes(ProjectPath());

    clock.now = DueTime();
    EXPECT_FALSE(doc->IsAnyDeviceDue());
    doc->OnTick();
    EXPECT_TRUE(link->sim.Events().empty()) << "the logger was spoken to before its time";
    EXPECT_TRUE(StoredSamples(DataFolder()).empty());
    EXPECT_EQ(ReadBytes(ProjectPath()), asCreated);

    clock.now = DueTime() + CTimeSpan(1);
    EXPECT_TRUE(doc->IsAnyDeviceDue());
    EXPECT_EQ(doc->OnTick(), 1) << shell.diag;
    EXPECT_FALSE(doc->m_bAutoAcquiringData || doc->m_bAcquiringData || doc->m_bInOperation);
    EXPECT_EQ(dataSrc.GetStatus(), CBaseDataSrc::kStatusOK);
    EXPECT_FALSE(dataSrc.IsLastFailed());
    const std::vector<LoggedRecord> logged = Logged();
    ASSERT_EQ(logged.size(), 40u);
    pelkuploadtest::ExpectStoredExactly(StoredSamples(DataFolder()), logged);
    ASSERT_FALSE(UploadStarts().empty());
    // The empty storage asked for everything from the start of 2000.
    EXPECT_EQ(UploadStarts().front(), 946684801);
    const CTime nextDue = DueTime() + CTimeSpan(kHour);
    EXPECT_EQ(dataSrc.GetInterrogateSch()->GetNextTime(), nextDue);
    EXPECT_FALSE(doc->IsAnyDeviceDue());

    // Saved after the site brought new data: the file is the project as it
    // is now, the data source's next due time included.
    const Bytes saved = ReadBytes(ProjectPath());
    EXPECT_NE(saved, asCreated);
    EXPECT_EQ(saved, StoredNow(*doc));
    // What the reopened project writes: the same, except what every load
    // does afresh: the parameters' web posting starts again, and the web
    // database's and the logger's clock-synchronisation schedules get their
    // next due times.
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i)
        dataSrc.GetParmObj(i)->SetPostTime(CTime(static_cast<__time64_t>(-1)));
    doc->m_WebDBSch.UpdateNextTime();
    dataSrc.GetSyncRTCSch()->UpdateNextTime();
    const Bytes asReopened = StoredNow(*doc);
    doc.reset();

    std::unique_ptr<CQuorixDoc> reopened = Reopen();
    ASSERT_EQ(reopened->GetDataSrcCount(), 1);
    CBaseDataSrc& loaded = DataSrc(*reopened);
    EXPECT_TRUE(loaded.IsKindOf(RUNTIME_CLASS(CPelkDataSrc)));
    EXPECT_EQ(loaded.GetName(), "North logger");
    EXPECT_EQ(loaded.GetDeviceID(), pelkuploadtest::kLoggerDeviceID);
    ASSERT_EQ(loaded.GetParmObjCount(), 3);
    CDWordArray nids;
    pelkuploadtest::FillLoggedNIDs(nids);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetParmObj(i)->GetDevParmNID(), nids.GetAt(i)) << "parameter " << i;
    EXPECT_EQ(loaded.GetInterrogateSch()->GetNextTime(), nextDue);
    ASSERT_NE(reopened->GetStorage(0), nullptr);
    EXPECT_TRUE(reopened->GetStorage(0)->IsOpen());
    ASSERT_EQ(reopened->m_SiteArray.GetSize(), 1);
    EXPECT_EQ(reopened->m_SiteArray.GetSiteAt(0)->GetName(), "North shore");
    ASSERT_EQ(reopened->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    EXPECT_EQ(reopened->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetDataSrcIdx(), 0);
    ASSERT_EQ(reopened->m_GroupArray.GetSize(), 1);
    EXPECT_TRUE(reopened->m_GroupArray.GetAt(0)->IsDefaultSite());
    EXPECT_TRUE(responder.boxes.empty()) << responder.boxes.front();
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    EXPECT_FALSE(reopened->m_bReadOnly);

    // Every record the same, byte for byte, saved again.
    ASSERT_TRUE(reopened->OnSaveDocument(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), asReopened);
}

// The reopened project, asked by the user when nothing is due, resumes the
// upload after the newest record its data files hold: the records the
// logger logged since are stored once, and a second request stores nothing.
TEST_F(ProjectEndToEnd, OnDemandInterrogationOfTheReopenedProjectStoresOnlyNewRecords)
{
    ASSERT_NO_FATAL_FAILURE(RunFirstScheduledInterrogation());
    const long newest = Logged().back().stamp;
    const Bytes saved = ReadBytes(ProjectPath());
    doc.reset();

    // Four more records logged since; the reopened project reaches the
    // restarted logger through the same COM port.
    ASSERT_NO_FATAL_FAILURE(StartLogger(LogEndingBefore(hour, 44)));
    clock.now = DueTime() + CTimeSpan(60);
    std::unique_ptr<CQuorixDoc> reopened = Reopen();
    EXPECT_FALSE(reopened->IsAnyDeviceDue());

    EXPECT_EQ(reopened->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << shell.diag;
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), newest + 1);
    const std::vector<LoggedRecord> logged = Logged();
    ASSERT_EQ(logged.size(), 44u);
    pelkuploadtest::ExpectStoredExactly(StoredSamples(DataFolder()), logged);

    // Nothing newer: the logger's "no more data", not a failed read.
    const std::size_t uploadsBefore = UploadStarts().size();
    EXPECT_EQ(reopened->InterrogateDevice(0, TRUE, FALSE), CBaseDataSrc::kStatusNoMoreData) << shell.diag;
    ASSERT_GT(UploadStarts().size(), uploadsBefore);
    EXPECT_EQ(UploadStarts()[uploadsBefore], logged.back().stamp + 1);
    pelkuploadtest::ExpectStoredExactly(StoredSamples(DataFolder()), logged);
    // An interrogation on demand is not the schedule's: the next due time
    // stays, and the project file is as the scheduled run saved it.
    EXPECT_EQ(DataSrc(*reopened).GetInterrogateSch()->GetNextTime(), DueTime() + CTimeSpan(kHour));
    EXPECT_EQ(ReadBytes(ProjectPath()), saved);
}

// The program ended after the data files took a record set of the logger
// and before the set's row reached the project's database. The reopened
// project's next interrogation of the logger posts that set before the
// logger's new ones: the database holds every record the data files hold,
// each once.
TEST_F(ProjectEndToEnd, TheNextInterrogationPostsTheSetAKillKeptFromTheDatabase)
{
    COdbcIniSandbox sandbox;
    ASSERT_TRUE(sandbox.IsReady()) << sandbox.Failure();
    CTestSqliteDatabase database;
    ASSERT_TRUE(database.Start()) << database.Failure();
    // The database settings at their defaults: column types, time column.
    appSettings.Settings().GetAppProfile().LoadProfile();
    ASSERT_NO_FATAL_FAILURE(StartLogger(LogEndingBefore(hour, 40)));
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    CODBCConfig& config = doc->m_ODBC.GetConfig();
    config.SetEnabled(TRUE);
    config.SetDSN(database.ConnectString().c_str());
    ASSERT_TRUE(doc->OpenODBC(config.GetDSN(), FALSE)) << shell.diag;
    CBaseDataSrc* const dataSrcs[] = {&DataSrc(*doc)};
    ASSERT_TRUE(CProjectDbSchema(doc->m_ODBC, ProjectPath().c_str(), dataSrcs).SetUp()) << shell.diag;
    const std::string table = static_cast<LPCTSTR>(DevDataTableName(DataSrc(*doc), "Lake"));
    auto query = [&](const std::string& sql) {
        const CommandResult result = database.Query(sql);
        EXPECT_TRUE(result.Succeeded()) << sql << ": " << result.Describe();
        return result.m_output;
    };
    clock.now = DueTime() + CTimeSpan(1);
    ASSERT_EQ(doc->OnTick(), 1) << shell.diag;
    ASSERT_EQ(query("SELECT COUNT(*) FROM " + table + ";"), "40\n");

    // The logger's next set in the data files only, as the logging path
    // stores it; then the program is gone.
    ASSERT_NO_FATAL_FAILURE(StartLogger(LogEndingBefore(hour, 44)));
    const std::vector<LoggedRecord> logged = Logged();
    ASSERT_EQ(logged.size(), 44u);
    const LoggedRecord& missed = logged[40];
    const CTime missedTime(static_cast<__time64_t>(missed.stamp));
    CDataStorage& storage = *doc->GetStorage(0);
    ASSERT_TRUE(storage.OpenForLogging(ProjectPath().c_str(), DataSrc(*doc), missedTime, 1));
    for (int i = 0; i < static_cast<int>(missed.values.size()); ++i) {
        CTimeStampData sample(0, missedTime, missed.values[static_cast<size_t>(i)]);
        ASSERT_TRUE(storage.AppendRec(ProjectPath().c_str(), DataSrc(*doc), sample, i));
    }
    storage.CloseAll();
    doc.reset();

    clock.now = DueTime() + CTimeSpan(60);
    std::unique_ptr<CQuorixDoc> reopened = Reopen();
    ASSERT_TRUE(reopened->m_ODBC.IsOpen()) << shell.diag;
    EXPECT_EQ(reopened->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << shell.diag;
    ASSERT_FALSE(UploadStarts().empty());
    EXPECT_EQ(UploadStarts().front(), missed.stamp + 1);
    pelkuploadtest::ExpectStoredExactly(StoredSamples(DataFolder()), logged);

    // One row a record, every column filled; the missed set's values are
    // the logger's.
    std::string times;
    for (const LoggedRecord& record : logged)
        times += static_cast<LPCTSTR>(CTime(static_cast<__time64_t>(record.stamp)).Format("%Y-%m-%d %H:%M:%S")) +
                 std::string("\n");
    EXPECT_EQ(query("SELECT _Time FROM " + table + " ORDER BY _Time;"), times);
    CBaseDataSrc& loaded = DataSrc(*reopened);
    std::string filled = "SELECT COUNT(*) FROM " + table + " WHERE 1=1";
    for (int i = 0; i < loaded.GetParmObjCount(); ++i) {
        const CParmObj& parm = *loaded.GetParmObj(i);
        const std::string column = static_cast<LPCTSTR>(ParmColName(parm, FALSE));
        filled += " AND " + column + " IS NOT NULL";
        const std::string value = query("SELECT " + column + " FROM " + table + " WHERE _Time='" +
                                        static_cast<LPCTSTR>(missedTime.Format("%Y-%m-%d %H:%M:%S")) + "';");
        EXPECT_NEAR(std::atof(value.c_str()), missed.values[static_cast<size_t>(i)],
                    0.5 * std::pow(10.0, -parm.GetPrecision()) + 1e-9)
            << column << " " << value;
    }
    EXPECT_EQ(query(filled + ";"), "44\n");
    database.Stop();
}

// The site tree's edits on the project of the simulated logger: its two
// sensors share the logger's data source. Renaming the logger and a
// parameter saves at once; moving a sensor to another site's device waits
// for the next save. The reopened project has every change, each address
// still on its own parameter, and the logger still answers under its new
// name.
TEST_F(ProjectEndToEnd, SiteTreeRenamesAndASensorMoveAreSavedAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(RunFirstScheduledInterrogation());
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    auto* pLevel = new CKiv_DevNode;
    pLevel->SetName("Level sensor");
    pLevel->SetDataSrcIdx(0);
    pLevel->AddParmAddr(0, 0);
    pLevel->AddParmAddr(0, 1);
    logger.AddChild(pLevel);
    auto* pTemp = new CKiv_DevNode;
    pTemp->SetName("Temperature sensor");
    pTemp->SetDataSrcIdx(0);
    pTemp->AddParmAddr(0, 2);
    logger.AddChild(pTemp);
    auto* pSpare = new CKiv_DevNode;
    pSpare->SetName("Spare");
    projecttest::AddSite(*doc, "South shore")->AddDevNode(pSpare);

    const CKiv2_SiteTreeAddr device = Addr(0, 0);
    ASSERT_EQ(doc->OnTreeRename(&device, "Dam logger"), 1);
    const CKiv2_SiteTreeAddr parm = Addr(0, 0, 1, 0);
    ASSERT_EQ(doc->OnTreeRename(&parm, "Water temp (degC)"), 1);
    const Bytes renamed = ReadBytes(ProjectPath());

    const CKiv2_SiteTreeAddr sensor = Addr(0, 0, 0);
    const CKiv2_SiteTreeAddr onto = Addr(1, 0);
    ASSERT_EQ(doc->OnTreeMoveSensor(&sensor, &onto), 1);
    EXPECT_EQ(ReadBytes(ProjectPath()), renamed);
    ASSERT_TRUE(doc->OnSaveDocument(ProjectPath().c_str()));
    doc.reset();

    std::unique_ptr<CQuorixDoc> reopened = Reopen();
    ASSERT_EQ(reopened->m_SiteArray.GetSize(), 2);
    const CKiv_DevNode& north = *reopened->m_SiteArray.GetSiteAt(0)->GetDev(0);
    const CKiv_DevNode& south = *reopened->m_SiteArray.GetSiteAt(1)->GetDev(0);
    EXPECT_EQ(north.GetName(), "Dam logger");
    EXPECT_EQ(DataSrc(*reopened).GetName(), "Dam logger");
    ASSERT_EQ(north.GetChildCount(), 1);
    EXPECT_EQ(north.GetChild(0)->GetName(), "Temperature sensor");
    EXPECT_EQ(ParmIndexes(*north.GetChild(0)), (std::vector<int>{2}));
    ASSERT_EQ(south.GetChildCount(), 1);
    EXPECT_EQ(south.GetChild(0)->GetName(), "Level sensor");
    EXPECT_EQ(ParmIndexes(*south.GetChild(0)), (std::vector<int>{0, 1}));
    const CParmObj& renamedParm = *DataSrc(*reopened).GetParmObj(2);
    EXPECT_TRUE(renamedParm.IsCustomText());
    EXPECT_EQ(renamedParm.GetCustomLongName(), "Water temp");
    EXPECT_EQ(renamedParm.GetCustomLongUnit(), "degC");

    // The moved sensor still stands for the logger's data source, which
    // the reopened project reads through the same port.
    const CKiv2_SiteTreeAddr moved = Addr(1, 0, 0);
    EXPECT_EQ(reopened->OnTreeSelect(&moved), 1);
    EXPECT_EQ(reopened->m_nCurDevIndex, 0);
    EXPECT_EQ(reopened->InterrogateDevice(0, TRUE, FALSE), CBaseDataSrc::kStatusNoMoreData) << shell.diag;
    pelkuploadtest::ExpectStoredExactly(StoredSamples(DataFolder()), Logged());
}

// Runs an action once, the first time a wait dispatches messages, as a
// command the user gives while the program waits for a device reaches the
// document; then waits as the blocking pump does.
class CActionDuringWait : public CMessagePump {
public:
    explicit CActionDuringWait(std::function<void()> action) : m_action(std::move(action))
    {
        AfxSetMessagePump(this);
    }
    ~CActionDuringWait() override { AfxSetMessagePump(nullptr); }
    CActionDuringWait(const CActionDuringWait&) = delete;
    CActionDuringWait& operator=(const CActionDuringWait&) = delete;

    BOOL WaitEvents(int fd, DWORD timeoutMs) override
    {
        if (m_action) {
            std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            action();
        }
        AfxSetMessagePump(nullptr);
        const BOOL bReady = AfxGetMessagePump().WaitEvents(fd, timeoutMs);
        AfxSetMessagePump(this);
        return bReady;
    }

private:
    std::function<void()> m_action;
};

// The device commands, sent while the logger's upload waits for its reply:
// each is refused with "System Busy." without a question, the upload
// stores everything the logger logged, and the saved project reopens with
// its one logger, enabled and in its site.
TEST_F(ProjectEndToEnd, DeviceCommandsSentDuringTheLoggersInterrogationAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(LogEndingBefore(hour, 40)));
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    CBaseDataSrc* pLogger = doc->GetDataSrc(0);
    const std::vector<UINT> commands = {
        CQuorixDoc::kCmdAddDevice,        CQuorixDoc::kCmdReplaceDevice,     CQuorixDoc::kCmdClearDeviceData,
        CQuorixDoc::kCmdRemoveDevice,     CQuorixDoc::kCmdRemoveChosenDevice, CQuorixDoc::kCmdTreeRemove,
        CQuorixDoc::kCmdTreeEnableDisable, CQuorixDoc::kCmdSetupSite,
    };
    doc->m_SelItemAddr.m_nSiteIdx = 0;
    doc->m_SelItemAddr.m_nDevIdx = 0;
    bool bSentWhileReading = false;
    CActionDuringWait sender([&] {
        bSentWhileReading = doc->m_bAcquiringData != FALSE;
        for (UINT nID : commands)
            doc->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    });
    shell.statuses.clear();

    EXPECT_EQ(doc->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << shell.diag;

    EXPECT_TRUE(bSentWhileReading);
    EXPECT_EQ(std::count(shell.statuses.begin(), shell.statuses.end(), std::string("System Busy.")),
              static_cast<std::ptrdiff_t>(commands.size()));
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    EXPECT_TRUE(responder.boxes.empty()) << responder.boxes.front();
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0), pLogger);
    EXPECT_FALSE(doc->m_bSetup);
    pelkuploadtest::ExpectStoredExactly(StoredSamples(DataFolder()), Logged());

    doc.reset();
    std::unique_ptr<CQuorixDoc> reopened = Reopen();
    ASSERT_EQ(reopened->GetDataSrcCount(), 1);
    EXPECT_TRUE(reopened->GetDataSrc(0)->IsEnabled());
    EXPECT_FALSE(reopened->GetDataSrc(0)->IsDeleted());
    ASSERT_EQ(reopened->m_SiteArray.GetSize(), 1);
    ASSERT_EQ(reopened->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    EXPECT_TRUE(reopened->m_SiteArray.GetSiteAt(0)->GetDev(0)->IsEnabled());
}

// A loopback port nobody listens on.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Two copies of one project: the server's copy uploads the logger on its
// schedule, and the client's copy, asked for the logger's values, takes
// the server's latest samples over TCP instead of speaking to the logger.
TEST_F(ProjectEndToEnd, AClientCopyOfTheProjectTakesTheLoggersLatestSamplesFromTheServer)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(LogEndingBefore(hour, 40)));
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    std::unique_ptr<CQuorixDoc> client = Reopen();
    appSettings.Settings().GetAppProfile().m_nPORTNUM = FreeLoopbackPort();
    ASSERT_TRUE(doc->StartServer()) << shell.diag;
    doc->m_nOperatingMode = CQuorixDoc::kModeServer;
    ASSERT_TRUE(client->StartClient("127.0.0.1")) << shell.diag;
    client->m_nOperatingMode = CQuorixDoc::kModeClient;

    clock.now = DueTime() + CTimeSpan(1);
    ASSERT_EQ(doc->OnTick(), 1) << shell.diag;
    const std::size_t loggerEvents = link->sim.Events().size();
    CBaseDataSrc& served = DataSrc(*doc);
    const CTimeStampData* pNewest = served.GetParmObj(0)->GetLastRec();
    ASSERT_NE(pNewest, nullptr);
    EXPECT_EQ(static_cast<long>(pNewest->GetTime().GetTime()), Logged().back().stamp);

    CBaseDataSrc& mirrored = DataSrc(*client);
    auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(mirrored.GetParmSrc());
    ASSERT_NE(pParmSrc, nullptr);
    CInterogateDevContext context;
    context.m_pDataSrc = &mirrored;
    context.m_pProjectDoc = client.get();
    context.m_SampleTime = clock.now;
    ASSERT_TRUE(pParmSrc->PollNLogDevData(&context)) << shell.diag;
    ASSERT_EQ(pParmSrc->GetParmDataCount(), served.GetParmObjCount());
    for (int i = 0; i < served.GetParmObjCount(); ++i) {
        const CTimeStampData& expected = *served.GetParmObj(i)->GetLastRec();
        const CTimeStampData received = pParmSrc->GetParmData(i)->GetSample(-1);
        EXPECT_EQ(received.GetTime(), expected.GetTime()) << "parameter " << i;
        EXPECT_EQ(received.GetStatus(), expected.GetStatus()) << "parameter " << i;
        // The protocol carries single precision.
        EXPECT_EQ(received.GetValue(), static_cast<double>(static_cast<float>(expected.GetValue()))) << "parameter " << i;
    }
    EXPECT_EQ(link->sim.Events().size(), loggerEvents) << "the client spoke to the logger";

    // Asked again with nothing newer on the server, the client keeps its
    // samples and says so.
    EXPECT_FALSE(pParmSrc->PollNLogDevData(&context));
    EXPECT_NE(shell.diag.find("Fail received new data."), std::string::npos);
    client->SendQuit();
    EXPECT_FALSE(client->IsClientConnected());
}

} // namespace
