// A whole project backed up and restored: a logger's project with three
// years of data written through its storage, marks saved into one month's
// data file, a backup for each data scope on demand and one on schedule,
// each compared by `diff -r` with a tree copied by the test itself; then a
// restore from the backed-up project file and one from an archive, each
// into an empty Users folder, compared with the project as it was.

#include "PelkProjectSupport.h"
#include "ProjectTestSupport.h"

#include "tests/datasrc/BackupTestSupport.h"
#include "tests/datasrc/DataFileReaders.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/drivers/korvane/PelkUploadTestSupport.h"

#include "core/ProgramPaths.h"
#include "datasrc/CDBFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/ProjectRestore.h"
#include "datasrc/QDBArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using backuptest::FilesBelow;
using backuptest::Quote;
using backuptest::RunShell;

constexpr int kPelkTypeCode = 42;
constexpr int kFirstYear = 2024;
constexpr int kYears = 3;
// Records 3 to 5 of one month are marked bad (status bit 0x80).
constexpr DWORD kBadBit = 0x80;
constexpr int kMarkedYear = 2025;
constexpr int kMarkedMonth = 6;

// "YYYY/MM"
std::string MonthName(int year, int month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d", year, month);
    return text;
}

// The shell's side of the Backup command: the sheet ends with Backup Now
// after the user chose the folder and the scope, no schedule.
class CBackupNowServices : public projecttest::CTestProjectServices {
public:
    INT_PTR RunBackupSheet(CQuorixDoc&, CBackupSheetData& data) override
    {
        data.strFolder = folder.c_str();
        data.nScope = scope;
        data.nKind = 0;
        data.nValue = 0;
        return CQuorixDoc::kBackupNow;
    }
    std::string folder;
    int scope = 0;
};

class ProjectBackupRoundTrip : public ::testing::Test {
protected:
    ProjectBackupRoundTrip()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
        fs::create_directories(home.Path() + "~tmp");
        clock.now = CTime(2026, 12, 15, 10, 0, 0);
    }

    // The project lives in the Users folder of another installation, as
    // the projects an archive carries do.
    std::string SiteFolder() const { return home.Path() + "site/Users/"; }
    std::string ProjectPath() const { return SiteFolder() + "Lake.qpr"; }
    std::string DataFolder() const { return SiteFolder() + "Lake.Data/"; }
    std::string UsersFolder() const { return GetUsersFolder().GetString(); }

    void MakeProject()
    {
        doc = std::make_unique<CQuorixDoc>();
        doc->SetPathName(ProjectPath().c_str(), FALSE);
        doc->m_strProjectName = "Lake";
        CBaseDataSrc* pDataSrc = projecttest::NewLoadedDataSrc(kPelkTypeCode);
        ASSERT_NE(pDataSrc, nullptr);
        doc->m_DataSrcArray.Add(pDataSrc);
        pDataSrc->SetName("North logger");
        auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(pDataSrc->GetParmSrc());
        ASSERT_NE(pParmSrc, nullptr);
        pelkuploadtest::ConfigureLoggedChannels(*pParmSrc);
        CDWordArray nids;
        pelkuploadtest::FillLoggedNIDs(nids);
        ASSERT_TRUE(pDataSrc->SetDeviceParmNIDList(nids, 8)) << shell.diag;
        pDataSrc->SetDeviceID(pelkuploadtest::kLoggerDeviceID);
        doc->m_StorageArray.Add(new CDataStorage);
        projecttest::AddSite(*doc, "North shore");
        doc->m_GroupArray.ResetToDefault(doc->m_DataSrcArray);
        fs::create_directories(SiteFolder());
        ASSERT_TRUE(doc->OnSaveDocument(ProjectPath().c_str())) << shell.diag;
        doc->m_bDoneInit = TRUE;

        backuptest::Write(SiteFolder() + "Lake.Report/daily.rtmpl", "daily report template");
        backuptest::Write(SiteFolder() + "Lake.Report/Auto/week.htm", "weekly report");
        backuptest::Write(SiteFolder() + "Lake.View/site.cvw", "custom view");
        backuptest::Write(SiteFolder() + "Lake.Note/2025/visit.txt", "field visit");
    }

    // One reading a day at noon of every parameter, from January of the
    // first year to the day before the pinned now, stored through the
    // project's storage as logging stores them.
    void StoreThreeYears()
    {
        CBaseDataSrc& src = *doc->GetDataSrc(0);
        CDataStorage storage;
        ASSERT_TRUE(storage.OpenForLogging(ProjectPath().c_str(), src, CTime(kFirstYear, 1, 1, 12, 0, 0), 1))
            << storage.GetLastError();
        for (int i = 0; i < src.GetParmObjCount(); ++i) {
            std::vector<CTimeStampData> records;
            for (CTime day(kFirstYear, 1, 1, 12, 0, 0); day < clock.now; day += CTimeSpan(1, 0, 0, 0))
                records.emplace_back(0, day, i * 100.0 + static_cast<double>(day.GetTime() % 997) / 10.0);
            ASSERT_TRUE(storage.AppendRecs(ProjectPath().c_str(), src, records.data(),
                                           static_cast<int>(records.size()), i))
                << storage.GetLastError();
        }
        storage.CloseAll();
    }

    // The data-marking dialog's save: records 3 to 5 of the month marked
    // bad, every other bit kept, the old file kept as a numbered copy.
    void MarkOneMonth()
    {
        const std::string folder = DataFolder() + MonthName(kMarkedYear, kMarkedMonth);
        ASSERT_TRUE(fs::exists(folder));
        markedFile = fs::directory_iterator(folder)->path().string();
        std::vector<CTimeStampData> records;
        for (const StoredRecord& stored : ReadStoredRecords(markedFile))
            records.emplace_back(stored.status, CTime(static_cast<__time64_t>(stored.time)), stored.value);
        ASSERT_GT(records.size(), 6u);
        for (int i = 3; i <= 5; ++i)
            records[static_cast<size_t>(i)].SetStatus(records[static_cast<size_t>(i)].GetStatus() | kBadBit);
        CDBFile dbFile;
        ASSERT_TRUE(dbFile.SaveDataset(markedFile.c_str(), records)) << shell.diag;
    }

    // A backup as the test expects it, copied by cp: the project file, the
    // report, view and note trees whole, and the month folders given.
    std::string ExpectedBackup(const std::string& name, const std::vector<std::string>& months)
    {
        const std::string to = home.Path() + "expected/" + name + "/";
        std::string command = "mkdir -p " + Quote(to + "Lake.Data") + " && cp " + Quote(ProjectPath()) + " " +
                              Quote(to) + " && cp -r " + Quote(SiteFolder() + "Lake.Report") + " " +
                              Quote(SiteFolder() + "Lake.View") + " " + Quote(SiteFolder() + "Lake.Note") + " " +
                              Quote(to);
        for (const std::string& month : months) {
            command += " && mkdir -p " + Quote(to + "Lake.Data/" + month) + " && cp -p " +
                       Quote(DataFolder() + month) + "/* " + Quote(to + "Lake.Data/" + month);
        }
        EXPECT_EQ(RunShell(command), 0) << command;
        return to;
    }

    std::vector<std::string> MonthsOf(int firstYear, int lastYear, int lastMonth = 12) const
    {
        std::vector<std::string> months;
        for (int year = firstYear; year <= lastYear; ++year) {
            for (int month = 1; month <= (year == lastYear ? lastMonth : 12); ++month)
                months.push_back(MonthName(year, month));
        }
        return months;
    }

    static bool SameTrees(const std::string& a, const std::string& b)
    {
        return RunShell("diff -r " + Quote(a) + " " + Quote(b)) == 0;
    }

    CScopedTimeZone utc{"UTC"};
    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    datasrctest::CTestAppSettings appSettings;
    CTestParmAlarmFactory alarms;
    pelkproject::CModbusOutputRegistration modbusOutput;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices parmServices{parmDB};
    datasrctest::CTestAcquisitionServices clock;
    CBackupNowServices services;
    projecttest::CRecordingResponder responder;
    std::unique_ptr<CQuorixDoc> doc;
    std::string markedFile;
};

TEST_F(ProjectBackupRoundTrip, BackedUpForEveryScopeAndRestoredByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    ASSERT_NO_FATAL_FAILURE(StoreThreeYears());
    ASSERT_EQ(FilesBelow(DataFolder()).size() % 36, 0u) << "one file per parameter and month";
    ASSERT_NO_FATAL_FAILURE(MarkOneMonth());

    // The marks read back from the file, and the file before them beside it.
    const std::vector<StoredRecord> marked = ReadStoredRecords(markedFile);
    for (size_t i = 0; i < marked.size(); ++i) {
        EXPECT_EQ((marked[i].status & kBadBit) != 0, i >= 3 && i <= 5) << i;
    }
    const std::string numberedCopy = markedFile + ".000";
    ASSERT_TRUE(fs::exists(numberedCopy));
    EXPECT_EQ(ReadStoredRecords(numberedCopy).size(), marked.size());

    // On demand, through the Backup command, for each scope.
    const struct {
        const char* what;
        int scope;
        std::vector<std::string> months;
    } scopes[] = {
        {"current month", CDataBackup::kScopeCurrentMonth, {MonthName(2026, 12)}},
        {"current year", CDataBackup::kScopeCurrentYear, MonthsOf(2026, 2026)},
        {"all", CDataBackup::kScopeAll, MonthsOf(kFirstYear, 2026)},
    };
    std::string allBackup;
    for (const auto& s : scopes) {
        SCOPED_TRACE(s.what);
        shell.boxes.clear();
        services.folder = home.Path() + "backup/scope" + std::to_string(s.scope) + "/";
        services.scope = s.scope;
        doc->OnBackup();
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Backup successful."})) << shell.diag;
        EXPECT_TRUE(SameTrees(ExpectedBackup(std::to_string(s.scope), s.months), services.folder));
        if (s.scope == CDataBackup::kScopeAll)
            allBackup = services.folder;
    }
    ASSERT_TRUE(fs::exists(allBackup + "Lake.Data/" + MonthName(kMarkedYear, kMarkedMonth) + "/" +
                           fs::path(numberedCopy).filename().string()))
        << "the numbered copy goes with its data file";

    // On schedule, for each scope: every 30 minutes on the clock, set at
    // 23:00 on New Year's Eve 2025, due at 23:30 and run late in January
    // 2026; the month and year copied are those it was due in.
    const struct {
        int scope;
        std::vector<std::string> months;
    } scheduledScopes[] = {
        {CDataBackup::kScopeCurrentMonth, {MonthName(2025, 12)}},
        {CDataBackup::kScopeCurrentYear, MonthsOf(2025, 2025)},
        {CDataBackup::kScopeAll, MonthsOf(kFirstYear, 2026)},
    };
    for (const auto& s : scheduledScopes) {
        SCOPED_TRACE(s.scope);
        const std::string scheduled = home.Path() + "backup/scheduled" + std::to_string(s.scope) + "/";
        doc->m_DataBackup.SetBackupFolder(scheduled.c_str());
        doc->m_DataBackup.SetDataScope(s.scope);
        clock.now = CTime(2025, 12, 31, 23, 0, 0);
        doc->m_DataBackup.SetSchedule(CScheduler::kKindOnTheClock, 30 * 60);
        ASSERT_EQ(doc->m_DataBackup.GetSchedule().GetNextTime(), CTime(2025, 12, 31, 23, 30, 0));
        doc->m_DataBackup.SetReady(TRUE);
        clock.now = CTime(2026, 1, 1, 0, 10, 0);
        doc->CheckScheduledBackup();
        EXPECT_TRUE(SameTrees(ExpectedBackup("scheduled" + std::to_string(s.scope), s.months), scheduled))
            << shell.diag;
    }
    clock.now = CTime(2026, 12, 15, 10, 0, 0);

    // Restored from the backed-up project file into an empty Users folder:
    // the project as it is.
    fs::remove_all(UsersFolder());
    fs::create_directories(UsersFolder());
    shell.boxes.clear();
    ASSERT_TRUE(RestoreProject(UsersFolder().c_str(), (allBackup + "Lake.qpr").c_str(), nullptr));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Restore successful."}));
    EXPECT_TRUE(SameTrees(SiteFolder(), UsersFolder()));

    // Restored from an archive of the project file and its data files.
    std::vector<CString> dataFiles;
    for (const std::string& relative : FilesBelow(DataFolder()))
        dataFiles.emplace_back((DataFolder() + relative).c_str());
    const std::string archive = home.Path() + "Lake.qdb";
    ASSERT_TRUE(PackQDBArchive(ProjectPath().c_str(), dataFiles, archive.c_str())) << shell.diag;
    fs::remove_all(UsersFolder());
    fs::create_directories(UsersFolder());
    shell.boxes.clear();
    ASSERT_TRUE(RestoreProject(UsersFolder().c_str(), archive.c_str(), nullptr));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Restore successful."}));
    EXPECT_EQ(RunShell("cmp " + Quote(ProjectPath()) + " " + Quote(UsersFolder() + "Lake.qpr")), 0);
    EXPECT_TRUE(SameTrees(DataFolder(), UsersFolder() + "Lake.Data/"));
    EXPECT_EQ(FilesBelow(UsersFolder()).size(), dataFiles.size() + 1);
}

} // namespace
