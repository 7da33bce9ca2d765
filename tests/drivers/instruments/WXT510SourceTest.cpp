// The WXT510 source against the transmitter of tests/sim/wxt_sim.py on a
// pseudo-terminal: detection writes the settings and builds the lists of
// fields, the poll reads the composite message into the parameters and the
// storage (also when the message is faulty: nothing is stored then), the
// daily reset of the total rain, the write of changed wind settings and
// the verification of the transmitter's settings.

#include "tests/drivers/instruments/PolledStationTestSupport.h"

#include "drivers/instruments/weather/CWXT510ParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "core/CTimeStampData.h"
#include "model/CParmNID.h"
#include "model/CWrDevConfigContext.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using polledsourcetest::PolledSourceTest;

constexpr int kWXTSourceCom = 64;

// Every group the transmitter reports gets four units, so that each of its
// NIDs (Imperial and SI) is in the library.
std::vector<TestGroup> WXTGroups()
{
    std::vector<TestGroup> groups = polledsourcetest::PolledGroups();
    for (int g : {38, 40, 41, 45, 46, 47, 48, 51, 52, 53, 54, 97, 98, 112, 199, 416, 417, 418, 419, 420, 421, 422,
                  423}) {
        TestGroup& group = groups[static_cast<size_t>(g)];
        group.units.clear();
        for (int u = 0; u < 4; ++u)
            group.units.push_back({"u" + std::to_string(u), "u" + std::to_string(u), 2, 0, 0, 1, 0, 1, -1e8, 1e8});
    }
    return groups;
}

std::vector<DWORD> NIDsOf(const CDWordArray& nids)
{
    std::vector<DWORD> list;
    for (int i = 0; i < nids.GetSize(); ++i)
        list.push_back(nids.GetAt(i));
    return list;
}

std::vector<std::string> StringsOf(const CStringArray& strings)
{
    std::vector<std::string> list;
    for (int i = 0; i < strings.GetSize(); ++i)
        list.emplace_back(strings.GetAt(i).GetString());
    return list;
}

class WXT510SourceTest : public PolledSourceTest {
protected:
    WXT510SourceTest()
    {
        WriteLibrary(home, WXTGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        // Short waits, so that a silent transmitter fails soon.
        SetTiming(0, {1, 50, 50, 0, 50, 0, 0, 0});
        SetTiming(TIMING_DEV_ORRA, {1, 50, 50, 0, 50, 0, 0, 0});
        SetTiming(TIMING_DEV_WXT510, {1, 50, 500, 0, 50, 0, 0, 0});
        src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        proposed.m_nUnitSystem = 1; // SI
        proposed.m_bRainDuration = 1;
        created.m_pDevConfig = &proposed;
    }

    void StartWXT(const std::vector<std::string>& args)
    {
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kWXTSourceCom, sim->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsWXT510(kWXTSourceCom - 1);
        src.CopyPortInfo(info);
        ASSERT_TRUE(src.initializeIODevice());
    }

    BOOL Detect()
    {
        CDWordArray nids;
        const BOOL bResult = src.detectDeviceParmList(nids, &created);
        detected = NIDsOf(nids);
        return bResult;
    }

    // Detected, and every value the transmitter sends kept.
    void DetectAndUseAll()
    {
        ASSERT_TRUE(Detect()) << shell.diag;
        ASSERT_TRUE(src.buildDeviceParmList(src.GetParmMap().m_DevNIDs, 8)) << shell.diag;
    }

    BOOL PollAt(CTime time)
    {
        CInterogateDevContext context;
        LogInto(context, static_cast<long>(time.GetTime()));
        return src.PollNLogDevData(&context);
    }

    std::vector<double> StoredAt(int nParm) const
    {
        std::vector<double> values;
        for (const auto& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                values.push_back(sample.value);
        }
        return values;
    }

    std::vector<std::string> Commands() const { return sim->EventsAfter("CMD "); }

    CWXT510Config proposed;
    CCreateDevContext created;
    CWXT510ParmSrc src;
    std::vector<DWORD> detected;
};

const CTime kWXTPollTime(2026, 6, 10, 12, 0, 0);
// A transmitter that holds the settings the fixture's detection writes.
const std::string kWXTConfigured =
    "XWU:R=01001000&01001000,U=K;XTU:R=11010000&11010000,P=M,T=C;XRU:R=11110100&11110100,U=M,S=M;"
    "XSU:R=00100000&00100000";

TEST_F(WXT510SourceTest, DetectionWritesTheSettingsAndListsTheChosenFields)
{
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--addr", "3"}));
    ASSERT_TRUE(Detect()) << shell.diag;
    EXPECT_EQ(Commands(), (std::vector<std::string>{
                              "?", "3XU,M=P", "3WU,R=0100100001001000", "3WU,I=4", "3WU,A=4", "3WU,U=K,D=0,N=W",
                              "3TU,R=1101000011010000", "3TU,I=4", "3TU,P=M,T=C", "3RU,R=1111010011110100",
                              "3RU,I=4", "3RU,U=M,S=M", "3RU,Z=A", "3SU,R=0010000000100000", "3SU,I=15",
                              "3SU,S=Y,H=Y"}));
    const std::vector<DWORD> si = {MakeParmNID(48, 0),  MakeParmNID(47, 1),  MakeParmNID(41, 3),
                                   MakeParmNID(38, 0),  MakeParmNID(40, 0),  MakeParmNID(45, 0),
                                   MakeParmNID(199, 0), MakeParmNID(97, 0),  MakeParmNID(416, 0),
                                   MakeParmNID(417, 0), MakeParmNID(112, 0)};
    EXPECT_EQ(detected, si);
    EXPECT_EQ(NIDsOf(src.GetParmMap().m_DevNIDs), si);
    EXPECT_EQ(StringsOf(src.GetFieldNames()),
              (std::vector<std::string>{"Dm", "Sm", "Pa", "Ta", "Ua", "Rc", "Rd", "Ri", "Hc", "Hi", "Vs"}));
    EXPECT_EQ(StringsOf(src.GetUnitLetters()),
              (std::vector<std::string>{"D", "K", "M", "C", "P", "M", "S", "M", "M", "M", "V"}));
    EXPECT_EQ(created.m_ParmProps.GetSize(), 11);
    // The source keeps the proposal with the answered address and the
    // averaging time aligned to the wind interval.
    EXPECT_EQ(src.GetConfig().m_cAddress, '3');
    EXPECT_EQ(src.GetConfig().m_nAvgTime, 4);

    // Imperial units, total rain and hail hits.
    proposed.m_nUnitSystem = 0;
    proposed.m_bLogTotalRain = 1;
    proposed.m_bLogHailHits = 1;
    proposed.m_bHeatingControl = 0;
    proposed.m_nAvgTime = 60;
    ASSERT_TRUE(Detect()) << shell.diag;
    EXPECT_EQ(detected, (std::vector<DWORD>{MakeParmNID(48, 0), MakeParmNID(47, 2), MakeParmNID(41, 2),
                                            MakeParmNID(38, 1), MakeParmNID(40, 0), MakeParmNID(46, 2),
                                            MakeParmNID(199, 0), MakeParmNID(97, 2), MakeParmNID(419, 0),
                                            MakeParmNID(420, 0), MakeParmNID(112, 0)}));
    EXPECT_EQ(StringsOf(src.GetUnitLetters()),
              (std::vector<std::string>{"D", "S", "I", "F", "P", "I", "S", "I", "H", "H", "V"}));
    for (const char* command : {"3WU,I=5", "3WU,A=60", "3RU,U=I,S=H", "3RU,Z=M", "3SU,I=4", "3SU,S=Y,H=N"})
        EXPECT_TRUE(sim->HasEvent(std::string("CMD ") + command)) << command;
}

TEST_F(WXT510SourceTest, FailedDetectionLeavesNoDeviceList)
{
    CDWordArray nids;
    CCreateDevContext bare;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &bare));
    EXPECT_TRUE(shell.Showed("CWXT510ParmSrc::detectDeviceParmList(): NULL argument 'CCreateDevContext'."));

    // A refused setting stops the write; the list of a detection before
    // goes.
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--silent", "0TU,I=4"}));
    src.GetParmMap().m_DevNIDs.Add(MakeParmNID(38, 0));
    EXPECT_FALSE(Detect());
    EXPECT_EQ(src.GetParmMap().m_DevNIDs.GetSize(), 0);
    EXPECT_FALSE(sim->HasEvent("CMD 0TU,P=M,T=C"));

    // No address: asked twice, then the box.
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--addr", "A"}));
    EXPECT_FALSE(Detect());
    EXPECT_EQ(Commands(), (std::vector<std::string>{"?", "?"}));
    EXPECT_TRUE(shell.Showed("Fail obtaining the WXT510 address."));

    // Nothing chosen: the settings are written, but there is no list.
    ASSERT_NO_FATAL_FAILURE(StartWXT({}));
    CWXT510Config none;
    for (int CWXT510Config::* flag :
         {&CWXT510Config::m_bDirAvg, &CWXT510Config::m_bSpeedAvg, &CWXT510Config::m_bPressure,
          &CWXT510Config::m_bAirTemp, &CWXT510Config::m_bHumidity, &CWXT510Config::m_bRainAmount,
          &CWXT510Config::m_bRainIntensity, &CWXT510Config::m_bHailAmount, &CWXT510Config::m_bHailIntensity,
          &CWXT510Config::m_bSupplyVoltage})
        none.*flag = 0;
    created.m_pDevConfig = &none;
    EXPECT_TRUE(Detect());
    EXPECT_TRUE(detected.empty());
    EXPECT_TRUE(shell.Showed("No parameter selected."));
    EXPECT_EQ(created.m_ParmProps.GetSize(), 0);
}

TEST_F(WXT510SourceTest, PollStoresEveryChosenValueAndMarksBadOnes)
{
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--bad", "Ua", "--value", "Ta=-3.25"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndUseAll());
    ASSERT_TRUE(PollAt(kWXTPollTime)) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Bad data for 'Ua'")) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 11U);
    const std::vector<double> expected = {27, 1.2, 1013.2, -3.25, -9999999, 0, 30, 1.5, 0, 0, 12.1};
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(storage.stored[k].value, expected[k], 1e-4);
        EXPECT_EQ(storage.stored[k].time, static_cast<long>(kWXTPollTime.GetTime()));
        EXPECT_EQ((storage.stored[k].status & CTimeStampData::kNoData) != 0, k == 4);
    }
    EXPECT_NEAR(src.GetParmData(3)->GetLastRec().GetValue(), -3.25, 1e-6);

    // A project that keeps some of the values stores only those.
    storage.stored.clear();
    CDWordArray chosen;
    chosen.Add(MakeParmNID(38, 0));
    chosen.Add(MakeParmNID(112, 0));
    ASSERT_TRUE(src.buildDeviceParmList(chosen, 8));
    ASSERT_TRUE(PollAt(kWXTPollTime + CTimeSpan(600)));
    ASSERT_EQ(storage.stored.size(), 2U);
    EXPECT_NEAR(storage.stored[0].value, -3.25, 1e-6);
    EXPECT_NEAR(storage.stored[1].value, 12.1, 1e-6);
}

// Each faulty message fails the poll: nothing is stored and every
// parameter keeps its last value.
TEST_F(WXT510SourceTest, FaultyMessageStoresNothing)
{
    struct Case {
        std::vector<std::string> args;
        const char* diag;
    } const cases[] = {
        {{"--opts", kWXTConfigured, "--fault", "other-address@R0"}, "Missing 'R0' in responding string."},
        {{"--silent", "0R0", "--silent", "0R0"}, "Fail sending 'R0' cmd."},
        // Byte by byte, without a line end: the wait ends with part of it.
        {{"--opts", kWXTConfigured, "--fault", "trickle@R0"}, "Send: '0R0'"},
        // The air temperature comes in F.
        {{"--opts", kWXTConfigured + ";XTU:T=F"}, "Send: '0R0'"},
        // A message cut short.
        {{"--opts", "XWU:R=01001000&01001000,U=K"}, "Send: '0R0'"},
    };
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--value", "Ta=8.5"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndUseAll());
    ASSERT_TRUE(PollAt(kWXTPollTime));
    storage.stored.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diag);
        ASSERT_NO_FATAL_FAILURE(StartWXT(c.args));
        shell.diag.clear();
        EXPECT_FALSE(PollAt(kWXTPollTime + CTimeSpan(600)));
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("CWXT510ParmSrc::PollNLogDevData() -  Error parsing data.")) << shell.diag;
        EXPECT_TRUE(storage.stored.empty());
        EXPECT_NEAR(src.GetParmData(3)->GetLastRec().GetValue(), 8.5, 1e-6);
        EXPECT_FALSE(src.isCommChannelOpen());
    }

    // A unit letter other than the expected one ends the parse.
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--opts", kWXTConfigured}));
    src.GetUnitLetters().SetAt(3, "F");
    shell.diag.clear();
    EXPECT_FALSE(PollAt(kWXTPollTime + CTimeSpan(1200)));
    EXPECT_TRUE(storage.stored.empty());
    // A field the lists do not name.
    src.GetUnitLetters().SetAt(3, "c");
    src.GetFieldNames().SetAt(0, "Dx");
    EXPECT_FALSE(PollAt(kWXTPollTime + CTimeSpan(1200)));
    EXPECT_TRUE(shell.DiagHas("Fail finding parm idx for 'Dm'")) << shell.diag;
    src.GetFieldNames().SetAt(0, "Dm");
    // A lower-case letter matches, and the poll goes through.
    EXPECT_TRUE(PollAt(kWXTPollTime + CTimeSpan(1200))) << shell.diag;
    EXPECT_EQ(storage.stored.size(), 11U);
}

TEST_F(WXT510SourceTest, PollGuardsItsLists)
{
    EXPECT_TRUE(PollAt(kWXTPollTime));
    EXPECT_TRUE(shell.DiagHas("CWXT510ParmSrc::PollNLogDevData() - numparm=0"));
    ASSERT_NO_FATAL_FAILURE(StartWXT({}));
    ASSERT_NO_FATAL_FAILURE(DetectAndUseAll());
    src.GetParmMap().m_DevNIDs.Add(MakeParmNID(423, 0));
    EXPECT_FALSE(PollAt(kWXTPollTime));
    EXPECT_TRUE(shell.DiagHas("CWXT510ParmSrc::PollNLogDevData() - Parm list not initialized."));
    EXPECT_FALSE(sim->HasEvent("CMD 0R0"));
}

TEST_F(WXT510SourceTest, FirstTotalRainOfADayIsTheRainSinceTheLastSampleAndResetsTheCounter)
{
    proposed.m_bLogTotalRain = 1;
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--value", "Rc=5", "--rain-step", "1"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndUseAll());
    const int nRain = 5; // Rc's place in the list
    ASSERT_EQ(src.GetParmMap().m_DevNIDs.GetAt(nRain), MakeParmNID(46, 0));
    ASSERT_TRUE(PollAt(CTime(2026, 6, 10, 23, 50, 0)));
    ASSERT_TRUE(PollAt(CTime(2026, 6, 11, 0, 0, 0)));
    ASSERT_TRUE(PollAt(CTime(2026, 6, 11, 0, 10, 0)));
    EXPECT_EQ(StoredAt(nRain), (std::vector<double>{6, 1, 1}));
    EXPECT_EQ(sim->CountEvents("RAIN RESET"), 1);
    EXPECT_EQ(sim->CountEvents("CMD 0XZRU"), 1);
}

TEST_F(WXT510SourceTest, ChangedWindSettingsAloneAreWritten)
{
    ASSERT_NO_FATAL_FAILURE(StartWXT({}));
    ASSERT_NO_FATAL_FAILURE(DetectAndUseAll());
    const size_t nBefore = Commands().size();
    CWXT510Config changed;
    changed.Copy(src.GetConfig());
    CWrDevConfigContext context;
    context.m_pDevConfig = &changed;
    EXPECT_TRUE(src.wrDevConfig(&context));
    EXPECT_EQ(Commands().size(), nBefore);

    changed.m_nDirCorrection = -20;
    EXPECT_TRUE(src.wrDevConfig(&context)) << shell.diag;
    changed.m_nAvgTime = 53;
    EXPECT_TRUE(src.wrDevConfig(&context)) << shell.diag;
    const std::vector<std::string> all = Commands();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(nBefore), all.end()),
              (std::vector<std::string>{"0WU,D=-20", "0WU,I=4", "0WU,A=52"}));
    EXPECT_EQ(src.GetConfig().m_nDirCorrection, -20);
    EXPECT_EQ(src.GetConfig().m_nAvgTime, 52);
}

TEST_F(WXT510SourceTest, VerificationRewritesSettingsThatDiffer)
{
    ASSERT_NO_FATAL_FAILURE(StartWXT({}));
    ASSERT_NO_FATAL_FAILURE(DetectAndUseAll());
    size_t nBefore = Commands().size();
    EXPECT_TRUE(src.verifyDevConfig(nullptr)) << shell.diag;
    std::vector<std::string> all = Commands();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(nBefore), all.end()),
              (std::vector<std::string>{"?", "0XU", "0WU", "0TU", "0RU", "0SU"}));

    // The configuration asks for the pressure no more: the PTU group
    // differs, and every setting is written again.
    src.GetConfig().m_bPressure = 0;
    nBefore = Commands().size();
    EXPECT_TRUE(src.verifyDevConfig(nullptr)) << shell.diag;
    all = Commands();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(nBefore), all.begin() +
                                                                                   static_cast<long>(nBefore) + 6),
              (std::vector<std::string>{"?", "0XU", "0WU", "0TU", "0XU,M=P", "0WU,R=0100100001001000"}));
    EXPECT_TRUE(sim->HasEvent("CMD 0TU,R=0101000001010000"));
    nBefore = Commands().size();
    EXPECT_TRUE(src.verifyDevConfig(nullptr));
    EXPECT_EQ(Commands().size(), nBefore + 6);

    // A transmitter that does not answer is tried at 9600 and 19200 baud.
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--addr", "A"}));
    EXPECT_FALSE(src.verifyDevConfig(nullptr));
    EXPECT_TRUE(shell.Showed("Fail to obtain the WXT510 address."));
    EXPECT_TRUE(sim->WaitEvent("DEAF ? (9600)", 10000));
    EXPECT_EQ(sim->CountEvents("CMD ?"), 3);
    EXPECT_EQ(src.GetPortInfo().GetBaudRate(), 19200);
}

TEST_F(WXT510SourceTest, RecordKeepsTheSettingsAndTheLists)
{
    ASSERT_NO_FATAL_FAILURE(StartWXT({"--addr", "2"}));
    ASSERT_NO_FATAL_FAILURE(DetectAndUseAll());
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        src.Serialize(out);
    }
    file.SeekToBegin();
    CWXT510ParmSrc loaded;
    {
        CArchive in(&file, CArchive::load);
        loaded.Serialize(in);
    }
    EXPECT_TRUE(loaded.GetConfig().IsEqual(src.GetConfig()));
    EXPECT_EQ(loaded.GetConfig().m_cAddress, '2');
    EXPECT_EQ(NIDsOf(loaded.GetParmMap().m_DevNIDs), NIDsOf(src.GetParmMap().m_DevNIDs));
    EXPECT_EQ(loaded.GetParmMap().m_ParmRefs.GetSize(), 11);
    EXPECT_EQ(StringsOf(loaded.GetFieldNames()), StringsOf(src.GetFieldNames()));
    EXPECT_EQ(StringsOf(loaded.GetUnitLetters()), StringsOf(src.GetUnitLetters()));
}

} // namespace
