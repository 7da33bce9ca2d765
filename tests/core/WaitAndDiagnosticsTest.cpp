#include "core/CCountedBuf.h"
#include "core/CDebugObj.h"
#include "core/CErrHandler.h"
#include "core/CLogFile.h"
#include "core/CTickTimer.h"
#include "core/SleepWithMessages.h"
#include "platform/win/MessagePump.h"

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/stat.h>

// A pump that simply counts and sleeps through the default pump, without
// touching the registration.
class CCountingPump : public CMessagePump {
public:
    explicit CCountingPump(CMessagePump& inner) : m_inner(inner) {}
    BOOL WaitEvents(int fd, DWORD timeoutMs) override
    {
        ++calls;
        if (timeoutMs > 0)
            ++blockingCalls;
        if (calls == actionOnCall && action) {
            // An event came in and was dispatched: the pump returns early.
            action();
            return FALSE;
        }
        return m_inner.WaitEvents(fd, timeoutMs);
    }
    int calls = 0;
    int blockingCalls = 0;
    int actionOnCall = -1;
    std::function<void()> action;

private:
    CMessagePump& m_inner;
};

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_default = &AfxGetMessagePump(); // the blocking default
        m_pump = std::make_unique<CCountingPump>(*m_default);
        AfxSetMessagePump(m_pump.get());
    }
    void TearDown() override { AfxSetMessagePump(nullptr); }

    CCoreTestShell shell;
    CMessagePump* m_default = nullptr;
    std::unique_ptr<CCountingPump> m_pump;
};

TEST_F(WaitTest, ZeroTimeReturnsAtOnceWithoutPumping)
{
    EXPECT_EQ(SleepWithMessages(0), 1);
    EXPECT_EQ(m_pump->calls, 0);
    EXPECT_EQ(shell.idleRuns, 0);
}

TEST_F(WaitTest, PendingQuitEndsTheWaitAtOnceAndStaysPending)
{
    shell.quitPending = TRUE;
    EXPECT_EQ(SleepWithMessages(60000), 0);
    EXPECT_EQ(m_pump->calls, 0);
    EXPECT_EQ(SleepWithMessages(60000), 0);
    EXPECT_EQ(MessageLoop(), 1);
}

TEST_F(WaitTest, CloseArrivingDuringTheWaitCancelsIt)
{
    // The close request comes in while the wait sleeps in the pump (the
    // first call only dispatches what is already pending).
    m_pump->actionOnCall = 2;
    m_pump->action = [this] { shell.quitPending = TRUE; };
    EXPECT_EQ(SleepWithMessages(5000), 0);
    EXPECT_EQ(m_pump->calls, 2);
}

TEST_F(WaitTest, QuietWaitRunsOutItsTimeWithoutSpinning)
{
    EXPECT_EQ(SleepWithMessages(40), 1);
    EXPECT_GE(shell.idleRuns, 1);
    // It sleeps in the pump until the deadline instead of polling.
    EXPECT_LE(m_pump->blockingCalls, 5);
    EXPECT_EQ(MessageLoop(), 0);
}

TEST(TickTimer, ExpiresAcrossTheWrapOfTheTickCount)
{
    struct Case {
        DWORD start;
        DWORD timeout;
        DWORD now;
        bool expired;
    };
    const Case cases[] = {
        {1000, 100, 1000, false},
        {1000, 100, 1099, false},
        {1000, 100, 1100, true},
        {0xFFFFFFF0u, 100, 0xFFFFFFFFu, false},
        {0xFFFFFFF0u, 100, 0x00000010u, false}, // 32 ms after the start, past the wrap
        {0xFFFFFFF0u, 100, 0x00000053u, false}, // 99 ms
        {0xFFFFFFF0u, 100, 0x00000054u, true},  // 100 ms
        {0xFFFFFFF0u, 0, 0xFFFFFFF0u, true},
    };
    for (const Case& c : cases) {
        CTickTimer timer;
        timer.StartAt(c.timeout, c.start);
        EXPECT_EQ(timer.IsExpiredAt(c.now), c.expired) << std::hex << c.start << " " << c.now;
    }
    CTickTimer timer;
    timer.StartAt(100, 0xFFFFFFF0u);
    EXPECT_EQ(timer.GetRemainingAt(0x10u), 68u);
    EXPECT_EQ(timer.GetRemainingAt(0x60u), 0u);
}

TEST(TickTimer, RealTimerIsNotExpiredAtOnce)
{
    CTickTimer timer(60000);
    EXPECT_FALSE(timer.IsExpired());
    CTickTimer zero(0);
    EXPECT_TRUE(zero.IsExpired());
}

TEST(ReplaceNonPrintable, FiltersAndCuts)
{
    struct Case {
        const char* in;
        int maxLen;
        const char* out;
    };
    const Case cases[] = {
        {"50%\x01", 0, "50^@"},
        {"abcdef", 3, "ab"},
        {"a\x7F\x80\xFFz", 0, "a@@@z"},
        {"tab\there", 0, "tab@here"},
        {"short", 256, "short"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.in);
        char* end = ReplaceNonPrintable(buffer, c.maxLen);
        EXPECT_STREQ(buffer, c.out);
        EXPECT_EQ(*end, '\0');
        EXPECT_EQ(end, buffer + std::strlen(c.out));
    }
}

class DebugObjTest : public ::testing::Test {
protected:
    CCoreTestShell shell;
    CDebugObj& dbg = shell.debugObj;
};

TEST_F(DebugObjTest, DiagnosticTextOnlyWhileTheSettingIsOn)
{
    CCountedBuf buf(4);
    buf.GetBuffer()[0] = 0x01;
    buf.GetBuffer()[1] = 0xAB;
    buf.SetCount(2);

    // Each diagnostic operation with what it shows while the setting is on.
    struct Op {
        const char* name;
        std::function<void()> run;
        const char* shown;
    };
    const Op ops[] = {
        {"DiagPrintf", [&] { dbg.DiagPrintf("v=%d;", 5); }, "v=5;"},
        {"DiagLine", [&] { dbg.DiagLine("line"); }, "line\r\n"},
        {"DiagLineId", [&] { dbg.DiagLineId(62597); }, "Data buffer full.\r\n"},
        {"DiagMsgId", [&] { dbg.DiagMsgId(62691); }, "Comm timeout."},
        {"DiagDataBufferFull", [&] { dbg.DiagDataBufferFull(); }, "Data buffer full."},
        {"DiagSourceMsg", [&] { dbg.DiagSourceMsg("bad", "C:\\src\\Reader.cpp", 42); },
         "bad (file: Reader.cpp; line: 42)\r\n"},
        {"DiagHexDump", [&] { dbg.DiagHexDump(buf.GetBuffer(), 2); }, "01 AB "},
        {"DiagHexDumpBufLine", [&] { dbg.DiagHexDumpBufLine(buf); }, "01 AB \r\n"},
    };
    for (const Op& op : ops) {
        shell.diag.clear();
        shell.logDiagnosticData = FALSE;
        op.run();
        EXPECT_EQ(shell.diag, "") << op.name;
        shell.logDiagnosticData = TRUE;
        op.run();
        EXPECT_EQ(shell.diag, op.shown) << op.name;
    }

    shell.logDiagnosticData = FALSE;
    dbg.ClearDiag();
    EXPECT_EQ(shell.clears, 0);
    shell.logDiagnosticData = TRUE;
    dbg.ClearDiag();
    EXPECT_EQ(shell.clears, 1);
}

TEST_F(DebugObjTest, OutsideTextIsShownAsDataNeverAsAFormat)
{
    // A file name from a device or a mail holding conversions.
    const char* outside = "rep%s%n%d%%.csv";
    dbg.DiagLine(outside);
    EXPECT_EQ(shell.diag, std::string(outside) + "\r\n");
    shell.diag.clear();
    dbg.DiagPrintf(outside);
    EXPECT_EQ(shell.diag, outside);
    shell.diag.clear();
    dbg.DiagPrintf("Copy '%s' failed", outside);
    EXPECT_EQ(shell.diag, std::string("Copy '") + outside + "' failed");

    ShowOrDiagMessage(outside, FALSE, MB_OK);
    EXPECT_NE(shell.diag.find(std::string(outside) + "\r\n"), std::string::npos);
    EXPECT_TRUE(shell.boxes.empty());
    ShowOrDiagMessage(outside, TRUE, MB_OK);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], outside);
}

TEST_F(DebugObjTest, LongFormattedTextIsCutNotOverrun)
{
    std::string big(3000, 'x');
    dbg.DiagPrintf("%s", big.c_str());
    EXPECT_EQ(shell.diag.size(), static_cast<size_t>(CDebugObj::MaxFormatted));
}

TEST_F(DebugObjTest, StatusAlwaysDebugOutputOnlyWithTheSwitch)
{
    shell.logDiagnosticData = FALSE;
    dbg.StatusPrintf("Reading %d", 3);
    dbg.StatusMsgId(62690);
    dbg.DebugStatusPrintf("hidden");
    dbg.DebugStatusMsgId(62690);
    dbg.DebugMsgBox("hidden %d", 1);
    dbg.DebugMsgBoxId(62690);
    dbg.DebugModbusErrorBox("Sonde", -5);
    EXPECT_EQ(shell.status, (std::vector<std::string>{"Reading 3", "User cancelled."}));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(dbg.IsEnabled(), 0);

    dbg.SetEnabled(1);
    dbg.DebugStatusPrintf("shown %d", 2);
    dbg.DebugMsgBox("box %s", "x");
    dbg.DebugMsgBoxId(62691);
    dbg.DebugModbusErrorBox("Sonde", -5);
    EXPECT_EQ(shell.status.back(), "shown 2");
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"box x", "Comm timeout.",
                                                     "Sonde - Error receiving Modbus respond.  Ecode=-5"}));
    for (UINT type : shell.boxTypes)
        EXPECT_EQ(type, MB_OK);
}

TEST(ErrHandler, TextsOfTheCodes)
{
    const std::pair<int, const char*> cases[] = {
        {0, "No error."},
        {1, "Comm timeout."},
        {2, "User cancelled."},
        {3, "ERROR receiving Phone number"},
        {4, "ERROR reading file header"},
        {5, "Unknown error."},
        {-1, "Unknown error."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_STREQ(CErrHandler(code).GetErrorText(), text) << code;
}

class LogFileTest : public ::testing::Test {
protected:
    CCoreTempDir dir;
    CCoreTestShell shell;
    CLogFile& log = shell.logFile;
};

TEST_F(LogFileTest, DisabledLogDoesNotTouchTheFile)
{
    log.SetFileName((dir / "quorix.log").c_str());
    log.LogStart();
    log.Log("x");
    log.LogPrintf("%d", 1);
    struct stat st {};
    EXPECT_NE(::stat((dir / "quorix.log").c_str(), &st), 0);
}

TEST_F(LogFileTest, EveryLineStartsWithTheTimeStamp)
{
    log.SetFileName("quorix.log"); // a bare name lands in the program folder
    log.SetEnabled(TRUE);
    log.LogStart();
    log.Log("plain %s text");
    log.LogText("no end ");
    log.Log("joined");
    log.LogPrintf("n=%d s=%s", 7, "%d");
    log.LogPrintf("100%% as is");
    log.LogId(62691);
    log.LogStop();
    EXPECT_FALSE(log.IsOpen());

    std::string content = CCoreTempDir::ReadFile(dir / "quorix.log");
    const std::string stamp = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d  )";
    std::vector<std::string> bodies;
    std::istringstream lines(content);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << line;
        line.pop_back();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex(stamp + "(.*)"))) << line;
        bodies.push_back(m[1]);
    }
    EXPECT_EQ(count, 7);
    ASSERT_EQ(bodies.size(), 7u);
    EXPECT_EQ(bodies[0], "============ A p p l i c a t i o n   S T A R T =============");
    EXPECT_EQ(bodies[1], "plain %s text");
    EXPECT_TRUE(std::regex_match(bodies[2], std::regex("no end " + stamp + "joined")));
    EXPECT_EQ(bodies[3], "n=7 s=%d");
    EXPECT_EQ(bodies[4], "100%% as is");
    EXPECT_EQ(bodies[5], "Comm timeout.");
    EXPECT_EQ(bodies[6], "------------  A p p l i c a t i o n   S T O P  -------------");
}

TEST_F(LogFileTest, UnwritableLogDropsEntriesQuietly)
{
    log.SetFileName((dir / "missing-folder/quorix.log").c_str());
    log.SetEnabled(TRUE);
    EXPECT_EQ(log.BeginEntry(), 0);
    log.Log("dropped");
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_FALSE(log.IsOpen());
}

TEST_F(LogFileTest, AppendsToAnExistingLog)
{
    CCoreTempDir::WriteFile(dir / "quorix.log", "old line\r\n");
    log.SetFileName((dir / "quorix.log").c_str());
    log.SetEnabled(TRUE);
    log.Log("new");
    std::string content = CCoreTempDir::ReadFile(dir / "quorix.log");
    EXPECT_EQ(content.rfind("old line\r\n", 0), 0u);
    EXPECT_EQ(content.substr(content.size() - 5), "new\r\n");
}
