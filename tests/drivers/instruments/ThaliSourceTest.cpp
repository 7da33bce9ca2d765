// The Thalimedes source against the Thalimedes of tests/sim/ott_sim.py on
// a pseudo-terminal: detection with the station name written, the level
// poll, the configuration write, calibration, the log read in day windows
// into memory, and the import of an exported data file.

#include "tests/drivers/instruments/PolledSourceTestSupport.h"

#include "drivers/instruments/ott/COTTThaliParmSrc.h"
#include "drivers/base/CCalDevContext.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CTimeStampData.h"
#include "core/ValueInput.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"
#include "model/CWrDevConfigContext.h"
#include "platform/win/WinUser.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kThaliSourceCom = 48;
const DWORD kLevelFeet = MakeParmNID(60, 1);
const DWORD kLevelMetres = MakeParmNID(60, 0);
constexpr int kQuarterHourCode = 9;

// One retry; a reply byte waits 500 ms (block bytes 10 x that), the first
// byte of a transfer step 3 s, so that a loaded machine's slow simulator
// still answers in time; 96 log intervals per read window.
class CThaliTimingSettings : public CKorvaneSettings {
public:
    explicit CThaliTimingSettings(int nIntervalsPerWindow)
    {
        const int values[CCommTiming::NumValues] = {1, 20, 0, 0, 100, 3000, nIntervalsPerWindow, 0};
        for (int i = 0; i < CCommTiming::NumValues; ++i)
            record.SetValue(i, values[i]);
        SetKorvaneSettings(this);
    }
    ~CThaliTimingSettings() override { SetKorvaneSettings(nullptr); }
    CCommTiming GetTimingRecord(int /*nDevice*/, int /*nConnType*/) override { return record; }

    CCommTiming record;
};

class CScriptedValueInput : public CValueInput {
public:
    CScriptedValueInput() { SetValueInput(this); }
    ~CScriptedValueInput() override { SetValueInput(nullptr); }
    BOOL AskValue(const CValueRequest& request, double& value) override
    {
        asked.push_back(request);
        if (!answer)
            return FALSE;
        value = dAnswer;
        return TRUE;
    }
    bool answer = true;
    double dAnswer = 0.0;
    std::vector<CValueRequest> asked;
};

std::string IsoDate(const CTime& day)
{
    return std::string(day.Format("%Y-%m-%d").GetString());
}

CTime Midnight(const CTime& time)
{
    return CTime(time.GetYear(), time.GetMonth(), time.GetDay(), 0, 0, 0);
}

// The instrument is read up to the present: a test whose fixture logs
// today's first hour runs only once that hour (and a little) has passed.
bool ThaliTodayHasLogged(const CTime& today)
{
    return CTime::GetCurrentTime() - today >= CTimeSpan(3600 + 600);
}

// One day of the log stream: a header at midnight (quarter hours, two
// decimals), an absolute reading, then differences of +0.01; the samples
// fall at 00:15, 00:30, ...
std::string ThaliLogDayHex(const CTime& day, int nSamples, int nFirstRaw)
{
    std::vector<int> bytes = {0xFF, day.GetYear() % 100, day.GetMonth(), day.GetDay(), 0, 0, 0, 0,
                              kQuarterHourCode, 0, 2, 0xFE, (nFirstRaw >> 8) & 0xFF, nFirstRaw & 0xFF};
    for (int i = 1; i < nSamples; ++i)
        bytes.push_back(0x01);
    std::string hex;
    char two[3];
    for (int b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

class ThaliSourceTest : public standalonetest::StandaloneTest {
protected:
    ThaliSourceTest()
    {
        WriteLibrary(home, polledtest::PolledGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        folder = std::filesystem::temp_directory_path() /
                 ("thali_source_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~ThaliSourceTest() override
    {
        source.reset();
        com.reset();
        device.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string FixturePath() const { return (folder / "fixture.json").string(); }

    // A new simulated Thalimedes with the fixture (JSON object text) and a
    // new source on its port.
    void StartDevice(const std::string& fixture, const std::vector<std::string>& faults = {})
    {
        source.reset();
        com.reset();
        std::ofstream(FixturePath()) << fixture;
        std::vector<std::string> args = {"--kind", "thalimedes", "--fixture", FixturePath()};
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        device = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ott_sim.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kThaliSourceCom, device->PtyPath());
        source = std::make_unique<COTTThaliParmSrc>();
        CCommPortInfo info;
        info.SetDefaultsOTT(kThaliSourceCom - 1);
        source->CopyPortInfo(info);
        ASSERT_TRUE(source->initializeIODevice());
    }

    // Detection through the creation context's query, which names the
    // station.
    BOOL Detect(const char* name, CDWordArray& nids)
    {
        CCreateDevContext context;
        context.m_strName = name;
        return source->detectDeviceParmList(nids, &context);
    }

    // A detected source whose one parameter keeps the level in the NID.
    void DetectAndChoose(DWORD nid)
    {
        CDWordArray nids;
        ASSERT_TRUE(Detect("GAGE", nids)) << shell.diag;
        CDWordArray chosen;
        chosen.Add(nid);
        ASSERT_TRUE(source->buildDeviceParmList(chosen, 8));
        source->createLogQueues(1, 1441);
    }

    std::vector<CTimeStampData> DrainQueue()
    {
        std::vector<CTimeStampData> samples;
        CTimeStampData sample;
        while (source->GetLogDataQ(0) != nullptr && source->GetLogDataQ(0)->Pop(sample))
            samples.push_back(sample);
        return samples;
    }

    CThaliTimingSettings timing{96};
    std::filesystem::path folder;
    std::unique_ptr<CSimProcess> device;
    std::unique_ptr<CScopedComPort> com;
    std::unique_ptr<COTTThaliParmSrc> source;
};

// Detection writes the new name in feet; an instrument set to another unit
// asks first, and erases its log only when the user agrees.
TEST_F(ThaliSourceTest, DetectionWritesTheStationNameInFeet)
{
    const struct {
        const char* name;
        int unit;
        int answer; // 0: no question expected
        bool detected;
        const char* write;
    } rows[] = {
        {"feet already", 2, 0, true, "OP THALI name=NEW_SITE__ unit=2 level=1234 decimals=2 cmd=00"},
        {"metres, erase agreed", 0, IDYES, true, "OP THALI name=NEW_SITE__ unit=2 level=404 decimals=2 cmd=01"},
        {"metres, refused", 0, IDNO, false, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int decimals = row.unit == 2 ? 2 : 3;
        StartDevice("{\"thali\": {\"name\": \"OLD SITE\", \"unit\": " + std::to_string(row.unit) +
                    ", \"level\": 1234, \"decimals\": " + std::to_string(decimals) + "}}");
        shell.boxes.clear();
        shell.answers.clear();
        if (row.answer != 0)
            shell.answers.push_back(row.answer);
        CDWordArray nids;
        EXPECT_EQ(row.detected, Detect("NEW_SITE", nids) == TRUE) << shell.diag;
        EXPECT_EQ(row.answer != 0, shell.Showed("The measured unit has changed.  The logged memory need to be "
                                                "erased.  Do you want to continue?"));
        if (!row.detected) {
            EXPECT_FALSE(device->HasEvent("CMD F1003"));
            EXPECT_EQ(0, source->GetParmMap().m_DevNIDs.GetSize());
            continue;
        }
        EXPECT_TRUE(device->HasEvent(row.write)) << ::testing::PrintToString(device->Events());
        ASSERT_EQ(1, nids.GetSize());
        EXPECT_EQ(kLevelFeet, nids[0]);
        EXPECT_TRUE(source->GetConfig().IsConfigValid());
        EXPECT_EQ(CString("NEW_SITE  "), source->getCfgStationID());
        EXPECT_EQ(1, source->GetLogDataQCount());
    }
}

TEST_F(ThaliSourceTest, PollReadsTheLevelInFeet)
{
    // The instrument in metres: its reading comes in feet.
    StartDevice("{\"thali\": {\"unit\": 0, \"level\": 1234, \"decimals\": 3}}");
    CDWordArray nids;
    ASSERT_TRUE(source->openCommChannel());
    ASSERT_TRUE(source->rdDevConfig());
    ASSERT_TRUE(source->rdDevParmList(nids));
    source->closeCommChannel();
    source->GetParmMap().SetDeviceNIDs(nids);
    CDWordArray chosen;
    chosen.Add(kLevelMetres);
    ASSERT_TRUE(source->buildDeviceParmList(chosen, 8));
    storage.stored.clear();
    CInterogateDevContext context;
    LogInto(context, 1700000000);
    ASSERT_TRUE(source->PollNLogDevData(&context)) << shell.diag;
    ASSERT_EQ(1U, storage.stored.size());
    EXPECT_NEAR(1.234 / 0.3048, storage.stored[0].value, 1e-5);
    EXPECT_EQ(1700000000, storage.stored[0].time);
}

TEST_F(ThaliSourceTest, FailedPollStoresNothing)
{
    StartDevice("{}");
    DetectAndChoose(kLevelFeet);
    // The instrument stops answering its block from now on.
    std::ofstream(FixturePath()) << "{\"faults\": [\"silent@F1000\"]}";
    storage.stored.clear();
    CInterogateDevContext context;
    LogInto(context, 1700000000);
    EXPECT_FALSE(source->PollNLogDevData(&context));
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_TRUE(shell.DiagHas("COTTThaliParmSrc::pollNLogDevData() -  Error parsing data.")) << shell.diag;
}

TEST_F(ThaliSourceTest, ConfigurationWriteSendsTheBlockAndReadsItBack)
{
    StartDevice("{\"thali\": {\"name\": \"GAGE\", \"unit\": 2, \"pulley\": 1500}}");
    DetectAndChoose(kLevelFeet);
    COTTThaliConfig change;
    std::copy_n(source->GetConfig().m_ReadBlock.begin(), COTTThaliConfig::kEditableLength,
                change.m_WriteBlock.begin());
    change.SetPulleyCircumference(2.0);
    change.m_bSetDeviceTime = 1;
    CWrDevConfigContext context;
    context.m_pDevConfig = &change;
    ASSERT_TRUE(source->wrDevConfig(&context)) << shell.diag;
    const CTime now = CTime::GetCurrentTime();
    const std::vector<std::string> writes = device->EventsAfter("OP THALI ");
    ASSERT_EQ(2U, writes.size()); // the name at detection, then this one
    CString expected;
    expected.Format("time=%02x%02x%02x", now.GetYear() % 100, now.GetMonth(), now.GetDay());
    EXPECT_NE(std::string::npos, writes[1].find(expected.GetString())) << writes[1];
    EXPECT_NE(std::string::npos, writes[1].find("cmd=00")) << writes[1];
    // The source holds what the instrument now says.
    EXPECT_NEAR(2.0, source->GetConfig().GetPulleyCircumference(), 1e-9);
}

TEST_F(ThaliSourceTest, RefusedWriteLeavesTheConfigurationAsRead)
{
    StartDevice("{\"thali\": {\"pulley\": 1500}}", {"refuse@F1003"});
    CDWordArray nids;
    ASSERT_TRUE(source->openCommChannel());
    ASSERT_TRUE(source->rdDevConfig());
    ASSERT_TRUE(source->rdDevParmList(nids));
    source->closeCommChannel();
    COTTThaliConfig change;
    change.m_WriteBlock[COTTThaliConfig::kUnitOffset] = COTTThaliConfig::kUnitFeet;
    change.SetPulleyCircumference(2.0);
    CWrDevConfigContext context;
    context.m_pDevConfig = &change;
    EXPECT_FALSE(source->wrDevConfig(&context));
    EXPECT_NEAR(1.5, source->GetConfig().GetPulleyCircumference(), 1e-9);
}

TEST_F(ThaliSourceTest, CalibrationWritesTheLevelInFeet)
{
    CScriptedValueInput input;
    const struct {
        const char* name;
        bool answer;
        double level;
        bool written;
    } rows[] = {{"new level", true, 20.5, true}, {"cancelled", false, 0.0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartDevice("{\"thali\": {\"unit\": 2, \"level\": 1234, \"decimals\": 2}}");
        DetectAndChoose(kLevelFeet);
        GetPersistProfile().m_fLevelft = 3.5F;
        input.asked.clear();
        input.answer = row.answer;
        input.dAnswer = row.level;
        CCalDevContext context;
        EXPECT_EQ(row.written, source->Calibrate(&context) == TRUE) << shell.diag;
        ASSERT_EQ(1U, input.asked.size());
        EXPECT_EQ(CString("Calibrate Level"), input.asked[0].caption);
        EXPECT_EQ(CString("Enter level (ft)"), input.asked[0].prompt);
        EXPECT_EQ(3.5, input.asked[0].dInitial);
        EXPECT_EQ(-10000.0, input.asked[0].dMin);
        EXPECT_EQ(10000.0, input.asked[0].dMax);
        EXPECT_EQ(row.written ? 1 : 0, device->CountEvents("level=2050 decimals=2 cmd=02"));
        EXPECT_EQ(1, device->CountEvents("CMD F1003") - (row.written ? 1 : 0)); // the detection's only
        if (row.written) {
            EXPECT_FLOAT_EQ(20.5F, GetPersistProfile().m_fLevelft);
            EXPECT_NEAR(20.5, source->GetConfig().GetLevel(), 1e-9);
            EXPECT_NEAR(20.5, source->GetParmData(0)->GetLastRec().GetValue(), 1e-6);
        }
    }
}

// The log read: a window of a day per read, samples after the last one
// queued; a second read resumes after the last sample it is given.
TEST_F(ThaliSourceTest, LogReadQueuesTheSamplesAfterTheLastOne)
{
    const CTime today = Midnight(CTime::GetCurrentTime());
    if (!ThaliTodayHasLogged(today))
        GTEST_SKIP() << "today's first samples lie still ahead";
    const CTime yesterday = today - CTimeSpan(86400);
    StartDevice("{\"thali\": {\"k25\": \"" + IsoDate(yesterday) + "\"}, \"log\": {\"1\": [" +
                "{\"date\": \"" + IsoDate(yesterday) + "\", \"hex\": \"" + ThaliLogDayHex(yesterday, 4, 1000) +
                "\"}, {\"date\": \"" + IsoDate(today) + "\", \"hex\": \"" + ThaliLogDayHex(today, 3, 2000) +
                "\"}]}}");
    DetectAndChoose(kLevelFeet);
    CTime last(0);
    ASSERT_TRUE(source->rdDeviceParmLogData(&last, 0, 0, nullptr)) << shell.diag;
    EXPECT_EQ(CTime(0), last); // the caller's time stays
    // One sample went to the cache, the rest wait in the queue.
    EXPECT_EQ(yesterday + CTimeSpan(900), source->GetParmData(0)->GetSample(-1).GetTime());
    std::vector<CTimeStampData> queued = DrainQueue();
    ASSERT_EQ(6U, queued.size());
    EXPECT_NEAR(10.03, queued[2].GetValue(), 1e-6);
    EXPECT_EQ(today + CTimeSpan(900), queued[3].GetTime());
    EXPECT_NEAR(20.0, queued[3].GetValue(), 1e-6);
    EXPECT_TRUE(shell.DiagHas("Poll 0: ")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("Poll 2: ")) << shell.diag;

    // After the last sample there is nothing new: no more data.
    acqStatus.code = 0;
    last = today + CTimeSpan(3 * 900);
    EXPECT_FALSE(source->rdDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_EQ(9, acqStatus.code);
    EXPECT_TRUE(DrainQueue().empty());
}

TEST_F(ThaliSourceTest, LogReadRefusesAStartAfterNow)
{
    StartDevice("{}");
    DetectAndChoose(kLevelFeet);
    CTime last = CTime::GetCurrentTime() + CTimeSpan(3600);
    EXPECT_FALSE(source->rdDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_EQ(7, acqStatus.code);
    EXPECT_TRUE(shell.DiagHas("COTTThaliParmSrc::rdDeviceParmLogData() -  The last sample timestamp '")) << shell.diag;
    EXPECT_FALSE(device->HasEvent("CMD F1005"));
}

// Without a window length the read runs up to now at once; the samples it
// queued make it a success all the same.
TEST_F(ThaliSourceTest, LogReadWithoutWindowLengthSucceedsOnItsSamples)
{
    timing.record.SetValue(CCommTiming::LONG_TIMEOUT_2, 0);
    const CTime today = Midnight(CTime::GetCurrentTime());
    if (!ThaliTodayHasLogged(today))
        GTEST_SKIP() << "today's first samples lie still ahead";
    StartDevice("{\"thali\": {\"k25\": \"" + IsoDate(today) + "\"}, \"log\": {\"1\": [{\"date\": \"" +
                IsoDate(today) + "\", \"hex\": \"" + ThaliLogDayHex(today, 3, 500) + "\"}]}}");
    DetectAndChoose(kLevelFeet);
    CTime last(0);
    EXPECT_TRUE(source->rdDeviceParmLogData(&last, 0, 0, nullptr)) << shell.diag;
    EXPECT_EQ(2U, DrainQueue().size());
    EXPECT_EQ(1, device->CountEvents("CMD F1005"));
}

// A window that holds nothing new moves on unless it ends on the day it
// began: the whole date counts, not the day of the month.
TEST_F(ThaliSourceTest, EmptyWindowOfAMonthMovesOn)
{
    const CTime now = CTime::GetCurrentTime();
    const CTime today = Midnight(now);
    const int nPrevMonth = today.GetMonth() == 1 ? 12 : today.GetMonth() - 1;
    const int nPrevYear = today.GetMonth() == 1 ? today.GetYear() - 1 : today.GetYear();
    const CTime monthAgo(nPrevYear, nPrevMonth, today.GetDay(), 0, 0, 0);
    if (monthAgo.GetDay() != today.GetDay())
        GTEST_SKIP() << "the month before has no " << today.GetDay() << "th";
    const int nDays = static_cast<int>((today - monthAgo).GetTotalSeconds() / 86400);
    timing.record.SetValue(CCommTiming::LONG_TIMEOUT_2, nDays * 96);
    StartDevice("{\"thali\": {\"k25\": \"" + IsoDate(monthAgo) + "\"}}");
    DetectAndChoose(kLevelFeet);
    CTime last = monthAgo - CTimeSpan(60);
    EXPECT_FALSE(source->rdDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_EQ(9, acqStatus.code);
    // The month's window, then the one from today's midnight to now.
    EXPECT_EQ(2, device->CountEvents("CMD F1005")) << shell.diag;
}

TEST_F(ThaliSourceTest, ImportReadsTheExportedFile)
{
    StartDevice("{}");
    DetectAndChoose(kLevelMetres);
    const std::string path = (folder / "export.txt").string();
    std::ofstream(path) << "Station Channel Date Time Level\r\n"
                        << "GAGE 1 12/01/26 10:00:00 10.0\r\n"
                        << "GAGE 1 12/01/26 10:15:00 Err\r\n"
                        << "GAGE 1 12/01/26 10:30:00 11.0 Err\r\n"
                        << "GAGE 1 13/01/26 10:45:00 12.0\r\n" // month 13
                        << "GAGE 1 12/01/26 11:00:x0 12.0\r\n"
                        << "GAGE 1 12/01/26 11:15:00 1x\r\n"
                        << "GAGE 1 12/01/26 11:30:00 20.0\r\n"
                        << "\r\n"
                        << "GAGE 1 12/01/26 11:45:00 30.0\r\n"; // after the empty line
    int prompts = 0;
    source->SetImportPathPrompt([&] {
        ++prompts;
        return CString(path.c_str());
    });
    CTime last(0);
    ASSERT_TRUE(source->importDeviceParmLogData(&last, 0, 0, nullptr)) << shell.diag;
    EXPECT_EQ(1, prompts);
    // One sample to the cache, the other in the queue; feet become metres.
    EXPECT_EQ(CTime(2026, 12, 1, 10, 0, 0), source->GetParmData(0)->GetSample(-1).GetTime());
    const std::vector<CTimeStampData> queued = DrainQueue();
    ASSERT_EQ(1U, queued.size());
    EXPECT_EQ(CTime(2026, 12, 1, 11, 30, 0), queued[0].GetTime());

    // Nothing after the last sample: no more data.
    last = CTime(2026, 12, 1, 11, 30, 0);
    EXPECT_TRUE(source->importDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_EQ(9, acqStatus.code);
    EXPECT_TRUE(DrainQueue().empty());

    // A cancelled prompt reads nothing.
    source->SetImportPathPrompt([] { return CString(); });
    last = CTime(0);
    EXPECT_TRUE(source->importDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_TRUE(DrainQueue().empty());
}

} // namespace
