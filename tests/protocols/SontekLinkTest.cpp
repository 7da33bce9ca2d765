// The SonTek link against the meter of tests/sim/sontek_sim.py on a
// pseudo-terminal: the command dialogue and its echo check, the settings
// commands, the recorder's directory and its resumable sample upload in
// batches that fit the link's buffer, the live poll, the file copy with its
// resend and its refusals, and the three ways of waking the meter.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CTime.h"
#include "platform/win/SerialPort.h"
#include "protocols/CCommSontek.h"
#include "protocols/CDownloadProgress.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/core/CoreTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSontekComNumber = 61;
constexpr int kRecordBytes = 38;
constexpr int kSontekEventMs = 5000;

std::string SimScript()
{
    return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/sontek_sim.py";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The X field of each sample record (100 x file number + sample number),
// and whether every record's 8-bit sum holds.
struct SampleRun {
    std::vector<int> ids;
    bool sumsHold = true;
};

SampleRun SamplesOf(const std::string& bytes)
{
    SampleRun run;
    for (size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
        const auto* p = reinterpret_cast<const BYTE*>(bytes.data() + at);
        run.ids.push_back(static_cast<short>(p[6] | p[7] << 8));
        if (p[1] != kRecordBytes || SontekChecksum8(p, kRecordBytes - 1) != p[kRecordBytes - 1])
            run.sumsHold = false;
    }
    if (bytes.size() % kRecordBytes != 0)
        run.sumsHold = false;
    return run;
}

std::vector<int> Ids(int nFile, int nFirst, int nLast)
{
    std::vector<int> ids;
    for (int n = nFirst; n <= nLast; ++n)
        ids.push_back(100 * nFile + n);
    return ids;
}

// The settings the link reads from the program's settings file.
class CSontekSettings {
public:
    CSontekSettings() { SetSettingsServices(&m_settings); }
    ~CSontekSettings() { SetSettingsServices(nullptr); }
    CAppProfile& Profile() { return m_settings.GetAppProfile(); }

private:
    CSettingsSet m_settings;
};

// A progress box that records its positions and presses Cancel when told.
class CRecordingProgress : public CDownloadProgress {
public:
    CRecordingProgress(std::vector<int>& positions, std::function<bool()> cancelWhen)
        : m_positions(positions), m_cancelWhen(std::move(cancelWhen))
    {
    }
    void SetPos(int nPercent) override { m_positions.push_back(nPercent); }
    BOOL CheckCancel() override { return m_cancelWhen && m_cancelWhen() ? TRUE : FALSE; }

private:
    std::vector<int>& m_positions;
    std::function<bool()> m_cancelWhen;
};

class SontekLinkTest : public ::testing::Test {
protected:
    SontekLinkTest()
    {
        shell.logDiagnosticData = TRUE;
        shell.timing.SetBuiltInDefaults();
        SetTiming(0, 2, 50, 200, 100);
        SetTiming(TIMING_DEV_SONTEK, 2, 50, 200, 100);
        // A new chain holds the one direct hop.
    }

    ~SontekLinkTest() override
    {
        link.reset();
        port.reset();
        sim.reset();
        SetDownloadProgressFactory({});
    }

    void SetTiming(int nDevice, int nTries, int nPauseMs, int nStartMs, int nCharMs)
    {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
            CCommTiming* pRecord = shell.timing.GetRecord(nDevice, t);
            pRecord->SetValue(CCommTiming::RETRY_COUNT, nTries);
            pRecord->SetValue(CCommTiming::RETRY_PAUSE, nPauseMs);
            pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, nStartMs);
            pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, nCharMs);
            pRecord->SetValue(CCommTiming::LONG_TIMEOUT_3, 0);
        }
    }

    // Starts a new meter with the arguments and opens a new link to it.
    void Open(const std::vector<std::string>& args)
    {
        if (!std::filesystem::exists(SimScript()))
            GTEST_SKIP() << "the SonTek meter simulator is not in this tree";
        link.reset();
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(SimScript(), args, error)) << error;
        port = std::make_unique<CScopedComPort>(kSontekComNumber, sim->PtyPath());
        link = std::make_unique<CCommSontek>();
        CCommPortInfo info;
        info.SetPortIndex(kSontekComNumber - 1);
        info.SetBaudRate(9600);
        info.SetCommOption(&chain);
        ASSERT_TRUE(OpenCommLink(link.get(), &chain, info, nullptr));
    }

    // Uploads a recorder file's new samples into a file of its own; the
    // bytes written.
    std::string Upload(const char* name, int& nResult)
    {
        const std::string path = dir / "upload.bin";
        CFile output;
        EXPECT_TRUE(output.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        nResult = link->UploadFileSamples(output, name, 0);
        output.Close();
        return ReadAll(path);
    }

    bool StatusHas(const std::string& text) const { return shell.StatusHas(text); }

    CKorvaneTestShell shell;
    CSontekSettings settings;
    CCoreTempDir dir;
    CCommOption chain;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CCommSontek> link;
};

TEST(SontekChecksumTest, SumsStartFromTheirSeedAndWrap)
{
    const BYTE none[1] = {};
    const BYTE bytes[] = {0x01, 0x02, 0xFF, 0x5A};
    const std::vector<BYTE> many(300, 0xFF);
    EXPECT_EQ(SontekChecksum8(none, 0), 0xA5);
    EXPECT_EQ(SontekChecksum8(bytes, 4), (0xA5 + 0x01 + 0x02 + 0xFF + 0x5A) & 0xFF);
    EXPECT_EQ(SontekChecksum8(many.data(), 300), (0xA5 + 300 * 0xFF) & 0xFF);
    EXPECT_EQ(SontekChecksum16(none, 0), 0xA596);
    EXPECT_EQ(SontekChecksum16(bytes, 4), 0xA596 + 0x01 + 0x02 + 0xFF + 0x5A);
    EXPECT_EQ(SontekChecksum16(many.data(), 300), (0xA596 + 300 * 0xFF) & 0xFFFF);
}

// Each setter sends its command and the meter takes it; an index outside a
// table selects its first entry.
TEST_F(SontekLinkTest, SettersSendTheirCommands)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    if (IsSkipped())
        return;
    struct Case {
        const char* name;
        std::function<int(CCommSontek&)> call;
        const char* event;
    } const cases[] = {
        {"df 0", [](CCommSontek& l) { return l.SetDataFormat(0); }, "SET df long"},
        {"df 1", [](CCommSontek& l) { return l.SetDataFormat(1); }, "SET df short"},
        {"of 3", [](CCommSontek& l) { return l.SetOutputFormat(3); }, "SET of metric"},
        {"of 7", [](CCommSontek& l) { return l.SetOutputFormat(7); }, "SET of binary"},
        {"bm 1", [](CCommSontek& l) { return l.SetBurstMode(1); }, "SET bm yes"},
        {"bm -1", [](CCommSontek& l) { return l.SetBurstMode(-1); }, "SET bm no"},
        {"om 1", [](CCommSontek& l) { return l.SetOutputMode(1); }, "SET om polled"},
        {"om 2", [](CCommSontek& l) { return l.SetOutputMode(2); }, "SET om auto"},
        {"si", [](CCommSontek& l) { return l.WrLogInterval(600); }, "SET si 600"},
        {"ai", [](CCommSontek& l) { return l.WrAvgInterval(45); }, "SET ai 45"},
        {"savesetup", [](CCommSontek& l) { return l.SaveSetup(); }, "SAVESETUP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*link), 1) << shell.diag;
        EXPECT_TRUE(sim->WaitEvent(c.event, kSontekEventMs));
    }
    int nSeconds = 0;
    ASSERT_EQ(link->RdLogInterval(nSeconds), 1) << shell.diag;
    EXPECT_EQ(nSeconds, 600);
    ASSERT_EQ(link->RdAvgInterval(nSeconds), 1) << shell.diag;
    EXPECT_EQ(nSeconds, 45);
    EXPECT_TRUE(shell.DiagHas("  value=45\r\n"));
}

TEST_F(SontekLinkTest, ClockAndStartTimeCarryTheirYearForms)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    if (IsSkipped())
        return;
    const CTime before = CTime::GetCurrentTime();
    ASSERT_EQ(link->WrDateTime(), 1) << shell.diag;
    // The meter refuses a date without its four-digit year.
    CString date;
    date.Format("DATE %04d/%02d/%02d", before.GetYear(), before.GetMonth(), before.GetDay());
    EXPECT_TRUE(sim->WaitEvent(std::string(date), kSontekEventMs)) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("TIME "));

    const CTime start(2024, 5, 13, 10, 20, 30);
    ASSERT_EQ(link->SetStartTime(static_cast<time_t>(start.GetTime())), 1) << shell.diag;
    EXPECT_TRUE(sim->WaitEvent("SET sd 24/05/13", kSontekEventMs));
    EXPECT_TRUE(sim->WaitEvent("SET st 10:20:30", kSontekEventMs));
}

// The clock is set only through both acknowledgements of "time"; without
// either, "date" is not sent.
TEST_F(SontekLinkTest, ClockStopsAtAMissingAcknowledgement)
{
    struct Case {
        const char* fault;
        const char* diag;
    } const cases[] = {
        {"nook@time", "   FAIL Wait for OK\r\n"},
        {"noprompt@time", "   FAIL Wait for prompt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open({"--fault", c.fault}));
        if (IsSkipped())
            return;
        EXPECT_EQ(link->WrDateTime(), 0);
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        link->WriteStringNoWait("si\r");
        ASSERT_TRUE(sim->WaitEvent("CMD si", kSontekEventMs));
        EXPECT_TRUE(sim->HasEvent("CMD time "));
        EXPECT_FALSE(sim->HasEvent("CMD date "));
    }
}

// A reply without the echo, no reply at all and no attempts at all each
// fail the command with their own text.
TEST_F(SontekLinkTest, CommandFailsWithoutItsEcho)
{
    struct Case {
        std::vector<std::string> args;
        int nTries;
        const char* status;
        int nCommandsSeen;
    } const cases[] = {
        {{"--fault", "badecho@savesetup"}, 2, "Missing command echo.", 1},
        {{"--fault", "stall@savesetup"}, 2, "Comm timeout.", 2},
        {{}, 0, "Comm timeout.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status + std::to_string(c.nTries));
        shell.statuses.clear();
        SetTiming(0, c.nTries, 50, 200, 100);
        SetTiming(TIMING_DEV_SONTEK, c.nTries, 50, 200, 100);
        ASSERT_NO_FATAL_FAILURE(Open(c.args));
        if (IsSkipped())
            return;
        EXPECT_EQ(link->SaveSetup(), 0);
        EXPECT_TRUE(StatusHas(c.status)) << shell.diag;
        // A command written by hand afterwards is the last one the meter
        // sees: nothing of the failed one is still on its way.
        link->WriteStringNoWait("si\r");
        ASSERT_TRUE(sim->WaitEvent("CMD si", kSontekEventMs));
        EXPECT_EQ(sim->CountEvents("CMD savesetup"), c.nCommandsSeen);
    }
}

TEST_F(SontekLinkTest, OptionQueriesAndConfiguration)
{
    struct Case {
        std::vector<std::string> args;
        int compass;
        int ctd;
        int flow;
        int beams;
        int tempSensor;
    } const cases[] = {
        {{"--compass", "1", "--ctd", "0", "--flow", "header", "--beams", "2", "--temp-sensor", "0"}, 1, 0, 1, 2, 0},
        {{"--compass", "0", "--ctd", "1", "--flow", "none", "--beams", "3", "--temp-sensor", "1"}, 0, 1, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beams);
        ASSERT_NO_FATAL_FAILURE(Open(c.args));
        if (IsSkipped())
            return;
        EXPECT_EQ(link->RdCompassStatus(), c.compass) << shell.diag;
        EXPECT_EQ(link->RdCtdStatus(), c.ctd) << shell.diag;
        EXPECT_EQ(link->RdFlowEnabled(), c.flow) << shell.diag;
        int nBeams = -1;
        int bTemp = -1;
        ASSERT_EQ(link->RdConfig(nBeams, bTemp), 1) << shell.diag;
        EXPECT_EQ(nBeams, c.beams);
        EXPECT_EQ(bTemp, c.tempSensor);
    }
}

TEST_F(SontekLinkTest, DirectoryListsTheRecorderFiles)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> names;
    } const cases[] = {
        {{"--file", "ARG001:3", "--file", "ARG002:0", "--file", "ARG003:40"}, {"ARG001", "ARG002", "ARG003"}},
        {{"--no-files"}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Open(c.args));
        if (IsSkipped())
            return;
        CStringArray files;
        files.Add("stale");
        ASSERT_EQ(link->RdDirectory(files), 1) << shell.diag;
        std::vector<std::string> names;
        for (int i = 0; i < files.GetSize(); ++i)
            names.emplace_back(files[i]);
        EXPECT_EQ(names, c.names);
    }
}

// The upload asks for batches of the setting's size, the last one the
// remainder, and writes every sample once, in order.
TEST_F(SontekLinkTest, UploadAsksForBatchesOfTheSetting)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:14"}));
    if (IsSkipped())
        return;
    settings.Profile().m_nSontekArgUploadSize = 0; // reads as 6
    int nResult = 0;
    const SampleRun run = SamplesOf(Upload("ARG001", nResult));
    ASSERT_EQ(nResult, 1) << shell.diag;
    EXPECT_EQ(run.ids, Ids(1, 1, 14));
    EXPECT_TRUE(run.sumsHold);
    EXPECT_EQ(sim->EventsAfter("RSB "), (std::vector<std::string>{"ARG001 first=1 count=6 sent=6",
                                                                  "ARG001 first=7 count=6 sent=6",
                                                                  "ARG001 first=13 count=2 sent=2"}));
    EXPECT_EQ(link->GetLastSample(), 14);
    EXPECT_EQ(std::string(link->GetCurFile()), "ARG001");
}

// Twenty 38-byte records do not fit the 512-byte batch buffer: the batch
// keeps the thirteen that fit and the rest are asked for again, so that no
// byte lands outside the buffer and no sample is lost or doubled.
TEST_F(SontekLinkTest, BatchLargerThanTheBufferIsSplit)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:30"}));
    if (IsSkipped())
        return;
    settings.Profile().m_nSontekArgUploadSize = 20;
    int nResult = 0;
    const SampleRun run = SamplesOf(Upload("ARG001", nResult));
    ASSERT_EQ(nResult, 1) << shell.diag;
    EXPECT_EQ(run.ids, Ids(1, 1, 30));
    EXPECT_TRUE(run.sumsHold);
    EXPECT_EQ(sim->EventsAfter("RSB "), (std::vector<std::string>{"ARG001 first=1 count=20 sent=20",
                                                                  "ARG001 first=14 count=13 sent=13",
                                                                  "ARG001 first=27 count=4 sent=4"}));
    EXPECT_EQ(link->GetLastSample(), 30);

    // Read directly, the block keeps what fits its buffer and says so.
    BYTE buffer[2 * kRecordBytes + 10] = {};
    int nRecords = -1;
    int nBytes = -1;
    ASSERT_EQ(link->RdSampleBlock(1, 5, nRecords, nBytes, buffer, static_cast<int>(sizeof(buffer))), 1);
    EXPECT_EQ(nRecords, 2);
    EXPECT_EQ(nBytes, 2 * kRecordBytes);
    EXPECT_EQ(SamplesOf(std::string(reinterpret_cast<char*>(buffer), 2 * kRecordBytes)).ids, Ids(1, 1, 2));
}

// A later upload of the same file starts after the last sample taken, unless
// that was sample 1 or the file holds no more than that.
TEST_F(SontekLinkTest, LaterUploadResumesAfterTheLastSample)
{
    struct Case {
        const char* file;
        int nFirstLast;
        std::string secondBatch;
        std::vector<int> secondIds;
    } const cases[] = {
        {"ARG001:9+3", 9, "ARG001 first=10 count=3 sent=3", Ids(1, 10, 12)},
        {"ARG001:1+5", 1, "ARG001 first=1 count=6 sent=6", Ids(1, 1, 6)},
        {"ARG001:4+0", 4, "ARG001 first=1 count=4 sent=4", Ids(1, 1, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_NO_FATAL_FAILURE(Open({"--file", c.file}));
        if (IsSkipped())
            return;
        int nResult = 0;
        Upload("ARG001", nResult);
        ASSERT_EQ(nResult, 1) << shell.diag;
        ASSERT_EQ(link->GetLastSample(), c.nFirstLast);
        const SampleRun run = SamplesOf(Upload("ARG001", nResult));
        ASSERT_EQ(nResult, 1) << shell.diag;
        EXPECT_EQ(sim->EventsAfter("RSB ").back(), c.secondBatch);
        EXPECT_EQ(run.ids, c.secondIds);
    }
}

// The sync byte is the file reader's to check; a short length, a bad sum or
// a record cut off fail the batch, which is asked for again.
TEST_F(SontekLinkTest, BadSampleRecordsFailTheirBatch)
{
    struct Case {
        const char* fault;
        int nResult;
        const char* diag;
        int nBatches;
    } const cases[] = {
        {"sync@2", 1, nullptr, 1},
        {"sum8@2x1", 1, "Fail chksum: calc=", 2},
        {"cut@2x1", 1, " Fail getting data rec body", 2},
        {"length=2@2x1", 1, " Bad data rec length 2", 2},
        {"sum8@2", 0, "Retry 2\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:4", "--fault", c.fault}));
        if (IsSkipped())
            return;
        BYTE buffer[CCommSontek::kSampleBlockBytes] = {};
        int nRecords = -1;
        int nBytes = -1;
        ASSERT_EQ(link->SendCmd("od ARG001", 670), 1);
        ASSERT_EQ(link->WaitPrompt(995), 1);
        EXPECT_EQ(link->RdSampleBlock(1, 4, nRecords, nBytes, buffer), c.nResult) << shell.diag;
        EXPECT_EQ(nRecords, c.nResult ? 4 : 0);
        EXPECT_EQ(nBytes, c.nResult ? 4 * kRecordBytes : 0);
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        }
        EXPECT_EQ(sim->CountEvents("RSB "), c.nBatches);
        if (c.nResult) {
            EXPECT_EQ(SamplesOf(std::string(reinterpret_cast<char*>(buffer), nBytes)).ids, Ids(1, 1, 4));
        }
    }
}

// Replies the link cannot read fail their query and leave its outputs.
TEST_F(SontekLinkTest, UnreadableRepliesFailTheirQuery)
{
    struct Case {
        const char* fault;
        std::function<int(CCommSontek&)> call;
        const char* diag;
    } const cases[] = {
        {"badvalue@si", [](CCommSontek& l) { int n = 7; return l.RdLogInterval(n) + (n == 7 ? 0 : 10); }, "  Bad value"},
        {"badvalue@ai", [](CCommSontek& l) { int n = 7; return l.RdAvgInterval(n) + (n == 7 ? 0 : 10); }, "  Bad value"},
        {"badvalue@ns",
         [](CCommSontek& l) {
             CFile unopened;
             return l.UploadFileSamples(unopened, "ARG001", 0);
         },
         " Invalid ns tok"},
        {"badvalue@show",
         [](CCommSontek& l) {
             int nBeams = 7;
             int bTemp = 7;
             return l.RdConfig(nBeams, bTemp) + (nBeams == 7 && bTemp == 7 ? 0 : 10);
         },
         nullptr},
        // Nothing opened: the "ns" reply has no seventh word.
        {nullptr,
         [](CCommSontek& l) {
             CFile unopened;
             return l.UploadFileSamples(unopened, "NOSUCH", 0);
         },
         " NUL ns tok"},
        {"norule",
         [](CCommSontek& l) {
             CStringArray files;
             return l.RdDirectory(files);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault != nullptr ? c.fault : "no fault");
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open(c.fault != nullptr ? std::vector<std::string>{"--fault", c.fault}
                                                        : std::vector<std::string>{}));
        if (IsSkipped())
            return;
        EXPECT_EQ(c.call(*link), 0) << shell.diag;
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        }
        EXPECT_FALSE(sim->HasEvent("RSB "));
    }
}

// The whole recorder, newest file first, into one output file; the count is
// what reached it, also when a later file fails.
TEST_F(SontekLinkTest, PollLogDataUploadsEveryFile)
{
    const std::string path = dir / "poll.bin";
    ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:12", "--file", "ARG002:5"}));
    if (IsSkipped())
        return;
    SSontekPollArgs args;
    args.m_strOutputPath = path.c_str();
    ASSERT_EQ(link->PollLogData(args), 1) << shell.diag;
    EXPECT_EQ(args.m_nSamples, 17);
    std::vector<int> expected = Ids(2, 1, 5);
    const std::vector<int> first = Ids(1, 1, 12);
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(SamplesOf(ReadAll(path)).ids, expected);
    EXPECT_EQ(link->GetLastSample(), 12);

    // Record 8 of every file is always bad: the newest file's first batch
    // arrives, its second does not, and the older file is not reached.
    ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:12", "--file", "ARG002:12", "--fault", "sum8@8"}));
    EXPECT_EQ(link->PollLogData(args), 0);
    EXPECT_EQ(args.m_nSamples, 6);
    EXPECT_EQ(SamplesOf(ReadAll(path)).ids, Ids(2, 1, 6));
    EXPECT_TRUE(shell.DiagHas("FAIL\r\n"));
    EXPECT_FALSE(sim->HasEvent("OPEN ARG001"));

    // An empty recorder is no failure and leaves no file.
    std::filesystem::remove(path);
    ASSERT_NO_FATAL_FAILURE(Open({"--no-files"}));
    args.m_nSamples = 99;
    EXPECT_EQ(link->PollLogData(args), 1);
    EXPECT_EQ(args.m_nSamples, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A deployed meter answers CR with "$" and "o" with one record; a record
// that fails is asked for once more, and a missing "$" does not stop it.
TEST_F(SontekLinkTest, LivePollTakesOneRecord)
{
    struct Case {
        std::vector<std::string> args;
        int nResult;
        const char* diag;
        int nPolls;
    } const cases[] = {
        {{"--start", "deployed"}, 1, "  Found $ prompt", 1},
        {{"--start", "deployed", "--fault", "sum8@1x1"}, 1, "Fail chksum: calc=", 2},
        {{"--start", "deployed", "--fault", "cut@1x1"}, 1, " Fail getting data rec body", 2},
        {{"--start", "deployed", "--fault", "sum8@1", "--fault", "sum8@2"}, 0, "Fail chksum: calc=", 2},
        {{"--start", "deployed", "--fault", "nodollar"}, 1, "  Missing $ prompt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open(c.args));
        if (IsSkipped())
            return;
        BYTE record[CCommSontek::kMaxSampleRecord] = {};
        EXPECT_EQ(link->PollLastSamp(record), c.nResult) << shell.diag;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        EXPECT_EQ(sim->CountEvents("POLL "), c.nPolls);
        if (c.nResult) {
            EXPECT_EQ(record[1], kRecordBytes);
            EXPECT_EQ(SontekChecksum8(record, kRecordBytes - 1), record[kRecordBytes - 1]);
        }
    }
}

TEST_F(SontekLinkTest, DeployFormatAndPowerOff)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:3"}));
    if (IsSkipped())
        return;
    int nResult = 0;
    Upload("ARG001", nResult);
    ASSERT_EQ(link->GetLastSample(), 3);
    ASSERT_EQ(link->FormatFlash(), 1) << shell.diag;
    EXPECT_TRUE(sim->WaitEvent("FORMAT", kSontekEventMs));
    EXPECT_EQ(link->GetLastSample(), -1);
    EXPECT_TRUE(link->GetCurFile().IsEmpty());
    CStringArray files;
    ASSERT_EQ(link->RdDirectory(files), 1);
    EXPECT_EQ(files.GetSize(), 0);

    ASSERT_EQ(link->Deploy(), 1) << shell.diag;
    EXPECT_TRUE(sim->WaitEvent("DEPLOY", kSontekEventMs));

    ASSERT_NO_FATAL_FAILURE(Open({}));
    ASSERT_EQ(link->PowerOff(), 1) << shell.diag;
    EXPECT_TRUE(sim->WaitEvent("POWEROFF", kSontekEventMs));
}

// ---------------------------------------------------------------- file copy

class SontekCopyTest : public SontekLinkTest {
protected:
    std::string Local() const { return dir / "ARG001.arg"; }
    int Copy(BOOL bProgress = FALSE) { return link->UploadFile(Local().c_str(), "ARG001", bProgress); }
    int CopySize() const
    {
        const std::vector<std::string> sizes = sim->EventsAfter("DOWNLOAD ARG001 size=");
        return sizes.empty() ? -1 : std::stoi(sizes.front());
    }
};

TEST_F(SontekCopyTest, FileArrivesRecordByRecord)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:20", "--chunk", "300", "--fault", "sum16@2x1"}));
    if (IsSkipped())
        return;
    std::vector<int> positions;
    SetDownloadProgressFactory([&](LPCTSTR caption) {
        EXPECT_STREQ(caption, "Downloading Argonaut data file...");
        return std::make_unique<CRecordingProgress>(positions, nullptr);
    });
    ASSERT_EQ(Copy(TRUE), 1) << shell.diag;
    const std::string copied = ReadAll(Local());
    ASSERT_EQ(static_cast<int>(copied.size()), CopySize());
    // The file's first header: its id, a version and its size.
    EXPECT_EQ(copied.substr(0, 4), std::string("\x40\x02\x60\x00", 4));
    // The record with the bad sum came again, once.
    EXPECT_EQ(sim->CountEvents("RESEND 2"), 1);
    EXPECT_TRUE(shell.DiagHas("CCommSontek::rxRecord(): fail checksum.  Retry!"));
    EXPECT_TRUE(sim->WaitEvent("DONE", kSontekEventMs));
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 0);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_LE(positions.back(), 100);
    EXPECT_GT(positions.back(), 80);
}

// Every failure of a copy still ends the meter's copy mode once it began,
// and leaves the earlier local copy as it was.
TEST_F(SontekCopyTest, BadRecordsFailTheCopy)
{
    struct Case {
        const char* fault;
        const char* diag;
        bool done;
    } const cases[] = {
        {"sum16@1", "CCommSontek::rxRecord(): fail checksum.  Retry!", true},
        {"desc=30", "Failed recv FileDescRec.  Recv size=30", true},
        {"biglen=2600@1", "CCommSontek::rxRecord(): Packet len too big: 2600", true},
        {"biglen=2100@1", "CCommSontek::rxRecord(): Packet len too big: 2100", true},
        {"biglen=3@1", "CCommSontek::rxRecord(): Packet len too small: 3", true},
        {"tcut@1", "CCommSontek::rxRecord(): Recv record timeout.", true},
        {"noc", "Fail wait for 'c'.", false},
        {"nook@download", "Fail wait for OK.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        shell.diag.clear();
        std::ofstream(Local(), std::ios::binary) << "earlier copy";
        ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:20", "--chunk", "300", "--fault", c.fault}));
        if (IsSkipped())
            return;
        EXPECT_EQ(Copy(), 0);
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        if (c.done) {
            EXPECT_TRUE(sim->WaitEvent("DONE", kSontekEventMs));
        }
        EXPECT_EQ(ReadAll(Local()), "earlier copy");
        if (!c.done)
            continue;
        // The meter has left its copy mode: it takes commands again.
        link->WriteStringNoWait("si\r");
        EXPECT_TRUE(sim->WaitEvent("CMD si", kSontekEventMs));
        EXPECT_EQ(sim->CountEvents("DONE"), 1);
    }
}

TEST_F(SontekCopyTest, CancelStopsTheCopy)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--file", "ARG001:20", "--chunk", "200"}));
    if (IsSkipped())
        return;
    std::vector<int> positions;
    SetDownloadProgressFactory([&](LPCTSTR) {
        return std::make_unique<CRecordingProgress>(positions, [&] { return positions.size() >= 3; });
    });
    EXPECT_EQ(Copy(TRUE), 0);
    EXPECT_TRUE(sim->WaitEvent("DONE", kSontekEventMs));
    EXPECT_EQ(sim->CountEvents("RECORD "), 3);
    EXPECT_FALSE(std::filesystem::exists(Local()));
}

// ---------------------------------------------------------------- waking

// A pseudo-terminal carries no break: the port records the break asked of
// it, and the meter that stands in for it takes the quiet line after the
// opening as the break.
TEST_F(SontekLinkTest, LocalBreakGoesToThePort)
{
    struct Case {
        std::vector<std::string> args;
        int nResult;
        int nBreakEvents;
    } const cases[] = {
        {{"--start", "off", "--break-after-open", "200"}, 1, 1},
        {{"--start", "off"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nResult);
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open(c.args));
        if (IsSkipped())
            return;
        EXPECT_EQ(link->EnterCmdMode(0), c.nResult);
        EXPECT_TRUE(shell.DiagHas("Sending local break...")) << shell.diag;
        ASSERT_NE(link->GetSerialPort(), nullptr);
        EXPECT_EQ(link->GetSerialPort()->GetBreakRequestCount(), 1);
        EXPECT_EQ(link->GetSerialPort()->GetLastBreakMs(), 300u);
        EXPECT_EQ(sim->CountEvents("BREAK"), c.nBreakEvents);
        if (c.nResult == 1) {
            EXPECT_TRUE(sim->HasEvent("BREAK open"));
            EXPECT_EQ(link->SaveSetup(), 1) << shell.diag;
        }
    }
}

// Behind a modem the meter wakes on "+++" and a carriage return.
TEST_F(SontekLinkTest, ModemRoadWakesWithPlusSigns)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--start", "off"}));
    if (IsSkipped())
        return;
    chain.GetConnection(0)->SetType(CONN_LANDLINE);
    EXPECT_EQ(link->EnterCmdMode(0), 1) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Sending +++...")) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("BREAK plus"));
    EXPECT_EQ(link->SaveSetup(), 1);
}

// Behind a logger the logger is asked for the break on its port.
TEST_F(SontekLinkTest, RouteAsksTheLoggerForTheBreak)
{
    CSimLink logger;
    std::string error;
    ASSERT_TRUE(logger.Start({"--device", "addr=1"}, error)) << error;
    CCommOption routed;
    auto* pHop = new CCommConnection(CONN_PELK_ROUTE);
    pHop->SetNumber("1 2");
    routed.AddConnection(pHop);
    CCommSontek routedLink;
    CCommPortInfo info;
    logger.FillPortInfo(info);
    info.SetCommOption(&routed);
    ASSERT_TRUE(OpenCommLink(&routedLink, &routed, info, nullptr));
    int nFirstPort = 0;
    int nError = 0;
    BOOL bNoAction = FALSE;
    ASSERT_TRUE(OpenConnection(nFirstPort, nError, bNoAction, &routedLink, &routed, info, nullptr)) << nError;
    // No meter hangs on the logger's port here, so no prompt follows.
    EXPECT_EQ(routedLink.EnterCmdMode(0), 0);
    EXPECT_TRUE(shell.DiagHas("Sending remote break...")) << shell.diag;
    EXPECT_TRUE(logger.sim.WaitEvent("REMOTEBREAK 1 30", kSontekEventMs));
    EXPECT_EQ(logger.sim.CountEvents("REMOTEBREAK"), 1);
}

// The logger's remote break wakes a meter on the logger's port.
TEST_F(SontekLinkTest, RemoteBreakWakesTheRoutedMeter)
{
    // The logger simulator hosts the meter of the SonTek simulator.
    if (!std::filesystem::exists(SimScript()))
        GTEST_SKIP() << "the SonTek meter simulator is not in this tree";
    CSimLink logger;
    std::string error;
    ASSERT_TRUE(logger.Start({"--device", "addr=1", "--device", "kind=sontek,behind=1/2,file=ARG001:8"}, error))
        << error;
    CCommOption routed;
    auto* pHop = new CCommConnection(CONN_PELK_ROUTE);
    pHop->SetNumber("1 2");
    routed.AddConnection(pHop);
    CCommSontek routedLink;
    CCommPortInfo info;
    logger.FillPortInfo(info);
    info.SetCommOption(&routed);
    ASSERT_TRUE(OpenCommLink(&routedLink, &routed, info, nullptr));
    int nFirstPort = 0;
    int nError = 0;
    BOOL bNoAction = FALSE;
    ASSERT_TRUE(OpenConnection(nFirstPort, nError, bNoAction, &routedLink, &routed, info, nullptr)) << nError;
    EXPECT_EQ(routedLink.EnterCmdMode(0), 1) << shell.diag;
    EXPECT_TRUE(logger.sim.HasEvent("REMOTEBREAK 1 30"));
    EXPECT_TRUE(logger.sim.HasEvent("BREAK remote"));
    // Commands reach the meter in the logger's buffered sends; its replies
    // come back on the line.
    int nSeconds = 0;
    EXPECT_EQ(routedLink.RdAvgInterval(nSeconds), 1) << shell.diag;
    EXPECT_EQ(nSeconds, 60); // the simulator's averaging interval
    EXPECT_TRUE(logger.sim.HasEvent("SNDBUF 1 6169")); // "ai"
}

} // namespace
