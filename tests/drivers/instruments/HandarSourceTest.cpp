// The Handar 3P and 555 sources against tests/sim/handar_sim.py on a COM port
// that the source opens itself: stores and buffers uploaded into storage
// (a second upload adds only what is new), the raw files' parse (intervals,
// GMT, bad lines), the 555's year rule, order and missing values, the
// resume after a full queue without the logger, and loggers that are
// silent or send only bad lines.

#include "PolledSourceTestSupport.h"

#include "drivers/instruments/weather/CHandarParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kHandarSourceCom = 56;
constexpr DWORD kHandarNIDA = 3u << 16;
constexpr DWORD kHandarNIDB = 5u << 16;
constexpr int kHandarQuarter = 15 * 60;

std::vector<std::string> HandarStores()
{
    return {"--line", "1|03/01/09 10:00:00 1.0 2.0 3.0", "--line", "1|03/01/09 10:45:00 4.0 5.0 6.0",
            "--line", "2|03/01/09 10:00:00 20.5",        "--line", "2|03/01/09 10:15:00 21.5"};
}

long HandarLocal(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    return static_cast<long>(CTime(nYear, nMonth, nDay, nHour, nMinute, 0).GetTime());
}

class HandarSourceTest : public polledtest::PolledSourceTest {
protected:
    HandarSourceTest()
    {
        std::filesystem::create_directories(home.Path() + "~tmp");
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timing.timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RETRY_COUNT, 2);
                pRecord->SetValue(CCommTiming::RETRY_PAUSE, 50);
                pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 50);
                pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 1000);
                pRecord->SetValue(5, 800);
            }
        }
        // The settings as the program's defaults give them.
        settings.GetAppProfile().m_nCellNumRedial = 2;
        settings.GetAppProfile().m_strHandar3PBegOfTime = "01/01/02";
        settings.GetAppProfile().m_strHandarUploadBufDataCmd = "RDATA";
        threeP.GetConfig().m_strPassword = "secret";
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/handar.qpr";
    }

    void StartLogger(CBaseParmSrc& source, const std::vector<std::string>& args)
    {
        com.reset();
        device = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/handar_sim.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kHandarSourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kHandarSourceCom - 1);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    std::vector<long> StoredTimes(int nParm) const
    {
        std::vector<long> times;
        for (const auto& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                times.push_back(sample.time);
        }
        return times;
    }

    static void WriteText(const CString& path, const std::string& text)
    {
        std::ofstream(path.GetString(), std::ios::binary) << text;
    }

    CHandar3PParmSrc threeP;
    CHandar555ParmSrc fiveFiveFive;
    CInterogateDevContext context;
};

TEST_F(HandarSourceTest, StoresOfA3PAreUploadedIntoStorageAndASecondUploadAddsOnlyNewRecords)
{
    ASSERT_TRUE(Choose(threeP, {kHandarNIDA, kHandarNIDB}));
    ASSERT_NO_FATAL_FAILURE(StartLogger(threeP, HandarStores()));
    ASSERT_TRUE(threeP.interrogateDevData(&context)) << shell.diag;
    // Nothing stored yet: the upload starts at "Handar3PBegOfTime" (1/1/02)
    // and a minute.
    EXPECT_TRUE(device->HasEvent("UPLOAD store=1 start=01/01/02 00:01:00")) << ::testing::PrintToString(device->Events());
    EXPECT_EQ(StoredValues(0), (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}));
    const long t10 = HandarLocal(2009, 3, 1, 10, 0);
    EXPECT_EQ(StoredTimes(0), (std::vector<long>{t10, t10 + kHandarQuarter, t10 + 2 * kHandarQuarter,
                                                 t10 + 3 * kHandarQuarter, t10 + 4 * kHandarQuarter,
                                                 t10 + 5 * kHandarQuarter}));
    EXPECT_EQ(StoredValues(1), (std::vector<double>{20.5, 21.5}));
    EXPECT_EQ(shell.diag.find("secret"), std::string::npos);

    // The logger has logged on: the next upload asks from a minute after
    // each store's newest stored sample and stores only the new ones.
    std::vector<std::string> more = HandarStores();
    more.insert(more.end(), {"--line", "1|03/01/09 11:30:00 7.0 8.0 9.0", "--line", "2|03/01/09 10:30:00 22.5"});
    ASSERT_NO_FATAL_FAILURE(StartLogger(threeP, more));
    const size_t nBefore = storage.stored.size();
    ASSERT_TRUE(threeP.interrogateDevData(&context)) << shell.diag;
    EXPECT_TRUE(device->HasEvent("UPLOAD store=1 start=03/01/09 11:16:00"));
    EXPECT_TRUE(device->HasEvent("UPLOAD store=2 start=03/01/09 10:16:00"));
    EXPECT_EQ(storage.stored.size(), nBefore + 4);
    EXPECT_EQ(StoredValues(0).back(), 9.0);
    EXPECT_EQ(StoredValues(1).back(), 22.5);
}

TEST_F(HandarSourceTest, RawFileLinesSpreadTheirValuesOverTheInterval)
{
    ASSERT_TRUE(Choose(threeP, {kHandarNIDA}));
    const CString path = threeP.GetRawFilePath(1);
    struct Case {
        const char* name;
        std::string text;
        BOOL result;
        int error;
        std::vector<double> values;
    } const cases[] = {
        {"three values", "x\nStore 1 Interval=00:15:00\n03/01/09 10:00:00 1.0 2.0 3.0 7A\n", TRUE, 0, {1, 2, 3}},
        {"a bad date stops the store, what came before stays",
         "Interval=00:15:00\n03/01/09 10:00:00 1.0 7A\n13/45/09 10:15:00 2.0 7A\n03/01/09 10:30:00 3.0 7A\n", FALSE,
         CHandarParmSrc::kErrBadFileContent, {1}},
        {"a value that is no number", "Interval=00:15:00\n03/01/09 10:00:00 1.0 zz 7A\n", FALSE,
         CHandarParmSrc::kErrBadFileContent, {1}},
        {"no header", "03/01/09 10:00:00 1.0 2.0 3.0 7A\n", FALSE, CHandarParmSrc::kErrBadFileContent, {}},
        {"nothing after the header", "Interval=00:15:00\n", FALSE, PARMSRC_NO_NEW_DATA, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.text);
        CTime last;
        EXPECT_EQ(threeP.parseLogData(path, &last, 0), c.result);
        if (!c.result) {
            EXPECT_EQ(threeP.GetLastError(), c.error);
        }
        std::vector<double> values;
        CTimeStampData sample;
        std::vector<long> times;
        while (threeP.GetLogDataQ(0)->Pop(sample)) {
            values.push_back(sample.GetValue());
            times.push_back(static_cast<long>(sample.GetTime().GetTime()));
        }
        EXPECT_EQ(values, c.values);
        for (size_t k = 0; k < times.size(); ++k)
            EXPECT_EQ(times[k], HandarLocal(2009, 3, 1, 10, 0) + static_cast<long>(k) * kHandarQuarter);
    }
}

TEST_F(HandarSourceTest, AGMTLoggerIsShiftedToTheComputersZone)
{
    const char* oldTZ = std::getenv("TZ");
    const std::string kept = oldTZ != nullptr ? oldTZ : "";
    setenv("TZ", "EST5", 1);
    tzset();
    ASSERT_TRUE(Choose(threeP, {kHandarNIDA}));
    threeP.GetConfig().m_bGMTTime = 1;
    const CString path = threeP.GetRawFilePath(1);
    WriteText(path, "Interval=00:15:00\n03/01/09 15:00:00 1.0 7A\n");
    CTime last;
    ASSERT_TRUE(threeP.parseLogData(path, &last, 0));
    CTimeStampData sample;
    ASSERT_TRUE(threeP.GetLogDataQ(0)->Pop(sample));
    EXPECT_EQ(sample.GetTime(), CTime(2009, 3, 1, 10, 0, 0));
    if (oldTZ != nullptr)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(HandarSourceTest, ABufferIsSortedDatedAndItsMissingValuesAreNoData)
{
    ASSERT_TRUE(Choose(fiveFiveFive, {kHandarNIDA, kHandarNIDB}));
    ASSERT_NO_FATAL_FAILURE(StartLogger(fiveFiveFive, {"--model", "555", "--buffer", "03/01/05 10:15:00 1.5 2.5",
                                                       "--buffer", "03/01/98 10:00:00 0.5 0.25", "--buffer",
                                                       "03/01/05 10:00:00 1.0", "--buffer", "status line",
                                                       "--buffer", "02/30/05 99:00:00 7.0 7.0"}));
    ASSERT_TRUE(fiveFiveFive.interrogateDevData(&context)) << shell.diag;
    EXPECT_TRUE(device->HasEvent("BUFFER RDATA"));
    EXPECT_EQ(StoredTimes(0), (std::vector<long>{HandarLocal(1998, 3, 1, 10, 0), HandarLocal(2005, 3, 1, 10, 0),
                                                 HandarLocal(2005, 3, 1, 10, 15)}));
    EXPECT_EQ(StoredValues(0), (std::vector<double>{0.5, 1.0, 1.5}));
    ASSERT_EQ(StoredValues(1).size(), 3u);
    EXPECT_EQ(StoredValues(1)[0], 0.25);
    // The line without its second value: no data, never a left-over number.
    EXPECT_EQ(StoredValues(1)[1], CHandarParmSrc::kNoReading);
    EXPECT_TRUE(storage.stored[4].status & 2) << storage.stored[4].status;
    EXPECT_EQ(StoredValues(1)[2], 2.5);

    // The whole buffer again, with one more record: only that one is new.
    ASSERT_NO_FATAL_FAILURE(StartLogger(fiveFiveFive, {"--model", "555", "--buffer", "03/01/05 10:15:00 1.5 2.5",
                                                       "--buffer", "03/01/05 10:30:00 1.75 2.75", "--buffer",
                                                       "03/01/98 10:00:00 0.5 0.25"}));
    ASSERT_TRUE(fiveFiveFive.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(StoredValues(0), (std::vector<double>{0.5, 1.0, 1.5, 1.75}));
    EXPECT_EQ(StoredValues(1).back(), 2.75);
}

TEST_F(HandarSourceTest, AFullQueueResumesFromTheKeptFileWithoutTheLogger)
{
    ASSERT_TRUE(Choose(fiveFiveFive, {kHandarNIDA}));
    fiveFiveFive.createLogQueues(1, 3); // two samples a queue
    ASSERT_NO_FATAL_FAILURE(StartLogger(fiveFiveFive, {"--model", "555", "--buffer", "03/01/05 10:00:00 1", "--buffer",
                                                       "03/01/05 10:15:00 2", "--buffer", "03/01/05 10:30:00 3",
                                                       "--buffer", "03/01/05 10:45:00 4", "--buffer",
                                                       "03/01/05 11:00:00 5"}));
    CTime last;
    ASSERT_TRUE(fiveFiveFive.rdDeviceParmLogData(&last, 0, 0, nullptr)) << shell.diag;
    EXPECT_TRUE(fiveFiveFive.IsBufferPending());
    CTimeStampData sample;
    while (fiveFiveFive.GetLogDataQ(0)->Pop(sample)) {
    }
    ASSERT_TRUE(fiveFiveFive.rdDeviceParmLogData(&last, 0, 1, nullptr));
    EXPECT_EQ(device->CountEvents("BUFFER"), 1);

    // Through the interrogation every record arrives, the logger asked once.
    CHandar555ParmSrc fresh;
    ASSERT_TRUE(Choose(fresh, {kHandarNIDA}));
    fresh.createLogQueues(1, 3);
    ASSERT_NO_FATAL_FAILURE(StartLogger(fresh, {"--model", "555", "--buffer", "03/01/05 10:00:00 1", "--buffer",
                                                "03/01/05 10:15:00 2", "--buffer", "03/01/05 10:30:00 3", "--buffer",
                                                "03/01/05 10:45:00 4", "--buffer", "03/01/05 11:00:00 5"}));
    ASSERT_TRUE(fresh.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(StoredValues(0), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(device->CountEvents("BUFFER"), 1);
    EXPECT_FALSE(fresh.IsBufferPending());
}

// Loggers that fail the read store nothing new, keep what was stored, and
// every read ends.
TEST_F(HandarSourceTest, SilentOrBadLoggersStoreNothingAndKeepWhatWasStored)
{
    ASSERT_TRUE(Choose(threeP, {kHandarNIDA}));
    ASSERT_TRUE(Choose(fiveFiveFive, {kHandarNIDA}));
    storage.lastTimes[0] = HandarLocal(2009, 3, 1, 9, 0);
    const struct {
        const char* name;
        CHandarParmSrc* source;
        std::vector<std::string> args;
    } cases[] = {
        {"a silent 3P", &threeP, {"--silent"}},
        {"a 3P of bad sums", &threeP, {"--line", "1|03/01/09 10:00:00 1.0", "--bad-checksum", "-1"}},
        {"a 3P with a wrong password", &threeP, {"--password", "other", "--line", "1|03/01/09 10:00:00 1.0"}},
        {"a silent 555", &fiveFiveFive, {"--model", "555", "--silent"}},
        {"a 555 of bad dates", &fiveFiveFive, {"--model", "555", "--buffer", "13/01/09 10:00:00 1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartLogger(*c.source, c.args));
        EXPECT_FALSE(c.source->interrogateDevData(&context));
        EXPECT_TRUE(storage.stored.empty());
        EXPECT_EQ(storage.GetLastTime(0), HandarLocal(2009, 3, 1, 9, 0));
        EXPECT_FALSE(c.source->GetLink()->IsOpen());
    }
}

} // namespace
