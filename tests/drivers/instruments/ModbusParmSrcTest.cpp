// The YSI 6500's source against tests/sim/modbus_ascii_sim.py playing the
// sonde's register map on a pseudo-terminal: the parameter list programmed
// and verified, current values read and logged as one set, a sonde that
// lost its list programmed again, and the damaged and missing replies that
// give no value. What the program sent, and the values the sonde answered
// with, are read back independently by pymodbus
// (tests/sim/modbus_ascii_decode.py).

#include "drivers/instruments/sondes/CModbusParmSrc.h"

#include "drivers/base/sampledb/CParmData.h"
#include "model/CCreateDevContext.h"
#include "model/CNonPNPConfig.h"
#include "model/CParmNID.h"

#include "tests/core/ArchiveBytes.h"
#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "tests/drivers/base/TestAcqStatus.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kModbusSrcCom = 62;
constexpr long kModbusSampleTime = 1700000000;
// Long enough for the simulator on a loaded machine, short enough that the
// silent rows do not drag.
constexpr int kModbusCharTimeoutMs = 1000;

// The library's groups: each with one unit whose device code the 6500
// knows the parameter by.
const DWORD kSondeTemperature = MakeParmNID(1, 0); // code 1
const DWORD kSondeConductivity = MakeParmNID(2, 0); // code 6
const DWORD kSondeOxygen = MakeParmNID(3, 0); // code 22

std::vector<TestGroup> SondeGroups()
{
    return {
        {"None", "-", 0x1, 0, {{"u", "u", 2, 0}}},
        {"Temperature", "Temp", 0x1, 0, {{"C", "C", 2, 1}}},
        {"Conductivity", "Cond", 0x1, 0, {{"mS/cm", "mS/cm", 3, 6}}},
        {"Dissolved Oxygen", "DO", 0x1, 0, {{"mg/L", "mg/L", 2, 22}}},
    };
}

std::vector<std::string> ModbusSrcLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ModbusParmSrcTest : public ::testing::Test {
protected:
    ModbusParmSrcTest()
    {
        shell.logDiagnosticData = TRUE;
        SetSettingsServices(&settings);
        WriteLibrary(home, SondeGroups(), 32);
        EXPECT_TRUE(parmDB.Load());
        shell.logFile.SetFileName((fs::path(home.Path()) / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
        faultFile = fs::path(home.Path()) / "fault";
    }
    ~ModbusParmSrcTest() override { SetSettingsServices(nullptr); }

    // Starts the 6500 with the extra arguments and a source on its port at
    // address 1, the three parameters chosen, every 15 minutes.
    void StartSonde(std::vector<std::string> args = {})
    {
        args.insert(args.end(), {"--ysi6500", "--fault-file", faultFile.string()});
        std::string error;
        ASSERT_TRUE(sonde.Start(QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kModbusSrcCom, sonde.PtyPath());
        src = std::make_unique<CModbusParmSrc>();
        src->GetPortInfo().SetPortIndex(kModbusSrcCom - 1);
        src->GetPortInfo().SetBaudRate(9600);
        src->SetDeviceAddress(1);
        src->GetModbusLink().SetCharTimeout(kModbusCharTimeoutMs);
        chosen.m_NIDs.RemoveAll();
        for (DWORD nid : {kSondeTemperature, kSondeConductivity, kSondeOxygen})
            chosen.m_NIDs.Add(nid);
        chosen.m_nLogInterval = 900;
        context.m_pDevConfig = &chosen;
    }

    // Detection, then the parameter caches as the new device gets them.
    void Detect()
    {
        CDWordArray nids;
        ASSERT_TRUE(src->detectDeviceParmList(nids, &context)) << shell.diag;
        ASSERT_TRUE(src->buildDeviceParmList(nids, 8));
    }

    void Fault(const std::string& word) { std::ofstream(faultFile) << word << "\n"; }

    BOOL Poll(long nTime = kModbusSampleTime)
    {
        CInterogateDevContext poll;
        poll.m_nFlags = CInterogateDevContext::kLogRequested;
        poll.m_SampleTime = CTime(nTime);
        poll.m_pDataStorage = &storage;
        poll.m_pszProject = "/tmp/ysi6500.qpr";
        return src->PollNLogDevData(&poll);
    }

    // pymodbus's reading of the simulator's lines.
    std::vector<std::string> Decoded() const
    {
        const fs::path events = fs::path(home.Path()) / "events.txt";
        {
            std::ofstream out(events);
            for (const std::string& line : sonde.Events())
                out << line << "\n";
        }
        const CommandResult run = RunCommand(
            {testpython::Command(), QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_decode.py", events.string()}, 30000);
        EXPECT_TRUE(run.Succeeded()) << run.Describe();
        return ModbusSrcLines(run.m_output);
    }

    // The values of the last data answer, as pymodbus decodes them.
    std::vector<double> LastAnsweredFloats() const
    {
        std::vector<double> values;
        for (const std::string& line : Decoded()) {
            if (line.rfind("ANSWER 1 FLOATS ", 0) != 0)
                continue;
            values.clear();
            std::istringstream words(line.substr(16));
            for (double value = 0; words >> value;)
                values.push_back(value);
        }
        return values;
    }

    std::string LogText() const
    {
        std::ifstream in(fs::path(home.Path()) / "quorix.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool StatusShowed(const std::string& text) const
    {
        return std::find(shell.status.begin(), shell.status.end(), text) != shell.status.end();
    }

    CParmTestShell shell;
    CTestParmAlarmFactory alarms;
    CSettingsSet settings;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CTestAcqStatus acqStatus;
    parmsrctest::CRegisteredModbusOutput modbusOutput;
    parmsrctest::CTestSampleStorage storage;
    fs::path faultFile;
    CSimProcess sonde;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CModbusParmSrc> src;
    CNonPNPConfig chosen;
    CCreateDevContext context;
};

TEST_F(ModbusParmSrcTest, DetectionProgramsTheChosenParametersAndChecksEachWasTaken)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde());
    CDWordArray nids;
    nids.Add(0x12345);
    ASSERT_TRUE(src->detectDeviceParmList(nids, &context)) << shell.diag;

    // The codes of the three parameters and the end mark, from the list's
    // first register; then the three status words.
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"REQ 1 WRITE 128 1,6,22,0", "ANSWER 1 OTHER 16",
                                                   "REQ 1 READ 256 3", "ANSWER 1 REGS 0,0,0"}));
    // The caller's list is the chosen one, without the end mark.
    ASSERT_EQ(nids.GetSize(), 3);
    EXPECT_EQ(nids[0], kSondeTemperature);
    EXPECT_EQ(nids[2], kSondeOxygen);
    ASSERT_EQ(context.m_ParmProps.GetSize(), 3);
    EXPECT_EQ(context.m_ParmProps.GetAt(1)->m_dwNID, kSondeConductivity);
    EXPECT_EQ(src->GetParmMap().m_DevNIDs.GetSize(), 3);
    EXPECT_EQ(src->GetParmMap().m_ParmRefs.GetSize(), 0);
    EXPECT_EQ(src->GetLogDataQCount(), 3);
    EXPECT_EQ(src->GetConfig().GetLogInterval(), 900);
    EXPECT_FALSE(src->isCommChannelOpen());
}

TEST_F(ModbusParmSrcTest, DetectionWithoutTheChosenParametersRefuses)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde());
    CCreateDevContext bare;
    CDWordArray nids;
    EXPECT_FALSE(src->detectDeviceParmList(nids, &bare));
    EXPECT_FALSE(src->detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"CModbusParmSrc::detectDeviceParmList(): NULL argument.",
                                                     "CModbusParmSrc::detectDeviceParmList(): NULL argument."}));
    EXPECT_FALSE(sonde.HasEvent("REQ"));
}

// The status words say which position the 6500 refused: the first non-zero
// one names the parameter.
TEST_F(ModbusParmSrcTest, ARefusedParameterFailsTheDetectionNamingIt)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--reject", "22"}));
    CDWordArray nids;
    EXPECT_FALSE(src->detectDeviceParmList(nids, &context));
    EXPECT_TRUE(StatusShowed("Unable to set parameter 2 - Dissolved Oxygen (mg/L)"))
        << testing::PrintToString(shell.status);
    EXPECT_TRUE(shell.Showed("CModbusParmSrc::SetDeviceParmList()->Unable to verify device parameter list"));
    EXPECT_EQ(src->GetLogDataQCount(), 0);
}

TEST_F(ModbusParmSrcTest, PollLogsTheCurrentValuesAsOneSetAtTheSampleTime)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--value", "6=-9999999", "--value", "22=0"}));
    ASSERT_NO_FATAL_FAILURE(Detect());
    ASSERT_TRUE(Poll()) << shell.diag;

    const std::vector<std::string> decoded = Decoded();
    ASSERT_GE(decoded.size(), 4U);
    // The list checked, then six data registers from 384.
    EXPECT_EQ(std::vector<std::string>(decoded.end() - 4, decoded.end() - 1),
              (std::vector<std::string>{"REQ 1 READ 256 3", "ANSWER 1 REGS 0,0,0", "REQ 1 READ 384 6"}));
    const std::vector<double> answered = LastAnsweredFloats();
    ASSERT_EQ(answered.size(), 3U);
    EXPECT_EQ(answered, (std::vector<double>{0.25, -9999999, 0}));
    ASSERT_EQ(storage.stored.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const parmsrctest::StoredSample& stored = storage.stored[static_cast<size_t>(i)];
        EXPECT_EQ(stored.parmIndex, i);
        EXPECT_EQ(stored.time, kModbusSampleTime);
        EXPECT_DOUBLE_EQ(stored.value, answered[static_cast<size_t>(i)]);
        // Only the 6500's no-reading value is flagged; 0 is a reading.
        EXPECT_EQ((stored.status & CTimeStampData::kNoData) != 0, i == 1);
        EXPECT_DOUBLE_EQ(src->GetParmData(i)->GetLastRec().GetValue(), answered[static_cast<size_t>(i)]);
    }
    EXPECT_FALSE(src->isCommChannelOpen());
}

TEST_F(ModbusParmSrcTest, ScheduledReadAppendsEachValueAtTheGivenTime)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde());
    ASSERT_NO_FATAL_FAILURE(Detect());
    CTime at(kModbusSampleTime + 600);
    ASSERT_TRUE(src->rdDeviceParmLogData(&at, 900, 0, nullptr)) << shell.diag;
    const std::vector<double> answered = LastAnsweredFloats();
    // Code / 4 on the sonde's first data read.
    EXPECT_EQ(answered, (std::vector<double>{0.25, 1.5, 5.5}));
    for (int i = 0; i < 3; ++i) {
        const CTimeStampData last = src->GetParmData(i)->GetSample(-1);
        EXPECT_EQ(static_cast<long>(last.GetTime().GetTime()), kModbusSampleTime + 600) << i;
        EXPECT_DOUBLE_EQ(last.GetValue(), answered[static_cast<size_t>(i)]) << i;
    }
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(ModbusParmSrcTest, ASourceWithoutParametersReadsNothingAndSucceeds)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde());
    EXPECT_TRUE(Poll());
    CTime at(kModbusSampleTime);
    EXPECT_TRUE(src->rdDeviceParmLogData(&at, 900, 0, nullptr));
    EXPECT_FALSE(sonde.HasEvent("REQ"));
    EXPECT_EQ(src->getCommSuccessRate(), 100);
}

// A 6500 that was reset has no list: its status words are no longer 0, and
// the next read programs the list again before it reads the values.
TEST_F(ModbusParmSrcTest, ASondeThatLostItsListIsProgrammedAgainBeforeTheRead)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({"--reset-after", "1"}));
    ASSERT_NO_FATAL_FAILURE(Detect());
    ASSERT_TRUE(Poll(kModbusSampleTime));
    ASSERT_TRUE(sonde.WaitEvent("RESET", 10000));
    ASSERT_TRUE(Poll(kModbusSampleTime + 900)) << shell.diag;

    EXPECT_TRUE(StatusShowed("Unable to set parameter 0 - Temperature (C)")) << testing::PrintToString(shell.status);
    EXPECT_NE(LogText().find("Lost device parameter.  The 6500 probably was reset.  Reintialize 6500 parameter."),
              std::string::npos);
    int nWrites = 0;
    for (const std::string& line : Decoded())
        nWrites += line == "REQ 1 WRITE 128 1,6,22,0" ? 1 : 0;
    EXPECT_EQ(nWrites, 2);
    ASSERT_EQ(storage.stored.size(), 6U);
    EXPECT_EQ(storage.stored[5].time, kModbusSampleTime + 900);
    EXPECT_DOUBLE_EQ(storage.stored[5].value, LastAnsweredFloats().at(2));
}

// A reply that does not come, or does not decode, or holds other than the
// values asked for, fails the read with its message: nothing is stored or
// made current, and what was stored before stays as it was.
TEST_F(ModbusParmSrcTest, DamagedOrMissingRepliesGiveNoValue)
{
    const std::string recvError = "CModbusParmSrc::rdDeviceParmData() - Error receiving Modbus respond.  Ecode=";
    const std::string parseError = "CModbusParmSrc::rdDeviceParmData() -  Error parsing data.";
    struct Case {
        const char* fault;
        std::string message;
    };
    const Case cases[] = {
        {"no-colon", recvError + "4"},
        {"no-line-end", recvError + "4"},
        {"cr-x", recvError + "6"},
        {"silent", recvError + "4"},
        {"odd-hex", parseError},
        {"bad-lrc", parseError},
        {"exception", parseError},
        {"extra-regs", parseError},
        {"silent-all", "CModbusParmSrc::verifyDeviceParmList() - Error receiving Modbus respond.  Ecode=4"},
    };
    ASSERT_NO_FATAL_FAILURE(StartSonde());
    ASSERT_NO_FATAL_FAILURE(Detect());
    ASSERT_TRUE(Poll());
    const std::vector<parmsrctest::StoredSample> before = storage.stored;
    ASSERT_EQ(before.size(), 3U);
    long nTime = kModbusSampleTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Fault(c.fault);
        shell.diag.clear();
        shell.boxes.clear();
        const int nFailedBefore = src->GetModbusLink().GetNumFailResp();
        nTime += 900;
        EXPECT_FALSE(Poll(nTime));
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        EXPECT_TRUE(shell.Showed(c.message)) << testing::PrintToString(shell.boxes);
        EXPECT_EQ(storage.stored.size(), before.size());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<long>(src->GetParmData(i)->GetLastRec().GetTime().GetTime()), kModbusSampleTime) << i;
        const bool bArrived = c.message == parseError;
        EXPECT_EQ(src->GetModbusLink().GetNumFailResp() > nFailedBefore, !bArrived);
        EXPECT_FALSE(src->isCommChannelOpen());
    }
    ASSERT_EQ(storage.stored.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(storage.stored[i].time, before[i].time);
        EXPECT_DOUBLE_EQ(storage.stored[i].value, before[i].value);
    }

    // The sonde mends: the next read stores again.
    Fault("none");
    EXPECT_TRUE(Poll(nTime + 900)) << shell.diag;
    EXPECT_EQ(storage.stored.size(), before.size() + 3);
}

TEST_F(ModbusParmSrcTest, SuccessRateCountsTheRepliesThatCame)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde());
    EXPECT_EQ(src->getCommSuccessRate(), 100);
    ASSERT_NO_FATAL_FAILURE(Detect()); // two good replies
    Fault("silent");
    EXPECT_FALSE(Poll()); // the status good, the data missing
    EXPECT_EQ(src->GetModbusLink().GetNumGoodResp(), 3);
    EXPECT_EQ(src->GetModbusLink().GetNumFailResp(), 1);
    EXPECT_EQ(src->getCommSuccessRate(), 75);
}

TEST_F(ModbusParmSrcTest, TheRecordKeepsTheProgrammedListAndTheLogInterval)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde());
    ASSERT_NO_FATAL_FAILURE(Detect());
    const std::vector<BYTE> bytes = archivebytes::Store([&](CArchive& ar) { src->Serialize(ar); });
    CModbusParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetConfig().GetLogInterval(), 900);
    ASSERT_EQ(loaded.GetParmMap().m_DevNIDs.GetSize(), 3);
    EXPECT_EQ(loaded.GetParmMap().m_DevNIDs[1], kSondeConductivity);
    EXPECT_EQ(loaded.GetParmDataCount(), 3);
    EXPECT_EQ(loaded.GetLogDataQCount(), 3);
    EXPECT_EQ(archivebytes::Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

} // namespace
