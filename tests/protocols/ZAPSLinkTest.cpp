// The ZAPS link against the station of tests/sim/polled_sim.py on a
// pseudo-terminal: the reply line's date and values, the tries and the
// pause of the station's timing record, and replies that are no record.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "protocols/CCommZAPS.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kZAPSComNumber = 60;

std::vector<float> FloatsOf(const CDWordArray& values)
{
    std::vector<float> floats;
    for (int i = 0; i < values.GetSize(); ++i) {
        float fValue = 0.0F;
        const DWORD bits = values[i];
        std::memcpy(&fValue, &bits, sizeof(fValue));
        floats.push_back(fValue);
    }
    return floats;
}

TEST(ZAPSRecordTest, ValuesFollowTheDateUpToTheCountOrTheFirstFieldWithoutOne)
{
    struct Case {
        const char* line;
        int nCount;
        std::vector<float> values;
    } const cases[] = {
        {"12/16/2026 23:26:47,12.5,7.25,1013", 3, {12.5F, 7.25F, 1013.0F}},
        // More values than expected: the first ones.
        {"1/2/2024 3:4:5,1,2,3,4", 2, {1.0F, 2.0F}},
        // An empty or missing field ends the values.
        {"1/2/2024 3:4:5,1.5,,3.5", 3, {1.5F}},
        {"1/2/2024 3:4:5,1.5", 3, {1.5F}},
        {"1/2/2024 3:4:5", 1, {}},
        // The leading number of a field, blanks before it allowed.
        {"1/2/2024 3:4:5,12.5G, -3e2,+.5", 3, {12.5F, -300.0F, 0.5F}},
        {"1/2/2024 3:4:5,-9999999", 1, {-9999999.0F}},
        // A field without a number is no reading, not a 0.
        {"1/2/2024 3:4:5,1,abc,3", 3, {1.0F}},
        {"1/2/2024 3:4:5,nan,1", 2, {}},
        {"1/2/2024 3:4:5,inf", 1, {}},
        {"1/2/2024 3:4:5,0x1A", 1, {0.0F}},
        {"1/2/2024 3:4:5,1e39", 1, {}},
        // Only the form of the date matters.
        {"99/99/1 99:99:99,4", 1, {4.0F}},
        // A date that is not one gives nothing.
        {"1/2/2024,1,2", 2, {}},
        {"2024-01-02 03:04:05,1,2", 2, {}},
        {"1/2/2024 3:4,1,2", 2, {}},
        {",1,2", 2, {}},
        {"", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CDWordArray values;
        values.Add(7); // replaced, not appended to
        EXPECT_EQ(CCommZAPS::ParseRecord(values, c.line, c.nCount), static_cast<int>(c.values.size()));
        EXPECT_EQ(FloatsOf(values), c.values);
    }
}

class ZAPSLinkTest : public ::testing::Test {
protected:
    ZAPSLinkTest()
    {
        shell.logDiagnosticData = TRUE;
        shell.timing.SetBuiltInDefaults();
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
    }

    // The record of the station's timing index on every connection type;
    // the base's record (index 0) as short, unless a test sets it.
    void SetStationTiming(int nTries, int nPauseMs, int nStartMs, int nExtraMs)
    {
        SetTiming(0, 1, 50, 50, 0);
        SetTiming(TIMING_DEV_ZAPS, nTries, nPauseMs, nStartMs, nExtraMs);
    }

    void SetTiming(int nDevice, int nTries, int nPauseMs, int nStartMs, int nExtraMs)
    {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
            CCommTiming* pRecord = shell.timing.GetRecord(nDevice, t);
            pRecord->SetValue(CCommTiming::RETRY_COUNT, nTries);
            pRecord->SetValue(CCommTiming::RETRY_PAUSE, nPauseMs);
            pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, nStartMs);
            pRecord->SetValue(CCommTiming::LONG_TIMEOUT_1, nExtraMs);
        }
    }

    // Starts the station with the arguments and opens a new link to it.
    void Open(const std::vector<std::string>& args)
    {
        link.reset();
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::vector<std::string> all{"--device", "zaps"};
        all.insert(all.end(), args.begin(), args.end());
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/polled_sim.py", all, error)) << error;
        port = std::make_unique<CScopedComPort>(kZAPSComNumber, sim->PtyPath());
        link = std::make_unique<CCommZAPS>();
        CCommPortInfo info;
        info.SetPortIndex(kZAPSComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(link.get(), &chain, info, nullptr));
    }

    CKorvaneTestShell shell;
    CCommOption chain;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CCommZAPS> link;
};

// A station that answers ends the wait when its line ends: the generous
// start time-outs below are deadlines for a loaded machine, not waits.
TEST_F(ZAPSLinkTest, OneRequestGivesTheRecordsValues)
{
    SetStationTiming(2, 100, 10000, 1000);
    ASSERT_NO_FATAL_FAILURE(Open({"--values", "12.5,7.25,1013"}));
    CDWordArray values;
    ASSERT_TRUE(link->PollData(values, 3)) << shell.diag;
    EXPECT_EQ(FloatsOf(values), (std::vector<float>{12.5F, 7.25F, 1013.0F}));
    EXPECT_EQ(sim->CountEvents("REQUEST"), 1);
    EXPECT_TRUE(shell.DiagHas("Got ZPAS data.")) << shell.diag;
}

// A reply is accepted only with exactly the values asked for; a bad date
// gives none.
TEST_F(ZAPSLinkTest, RecordWithoutExactlyTheValuesFails)
{
    SetStationTiming(1, 100, 10000, 1000);
    struct Case {
        std::vector<std::string> args;
        int nValuesParsed;
    } const cases[] = {
        {{"--values", "1,2"}, 2},
        {{"--values", "1,,3"}, 1},
        {{"--stamp", "12/16/2026"}, 0},
        {{"--stamp", "yesterday noon"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open(c.args));
        CDWordArray values;
        EXPECT_FALSE(link->RdData(values, 3));
        EXPECT_EQ(values.GetSize(), c.nValuesParsed);
        EXPECT_TRUE(shell.DiagHas("Got ZPAS data.")) << shell.diag;
        EXPECT_EQ(sim->CountEvents("REQUEST"), 1);
    }
}

// The station's record raises the base's: its tries and pause are the
// ones used, and a station that stays silent fails after the last.
TEST_F(ZAPSLinkTest, SilentStationIsAskedAsOftenAsItsRecordSays)
{
    SetTiming(TIMING_DEV_ZAPS, 3, 100, 200, 100);
    SetTiming(0, 1, 400, 100, 50);
    ASSERT_NO_FATAL_FAILURE(Open({"--silent-count", "-1"}));
    CDWordArray values;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->RdData(values, 3));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(sim->WaitEventCount("REQUEST", 3, 5000));
    EXPECT_EQ(sim->CountEvents("REQUEST"), 3);
    // Three waits of 300 ms and two pauses of 400 ms, each timed by the
    // millisecond tick count: one that starts late in its millisecond ends
    // up to a millisecond early by a finer clock.
    constexpr int kTimedWaits = 5;
    EXPECT_GE(elapsed, std::chrono::milliseconds(3 * 300 + 2 * 400 - kTimedWaits));
    EXPECT_TRUE(shell.DiagHas("Failed getting ZAPS data.")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("Got ZPAS data."));
}

TEST_F(ZAPSLinkTest, LaterTryGetsTheRecordAfterASilentOne)
{
    SetStationTiming(2, 100, 5000, 0);
    ASSERT_NO_FATAL_FAILURE(Open({"--silent-count", "1", "--values", "4,5"}));
    CDWordArray values;
    ASSERT_TRUE(link->RdData(values, 2)) << shell.diag;
    EXPECT_EQ(FloatsOf(values), (std::vector<float>{4.0F, 5.0F}));
    EXPECT_EQ(sim->CountEvents("REQUEST"), 2);
}

TEST_F(ZAPSLinkTest, NoTriesSendNothing)
{
    SetTiming(0, 0, 50, 50, 0);
    SetTiming(TIMING_DEV_ZAPS, 0, 100, 300, 0);
    ASSERT_NO_FATAL_FAILURE(Open({}));
    CDWordArray values;
    EXPECT_FALSE(link->RdData(values, 3));
    EXPECT_EQ(sim->CountEvents("REQUEST"), 0);
    EXPECT_TRUE(shell.DiagHas("Failed getting ZAPS data."));
}

// A line the station never ended is no record: its last value may be cut
// short ("1013" arriving as "101").
TEST_F(ZAPSLinkTest, LineWithoutItsEndIsNoRecord)
{
    SetStationTiming(1, 100, 1500, 0);
    ASSERT_NO_FATAL_FAILURE(Open({"--cut", "--values", "12.5,7.25,1013"}));
    CDWordArray values;
    EXPECT_FALSE(link->RdData(values, 3));
    ASSERT_TRUE(sim->WaitEvent("REPLY", 5000));
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_TRUE(shell.DiagHas("Failed getting ZAPS data.")) << shell.diag;
}

} // namespace
