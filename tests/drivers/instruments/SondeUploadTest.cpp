// The sonde source's upload and import of logged data, against the
// scripted sonde of tests/sim/sonde6000_sim.py on a pseudo-terminal: its
// menus walked by the source's own link and the PC6000 file sent by a real
// gkermit. Interrogations store into the data storage (a second one adds
// only the new records), the unattended read fills the log queues and
// finishes a full queue on continue calls without a new upload, and bad
// files, bad listings and cut transfers leave the stored samples alone.

#include "PC6TestFiles.h"
#include "PolledSourceTestSupport.h"

#include "drivers/instruments/sondes/C6000ParmSrc.h"
#include "drivers/instruments/sondes/CSondeLogImport.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "drivers/instruments/sondes/SondeImportFilePrompt.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommTimingTable.h"
#include "comm/OrraSettings.h"
#include "core/ProgramPaths.h"
#include "model/CCreateDevContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sondeuploadtest {

// The sonde's channels: temperature in C (code 1), pH (code 4) and
// conductivity (code 3). The project takes the temperature in F and the
// conductivity; the pH is read and dropped.
constexpr DWORD kTempC = 0x30000;
constexpr DWORD kTempF = 0x30001;
constexpr DWORD kPH = 0x120000;
constexpr DWORD kConductivity = 0x50000;
const char* const kChannelCodes = "1,4,3";
// The writer's series from 1 June 2020 00:00, one record every 15 minutes.
const std::string kSeriesRow = "1|06/01/20|00:00|06/30/20|00:00|15|SITE.DAT";

std::vector<TestGroup> SondeGroups()
{
    std::vector<TestGroup> groups = polledtest::PolledGroups();
    TestGroup& temperature = groups[3];
    temperature.units[0].parmID = 1;
    temperature.units[1].parmID = 2;
    groups[5].units[0].parmID = 3;
    groups[18].units[0].parmID = 4;
    for (int g : {5, 18}) {
        groups[static_cast<size_t>(g)].units[0].min = -1e9;
        groups[static_cast<size_t>(g)].units[0].max = 1e9;
    }
    return groups;
}

CTime SeriesTime(long nIndex)
{
    return CTime(2020, 6, 1, 0, 0, 0) + CTimeSpan(static_cast<__time64_t>(nIndex) * pc6test::kSeriesStep);
}

double SeriesFahrenheit(long nIndex)
{
    return 32.0 + 1.8 * pc6test::SeriesValue(nIndex, 0);
}

double SeriesConductivity(long nIndex)
{
    return pc6test::SeriesValue(nIndex, 2);
}

class SondeUploadTest : public polledtest::PolledSourceTest {
protected:
    SondeUploadTest()
    {
        WriteLibrary(home, SondeGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        std::filesystem::create_directories(home.Path() + "~tmp");
        std::filesystem::create_directories(theirs);
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timing.timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RETRY_COUNT, 2);
                pRecord->SetValue(CCommTiming::RETRY_PAUSE, 100);
                pRecord->SetValue(CCommTiming::TX_CHAR_SPACING, 0);
                pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 100);
                pRecord->SetValue(CCommTiming::LONG_TIMEOUT_1, 1500);
            }
        }
        source.SetDeviceID(6);
        CDWordArray device;
        for (DWORD nid : {kTempC, kPH, kConductivity})
            device.Add(nid);
        source.GetParmMap().SetDeviceNIDs(device);
        EXPECT_TRUE(Choose(source, {kTempF, kConductivity}));
        source.createLogQueues(source.GetParmDataCount(), kParmLogQueueCapacity);
        context.m_bUpload = 1;
        context.m_bManual = 1;
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/sonde.qpr";
    }

    void StartSonde(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--upload-file", theirs + "sonde.dat"});
        // The old port's scope restores the variable as it found it: it ends
        // before the new one begins.
        com.reset();
        device = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/sonde6000_sim.py", args, error))
            << error;
        com = std::make_unique<CScopedComPort>(polledtest::kPolledSourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(polledtest::kPolledSourceCom - 1);
        source.CopyPortInfo(info);
    }
    // Writes the file the sonde sends: the series of nRecords records.
    void WriteSondeLog(int nRecords, const std::string& extra = "")
    {
        pc6test::WritePC6File(theirs + "sonde.dat",
                              std::string("--codes ") + kChannelCodes + " --series " + std::to_string(nRecords) +
                                  " " + extra);
    }

    // The stored samples of parameter nParm by time.
    std::map<long, double> Stored(int nParm) const
    {
        std::map<long, double> byTime;
        for (const auto& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                byTime[sample.time] = sample.value;
        }
        return byTime;
    }

    // The series' first nRecords records are stored once each, with their
    // values.
    void ExpectSeriesStored(long nRecords)
    {
        const std::map<long, double> temperature = Stored(0);
        const std::map<long, double> conductivity = Stored(1);
        ASSERT_EQ(temperature.size(), static_cast<size_t>(nRecords));
        ASSERT_EQ(conductivity.size(), static_cast<size_t>(nRecords));
        EXPECT_EQ(storage.stored.size(), static_cast<size_t>(2 * nRecords)) << "a record stored twice";
        for (long i = 0; i < nRecords; ++i) {
            const long t = static_cast<long>(SeriesTime(i).GetTime());
            ASSERT_TRUE(temperature.count(t)) << "record " << i;
            EXPECT_NEAR(temperature.at(t), SeriesFahrenheit(i), 1e-4) << "record " << i;
            EXPECT_NEAR(conductivity.at(t), SeriesConductivity(i), 1e-4) << "record " << i;
        }
    }

    // Empties the log queues as the data source does, returning the times
    // of parameter 0's samples.
    std::vector<long> DrainQueues()
    {
        std::vector<long> times;
        for (int k = 0; k < source.GetParmDataCount(); ++k) {
            CTimeStampData sample;
            while (source.GetLogDataQ(k)->Pop(sample)) {
                if (k == 0)
                    times.push_back(static_cast<long>(sample.GetTime().GetTime()));
            }
        }
        return times;
    }

    // In the diagnostic output or on the status bar.
    bool Said(const std::string& text) const
    {
        if (shell.DiagHas(text))
            return true;
        return std::any_of(shell.status.begin(), shell.status.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::string theirs = home.Path() + "theirs/";
    CSondeParmSrc source;
    CInterogateDevContext context;
};

TEST_F(SondeUploadTest, InterrogationStoresTheLogAndASecondOneOnlyTheNewRecords)
{
    WriteSondeLog(40);
    StartSonde({"--row", kSeriesRow});
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectSeriesStored(40);
    // The window starts at the file's first record, and the sonde is back at
    // its command line.
    EXPECT_TRUE(device->HasEvent("WINDOW DATE 06/01/20"));
    EXPECT_TRUE(device->HasEvent("WINDOW TIME 00:00:00"));
    EXPECT_TRUE(device->WaitEvent("EXIT MENU", 5000));
    EXPECT_FALSE(source.isCommChannelOpen());
    EXPECT_NEAR(source.GetParmData(0)->GetLastRec().GetValue(), SeriesFahrenheit(39), 1e-4);

    // The sonde logged 20 more; the window starts a second after the last
    // stored sample, and the sonde sends its whole file again.
    WriteSondeLog(60);
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    EXPECT_TRUE(device->HasEvent("WINDOW TIME 09:45:01"));
    ExpectSeriesStored(60);
    EXPECT_EQ(CountDiag("Skip duplicate rec 39 at "), 2);

    // Nothing new: success, nothing stored.
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectSeriesStored(60);
}

TEST_F(SondeUploadTest, BadUploadsLeaveTheStoredSamplesAlone)
{
    settings.GetAppProfile().m_nCellNumRedial = 1;
    const struct {
        const char* name;
        std::string fileArgs;
        std::vector<std::string> sondeArgs;
        const char* diag;
        int nLastError;
    } cases[] = {
        {"a file cut inside its header", "--cut header:40", {"--row", kSeriesRow}, "Unable to open data file",
         PARMSRC_IMPORT_OPEN},
        {"a file without its channels", "--cut channel0:0", {"--row", kSeriesRow}, "Unable to open data file",
         PARMSRC_IMPORT_OPEN},
        {"a transfer cut half-way", "", {"--row", kSeriesRow, "--cut-kermit-after", "600"}, "Aborted from remote end",
         PARMSRC_OK},
        {"a listing with impossible dates", "", {"--row", "1|13/45/20|00:00|06/30/20|00:00|15|SITE.DAT"},
         "Can't goto upload menu.", PARMSRC_OK},
    };
    WriteSondeLog(10);
    StartSonde({"--row", kSeriesRow});
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectSeriesStored(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        source.SetLastError(PARMSRC_OK);
        WriteSondeLog(30, c.fileArgs);
        StartSonde(c.sondeArgs);
        EXPECT_FALSE(source.interrogateDevData(&context));
        EXPECT_TRUE(Said(c.diag)) << shell.diag;
        EXPECT_EQ(source.GetLastError(), c.nLastError);
        ExpectSeriesStored(10);
        EXPECT_FALSE(source.isCommChannelOpen());
    }
}

TEST_F(SondeUploadTest, NothingToUploadEndsTheAttemptsAtOnce)
{
    const struct {
        const char* name;
        std::string row;
        int code;
    } cases[] = {
        {"no unattended file", "2|06/01/20|09:00|06/01/20|09:10|0|GRAB.DAT", CCommSonde::ACQUIRE_NO_UNATTENDED_FILE},
        {"an empty unattended file", "1|--/--/--|--:--|--/--/--|--:--|15|SITE.DAT",
         CCommSonde::ACQUIRE_EMPTY_UNATTENDED_FILE},
    };
    WriteSondeLog(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartSonde({"--row", c.row});
        EXPECT_FALSE(source.interrogateDevData(&context));
        EXPECT_EQ(GetOrraSettings().GetAcquireResult(), c.code);
        EXPECT_EQ(device->CountEvents("CMD MENU"), 1) << "a second attempt";
        EXPECT_TRUE(storage.stored.empty());
    }
}

TEST_F(SondeUploadTest, ClockChecksOfTheInterrogation)
{
    // The last stored sample lies more than 75 minutes ahead of the clock.
    storage.lastTimes[0] = static_cast<LONG>(CTime::GetCurrentTime().GetTime() + 2 * 3600);
    WriteSondeLog(10);
    StartSonde({"--row", kSeriesRow});
    settings.GetAppProfile().m_bIgnoreClockSyncError = FALSE;
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kUnsyncClocks);
    EXPECT_TRUE(device->Events().empty()) << "the sonde was contacted";
    EXPECT_NE(shell.diag.find("is larger than timestamp of the last data in the device logged memory"),
              std::string::npos);

    // With the error ignored the interrogation goes on; the sonde's file
    // holds nothing after that start.
    settings.GetAppProfile().m_bIgnoreClockSyncError = TRUE;
    acqStatus.code = 0;
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(GetOrraSettings().GetAcquireResult(), CCommSonde::ACQUIRE_NO_NEW_DATA);
    EXPECT_TRUE(device->HasEvent("CMD MENU"));
}

TEST_F(SondeUploadTest, UnattendedReadFillsTheQueuesAndContinuesWithoutAnotherUpload)
{
    constexpr int kCapacity = 8; // a ring of 8 holds 7 samples
    source.createLogQueues(source.GetParmDataCount(), kCapacity);
    WriteSondeLog(20);
    StartSonde({"--row", kSeriesRow});
    const CTime lastSample = SeriesTime(2);

    ASSERT_TRUE(source.rdUnattendedLogData(lastSample, FALSE)) << shell.diag;
    EXPECT_TRUE(source.IsImportPending());
    EXPECT_EQ(device->CountEvents("MENU UPLOAD"), 1);
    // The window starts a minute after the last sample.
    EXPECT_TRUE(device->HasEvent("WINDOW TIME 00:31:00"));
    // One sample of each parameter went on into the parameters.
    EXPECT_EQ(source.GetParmData(0)->GetSample(-1).GetTime(), SeriesTime(3));
    std::vector<long> times = {static_cast<long>(SeriesTime(3).GetTime())};
    for (long t : DrainQueues())
        times.push_back(t);

    // Continue calls take the rest from the same file.
    for (int call = 0; call < 3 && source.IsImportPending(); ++call) {
        const CTime last(static_cast<__time64_t>(times.back()));
        ASSERT_TRUE(source.rdUnattendedLogData(last, TRUE)) << shell.diag;
        times.push_back(static_cast<long>(source.GetParmData(0)->GetSample(-1).GetTime().GetTime()));
        for (long t : DrainQueues())
            times.push_back(t);
    }
    EXPECT_FALSE(source.IsImportPending());
    EXPECT_EQ(device->CountEvents("MENU UPLOAD"), 1) << "uploaded again";
    std::vector<long> expected;
    for (long i = 3; i < 20; ++i)
        expected.push_back(static_cast<long>(SeriesTime(i).GetTime()));
    EXPECT_EQ(times, expected);

    // Nothing left: status 9.
    EXPECT_FALSE(source.rdUnattendedLogData(SeriesTime(19), TRUE));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
}

TEST_F(SondeUploadTest, UnattendedReadRefusesALastSampleNewerThanAMinuteAgo)
{
    StartSonde({"--row", kSeriesRow});
    for (int nSecondsAgo : {30, -600}) {
        SCOPED_TRACE(nSecondsAgo);
        acqStatus.code = 0;
        const CTime last = CTime::GetCurrentTime() - CTimeSpan(nSecondsAgo);
        EXPECT_FALSE(source.rdUnattendedLogData(last, FALSE));
        EXPECT_EQ(acqStatus.code, CAcqStatusServices::kUnsyncClocks);
    }
    EXPECT_TRUE(device->Events().empty()) << "the sonde was contacted";
}

TEST_F(SondeUploadTest, ReadyCheckComesFirst)
{
    // Without parameters: success, nothing done.
    CSondeParmSrc empty;
    EXPECT_TRUE(empty.interrogateDevData(&context));
    EXPECT_NE(shell.diag.find("numparm=0"), std::string::npos);
    // A parameter map that does not match the sonde's list: refused.
    source.GetParmMap().m_DevNIDs.Add(kTempC);
    CImportDevContext import;
    import.m_nFileType = CSondeParmSrc::kPC6000FileType;
    EXPECT_FALSE(source.importDevData(&import));
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(CountDiag("Parm list not initialized."), 2);
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(SondeUploadTest, ImportOfAPC6000FileStoresItsNewRecords)
{
    const std::string path = home.Path() + "field.pc6";
    pc6test::WritePC6File(path, std::string("--codes ") + kChannelCodes + " --series 12");
    CImportDevContext import;
    import.m_nFileType = CSondeParmSrc::kPC6000FileType;
    import.m_strFilePath = path.c_str();
    import.m_pDataStorage = &storage;
    import.m_strProjectPath = "/tmp/sonde.qpr";
    ASSERT_TRUE(source.importDevData(&import)) << shell.diag;
    ExpectSeriesStored(12);
    // The same file again adds nothing and is no failure.
    ASSERT_TRUE(source.importDevData(&import)) << shell.diag;
    ExpectSeriesStored(12);
}

TEST_F(SondeUploadTest, ChannelsInAnotherOrderRemakeTheCalculations)
{
    // A file whose channels come in another order than the last one's: the
    // values must still be read from the right channel.
    const std::string first = home.Path() + "first.pc6";
    const std::string second = home.Path() + "second.pc6";
    pc6test::WritePC6File(first, std::string("--codes ") + kChannelCodes + " --series 4");
    pc6test::WritePC6File(second, "--codes 3,1 --record 'D|2020-06-02 00:00:00|7.5,20' "
                                  "--record 'D|2020-06-02 00:15:00|8.5,25'");
    CImportDevContext import;
    import.m_nFileType = CSondeParmSrc::kPC6000FileType;
    import.m_pDataStorage = &storage;
    for (const std::string& path : {first, second}) {
        import.m_strFilePath = path.c_str();
        ASSERT_TRUE(source.importDevData(&import)) << shell.diag;
    }
    const long t = static_cast<long>(CTime(2020, 6, 2, 0, 15, 0).GetTime());
    ASSERT_TRUE(Stored(0).count(t));
    EXPECT_NEAR(Stored(0).at(t), 77.0, 1e-4); // 25 C
    EXPECT_NEAR(Stored(1).at(t), 8.5, 1e-4);
}

} // namespace sondeuploadtest

namespace sondeuploadtest {

// The 6000-series source through its command-line link: "uploadwin" sends
// the file, whose records after the last sample fill the log queues.
TEST_F(SondeUploadTest, CommandLineSondeUploadsIntoTheLogQueues)
{
    C6000ParmSrc sonde;
    sonde.SetDeviceID(7);
    CDWordArray nids;
    for (DWORD nid : {kTempF, kConductivity})
        nids.Add(nid);
    ASSERT_TRUE(sonde.buildDeviceParmList(nids, 8));
    sonde.createLogQueues(sonde.GetParmDataCount(), kParmLogQueueCapacity);
    WriteSondeLog(12);
    StartSonde({"--row", kSeriesRow});
    sonde.CopyPortInfo(source.GetPortInfo());

    CTime last = SeriesTime(4);
    ASSERT_TRUE(sonde.rdDeviceParmLogData(&last, 0, FALSE, nullptr)) << shell.diag;
    EXPECT_TRUE(device->HasEvent("KERMIT END 0"));
    EXPECT_FALSE(sonde.IsImportPending());
    EXPECT_FALSE(sonde.isCommChannelOpen());
    // Record 5 went on into the parameters; 6 to 11 wait in the queues.
    EXPECT_EQ(sonde.GetParmData(0)->GetSample(-1).GetTime(), SeriesTime(5));
    EXPECT_NEAR(sonde.GetParmData(1)->GetSample(-1).GetValue(), SeriesConductivity(5), 1e-4);
    std::vector<long> queued;
    CTimeStampData sample;
    while (sonde.GetLogDataQ(0)->Pop(sample))
        queued.push_back(static_cast<long>(sample.GetTime().GetTime()));
    std::vector<long> expected;
    for (long i = 6; i < 12; ++i)
        expected.push_back(static_cast<long>(SeriesTime(i).GetTime()));
    EXPECT_EQ(queued, expected);

    // A continue call with nothing pending answers status 9.
    EXPECT_FALSE(sonde.rdDeviceParmLogData(&last, 0, TRUE, nullptr));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
    EXPECT_EQ(device->CountEvents("KERMIT END 0"), 1);
}

} // namespace sondeuploadtest

namespace sondeuploadtest {

// What the user answers the import's file dialog, and how often it was
// asked.
std::string g_importAnswer;
int g_importPrompts = 0;

CString AnswerImportPrompt()
{
    ++g_importPrompts;
    return g_importAnswer.c_str();
}

// The user's import of a PC6000 file into the log queues: a cancelled
// dialog, a path that is not there, and a file larger than the queues,
// finished by continue calls that do not ask again.
TEST_F(SondeUploadTest, UserImportAsksOnceAndResumesWithTheSameFile)
{
    SetSondeImportFilePrompt(AnswerImportPrompt);
    g_importPrompts = 0;
    source.createLogQueues(source.GetParmDataCount(), 8);
    CTime last = SeriesTime(0) - CTimeSpan(60);
    int bContinue = 0;

    g_importAnswer = "";
    EXPECT_TRUE(source.ImportDeviceParmLogData(&last, &bContinue, nullptr, nullptr));
    EXPECT_EQ(source.GetLogDataQ(0)->IsEmpty(), TRUE);

    g_importAnswer = home.Path() + "missing.pc6";
    EXPECT_FALSE(source.ImportDeviceParmLogData(&last, &bContinue, nullptr, nullptr));

    g_importAnswer = home.Path() + "field.pc6";
    pc6test::WritePC6File(g_importAnswer, std::string("--codes ") + kChannelCodes + " --series 10");
    ASSERT_TRUE(source.ImportDeviceParmLogData(&last, &bContinue, nullptr, nullptr)) << shell.diag;
    EXPECT_TRUE(source.IsImportPending());
    EXPECT_EQ(g_importPrompts, 3);
    std::vector<long> times = {static_cast<long>(source.GetParmData(0)->GetSample(-1).GetTime().GetTime())};
    for (long t : DrainQueues())
        times.push_back(t);

    bContinue = 1;
    last = CTime(static_cast<__time64_t>(times.back()));
    ASSERT_TRUE(source.ImportDeviceParmLogData(&last, &bContinue, nullptr, nullptr)) << shell.diag;
    times.push_back(static_cast<long>(source.GetParmData(0)->GetSample(-1).GetTime().GetTime()));
    for (long t : DrainQueues())
        times.push_back(t);
    EXPECT_FALSE(source.IsImportPending());
    EXPECT_EQ(g_importPrompts, 3) << "asked again";
    std::vector<long> expected;
    for (long i = 0; i < 10; ++i)
        expected.push_back(static_cast<long>(SeriesTime(i).GetTime()));
    EXPECT_EQ(times, expected);
    SetSondeImportFilePrompt(nullptr);
}

} // namespace sondeuploadtest
