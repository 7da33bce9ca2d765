// The YSI 6-series sonde's source against tests/sim/sonde6000_sim.py on a
// COM port the source opens itself: the "para" reply, detection with the
// sonde's logging status and clock, the real-time reads of its continuous
// output (polls that store, and fail when storing fails), the ready check
// that keeps a source without a paired list off the line, and discrete
// sampling with its sample line.

#include "PolledSourceTestSupport.h"

#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CCreateDevContext.h"
#include "model/CPCLogSetting.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace polledtest;

constexpr int kSondeEventWaitMs = 10000;
constexpr long kSondePollTime = 1700000000;

constexpr DWORD SondeNid(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

// The sonde's parameters as the test library knows them: date (code 51),
// time (54), a second date form (52), temperature in C (1) and F (2),
// group 4 (6) and group 18 (12; its unit 1, code 13, reads twice unit 0).
constexpr DWORD kSondeTempC = SondeNid(3, 0);
constexpr DWORD kSondeTempF = SondeNid(3, 1);
constexpr DWORD kSondeG4 = SondeNid(4, 0);
constexpr DWORD kSondeG18 = SondeNid(18, 0);
constexpr DWORD kSondeG18Twice = SondeNid(18, 1);
constexpr DWORD kSondeDate = SondeNid(1, 0);
constexpr DWORD kSondeTime = SondeNid(2, 0);
constexpr DWORD kSondeDate2 = SondeNid(36, 0);

std::vector<TestGroup> YSISondeGroups()
{
    std::vector<TestGroup> groups = PolledGroups();
    groups[1].units[0].parmID = 51;
    groups[2].units[0].parmID = 54;
    groups[36].units[0].parmID = 52;
    for (int u = 0; u < 3; ++u)
        groups[36].units.push_back({"d" + std::to_string(u), "d", 0, 0, 0, 1, 0, 1, 0, 1e9});
    groups[1].units.push_back({"dmy", "dmy", 0, 0, 0, 1, 0, 1, 0, 1e9});
    groups[1].units.push_back({"ymd", "ymd", 0, 0, 0, 1, 0, 1, 0, 1e9});
    groups[3].units[0].parmID = 1;
    groups[3].units[1].parmID = 2;
    groups[4].units[0].parmID = 6;
    groups[18].units[0].parmID = 12;
    groups[18].units[1].parmID = 13;
    return groups;
}

std::vector<DWORD> SondeToVector(const CDWordArray& array)
{
    std::vector<DWORD> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(array[i]);
    return values;
}

// An NID array made in place from a list.
class SondeNIDs {
public:
    explicit SondeNIDs(const std::vector<DWORD>& values)
    {
        for (DWORD nid : values)
            m_nids.Add(nid);
    }
    operator CDWordArray&() { return m_nids; }

private:
    CDWordArray m_nids;
};

// The sonde's date and time screen for a clock that many seconds from the
// computer's.
std::vector<std::string> SondeClockArgs(long nAheadSeconds)
{
    const std::time_t when = std::time(nullptr) + nAheadSeconds;
    std::tm local{};
    localtime_r(&when, &local);
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    return {"--menu-date", date, "--menu-time", time};
}

class SondeSourceTest : public PolledSourceTest {
protected:
    SondeSourceTest()
    {
        WriteLibrary(home, YSISondeGroups(), 60);
        EXPECT_TRUE(parmDB.Load());
        // A line of the continuous output is waited for longer than the
        // simulated sonde takes between two.
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
            timing.timing.GetRecord(CCommSonde::TimingDevice, t)->SetValue(CCommTiming::LONG_TIMEOUT_2, 2000);
    }

    void StartSonde(std::vector<std::string> args)
    {
        com.reset();
        device = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/sonde6000_sim.py", args, error))
            << error;
        com = std::make_unique<CScopedComPort>(kPolledSourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kPolledSourceCom - 1);
        sonde.CopyPortInfo(info);
        ASSERT_TRUE(sonde.initializeIODevice());
    }

    // Detection in real-time mode (the wizard's PC log page chose an
    // interval), the chosen NIDs then built: the sonde left running.
    void DetectRealTime(const std::vector<DWORD>& chosen)
    {
        CPCLogSetting pcLog;
        pcLog.m_bLogToPC = 1;
        pcLog.m_nLogInterval = 60;
        CCreateDevContext context;
        context.m_pDevConfig = &pcLog;
        CDWordArray nids;
        ASSERT_TRUE(sonde.detectDeviceParmList(nids, &context)) << shell.diag;
        ASSERT_TRUE(sonde.buildDeviceParmList(SondeNIDs(chosen), 8)) << shell.diag;
        ASSERT_TRUE(device->WaitEvent("CMD run", kSondeEventWaitMs));
    }

    BOOL Poll()
    {
        CInterogateDevContext context;
        LogInto(context, kSondePollTime);
        return sonde.PollNLogDevData(&context);
    }

    CSondeParmSrc sonde;
};

// ---- the parameter list

TEST_F(SondeSourceTest, ParameterCodesBecomeNIDsWithoutDateAndTime)
{
    const struct {
        const char* reply;
        BOOL bParsed;
        std::vector<DWORD> nids;
        const char* box;
    } cases[] = {
        {"51 54 1 6 12", TRUE, {kSondeTempC, kSondeG4, kSondeG18}, nullptr},
        {" 2\t13  52 ", TRUE, {kSondeTempF, kSondeG18Twice}, nullptr},
        {"", TRUE, {}, nullptr},
        {"1 999 6", FALSE, {kSondeTempC}, "Unknown sensor YID: '999'.  Please contact Korvane for support."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        shell.boxes.clear();
        CDWordArray nids;
        EXPECT_EQ(ParseSondeParmCodes(c.reply, nids), c.bParsed);
        EXPECT_EQ(SondeToVector(nids), c.nids);
        if (c.box != nullptr)
            EXPECT_EQ(shell.boxes, std::vector<std::string>{c.box});
        else
            EXPECT_TRUE(shell.boxes.empty());
    }
}

// ---- detection

TEST_F(SondeSourceTest, DetectionReadsTheListAndWarnsOfALoggingOrClockProblem)
{
    const struct {
        const char* name;
        int nLogging;
        long nClockAhead;
        std::vector<std::string> boxes;
    } cases[] = {
        {"logging, clock agrees", 1, 0, {}},
        // The clock check allows five minutes either way; a sonde exactly
        // that far ahead is read a moment later, when it is less.
        {"logging, five minutes ahead", 1, 300, {}},
        {"logging, fast", 1, 630, {"WARNING: Sonde clock is more than 10 minutes FASTER than PC clock."}},
        {"logging, slow", 1, -630, {"WARNING: Sonde clock is more than 10 minutes SLOWER than PC clock."}},
        {"not logging, slow", 0, -630,
         {"WARNING: Sonde is NOT in unattended sample mode.\n"
          "WARNING: Sonde clock is more than 10 minutes SLOWER than PC clock."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = SondeClockArgs(c.nClockAhead);
        args.insert(args.end(), {"--menu-logging", std::to_string(c.nLogging), "--menu-interval", "00:15:00"});
        ASSERT_NO_FATAL_FAILURE(StartSonde(args));
        shell.boxes.clear();
        CCreateDevContext context;
        CDWordArray nids;
        ASSERT_TRUE(sonde.detectDeviceParmList(nids, &context)) << shell.diag;

        const std::vector<DWORD> expected{kSondeTempC, kSondeG4, kSondeG18};
        EXPECT_EQ(SondeToVector(nids), expected);
        EXPECT_EQ(SondeToVector(sonde.GetParmMap().m_DevNIDs), expected);
        ASSERT_EQ(context.m_ParmProps.GetSize(), 3);
        EXPECT_EQ(context.m_ParmProps.GetAt(2)->m_dwNID, kSondeG18);
        EXPECT_EQ(sonde.GetLogDataQCount(), 3);
        const CYSISondeConfig& config = sonde.GetConfig();
        EXPECT_EQ(config.GetMode(), CYSISondeConfig::kModeUnattended);
        EXPECT_EQ(config.m_bLogging, c.nLogging);
        EXPECT_EQ(config.m_nLogInterval, 900);
        EXPECT_NEAR(static_cast<double>(config.m_SondeClock.GetTime()),
                    static_cast<double>(std::time(nullptr) + c.nClockAhead), 60.0);
        EXPECT_EQ(shell.boxes, c.boxes);
        // An unattended sonde is left at its command line, logging.
        EXPECT_FALSE(sonde.isCommChannelOpen());
        EXPECT_TRUE(device->HasEvent("EXIT MENU"));
        EXPECT_FALSE(device->HasEvent("CMD run"));
    }
}

TEST_F(SondeSourceTest, RealTimeDetectionTakesTheChosenIntervalAndLeavesTheSondeRunning)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde(SondeClockArgs(-3600)));
    ASSERT_NO_FATAL_FAILURE(DetectRealTime({kSondeTempC}));
    const CYSISondeConfig& config = sonde.GetConfig();
    EXPECT_EQ(config.GetMode(), CYSISondeConfig::kModeRealTime);
    EXPECT_EQ(config.m_nLogInterval, 60);
    // A real-time sonde's clock does not matter.
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(device->WaitEvent("CMD run", kSondeEventWaitMs));
}

TEST_F(SondeSourceTest, AnUnknownCodeFailsDetectionAndKeepsTheOldList)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--para", "1 6 12"}));
    CCreateDevContext context;
    CDWordArray nids;
    ASSERT_TRUE(sonde.detectDeviceParmList(nids, &context)) << shell.diag;

    ASSERT_NO_FATAL_FAILURE(StartSonde({"--para", "1 777"}));
    shell.boxes.clear();
    CDWordArray again;
    EXPECT_FALSE(sonde.detectDeviceParmList(again, &context));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Unknown sensor YID: '777'.  Please contact Korvane for support."});
    EXPECT_EQ(SondeToVector(sonde.GetParmMap().m_DevNIDs), (std::vector<DWORD>{kSondeTempC, kSondeG4, kSondeG18}));
    EXPECT_FALSE(sonde.isCommChannelOpen());
}

// ---- real-time reads

TEST_F(SondeSourceTest, PollStoresTheChosenEntriesConvertedAndDropsTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--run-line", "03/22/24 10:15:30 21.5 7.25 3.5"}));
    // The sonde's temperature in C is kept in F.
    ASSERT_NO_FATAL_FAILURE(DetectRealTime({kSondeTempF, kSondeG18}));
    ASSERT_EQ(sonde.GetParmDataCount(), 2);

    ASSERT_TRUE(Poll()) << shell.diag;
    ASSERT_EQ(StoredValues(0).size(), 1U);
    EXPECT_NEAR(StoredValues(0)[0], 70.7, 1e-4);
    EXPECT_EQ(StoredValues(1), std::vector<double>{3.5});
    EXPECT_DOUBLE_EQ(sonde.GetParmData(1)->GetLastRec().GetValue(), 3.5);
    EXPECT_EQ(sonde.GetParmData(1)->GetLastRec().GetTime().GetTime(), kSondePollTime);
    EXPECT_FALSE(sonde.isCommChannelOpen());
}

TEST_F(SondeSourceTest, APollWhoseSampleCannotBeStoredFailsWithTheStorageError)
{
    const struct {
        const char* name;
        BOOL bRefuseOpen;
        int nRefuseAppendAt;
        int nError;
    } cases[] = {
        {"storage does not open", TRUE, -1, PARMSRC_STORAGE_OPEN},
        {"second sample not appended", FALSE, 1, PARMSRC_STORAGE_APPEND},
    };
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--run-line", "03/22/24 10:15:30 21.5 7.25 3.5"}));
    ASSERT_NO_FATAL_FAILURE(DetectRealTime({kSondeTempC, kSondeG4}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.refuseOpen = c.bRefuseOpen;
        storage.refuseAppendAt = c.nRefuseAppendAt;
        storage.attempts = 0;
        EXPECT_FALSE(Poll());
        EXPECT_EQ(sonde.GetLastError(), c.nError);
    }
    storage.refuseOpen = FALSE;
    storage.refuseAppendAt = -1;
    EXPECT_TRUE(Poll()) << shell.diag;
    EXPECT_EQ(sonde.GetLastError(), PARMSRC_OK);
}

TEST_F(SondeSourceTest, AShortRunLineIsReadOnceMoreByThePollButRefusedByTheRealTimeRead)
{
    const std::string kShort = "03/22/24 10:15:30 21.5 7.25";
    const std::string kWhole = "03/22/24 10:15:31 22.5 8.25 4.5";
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--run-line", kShort, "--run-line", kWhole}));
    ASSERT_NO_FATAL_FAILURE(DetectRealTime({kSondeTempC, kSondeG4, kSondeG18}));
    ASSERT_TRUE(Poll()) << shell.diag;
    EXPECT_EQ(StoredValues(2), std::vector<double>{4.5});

    // Both lines short: nothing is stored.
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--run-line", kShort}));
    ASSERT_NO_FATAL_FAILURE(DetectRealTime({kSondeTempC, kSondeG4, kSondeG18}));
    storage.stored.clear();
    EXPECT_FALSE(Poll());
    EXPECT_TRUE(shell.DiagHas("CSondeParmSrc::pollNLogDevData() -  Error parsing data.")) << shell.diag;
    EXPECT_TRUE(storage.stored.empty());

    // The real-time read takes the line it gets.
    ASSERT_TRUE(sonde.openCommChannel());
    EXPECT_FALSE(sonde.AcquireRTData(CTime(kSondePollTime), 0));
    EXPECT_TRUE(shell.DiagHas("CSondeParmSrc::() -  Error parsing data.")) << shell.diag;
    sonde.closeCommChannel();
}

TEST_F(SondeSourceTest, RealTimeLogReadAppendsAtTheGivenTimesLessTheOffset)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--run-line", "03/22/24 10:15:30 21.5 7.25 3.5"}));
    ASSERT_NO_FATAL_FAILURE(DetectRealTime({kSondeTempC, kSondeG18}));
    sonde.GetConfig().m_nTimeOffset = 30;
    CTime times[2] = {CTime(kSondePollTime), CTime(kSondePollTime + 60)};
    ASSERT_TRUE(sonde.rdDeviceParmLogData(times, 0, 0, nullptr)) << shell.diag;
    const CTimeStampData first = sonde.GetParmData(0)->GetSample(-1);
    const CTimeStampData second = sonde.GetParmData(1)->GetSample(-1);
    EXPECT_EQ(first.GetTime().GetTime(), kSondePollTime - 30);
    EXPECT_DOUBLE_EQ(first.GetValue(), 21.5);
    EXPECT_EQ(second.GetTime().GetTime(), kSondePollTime + 30);
    EXPECT_DOUBLE_EQ(second.GetValue(), 3.5);
    EXPECT_FALSE(sonde.isCommChannelOpen());
}

TEST_F(SondeSourceTest, ASourceWithoutAPairedListStaysOffTheLine)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({}));
    // No parameters: nothing to do, and done.
    EXPECT_TRUE(Poll());
    EXPECT_TRUE(shell.DiagHas("numparm=0"));
    // A sonde list whose pairings are gone: refused until built again.
    CCreateDevContext context;
    SondeNIDs nids({kSondeTempC, kSondeG4});
    ASSERT_TRUE(sonde.useContextParmList(nids, &context));
    ASSERT_TRUE(sonde.buildDeviceParmList(nids, 8));
    sonde.GetParmMap().SetDeviceNIDs(SondeNIDs({kSondeTempC, kSondeG4, kSondeG18}));
    EXPECT_FALSE(Poll());
    EXPECT_FALSE(sonde.AcquireRTData(CTime(kSondePollTime), 0));
    EXPECT_TRUE(shell.DiagHas("Parm list not initialized.")) << shell.diag;
    EXPECT_FALSE(device->HasEvent("CMD"));
}

// ---- the project record

TEST_F(SondeSourceTest, RecordKeepsTheListThePairingsAndTheMode)
{
    CPCLogSetting pcLog;
    pcLog.m_bLogToPC = 1;
    pcLog.m_nLogInterval = 120;
    CCreateDevContext context;
    context.m_pDevConfig = &pcLog;
    SondeNIDs nids({kSondeTempC, kSondeG4, kSondeG18});
    ASSERT_TRUE(sonde.useContextParmList(nids, &context));
    ASSERT_TRUE(sonde.buildDeviceParmList(SondeNIDs({kSondeTempF, kSondeG18}), 8));
    const std::vector<BYTE> bytes = archivebytes::Store([&](CArchive& ar) { sonde.Serialize(ar); });

    CSondeParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(SondeToVector(loaded.GetParmMap().m_DevNIDs), (std::vector<DWORD>{kSondeTempC, kSondeG4, kSondeG18}));
    EXPECT_TRUE(loaded.GetParmMap().IsPairingComplete());
    EXPECT_TRUE(loaded.GetParmMap().IsEntryInUse(0));
    EXPECT_FALSE(loaded.GetParmMap().IsEntryInUse(1));
    EXPECT_EQ(loaded.GetConfig().GetMode(), CYSISondeConfig::kModeRealTime);
    EXPECT_EQ(loaded.GetConfig().m_nLogInterval, 120);
    EXPECT_EQ(loaded.GetParmDataCount(), 2);
    EXPECT_EQ(loaded.GetLogDataQCount(), 2);
}

// ---- discrete samples

TEST_F(SondeSourceTest, DiscreteSampleLinesGiveOneValuePerParameter)
{
    const std::string kLong(256, '1');
    const struct {
        const char* line;
        std::vector<DWORD> nids;
        BOOL bParsed;
        std::vector<float> values;
    } cases[] = {
        {"03/22/24 10:15:30 21.52 -1.5e1",
         {SondeNid(1, 1), kSondeTime, kSondeTempC, kSondeG4},
         TRUE,
         {240322.0F, 101530.0F, 21.52F, -15.0F}},
        // The date's unit says the order of its fields: day first, month
        // first, year first.
        {"22/03/24", {kSondeDate}, TRUE, {240322.0F}},
        {"24/03/22", {SondeNid(1, 2)}, TRUE, {240322.0F}},
        {"\t+7\t 8 ", {kSondeTempC, kSondeDate2}, FALSE, {}},
        {"7 8", {kSondeTempC, kSondeG4}, TRUE, {7.0F, 8.0F}},
        // A reading must start with a digit after its sign.
        {"21.5 -x 3", {kSondeTempC, kSondeG4, kSondeG18}, FALSE, {}},
        {"21.5 .5", {kSondeTempC, kSondeG4}, FALSE, {}},
        {"21.5", {kSondeTempC, kSondeG4}, FALSE, {}},
        {"10:15", {kSondeTime}, FALSE, {}},
        {kLong.c_str(), {kSondeTempC}, FALSE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<float> values;
        EXPECT_EQ(CSondeParmSrc::ParseDataLine(c.line, SondeNIDs(c.nids), values), c.bParsed);
        if (c.bParsed) {
            EXPECT_EQ(values, c.values);
        }
    }
    std::vector<float> values;
    const std::vector<DWORD> tooMany(CSondeParmSrc::kMaxDataValues + 1, kSondeTempC);
    std::string line;
    for (size_t i = 0; i < tooMany.size(); ++i)
        line += "1 ";
    EXPECT_FALSE(CSondeParmSrc::ParseDataLine(line.c_str(), SondeNIDs(tooMany), values));
}

TEST_F(SondeSourceTest, DiscreteSamplingStartsReadsAndStopsTheSensors)
{
    const struct {
        const char* data;
        BOOL bRead;
    } cases[] = {
        {"21.52 1.413 7.02", TRUE},
        {"21.52 -x 7.02", FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        ASSERT_NO_FATAL_FAILURE(StartSonde({"--data", c.data}));
        CSondeParmSrc source;
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kPolledSourceCom - 1);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
        CCreateDevContext context;
        SondeNIDs nids({kSondeTempC, kSondeG4, kSondeG18});
        ASSERT_TRUE(source.useContextParmList(nids, &context));
        ASSERT_TRUE(source.buildDeviceParmList(nids, 8));

        ASSERT_TRUE(source.StartSensor()) << shell.diag;
        EXPECT_TRUE(source.isCommChannelOpen());
        EXPECT_TRUE(device->HasEvent("CMD measure 1"));
        EXPECT_TRUE(source.KeepSensorWarm());
        EXPECT_EQ(source.ReadData(CTime(kSondePollTime)), c.bRead) << shell.diag;
        EXPECT_TRUE(source.StopSensor());
        EXPECT_TRUE(device->WaitEvent("CMD measure 0", kSondeEventWaitMs));
        EXPECT_FALSE(source.isCommChannelOpen());
        const CTimeStampData last = source.GetParmData(2)->GetSample(-1);
        if (c.bRead) {
            EXPECT_EQ(last.GetTime().GetTime(), kSondePollTime);
            EXPECT_NEAR(last.GetValue(), 7.02, 1e-5);
            EXPECT_NEAR(source.GetParmData(0)->GetSample(-1).GetValue(), 21.52, 1e-5);
        } else {
            EXPECT_NE(last.GetTime().GetTime(), kSondePollTime) << "a refused line left a value";
        }
    }
}

} // namespace
