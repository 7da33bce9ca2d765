// The interval command against the simulated logger of tests/sim/orra_sim.py
// on a pseudo-terminal reached as a COM port: the data source's queue runs
// it at an interrogation, and the logger-family source writes what the
// command asks through the logger protocol. The simulator's "OP <command>
// <arguments>" events show what reached the logger.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcCmd.h"

#include "DataSrcTestDoubles.h"

#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "comm/CCommConnection.h"
#include "model/CWrDevConfigContext.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datasrctest;

constexpr int kDataSrcCmdLoggerComNumber = 61;

// A logger-family source whose configuration write changes the intervals
// that differ from its own configuration's, the log interval first, on a
// channel it opens; a refused write ends it. It stands for the Pelk
// driver's write, of which the command needs no more.
class CIntervalLoggerSrc : public CKorvaneParmSrc {
public:
    CIntervalLoggerSrc()
    {
        config.SetLoggerAttached(FALSE);
        m_pDevConfig = &config;
    }
    ~CIntervalLoggerSrc() override { m_pDevConfig = nullptr; }

    BOOL wrDevConfig(CWrDevConfigContext* pContext) override
    {
        ++writes;
        const auto* pNew = dynamic_cast<const CKorvaneConfig*>(pContext->m_pDevConfig);
        if (pNew == nullptr || !openCommChannel())
            return FALSE;
        BOOL bWritten = TRUE;
        if (pNew->m_dwLogInterval != config.m_dwLogInterval)
            bWritten = wrLogInterval(static_cast<int>(pNew->m_dwLogInterval));
        if (bWritten && pNew->m_dwSampleInterval != config.m_dwSampleInterval)
            bWritten = wrSampleInterval(static_cast<int>(pNew->m_dwSampleInterval));
        closeCommChannel();
        return bWritten;
    }
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override
    {
        ++interrogations;
        return TRUE;
    }

    CKorvaneConfig config;
    int writes = 0;
    int interrogations = 0;
};

class CLoggerDataSrc : public CBaseDataSrc {
public:
    explicit CLoggerDataSrc(CBaseParmSrc* pParmSrc)
    {
        m_pParmSrc = pParmSrc;
        m_bInitialized = 1;
        SetName("Weir");
    }
    ~CLoggerDataSrc() override { m_pParmSrc = nullptr; }
};

class DataSrcCmdLogger : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& simArgs)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/orra_sim.py", simArgs, error)) << error;
        port = std::make_unique<CScopedComPort>(kDataSrcCmdLoggerComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kDataSrcCmdLoggerComNumber - 1);
        info.SetBaudRate(9600);
        logger.CopyPortInfo(info);
        logger.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        logger.config.m_dwLogInterval = 900;
        logger.config.m_dwSampleInterval = 60;
    }

    BOOL Interrogate()
    {
        CInterogateDevContext context;
        context.m_bManual = 1;
        return dataSrc.checkPollNLogData(&context);
    }

    std::vector<std::string> Ops(int nCmd) const
    {
        std::vector<std::string> found;
        const std::string prefix = "OP " + std::to_string(nCmd) + " ";
        for (const std::string& line : sim.Events()) {
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        }
        return found;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CTestAppSettings settings;
    CTestAcquisitionServices services;
    CTestScheduleFactory schedules;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    CIntervalLoggerSrc logger;
    CLoggerDataSrc dataSrc{&logger};
};

// Thirty minutes queued before the interrogation reach the logger as 30
// minutes for both intervals, ahead of the upload.
TEST_F(DataSrcCmdLogger, QueuedIntervalsReachTheLoggerBeforeTheUpload)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=500"}));
    ASSERT_TRUE(
        dataSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList({CDataSrcCmd::kRunBefore, 3, 30 * 60})));
    ASSERT_TRUE(Interrogate());
    EXPECT_EQ(Ops(36), std::vector<std::string>{"1e"}) << shell.diag;
    EXPECT_EQ(Ops(43), std::vector<std::string>{"1e"});
    EXPECT_EQ(logger.config.m_dwLogInterval, 1800u);
    EXPECT_EQ(logger.config.m_dwSampleInterval, 1800u);
    EXPECT_EQ(logger.interrogations, 1);
    EXPECT_EQ(dataSrc.GetCommand(0)->GetState(), CDataSrcCmd::kStateDone);
    EXPECT_TRUE(shell.DiagHas("CmdQ: Successfully set log and sample intervals (try 0 of 3)."));
}

// A logger that refuses the interval keeps what it had, and so does the
// source; the command waits for the next interrogation.
TEST_F(DataSrcCmdLogger, RefusedIntervalLeavesTheCommandFailedAndTheConfigurationAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=500", "--nak", "36=2e00"}));
    ASSERT_TRUE(
        dataSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, CDWordList({CDataSrcCmd::kRunAfter, 2, 30 * 60})));
    ASSERT_TRUE(Interrogate()) << "the interrogation's own outcome";
    EXPECT_EQ(logger.writes, 2);
    EXPECT_EQ(Ops(36).size(), 4u) << "each write tried once more by the source";
    EXPECT_TRUE(Ops(43).empty());
    EXPECT_EQ(logger.config.m_dwLogInterval, 900u);
    EXPECT_EQ(logger.config.m_dwSampleInterval, 60u);
    const CDataSrcCmd& cmd = *dataSrc.GetCommand(0);
    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateFailed);
    EXPECT_EQ(cmd.GetFailures(), 1);
    EXPECT_TRUE(cmd.IsActive());
    EXPECT_TRUE(shell.DiagHas("CmdQ: Fail to set log and sample intervals (try 1 of 2)."));
}

} // namespace
