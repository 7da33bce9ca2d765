// Programming the Pelk logger against the simulated logger of
// tests/sim/prog_sim.py (pelk_sim.py with the channel program) on a
// pseudo-terminal: a new logger's program, configuration writes with their
// request bits, the interval rule, alarms of both protocols, the read-back,
// the alert acknowledgement, the digital outputs, and the logger clock as
// the system's time-zone database has it.

#include "PelkSourceTestSupport.h"

#include "drivers/korvane/loggers/CPelkAlarm.h"
#include "model/CCreateDevContext.h"
#include "model/CWrDevConfigContext.h"
#include "tests/core/ScopedTimeZone.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using namespace pelksrctest;

// Runs date(1) in a time zone; its output without the line end.
std::string RunDate(const std::string& zone, const std::string& args)
{
    const std::string command = "TZ='" + zone + "' date " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char buffer[128] = {};
    std::string output;
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    ::pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

class PelkProgram : public PelkSourceTest {
protected:
    void Start(const std::vector<std::string>& args) { ASSERT_NO_FATAL_FAILURE(StartSim(args, "prog_sim.py")); }

    // A requested configuration like the source's own: same intervals,
    // firmware and GOES settings, no requests.
    void MatchNewConfig()
    {
        next.CopyFrom(src.Config());
        next.Get420maConfigs().CopyFrom(src.Config().Get420maConfigs());
        next.m_dwFlags = 0;
        next.m_dwAlarmUpdatePending = 0;
    }

    BOOL Write()
    {
        CWrDevConfigContext context;
        context.m_pDevConfig = &next;
        context.m_bNoIDReread = noPoll;
        return src.wrDevConfig(&context);
    }

    // Writes of the command: its events with arguments.
    std::vector<std::string> Writes(int nCmd) const
    {
        std::vector<std::string> found;
        for (const std::string& args : Logger(nCmd)) {
            if (!args.empty())
                found.push_back(args);
        }
        return found;
    }

    static CPelkAlarmObj* MakeAlarm(BOOL bEnabled)
    {
        auto* pAlarm = new CPelkAlarmObj;
        pAlarm->m_nEnabled = bEnabled ? 1 : 0;
        auto* pCond = new CPelkAlarmCond;
        pCond->m_nOperator = 4;
        pCond->m_fValue = 12.5F;
        pAlarm->m_Conds.Add(pCond);
        auto* pAct = new CPelkAlarmAct;
        pAct->m_nAction = 1;
        pAlarm->m_Acts.Add(pAct);
        return pAlarm;
    }

    CKorvaneConfig next;
    int noPoll = 1;
};

TEST_F(PelkProgram, UnchangedConfigurationWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612"}));
    MatchNewConfig();
    EXPECT_TRUE(Write()) << shell.diag;
    EXPECT_EQ(sim.CountEvents("RX 1"), 0);
}

// Firmware later than 7.16.56 and not later than 7.99.99 writes both
// intervals in one command.
TEST_F(PelkProgram, IntervalsFollowTheFirmwareRule)
{
    struct {
        WORD firmware;
        WORD build;
        bool combined;
    } const cases[] = {{716, 56, false}, {716, 57, true}, {799, 99, true}, {800, 0, false}};
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firmware) + "." + std::to_string(c.build));
        const size_t combinedBefore = Writes(140).size();
        const size_t logBefore = Writes(36).size();
        const size_t sampleBefore = Logger(43).size();
        src.Config().m_dwLogInterval = 1800;
        src.Config().m_dwSampleInterval = 1800;
        MatchNewConfig();
        next.m_wFirmware = c.firmware;
        next.m_wBuild = c.build;
        next.m_dwLogInterval = 600;
        next.m_dwSampleInterval = 60;
        ASSERT_TRUE(Write()) << shell.diag;
        EXPECT_EQ(Writes(140).size() - combinedBefore, c.combined ? 1u : 0u);
        EXPECT_EQ(Writes(36).size() - logBefore, c.combined ? 0u : 1u);
        EXPECT_EQ(Logger(43).size() - sampleBefore, c.combined ? 0u : 1u);
        EXPECT_EQ(src.Config().m_dwLogInterval, 600u);
        EXPECT_EQ(src.Config().m_dwSampleInterval, 60u);
    }
    EXPECT_EQ(Writes(36).front(), "0a");
    EXPECT_EQ(Logger(43).front(), "01");
}

// Requests are cleared only by the writes the logger took; a failed one
// stays for the next attempt and does not stop the others.
TEST_F(PelkProgram, RequestsAreClearedOnlyByTheWritesThatSucceed)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612", "--fault", "nak@40"}));
    src.Config().m_dLastReading = 3.5;
    MatchNewConfig();
    next.SetSyncClock(TRUE);
    next.SetResetRain(TRUE);
    next.SetEraseMemory(TRUE);
    next.SetFlag(CKorvaneConfig::FlagWriteLogMemoryMode, TRUE);
    next.m_dwLogMemoryMode = 1;
    const time_t before = CTime::GetCurrentTime().GetTime();
    EXPECT_FALSE(Write());
    EXPECT_FALSE(next.IsSyncClock());
    EXPECT_FALSE(next.IsResetRain());
    EXPECT_TRUE(next.IsEraseMemory()) << "the logger refused the erase";
    EXPECT_EQ(next.m_dwFlags & CKorvaneConfig::FlagWriteLogMemoryMode, 0u);
    EXPECT_EQ(sim.CountEvents("WRRTC 1"), 1);
    // The channel program's simulator logs these two as "OP".
    EXPECT_EQ(sim.CountEvents("OP 33 "), 1);
    EXPECT_EQ(sim.CountEvents("OP 40 "), 2) << "one retry";
    EXPECT_DOUBLE_EQ(src.Config().m_dLastReading, 0.0);
    EXPECT_GE(src.Config().m_DeviceTime.GetTime(), before);
    EXPECT_LE(src.Config().m_DeviceTime.GetTime(), CTime::GetCurrentTime().GetTime());
    EXPECT_TRUE(shell.DiagHas("BeforeSync="));
}

// Alarm protocol by identity: hardware revision, model code and build.
TEST_F(PelkProgram, AlarmsFollowTheLoggersProtocolGeneration)
{
    struct {
        const char* device;
        const char* protocol; // "skip", "current", "legacy"
    } const cases[] = {
        {"addr=1,model=612,ver=6/20", "skip"},   {"addr=1,model=613,ver=6/9", "skip"},
        {"addr=1,model=613,ver=6/10", "current"}, {"addr=1,model=713,ver=7/12", "current"},
        {"addr=1,model=650,ver=5/12", "legacy"},  {"addr=1,model=650,ver=5/9", "skip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        CKorvaneTestShell caseShell;
        CSimProcess caseSim;
        std::string error;
        ASSERT_TRUE(caseSim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py",
                                  {"--device", c.device}, error))
            << error;
        CTestPelkSource source;
        CScopedComPort comPort(kComNumber + 1, caseSim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
        source.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        CKorvaneConfig request;
        request.m_Alarms1.Add(MakeAlarm(FALSE));
        request.m_Alarms3.Add(MakeAlarm(TRUE));
        ASSERT_TRUE(source.openCommChannel());
        EXPECT_TRUE(source.setupAlarms(request, nullptr)) << caseShell.diag;
        source.closeCommChannel();
        const std::string protocol = c.protocol;
        EXPECT_EQ(caseShell.DiagHas("Old firmware, skip setup alarm."), protocol == "skip");
        EXPECT_EQ(caseSim.CountEvents("LOGGER 154 0200"), protocol == "current" ? 1 : 0);
        EXPECT_EQ(caseSim.CountEvents("LOGGER 154 0300"), protocol == "current" ? 1 : 0);
        EXPECT_EQ(caseSim.CountEvents("LOGGER 59 "), protocol == "legacy" ? 2 : 0) << "the alarm and the default";
        EXPECT_EQ(request.m_dwAlarmUpdatePending, 0u);
        if (protocol != "skip") {
            ASSERT_EQ(source.Config().m_Alarms3.GetSize(), 1);
            EXPECT_EQ(source.Config().m_Alarms3.GetAt(0)->m_nEnabled, 1);
        }
    }
}

TEST_F(PelkProgram, LegacyControlOutputsDisableTheAlarms)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=650,ver=5/12"}));
    CKorvaneConfig request;
    request.m_Alarms1.Add(MakeAlarm(TRUE));
    request.m_Alarms3.Add(MakeAlarm(TRUE));
    request.m_Alarms3.Add(MakeAlarm(TRUE));
    ASSERT_TRUE(src.openCommChannel());
    EXPECT_TRUE(src.setupAlarms(request, nullptr)) << shell.diag;
    src.closeCommChannel();
    EXPECT_EQ(std::count(shell.boxes.begin(), shell.boxes.end(), "Disabled Pelk alarm due to active control output."),
              2);
    EXPECT_EQ(request.m_Alarms3.GetAt(0)->m_nEnabled, 0);
    EXPECT_EQ(request.m_Alarms3.GetAt(1)->m_nEnabled, 0);
    EXPECT_EQ(Logger(59).size(), 1u) << "the control output's condition only";
}

TEST_F(PelkProgram, AlertAndDigitalOutputs)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612"}));
    EXPECT_FALSE(src.setClearPelkDIOPersist(4, TRUE));
    EXPECT_TRUE(sim.Events().empty()) << "output 4 fails without traffic";

    EXPECT_TRUE(src.ackAlertCondition());
    EXPECT_TRUE(src.pulsePelkDIO(2, 1005));
    EXPECT_TRUE(src.setClearPelkDIOPersist(1, TRUE));
    EXPECT_TRUE(src.setClearPelkDIOPersist(1, FALSE));
    EXPECT_EQ(Logger(111), std::vector<std::string>{"01"});
    EXPECT_EQ(Logger(144), std::vector<std::string>{"0002016400"});
    EXPECT_EQ(Logger(145), (std::vector<std::string>{"80020202", "80020200"}));
    EXPECT_FALSE(src.isCommChannelOpen());
}

// A new logger: the clock (when the setting asks), both intervals cleared,
// the time base, the channel program, then the list's intervals.
TEST_F(PelkProgram, NewLoggerIsProgrammedInOrder)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612"}));
    src.Config().m_wFirmware = 716;
    src.Config().m_wBuild = 57;
    C420maConfigPtrArray channels;
    auto* pChannel = new C420maConfig;
    channels.Add(pChannel);
    channels.SetLogInterval(900);
    channels.SetSampleInterval(60);
    CCreateDevContext context;
    context.m_pDevConfig = &channels;
    ASSERT_TRUE(src.openCommChannel());
    const BOOL bProgrammed = src.ProgramPelk(&context);
    src.closeCommChannel();
    ASSERT_TRUE(bProgrammed) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Successfully sync. clock."));
    EXPECT_EQ(sim.CountEvents("WRRTC 1"), 1);
    const std::vector<std::string> intervals = Writes(140);
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[0], std::string(32, '0'));
    EXPECT_EQ(intervals[1], "3c00000084030000") << "sample 60 s, log 900 s";
    // The program went in between the two.
    const std::vector<std::string> events = sim.Events();
    auto at = [&](const std::string& prefix) {
        return std::find_if(events.begin(), events.end(),
                            [&](const std::string& line) { return line.rfind(prefix, 0) == 0; })
               - events.begin();
    };
    EXPECT_LT(at("LOGGER 140 0000"), at("OP 114"));
    EXPECT_LT(at("OP 114"), at("LOGGER 140 3c00"));

    // Attached to another logger: intervals 0; no clock without the setting.
    settings.Profile().m_bAutoSyncPelkClock = FALSE;
    channels.m_dwLoggerAttached = 1;
    ASSERT_TRUE(src.openCommChannel());
    EXPECT_TRUE(src.ProgramPelk(&context)) << shell.diag;
    src.closeCommChannel();
    EXPECT_TRUE(shell.DiagHas("Skip sync. clock."));
    EXPECT_EQ(sim.CountEvents("WRRTC 1"), 1);
    EXPECT_EQ(Writes(140).back(), std::string(16, '0'));
    EXPECT_EQ(src.Config().m_dwLoggerAttached, 1u);

    EXPECT_FALSE(src.ProgramPelk(nullptr));
    EXPECT_TRUE(shell.DiagHas("CPelkParmSrc::programPelk() - NULL CreateDevContext arg."));
}

TEST_F(PelkProgram, NewLoggerThatRefusesTheClockIsNotProgrammed)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612", "--fault", "nak@53"}));
    C420maConfigPtrArray channels;
    channels.Add(new C420maConfig);
    CCreateDevContext context;
    context.m_pDevConfig = &channels;
    ASSERT_TRUE(src.openCommChannel());
    EXPECT_FALSE(src.ProgramPelk(&context));
    src.closeCommChannel();
    EXPECT_EQ(std::count(shell.boxes.begin(), shell.boxes.end(), "Fail setting the Pelk real-time clock."), 1);
    EXPECT_EQ(CountDiag("Retry..."), 4);
    EXPECT_TRUE(Logger(140).empty());
    EXPECT_EQ(sim.CountEvents("OP 114"), 0);
}

// The project wizard's Program button: the sensors, the logger's identity,
// its program, the DO sensor numbers of the requested channels, then the
// changes, and the logger read back after them.
TEST_F(PelkProgram, AttachedSensorsThenTheLoggerThenTheChanges)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612"}));
    src.AddChannel({kTempC}, C420maConfig::TypeDOSensor).m_nExtraInt = -1;
    src.AddChannel({kBattery});
    MatchNewConfig();
    next.m_dwLogInterval = 600;
    CWrDevConfigContext context;
    context.m_pDevConfig = &next;
    ASSERT_TRUE(src.programAttachedSensors(&context)) << shell.diag;
    EXPECT_EQ(context.m_nResult, 1);
    // The program numbers the logger's DO sensors; the source's channel
    // takes the number its requested partner was given.
    EXPECT_EQ(next.Get420maConfigs().GetAt(0)->m_nExtraInt, 0);
    EXPECT_EQ(src.Config().m_Channels.GetAt(0)->m_nExtraInt, 0);
    EXPECT_EQ(src.Config().m_dwLogInterval, 600u);
    EXPECT_FALSE(src.isCommChannelOpen());

    const std::vector<std::string> events = sim.Events();
    auto first = [&](const std::string& prefix) {
        return std::find_if(events.begin(), events.end(),
                            [&](const std::string& line) { return line.rfind(prefix, 0) == 0; })
               - events.begin();
    };
    auto last = [&](const std::string& prefix) {
        return events.rend()
               - std::find_if(events.rbegin(), events.rend(),
                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; })
               - 1;
    };
    EXPECT_LT(first("RX 1 cmd=1 "), first("OP 114"));
    EXPECT_LT(first("OP 114"), first("LOGGER 36 0a"));
    EXPECT_GT(last("RX 1 cmd=1 "), first("LOGGER 36 0a")) << "read back after the changes";
}

// The logger keeps local wall-clock time. Its clock read back by PollDevice
// is the instant the time-zone database gives for its fields. Fields inside
// the repeated hour give the earlier instant, fields inside the skipped
// hour are read with the offset before the change, as the log upload reads
// record times.
TEST_F(PelkProgram, ReadBackClockFollowsTheTimeZoneDatabase)
{
    struct {
        const char* zone;
        const char* local;
        const char* bytes;      // for fields date(1) will not take
        long long instant;      // likewise
    } const cases[] = {
        {"America/New_York", "2024-03-10 01:59:59", nullptr, 0}, // before spring forward
        {"America/New_York", "2024-03-10 03:00:00", nullptr, 0}, // after
        {"America/New_York", nullptr, "24/3/10/0/2/30/0", 1710055800},  // skipped: 02:30 EST
        {"America/New_York", nullptr, "24/11/3/0/1/30/0", 1730611800},  // repeated: 01:30 EDT
        {"Europe/Berlin", "2024-10-27 01:59:59", nullptr, 0},    // before the repeated hour
        {"Europe/Berlin", nullptr, "24/10/27/0/2/15/0", 1729988100},    // repeated: 02:15 CEST
        {"Europe/Berlin", "2024-10-27 03:00:00", nullptr, 0},    // after it
        {"Australia/Lord_Howe", "2024-04-07 01:29:59", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + (c.local != nullptr ? c.local : c.bytes));
        CScopedTimeZone zone(c.zone);
        std::string epoch = std::to_string(c.instant);
        std::string bytes = c.bytes != nullptr ? c.bytes : "";
        if (c.local != nullptr) {
            epoch = RunDate(c.zone, "-d '" + std::string(c.local) + "' +%s");
            bytes = RunDate(c.zone, "-d '" + std::string(c.local) + "' +%y/%-m/%-d/%w/%-H/%-M/%-S");
        }
        ASSERT_FALSE(epoch.empty());
        CKorvaneTestShell caseShell;
        CSimProcess caseSim;
        std::string error;
        ASSERT_TRUE(caseSim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                                  {"--device", "addr=1,model=612,rtc=" + bytes}, error))
            << error;
        CTestPelkSource source;
        CScopedComPort comPort(kComNumber + 1, caseSim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
        source.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        ASSERT_TRUE(source.openCommChannel());
        EXPECT_TRUE(source.PollDevice()) << caseShell.diag;
        source.closeCommChannel();
        EXPECT_EQ(static_cast<long long>(source.Config().m_DeviceTime.GetTime()), std::stoll(epoch));
    }
}

TEST_F(PelkProgram, ClockReplyOutsideTheCalendarIsNeverUsed)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,model=612,rtc=24/13/1/0/25/0/0"}));
    src.Config().m_DeviceTime = CTime(static_cast<__time64_t>(1600000000));
    ASSERT_TRUE(src.openCommChannel());
    EXPECT_TRUE(src.PollDevice()) << "the identity and intervals were read";
    src.closeCommChannel();
    EXPECT_EQ(src.Config().m_DeviceTime.GetTime(), 1600000000);
    EXPECT_TRUE(shell.DiagHas("Bad clock reply: 13/01/24 25:00:00"));
}

// The clock request sends the local calendar of PC time plus 2 s, shifted
// by the TZOffsetSec setting, in zones whose offsets are not whole hours.
TEST_F(PelkProgram, ClockRequestSendsLocalTimeShiftedByTheOffsetSetting)
{
    for (const char* zoneName : {"Asia/Kathmandu", "America/St_Johns", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zoneName);
        CScopedTimeZone zone(zoneName);
        for (int nShift : {0, 3600}) {
            CKorvaneTestShell caseShell;
            caseShell.tzOffsetSet = nShift != 0;
            caseShell.tzOffsetSec = static_cast<int>(caseShell.CKorvaneSettings::GetTZOffsetSec()) + nShift;
            CSimProcess caseSim;
            std::string error;
            ASSERT_TRUE(caseSim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                                      {"--device", "addr=1,model=612"}, error))
                << error;
            CTestPelkSource source;
            CScopedComPort comPort(kComNumber + 1, caseSim.PtyPath());
            CCommPortInfo info;
            info.SetPortIndex(kComNumber);
            info.SetBaudRate(9600);
            source.CopyPortInfo(info);
            source.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
            CKorvaneConfig request;
            request.CopyFrom(source.Config());
            request.SetSyncClock(TRUE);
            CWrDevConfigContext context;
            context.m_pDevConfig = &request;
            context.m_bNoIDReread = 1;
            const time_t before = CTime::GetCurrentTime().GetTime();
            ASSERT_TRUE(source.wrDevConfig(&context)) << caseShell.diag;
            const time_t after = CTime::GetCurrentTime().GetTime();
            bool matched = false;
            for (time_t t = before; t <= after && !matched; ++t) {
                const std::string expected =
                    RunDate(zoneName, "-d @" + std::to_string(t + 2 - nShift) + " '+%-y %-m %-d %w %-H %-M %-S'");
                matched = caseSim.HasEvent("WRRTC 1 " + expected);
            }
            EXPECT_TRUE(matched) << "shift " << nShift;
            EXPECT_GE(source.Config().m_DeviceTime.GetTime(), before);
        }
    }
}

} // namespace
