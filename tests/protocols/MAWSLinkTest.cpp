// The MAWS link against the station of tests/sim/maws_sim.py on a
// pseudo-terminal: the service shell and its echo, the settings and their
// readings, the station's files and log days, reset and flash erase, setup
// programming by ZMODEM into a real rz, the polled reports with their
// checksums, the log shown in batches, and daily log files fetched from a
// real sz, whole or cut.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "core/CMAWSFile.h"
#include "platform/afx/CTime.h"
#include "platform/win/SerialPort.h"
#include "protocols/CCommMAWS.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/core/CoreTempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMawsComNumber = 62;
constexpr int kMawsEventMs = 5000;
// Timing value 5 in these tests: the wait for a shell reply and for each
// log-show line.
constexpr int kMawsReplyMs = 800;

std::string MawsSimScript()
{
    return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/maws_sim.py";
}

std::string MawsReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CMawsSettings {
public:
    CMawsSettings() { SetSettingsServices(&m_settings); }
    ~CMawsSettings() { SetSettingsServices(nullptr); }

private:
    CSettingsSet m_settings;
};

// One record of a MAWS log file as read back.
struct MawsRecord {
    long long time = 0;
    std::vector<double> values;
    std::vector<bool> noData;
};

// Header names and records of a MAWS log file.
struct MawsLog {
    bool opened = false;
    std::vector<std::string> names;
    std::vector<MawsRecord> records;
};

MawsLog ReadMawsLog(const std::string& path)
{
    MawsLog log;
    CMAWSFile file;
    file.SetFileName(path.c_str());
    if (!file.OpenFile(0, FALSE) || !file.ReadHeader())
        return log;
    log.opened = true;
    for (int i = 0; i < file.GetParmCount(); ++i)
        log.names.emplace_back(file.GetParmName(i).GetString());
    while (file.ReadRecords()) {
        MawsRecord record;
        record.time = file.GetRecordTime().GetTime();
        for (int i = 0; i < file.GetParmCount(); ++i) {
            record.values.push_back(file.GetValue(i)->GetValue());
            record.noData.push_back(file.GetValue(i)->IsNoData() != FALSE);
        }
        log.records.push_back(record);
    }
    file.Close();
    return log;
}

// The simulated station's value of parameter k at sample i.
double MawsSimValue(int k, int i)
{
    return (k + 1) * 10 + i / 10.0;
}

class MAWSLinkTest : public ::testing::Test {
protected:
    MAWSLinkTest()
    {
        shell.logDiagnosticData = TRUE;
        shell.timing.SetBuiltInDefaults();
        SetTiming(0);
        SetTiming(TIMING_DEV_MAWS);
        std::filesystem::create_directories(root);
    }

    ~MAWSLinkTest() override
    {
        link.reset();
        port.reset();
        sim.reset();
    }

    void SetTiming(int nDevice)
    {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
            CCommTiming* pRecord = shell.timing.GetRecord(nDevice, t);
            pRecord->SetValue(CCommTiming::RETRY_COUNT, 2);
            pRecord->SetValue(CCommTiming::RETRY_PAUSE, 50);
            pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 200);
            pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 100);
            pRecord->SetValue(CCommTiming::LONG_TIMEOUT_1, kMawsReplyMs);
        }
    }

    // Starts a new station with the arguments (its files under root) and
    // opens a new link to it.
    void Open(std::vector<std::string> args)
    {
        if (!std::filesystem::exists(MawsSimScript()))
            GTEST_SKIP() << "the MAWS station simulator is not in this tree";
        link.reset();
        port.reset();
        sim.reset();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        args.insert(args.begin(), {"--root", root});
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(MawsSimScript(), args, error)) << error;
        port = std::make_unique<CScopedComPort>(kMawsComNumber, sim->PtyPath());
        link = std::make_unique<CCommMAWS>();
        CCommPortInfo info;
        info.SetPortIndex(kMawsComNumber - 1);
        info.SetBaudRate(9600);
        info.SetCommOption(&chain);
        ASSERT_TRUE(OpenCommLink(link.get(), &chain, info, nullptr));
    }

    bool StatusHas(const std::string& text) const { return shell.StatusHas(text); }
    bool StationHas(const std::string& folder, const std::string& name) const
    {
        return std::filesystem::exists(root + "/" + folder + "/" + name);
    }

    CKorvaneTestShell shell;
    CMawsSettings settings;
    CCoreTempDir dir;
    const std::string root = dir / "station";
    CCommOption chain;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CCommMAWS> link;
};

#define MAWS_OPEN(...)                                                                                                 \
    ASSERT_NO_FATAL_FAILURE(Open(__VA_ARGS__));                                                                      \
    if (IsSkipped())                                                                                                   \
    return

TEST(MAWSNamesTest, LogFileNamesGiveTheirDays)
{
    struct Case {
        const char* name;
        bool valid;
        int year, month, day;
    } const cases[] = {
        {"L1991231.dat", true, 1999, 12, 31}, {"L1050101.dat", true, 2005, 1, 1},
        {"L1720101.dat", true, 1972, 1, 1},   {"L1691231", true, 2069, 12, 31},
        {"L1051301.dat", false, 0, 0, 0},     {"L1050431.dat", false, 0, 0, 0},
        {"L2050101.dat", false, 0, 0, 0},     {"L10501.dat", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTime day;
        ASSERT_EQ(CCommMAWS::ParseLogFileName(c.name, day) != FALSE, c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(day.GetYear(), c.year);
        EXPECT_EQ(day.GetMonth(), c.month);
        EXPECT_EQ(day.GetDay(), c.day);
        EXPECT_EQ(day.GetHour(), 0);
        EXPECT_STREQ(CCommMAWS::LogFileName(day), (std::string(c.name).substr(0, 8) + ".dat").c_str());
    }
}

TEST(MAWSNamesTest, PollChecksumSumsSignedCharactersAndTheLineEnd)
{
    EXPECT_EQ(CCommMAWS::PollLineChecksum(""), 23);
    EXPECT_EQ(CCommMAWS::PollLineChecksum("A"), 65 + 23);
    // A byte above 127 counts as negative; the sum wraps at 16 bits.
    EXPECT_EQ(CCommMAWS::PollLineChecksum("\xff"), 22);
    EXPECT_EQ(CCommMAWS::PollLineChecksum(std::string(600, '\x80').c_str()), (600 * -128 + 23) & 0xFFFF);
}

// The shell opens with "open" once; an open shell answers CR with its
// prompt and is not opened again; closing a closed shell sends nothing.
TEST_F(MAWSLinkTest, ServiceShellOpensOnceAndCloses)
{
    MAWS_OPEN({});
    EXPECT_FALSE(link->IsServiceOpen());
    ASSERT_TRUE(link->OpenService()) << shell.diag;
    ASSERT_TRUE(link->OpenService()) << shell.diag;
    EXPECT_TRUE(link->IsServiceOpen());
    EXPECT_EQ(sim->CountEvents("OPEN"), 1);
    ASSERT_TRUE(link->CloseService()) << shell.diag;
    EXPECT_TRUE(sim->WaitEvent("CLOSE", kMawsEventMs));
    EXPECT_TRUE(link->EnsureServiceClosed());
    EXPECT_EQ(sim->CountEvents("CLOSE"), 1);
}

TEST_F(MAWSLinkTest, SettersSendTheirCommands)
{
    MAWS_OPEN({});
    struct Case {
        const char* name;
        std::function<BOOL(CCommMAWS&)> call;
        const char* event;
    } const cases[] = {
        {"altitude", [](CCommMAWS& l) { return l.SetAltitude(123.456); }, "SET altitude 123.46"},
        {"battery", [](CCommMAWS& l) { return l.SetBattery(55.04); }, "SET battery 55.0"},
        {"pslevel", [](CCommMAWS& l) { return l.SetPSLevel(-1.5); }, "SET pslevel -1.50"},
        {"adcal6", [](CCommMAWS& l) { return l.SetADCal6(1234, -56); }, "SET ADCAL6 1234 -56"},
        {"adcal1", [](CCommMAWS& l) { return l.SetADCal1(7, 8); }, "SET ADCAL1 7 8"},
        {"winddircal0", [](CCommMAWS& l) { return l.SetWindDirCal0(-12.9); }, "SET winddircal0 -12"},
        {"time", [](CCommMAWS& l) { return l.SetTime(); }, "TIME "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.call(*link)) << shell.diag;
        EXPECT_TRUE(sim->WaitEvent(c.event, kMawsEventMs));
    }
    EXPECT_TRUE(StatusHas("ADCAL6 1234 -56"));
    // One opening served every command.
    EXPECT_EQ(sim->CountEvents("OPEN"), 1);
}

TEST_F(MAWSLinkTest, ReadingsComeFromTheirLabels)
{
    MAWS_OPEN({"--unset", "pslevel"});
    double fAltitude = 0.0;
    ASSERT_TRUE(link->RdAltitude(fAltitude)) << shell.diag;
    EXPECT_DOUBLE_EQ(fAltitude, 12.5);
    // "not set" gives the invalid value and still succeeds.
    double fLevel = 0.0;
    ASSERT_TRUE(link->RdPSLevel(fLevel)) << shell.diag;
    EXPECT_DOUBLE_EQ(fLevel, CCommMAWS::kInvalidValue);
    long nGain = 0, nOffset = 0;
    ASSERT_TRUE(link->RdADCal6(nGain, nOffset)) << shell.diag;
    EXPECT_EQ(nGain, 2000);
    EXPECT_EQ(nOffset, 15);
    ASSERT_TRUE(link->RdADCal1(nGain, nOffset)) << shell.diag;
    EXPECT_EQ(nGain, 1000);
    EXPECT_EQ(nOffset, -20);
    long nWind = 0;
    ASSERT_TRUE(link->RdWindDirCal0(nWind)) << shell.diag;
    EXPECT_EQ(nWind, 5);
    double fRemaining = 0, fCapacity = 0, fExtDC = 0, fTemperature = 0;
    ASSERT_TRUE(link->RdBattery(fRemaining, fCapacity, fExtDC, fTemperature)) << shell.diag;
    EXPECT_DOUBLE_EQ(fRemaining, 45.2);
    EXPECT_DOUBLE_EQ(fCapacity, 60.0);
    EXPECT_DOUBLE_EQ(fExtDC, 13.1);
    EXPECT_DOUBLE_EQ(fTemperature, 21.5);
    // The battery reading leaves the shell closed.
    EXPECT_TRUE(sim->WaitEvent("CLOSE", kMawsEventMs));
}

// A shown value that is no number fails a calibration reading but only
// leaves the battery's outputs as they were; a missing or wrong echo fails
// with its message, and no reply at all is a time-out.
TEST_F(MAWSLinkTest, BadRepliesFailWithTheirMessages)
{
    MAWS_OPEN({"--fault", "badvalue@altitude", "--fault", "badvalue@battery", "--fault", "badecho@ADCAL1",
               "--fault", "stall@pslevel", "--fault", "badvalue@winddircal0"});
    double fAltitude = 7.0;
    EXPECT_FALSE(link->RdAltitude(fAltitude));
    EXPECT_DOUBLE_EQ(fAltitude, 7.0);
    long nWind = 3;
    EXPECT_FALSE(link->RdWindDirCal0(nWind));
    EXPECT_EQ(nWind, 3);
    double fRemaining = -1, fCapacity = -1, fExtDC = 0, fTemperature = 0;
    EXPECT_TRUE(link->RdBattery(fRemaining, fCapacity, fExtDC, fTemperature)) << shell.diag;
    EXPECT_DOUBLE_EQ(fRemaining, -1);
    EXPECT_DOUBLE_EQ(fCapacity, -1);
    EXPECT_DOUBLE_EQ(fExtDC, 13.1);

    long nGain = 1, nOffset = 2;
    EXPECT_FALSE(link->RdADCal1(nGain, nOffset));
    EXPECT_TRUE(StatusHas("Missing command echo."));
    EXPECT_TRUE(StatusHas("Fail MAWS cmd 'ADCAL1'"));
    EXPECT_EQ(nGain, 1);

    double fLevel = 0;
    EXPECT_FALSE(link->SetPSLevel(1.0));
    EXPECT_TRUE(StatusHas("Comm timeout."));
    EXPECT_TRUE(StatusHas("Fail MAWS cmd 'pslevel 1.00'"));
    // The command was tried as often as the timing says.
    EXPECT_EQ(sim->CountEvents("CMD pslevel 1.00"), 2);
    EXPECT_FALSE(link->RdPSLevel(fLevel));
}

TEST_F(MAWSLinkTest, SilentStationFailsEveryOperationInTime)
{
    MAWS_OPEN({"--fault", "silent"});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->OpenService());
    EXPECT_FALSE(link->SetAltitude(1.0));
    EXPECT_TRUE(StatusHas("Fail OPEN service."));
    CDWordArray ids;
    EXPECT_FALSE(link->PollParmIDs(ids));
    EXPECT_TRUE(StatusHas("Comm timeout."));
    EXPECT_FALSE(link->UploadLog((dir / "never.mwd").c_str(), CTime(2005, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(link->LogShow((dir / "never.mwd").c_str(), CTime(2005, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(link->ResetMAWS());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// A Cancel pressed while the station keeps quiet ends the command at once
// with "User cancelled.", without its failure message and without a retry.
TEST_F(MAWSLinkTest, CancelEndsACommandSilently)
{
    MAWS_OPEN({"--fault", "stall@altitude"});
    ASSERT_TRUE(link->OpenService());
    CTestProgress progress;
    progress.pressWhen = [] { return true; };
    link->SetStatusWnd(&progress);
    EXPECT_FALSE(link->SetAltitude(3.0));
    link->SetStatusWnd(nullptr);
    EXPECT_TRUE(StatusHas("User cancelled."));
    EXPECT_FALSE(StatusHas("Fail MAWS cmd 'altitude 3.00'"));
    EXPECT_FALSE(StatusHas("Comm timeout."));
    ASSERT_TRUE(sim->WaitEvent("CMD altitude 3.00", kMawsEventMs));
    EXPECT_TRUE(link->OpenService());
    EXPECT_EQ(sim->CountEvents("CMD altitude"), 1);
}

TEST_F(MAWSLinkTest, FilesAndLogDays)
{
    MAWS_OPEN({"--log-file", "L1991231.dat", "--cfg-file", "a.cfg", "--cfg-file", "b.cfg"});
    CStringArray names;
    ASSERT_TRUE(link->ListDir("/Log", names)) << shell.diag;
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names.GetAt(0), "L1050101.dat");
    EXPECT_STREQ(names.GetAt(1), "L1991231.dat");
    // A missing folder answers "Error:": an empty listing, not a failure.
    ASSERT_TRUE(link->ListDir("/Nowhere", names)) << shell.diag;
    EXPECT_EQ(names.GetSize(), 0);

    CTime earliest, latest;
    ASSERT_TRUE(link->GetLogFileRange(earliest, latest)) << shell.diag;
    EXPECT_EQ(earliest, CTime(1999, 12, 31, 0, 0, 0));
    EXPECT_EQ(latest, CTime(2005, 1, 1, 0, 0, 0));
    EXPECT_TRUE(link->LogFileExists("L1991231.dat"));
    EXPECT_FALSE(link->LogFileExists("L1000101.dat"));

    // Read-only configuration files are made writable and deleted.
    ASSERT_TRUE(link->DeleteCfgFiles()) << shell.diag;
    EXPECT_TRUE(sim->WaitEvent("DEL b.cfg", kMawsEventMs));
    EXPECT_TRUE(sim->HasEvent("CHMOD a.cfg rw"));
    EXPECT_FALSE(StationHas("Cfg", "a.cfg"));
    EXPECT_FALSE(StationHas("Cfg", "b.cfg"));
    // An empty folder is nothing to do.
    EXPECT_TRUE(link->DeleteCfgFiles());
}

TEST_F(MAWSLinkTest, ResetAndEraseWaitForTheStation)
{
    MAWS_OPEN({});
    ASSERT_TRUE(link->ResetMAWS()) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("RESET"));
    ASSERT_TRUE(link->EraseLogFlash()) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("ERASE"));
    EXPECT_FALSE(StationHas("Log", "L1050101.dat"));
    CTime earliest, latest;
    EXPECT_FALSE(link->GetLogFileRange(earliest, latest));
    EXPECT_EQ(earliest.GetTime(), 0);

    MAWS_OPEN({"--fault", "setuperror"});
    EXPECT_FALSE(link->ResetMAWS());
    MAWS_OPEN({"--fault", "noresetting"});
    EXPECT_FALSE(link->ResetMAWS());
    EXPECT_TRUE(StatusHas("Fail waiting for prompt."));
}

TEST_F(MAWSLinkTest, ProgramSetupSendsTheScriptAndResets)
{
    MAWS_OPEN({"--cfg-file", "old.cfg"});
    const std::string script = dir / "setup.maw";
    {
        std::ofstream out(script, std::ios::binary);
        for (int i = 0; i < 300; ++i)
            out << "LOG L1 ADD TA" << i << "\r\n";
    }
    ASSERT_TRUE(link->OpenService());
    ASSERT_TRUE(link->DeleteCfgFiles()) << shell.diag;
    ASSERT_TRUE(link->ProgramSetup(script.c_str(), TRUE)) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("TIME "));
    EXPECT_TRUE(sim->HasEvent("ZR setup.maw size="));
    EXPECT_TRUE(sim->HasEvent("CHMOD setup.maw rwx"));
    EXPECT_TRUE(sim->HasEvent("RESET"));
    EXPECT_TRUE(sim->HasEvent("ERASE"));
    EXPECT_EQ(MawsReadAll(root + "/Cfg/setup.maw"), MawsReadAll(script));
    EXPECT_FALSE(StationHas("Cfg", "old.cfg"));
}

TEST_F(MAWSLinkTest, PolledReportsCarryTheirChecksums)
{
    for (const char* gap : {"", "nolf"}) {
        SCOPED_TRACE(gap);
        std::vector<std::string> args = {"--ids", "0x1A,0x00C8FF01,0x3"};
        if (*gap != '\0')
            args.insert(args.end(), {"--fault", gap});
        MAWS_OPEN(args);
        CDWordArray ids;
        ASSERT_TRUE(link->PollParmIDs(ids)) << shell.diag;
        ASSERT_EQ(ids.GetSize(), 3);
        EXPECT_EQ(ids.GetAt(0), 0x1Au);
        EXPECT_EQ(ids.GetAt(1), 0x00C8FF01u);
        EXPECT_EQ(ids.GetAt(2), 0x3u);
        std::vector<float> values;
        ASSERT_TRUE(link->PollData(values)) << shell.diag;
        ASSERT_EQ(values.size(), 3u);
        EXPECT_FLOAT_EQ(values[0], 11.1f);
        EXPECT_FLOAT_EQ(values[2], 31.1f);
    }
    MAWS_OPEN({"--fault", "badsum"});
    CDWordArray ids;
    ids.Add(99);
    EXPECT_FALSE(link->PollParmIDs(ids));
    EXPECT_TRUE(StatusHas("Checksum fail."));
    ASSERT_EQ(ids.GetSize(), 1);
}

// The log shown in batches of the record count, the invalid values kept as
// such, and the upload ending at the station's empty batch.
TEST_F(MAWSLinkTest, LogShowWritesEveryRecordInBatches)
{
    MAWS_OPEN({"--count", "12", "--invalid-every", "4", "--fault", "badlines"});
    link->m_nInstrumentInt1 = 5;
    const std::string path = dir / "shown.mwd";
    ASSERT_TRUE(link->OpenService());
    ASSERT_TRUE(link->LogShow(path.c_str(), CTime(2005, 1, 1, 0, 0, 0))) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("LOGSHOW since=2005-01-01 00:00 count=5 cols=1,2,3 sent=5"));
    EXPECT_EQ(sim->CountEvents("LOGSHOWNEXT count=5"), 3);
    EXPECT_TRUE(sim->HasEvent("LOGSHOWNEXT count=5 sent=0"));
    EXPECT_EQ(link->GetLogStatus().GetSize(), 6);
    EXPECT_TRUE(StatusHas("Log is ON"));

    const MawsLog log = ReadMawsLog(path);
    ASSERT_TRUE(log.opened);
    EXPECT_EQ(log.names, (std::vector<std::string>{"TA", "RH", "PA"}));
    ASSERT_EQ(log.records.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const MawsRecord& record = log.records[static_cast<size_t>(i)];
        EXPECT_EQ(record.time, CTime(2005, 1, 1, 0, 0, 0).GetTime() + 600LL * i);
        EXPECT_NEAR(record.values[0], MawsSimValue(0, i), 1e-4);
        EXPECT_NEAR(record.values[2], MawsSimValue(2, i), 1e-4);
        EXPECT_EQ(record.noData[1], i % 4 == 3);
        EXPECT_FALSE(record.noData[0]);
    }
}

// What a log show returns: an empty log and a batch cut after records are
// uploads (the records so far kept); a station that shows nothing, or that
// does not take "logshow" at all, is not.
TEST_F(MAWSLinkTest, LogShowSucceedsOnlyWhenTheStationShowedTheLog)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool result;
        size_t records;
    } const cases[] = {
        {"empty log", {"--count", "0"}, true, 0},
        {"next batch refused", {"--count", "9", "--fault", "stall@logshownext"}, true, 5},
        {"logshow refused", {"--fault", "stall@logshow"}, false, 0},
        {"no log status", {"--fault", "stall@logstatus"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MAWS_OPEN(c.args);
        link->m_nInstrumentInt1 = 5;
        const std::string path = dir / "result.mwd";
        std::filesystem::remove(path);
        ASSERT_TRUE(link->OpenService());
        EXPECT_EQ(link->LogShow(path.c_str(), CTime(2005, 1, 1, 0, 0, 0)) != FALSE, c.result) << shell.diag;
        EXPECT_EQ(ReadMawsLog(path).records.size(), c.records);
    }
}

// The column list names at most 15 columns: a log of more parameters is
// read for its first 15, and no record runs past its values.
TEST_F(MAWSLinkTest, LogShowReadsTheFirstFifteenOfALongerLog)
{
    std::string parms;
    for (int i = 1; i <= 17; ++i)
        parms += (i > 1 ? ",P" : "P") + std::to_string(i) + ":Parameter " + std::to_string(i);
    MAWS_OPEN({"--parms", parms, "--count", "3"});
    const std::string path = dir / "long.mwd";
    ASSERT_TRUE(link->OpenService());
    ASSERT_TRUE(link->LogShow(path.c_str(), CTime(2005, 1, 1, 0, 0, 0))) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("cols=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15 sent=3"));
    const MawsLog log = ReadMawsLog(path);
    ASSERT_EQ(log.names.size(), 15u);
    EXPECT_EQ(log.names.back(), "P15");
    ASSERT_EQ(log.records.size(), 3u);
    EXPECT_NEAR(log.records[2].values[14], MawsSimValue(14, 2), 1e-4);
}

TEST_F(MAWSLinkTest, LowFreeMemoryShrinksTheBatchesAndResetsTheStation)
{
    for (int nCount : {3, 1}) {
        SCOPED_TRACE(nCount);
        MAWS_OPEN({"--count", "6", "--fault", "lowmem"});
        link->m_nInstrumentInt1 = nCount;
        const std::string path = dir / "low.mwd";
        ASSERT_TRUE(link->OpenService());
        ASSERT_TRUE(link->LogShow(path.c_str(), CTime(2005, 1, 1, 0, 0, 0))) << shell.diag;
        EXPECT_TRUE(StatusHas("Warning: low free memory"));
        EXPECT_EQ(ReadMawsLog(path).records.size(), 6u);
        EXPECT_EQ(link->GetLogShowCount(), 1);
        if (nCount == 3) {
            EXPECT_TRUE(sim->HasEvent("LOGSHOWNEXT count=2"));
        }
        EXPECT_TRUE(sim->HasEvent("RESET"));
    }
}

// A daily log file comes whole from a real sz and is deleted from the
// station; a day without a file moves to the next day that has one, and a
// day before the first file to the first file.
TEST_F(MAWSLinkTest, UploadLogFetchesTheDaysFileByZmodem)
{
    struct Case {
        const char* name;
        CTime since;
        const char* stationFile;
    } const cases[] = {
        {"that day", CTime(2005, 1, 1, 0, 30, 0), "L1050101.dat"},
        {"a later day", CTime(2000, 6, 1, 12, 0, 0), "L1050101.dat"},
        {"before the first", CTime(1999, 6, 1, 0, 0, 0), "L1991231.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MAWS_OPEN({"--log-file", "L1991231.dat", "--count", "30"});
        const std::string expected = MawsReadAll(root + "/Log/" + c.stationFile);
        ASSERT_FALSE(expected.empty());
        const std::string path = dir / "upload.mwd";
        ASSERT_TRUE(link->UploadLog(path.c_str(), c.since)) << shell.diag;
        EXPECT_EQ(MawsReadAll(path), expected);
        EXPECT_TRUE(sim->WaitEvent(std::string("ZS ") + c.stationFile + " rc=0", kMawsEventMs));
        EXPECT_TRUE(sim->WaitEvent(std::string("DEL ") + c.stationFile, kMawsEventMs));
        EXPECT_FALSE(StationHas("Log", c.stationFile));
        EXPECT_TRUE(sim->WaitEvent("CLOSE", kMawsEventMs));
    }
    const MawsLog log = ReadMawsLog(dir / "upload.mwd");
    EXPECT_TRUE(log.opened);
    EXPECT_TRUE(log.records.empty());

    MAWS_OPEN({"--count", "30"});
    ASSERT_TRUE(link->UploadLog((dir / "day.mwd").c_str(), CTime(2005, 1, 1, 0, 0, 0))) << shell.diag;
    const MawsLog day = ReadMawsLog(dir / "day.mwd");
    ASSERT_EQ(day.records.size(), 30u);
    EXPECT_EQ(day.records[29].time, CTime(2005, 1, 1, 4, 50, 0).GetTime());
    EXPECT_NEAR(day.records[29].values[1], MawsSimValue(1, 29), 1e-4);

    // After the last day nothing is found, and nothing is fetched.
    MAWS_OPEN({"--count", "3"});
    EXPECT_FALSE(link->UploadLog((dir / "none.mwd").c_str(), CTime(2005, 1, 2, 0, 0, 0)));
    EXPECT_FALSE(sim->HasEvent("CMD zs"));
}

// Behind a logger the day's log is shown as text from the start time on,
// and the station keeps its file.
TEST_F(MAWSLinkTest, UploadLogBehindALoggerShowsTheLog)
{
    MAWS_OPEN({"--count", "8"});
    // The route hop joins the chain once the port is open: the test's
    // station hangs on the port itself, and only the choice of road is
    // looked at.
    chain.AddConnection(new CCommConnection(CONN_PELK_ROUTE));
    const std::string path = dir / "routed.mwd";
    ASSERT_TRUE(link->UploadLog(path.c_str(), CTime(2005, 1, 1, 0, 20, 0))) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("LOGSHOW since=2005-01-01 00:20 count=12 cols=1,2,3 sent=6"));
    EXPECT_FALSE(sim->HasEvent("CMD zs"));
    EXPECT_FALSE(sim->HasEvent("DEL "));
    EXPECT_EQ(ReadMawsLog(path).records.size(), 6u);
    EXPECT_TRUE(sim->WaitEvent("CLOSE", kMawsEventMs));
    chain.RemoveConnection(chain.GetConnectionCount() - 1);
}

// A transfer the station cuts fails, the station is told to stop, and the
// station keeps its file; the shell works on afterwards.
TEST_F(MAWSLinkTest, CutTransferFailsAndKeepsTheStationsFile)
{
    MAWS_OPEN({"--count", "144", "--fault", "zcut=700"});
    const std::string path = dir / "cut.mwd";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->UploadLog(path.c_str(), CTime(2005, 1, 1, 0, 0, 0)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_TRUE(sim->WaitEvent("ZSCUT L1050101.dat", kMawsEventMs));
    EXPECT_FALSE(sim->HasEvent("DEL "));
    EXPECT_TRUE(StationHas("Log", "L1050101.dat"));
    EXPECT_TRUE(link->LogFileExists("L1050101.dat"));
}

TEST_F(MAWSLinkTest, LogStatusReportsALogThatIsOff)
{
    MAWS_OPEN({"--log-off", "--parms", "WS:Wind speed,NOCOLON"});
    ASSERT_TRUE(link->OpenService());
    CStringArray status;
    ASSERT_TRUE(link->RdLogStatus(status, "L1")) << shell.diag;
    EXPECT_TRUE(StatusHas("Warning: Log is OFF"));
    ASSERT_EQ(status.GetSize(), 5);
    EXPECT_STREQ(status.GetAt(0), "OFF");
    EXPECT_STREQ(status.GetAt(1), "WS");
    EXPECT_STREQ(status.GetAt(2), "Wind speed");
    EXPECT_STREQ(status.GetAt(3), "NOCOLON");
    EXPECT_STREQ(status.GetAt(4), "");
}

} // namespace
