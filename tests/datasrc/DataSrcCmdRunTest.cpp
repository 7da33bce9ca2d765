// Carrying out queued commands around an interrogation: what the interval
// command writes, its attempts and pauses, its states and texts, and where
// in an interrogation the queue runs. The device is a parameter source whose
// configuration writes answer as the test says.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcCmd.h"

#include "DataSrcTestDoubles.h"

#include "drivers/korvane/loggers/CKorvaneConfig.h"

#include "comm/CProgressBoxFactory.h"
#include "model/CWrDevConfigContext.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace datasrctest;
using Clock = std::chrono::steady_clock;
using DataSrcCmdRunCtx = CInterogateDevContext;

// The pause after a failed attempt as the steady clock sees it: the wait
// counts whole milliseconds of the tick count, so it may start just before a
// tick and end up to a millisecond early.
constexpr auto kShortestPause = std::chrono::milliseconds(CDataSrcCmd::kRetryPauseMs - 1);

// What the boxes the command opened showed and how they ended.
struct BoxLog {
    int opened = 0;
    int closed = 0;
    std::vector<std::string> lines;
    // Pressed before the next attempt's answer is checked.
    bool pressCancel = false;
};

class CTestBox : public CProgressDisplay {
public:
    explicit CTestBox(BoxLog& log) : m_log(log) { ++m_log.opened; }
    ~CTestBox() override { ++m_log.closed; }

    BOOL CheckCancel() override { return m_log.pressCancel ? TRUE : FALSE; }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override {}
    void SetCancel() override { m_log.pressCancel = true; }
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int nLine, LPCTSTR text) override { m_log.lines.push_back(std::to_string(nLine) + ":" + text); }
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL) override {}
    BOOL IsProgressWindowVisible() const override { return FALSE; }
    void SetProgressParent(CWnd*) override {}

private:
    BoxLog& m_log;
};

class CTestBoxFactory : public CProgressBoxFactory {
public:
    CTestBoxFactory() { SetProgressBoxFactory(this); }
    ~CTestBoxFactory() override { SetProgressBoxFactory(nullptr); }

    std::unique_ptr<CProgressDisplay> CreateProgressBox() override
    {
        if (!canCreate)
            return nullptr;
        return std::make_unique<CTestBox>(log);
    }

    BoxLog log;
    bool canCreate = true;
};

// One configuration write as the device saw it.
struct DataSrcCmdRunWrite {
    DWORD logInterval = 0;
    DWORD sampleInterval = 0;
    DWORD flags = 0;
    DWORD goesInterval = 0;
    int channels = 0;
    bool hadBox = false;
    Clock::time_point at;
};

// A logger's parameter source: its configuration writes answer with the
// queued results in turn, then with writeResult, and a failed one leaves
// failCode as the application's status code. Interrogations and polls
// answer TRUE, or with their own code when interrogateResult is off.
class CWriteParmSrc : public CBaseParmSrc {
public:
    explicit CWriteParmSrc(CTestAcquisitionServices& services) : m_services(services)
    {
        config.SetLoggerAttached(FALSE);
        config.m_dwLogInterval = 1800;
        config.m_dwSampleInterval = 600;
        config.m_dwFlags = CKorvaneConfig::FlagConfigRead | CKorvaneConfig::FlagSyncClock |
                           CKorvaneConfig::FlagResetRain | CKorvaneConfig::FlagEraseMemory;
        config.m_Channels.m_dwGOESInterval = 15;
        config.m_Channels.Add(new C420maConfig);
        m_pDevConfig = &config;
    }
    ~CWriteParmSrc() override { m_pDevConfig = nullptr; }

    BOOL wrDevConfig(CWrDevConfigContext* pContext) override
    {
        calls += "write;";
        auto* pNew = dynamic_cast<CKorvaneConfig*>(pContext->m_pDevConfig);
        if (pNew == nullptr)
            return FALSE;
        DataSrcCmdRunWrite write;
        write.logInterval = pNew->m_dwLogInterval;
        write.sampleInterval = pNew->m_dwSampleInterval;
        write.flags = pNew->m_dwFlags;
        write.goesInterval = pNew->m_Channels.m_dwGOESInterval;
        write.channels = pNew->m_Channels.GetSize();
        write.hadBox = pContext->m_pMsgDlg != nullptr;
        write.at = Clock::now();
        writes.push_back(write);
        BOOL bResult = writeResult;
        if (!writeResults.empty()) {
            bResult = writeResults.front();
            writeResults.erase(writeResults.begin());
        }
        if (!bResult)
            m_services.SetAcqStatusCode(failCode);
        return bResult;
    }
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override
    {
        calls += "interrogate;";
        if (!interrogateResult)
            m_services.SetAcqStatusCode(interrogateCode);
        return interrogateResult;
    }
    BOOL PollNLogDevData(CInterogateDevContext* /*pContext*/) override
    {
        calls += "poll;";
        return TRUE;
    }

    CKorvaneConfig config;
    std::string calls;
    std::vector<DataSrcCmdRunWrite> writes;
    std::vector<BOOL> writeResults;
    BOOL writeResult = TRUE;
    int failCode = 0;
    BOOL interrogateResult = TRUE;
    int interrogateCode = 0;

private:
    CTestAcquisitionServices& m_services;
};

class CCmdDataSrc : public CBaseDataSrc {
public:
    explicit CCmdDataSrc(CBaseParmSrc* pParmSrc)
    {
        m_pParmSrc = pParmSrc;
        m_bInitialized = 1;
        SetName("Lake");
    }
    ~CCmdDataSrc() override { m_pParmSrc = nullptr; }
};

class DataSrcCmdRun : public ::testing::Test {
protected:
    // Interrogates as the user does: a forced interrogation.
    BOOL Interrogate()
    {
        DataSrcCmdRunCtx context;
        context.m_bManual = 1;
        return dataSrc.checkPollNLogData(&context);
    }

    CDataSrcCmd& Queue(std::initializer_list<DWORD> list)
    {
        EXPECT_TRUE(dataSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList(list)));
        return *dataSrc.GetCommand(0);
    }

    int CountDiag(const std::string& text) const
    {
        int count = 0;
        for (auto at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    CCoreTestShell shell;
    CTestAcquisitionServices services;
    CTestAppSettings settings;
    CTestScheduleFactory schedules;
    CTestBoxFactory boxes;
    CWriteParmSrc parmSrc{services};
    CCmdDataSrc dataSrc{&parmSrc};
};

// An interval of 15 minutes is queued as 900 seconds: both intervals of a
// copy of the logger's configuration become 900, and the copy asks for no
// clock, rain or memory action; everything else is the logger's own.
TEST_F(DataSrcCmdRun, IntervalCommandWritesBothIntervalsAndNothingElse)
{
    CDataSrcCmd& cmd = Queue({CDataSrcCmd::kRunBefore, 3, 15 * 60});
    EXPECT_TRUE(dataSrc.HasActiveCommandBefore());
    EXPECT_FALSE(dataSrc.HasActiveCommandAfter());
    ASSERT_TRUE(Interrogate());
    ASSERT_EQ(parmSrc.writes.size(), 1u);
    const DataSrcCmdRunWrite& write = parmSrc.writes[0];
    EXPECT_EQ(write.logInterval, 900u);
    EXPECT_EQ(write.sampleInterval, 900u);
    EXPECT_EQ(write.flags, static_cast<DWORD>(CKorvaneConfig::FlagConfigRead));
    EXPECT_EQ(write.goesInterval, 15u) << "the sensor list's settings are the logger's";
    EXPECT_EQ(write.channels, 1);
    EXPECT_TRUE(write.hadBox);
    EXPECT_EQ(parmSrc.config.m_dwLogInterval, 1800u) << "the source's own configuration is the driver's to change";

    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateDone);
    EXPECT_FALSE(cmd.IsActive());
    EXPECT_FALSE(dataSrc.HasActiveCommand());
    EXPECT_EQ(boxes.log.lines, (std::vector<std::string>{"0:CmdQ - Setting Device",
                                                         "1:Updating Pelk log and sample interval.",
                                                         "2:Please wait."}));
    EXPECT_EQ(boxes.log.opened, 1);
    EXPECT_EQ(boxes.log.closed, 1);
    EXPECT_TRUE(shell.DiagHas("CmdQ: Successfully set log and sample intervals (try 0 of 3).\r\n")) << shell.diag;

    // Done stays queued and runs no more.
    ASSERT_TRUE(Interrogate());
    EXPECT_EQ(parmSrc.writes.size(), 1u);
    EXPECT_EQ(dataSrc.GetCommand(0), &cmd);
}

TEST_F(DataSrcCmdRun, CommandsRunBeforeOrAfterTheUploadAndOnlyOnInterrogations)
{
    const struct {
        const char* name;
        DWORD runWhen;
        int flags;
        BOOL manual;
        const char* calls;
    } cases[] = {
        {"before", CDataSrcCmd::kRunBefore, 0, TRUE, "write;interrogate;"},
        {"after", CDataSrcCmd::kRunAfter, 0, TRUE, "interrogate;write;"},
        {"after, on a requested poll", CDataSrcCmd::kRunAfter, DataSrcCmdRunCtx::kSampleRequested, FALSE, "poll;"},
        {"before, on a requested log", CDataSrcCmd::kRunBefore, DataSrcCmdRunCtx::kLogRequested, FALSE, "poll;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dataSrc.ClearCommands();
        parmSrc.calls.clear();
        Queue({c.runWhen, 1, 600});
        DataSrcCmdRunCtx context;
        context.m_nFlags = c.flags;
        context.m_bManual = c.manual;
        ASSERT_TRUE(dataSrc.checkPollNLogData(&context));
        EXPECT_EQ(parmSrc.calls, c.calls);
    }
}

// With retries 3, a logger that never takes the write is tried 3 times at
// each of 3 interrogations, 1345 ms apart, and after each attempt's last
// failure too; then the command gives up and stays in the queue.
TEST_F(DataSrcCmdRun, FailingCommandIsRetriedUntilItGivesUp)
{
    parmSrc.writeResult = FALSE;
    CDataSrcCmd& cmd = Queue({CDataSrcCmd::kRunAfter, 3, 600});
    const auto pause = kShortestPause;
    for (int interrogation = 1; interrogation <= 3; ++interrogation) {
        SCOPED_TRACE("interrogation " + std::to_string(interrogation));
        const std::size_t first = parmSrc.writes.size();
        ASSERT_TRUE(Interrogate()) << "the queue does not change the outcome";
        const Clock::time_point end = Clock::now();
        ASSERT_EQ(parmSrc.writes.size(), first + 3);
        for (std::size_t i = first + 1; i < parmSrc.writes.size(); ++i)
            EXPECT_GE(parmSrc.writes[i].at - parmSrc.writes[i - 1].at, pause);
        EXPECT_GE(end - parmSrc.writes.back().at, pause);
        EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateFailed);
        EXPECT_EQ(cmd.GetFailures(), interrogation);
        EXPECT_EQ(cmd.IsActive(), interrogation < 3 ? TRUE : FALSE);
    }
    EXPECT_EQ(CountDiag("CmdQ: Fail to set log and sample intervals (try 1 of 3).\r\n"), 1);
    EXPECT_EQ(CountDiag("CmdQ: Fail to set log and sample intervals (try 2 of 3).\r\n"), 1);
    EXPECT_EQ(CountDiag("CmdQ: Fail to set log and sample intervals (try 3 of 3).  Giving up!\r\n"), 1);
    EXPECT_EQ(CountDiag("Giving up!"), 1);

    ASSERT_TRUE(Interrogate());
    EXPECT_EQ(parmSrc.writes.size(), 9u) << "given up: no more attempts";
    EXPECT_EQ(dataSrc.GetCommand(0), &cmd);
    EXPECT_EQ(boxes.log.opened, 3);
    EXPECT_EQ(boxes.log.closed, 3);
}

TEST_F(DataSrcCmdRun, LaterAttemptThatSucceedsEndsTheExecution)
{
    parmSrc.writeResults = {FALSE};
    CDataSrcCmd& cmd = Queue({CDataSrcCmd::kRunBefore, 4, 600});
    ASSERT_TRUE(Interrogate());
    ASSERT_EQ(parmSrc.writes.size(), 2u);
    EXPECT_GE(parmSrc.writes[1].at - parmSrc.writes[0].at, kShortestPause);
    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateDone);
    EXPECT_EQ(cmd.GetFailures(), 0);
    EXPECT_TRUE(shell.DiagHas("CmdQ: Successfully set log and sample intervals (try 0 of 4)."));
}

// A Cancel in the box ends the attempts at once; the execution failed.
TEST_F(DataSrcCmdRun, CancelEndsTheAttemptsAndCountsAsAFailure)
{
    parmSrc.writeResult = FALSE;
    boxes.log.pressCancel = true;
    CDataSrcCmd& cmd = Queue({CDataSrcCmd::kRunBefore, 3, 600});
    ASSERT_TRUE(Interrogate());
    EXPECT_EQ(parmSrc.writes.size(), 1u);
    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateFailed);
    EXPECT_EQ(cmd.GetFailures(), 1);
    EXPECT_TRUE(cmd.IsActive());
    EXPECT_EQ(boxes.log.closed, 1);
}

// A close of the program ends the attempts as a Cancel does, without a box
// too.
TEST_F(DataSrcCmdRun, ClosingProgramEndsTheAttempts)
{
    boxes.canCreate = false;
    parmSrc.writeResult = FALSE;
    CDataSrcCmd& cmd = Queue({CDataSrcCmd::kRunBefore, 100, 600});
    shell.quitPending = TRUE;
    DataSrcCmdRunCtx context;
    EXPECT_FALSE(dataSrc.RunCmdsBefore(context));
    EXPECT_EQ(parmSrc.writes.size(), 1u);
    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateFailed);
    EXPECT_EQ(cmd.GetFailures(), 1);
}

TEST_F(DataSrcCmdRun, WithoutABoxTheCommandStillRuns)
{
    boxes.canCreate = false;
    CDataSrcCmd& cmd = Queue({CDataSrcCmd::kRunBefore, 1, 600});
    ASSERT_TRUE(Interrogate());
    ASSERT_EQ(parmSrc.writes.size(), 1u);
    EXPECT_FALSE(parmSrc.writes[0].hadBox);
    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateDone);
}

// Kinds 2 and 3 are queued but never carried out; a command without an
// argument has no interval to set.
TEST_F(DataSrcCmdRun, CommandsThatCannotRunAreSkippedUnchanged)
{
    ASSERT_TRUE(dataSrc.AddCommand(2, CDWordList({CDataSrcCmd::kRunBefore, 3, 600})));
    ASSERT_TRUE(dataSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList({CDataSrcCmd::kRunBefore, 3})));
    DataSrcCmdRunCtx context;
    EXPECT_FALSE(dataSrc.RunCmdsBefore(context));
    EXPECT_TRUE(dataSrc.RunCmdsAfter(context)) << "nothing runs after";
    EXPECT_TRUE(parmSrc.writes.empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dataSrc.GetCommand(i)->GetState(), CDataSrcCmd::kStatePending);
        EXPECT_TRUE(dataSrc.GetCommand(i)->IsActive());
    }
    EXPECT_EQ(boxes.log.opened, 0);
}

// Any enabled device can be given the command; one without a logger's
// configuration fails it, and gives up as a logger that never answers.
TEST_F(DataSrcCmdRun, DeviceWithoutLoggerConfigurationFailsTheCommand)
{
    CTestParmSrc sensor{services};
    sensor.SetLogMode(TRUE);
    CCmdDataSrc sensorSrc{&sensor};
    ASSERT_TRUE(sensorSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList({CDataSrcCmd::kRunBefore, 1, 600})));
    DataSrcCmdRunCtx context;
    context.m_bManual = 1;
    ASSERT_TRUE(sensorSrc.checkPollNLogData(&context));
    const CDataSrcCmd& cmd = *sensorSrc.GetCommand(0);
    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateFailed);
    EXPECT_FALSE(cmd.IsActive());
    EXPECT_TRUE(shell.DiagHas("CmdQ: 'Lake [1]' has no logger configuration to set the log and sample intervals in."))
        << shell.diag;
    EXPECT_TRUE(shell.DiagHas("CmdQ: Fail to set log and sample intervals (try 1 of 1).  Giving up!"));
    EXPECT_EQ(boxes.log.opened, 0);
}

// A command that fails leaves its status code behind; the interrogation's
// outcome is still its own.
TEST_F(DataSrcCmdRun, FailedCommandsLeaveTheInterrogationOutcomeAlone)
{
    const struct {
        const char* name;
        DWORD runWhen;
        BOOL interrogateResult;
        int interrogateCode;
        int status;
        int failCount;
    } cases[] = {
        {"before a good interrogation", CDataSrcCmd::kRunBefore, TRUE, 0, CBaseDataSrc::kStatusOK, 0},
        {"before a failed one", CDataSrcCmd::kRunBefore, FALSE, 0, CBaseDataSrc::kStatusFailed, 1},
        {"after a failed one", CDataSrcCmd::kRunAfter, FALSE, 0, CBaseDataSrc::kStatusFailed, 1},
        {"after one without more data", CDataSrcCmd::kRunAfter, FALSE, 9, CBaseDataSrc::kStatusNoMoreData, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWriteParmSrc logger{services};
        logger.writeResult = FALSE;
        // The port would not open for the command.
        logger.failCode = 11;
        logger.interrogateResult = c.interrogateResult;
        logger.interrogateCode = c.interrogateCode;
        CCmdDataSrc src{&logger};
        ASSERT_TRUE(src.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList({c.runWhen, 1, 600})));
        DataSrcCmdRunCtx context;
        context.m_bManual = 1;
        EXPECT_EQ(src.checkPollNLogData(&context), c.interrogateResult);
        EXPECT_EQ(logger.writes.size(), 1u);
        EXPECT_EQ(src.GetStatus(), c.status);
        EXPECT_EQ(src.GetFailCount(), c.failCount);
    }
}

TEST_F(DataSrcCmdRun, QueueOperationsOfTheDataSource)
{
    // Retries 0 and unknown kinds are refused: nothing is queued.
    EXPECT_FALSE(dataSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList({0, 0, 600})));
    EXPECT_FALSE(dataSrc.AddCommand(4, CDWordList({0, 3, 600})));
    EXPECT_EQ(dataSrc.GetCommand(0), nullptr);
    EXPECT_FALSE(dataSrc.HasActiveCommand());

    ASSERT_TRUE(dataSrc.AddCommand(CDataSrcCmd::kKindNone, CDWordList({0, 3, 600})));
    EXPECT_FALSE(dataSrc.HasActiveCommand()) << "a kind-0 command is never active";
    ASSERT_TRUE(dataSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList({1, 3, 600})));
    EXPECT_TRUE(dataSrc.HasActiveCommand());
    EXPECT_FALSE(dataSrc.HasActiveCommandBefore());
    EXPECT_TRUE(dataSrc.HasActiveCommandAfter());
    EXPECT_EQ(dataSrc.GetCommand(1)->GetArg(0), 600u);
    EXPECT_EQ(dataSrc.GetCommand(2), nullptr);
    EXPECT_EQ(dataSrc.GetCommand(-1), nullptr);

    dataSrc.ClearCommands();
    EXPECT_EQ(dataSrc.GetCommand(0), nullptr);
    EXPECT_FALSE(dataSrc.HasActiveCommand());
}

} // namespace
