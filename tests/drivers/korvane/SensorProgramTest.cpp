// A logger's sensor program written to the simulated logger of
// tests/sim/prog_sim.py on a pseudo-terminal, listed back, and the rain
// gauge, counter and log memory set up after it, with the logger refusing
// commands on the way.

#include "LoggerProgramTestSupport.h"

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/LoggerProgramHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Commands of the logger.
constexpr int kClearCounter = 33;
constexpr int kSetRainPerTip = 35;
constexpr int kReadRainPerTip = 39;
constexpr int kEraseLogMemory = 40;
constexpr int kReadProgram = 113;
constexpr int kWriteProgram = 114;
constexpr int kV2Program = 214;

C420maConfig* SensorProgramChannel(int type, int channel, DWORD nid)
{
    auto* pEntry = new C420maConfig;
    pEntry->m_nType = type;
    pEntry->m_nChannel = channel;
    pEntry->SetParmNID(nid);
    return pEntry;
}

C420maConfig* Analog()
{
    C420maConfig* pEntry = SensorProgramChannel(C420maConfig::Type420ma, 17, 0x00100001);
    pEntry->m_dwLoggedValue = 2;
    pEntry->m_Scaling = {250.0, -1.5, 42.0, 0.0, 100.0};
    return pEntry;
}

// A tipping bucket of 0.2 per tip, in inches (working value 1).
C420maConfig* Rain()
{
    C420maConfig* pEntry = SensorProgramChannel(C420maConfig::TypeRain, 0, 0x002E0002);
    pEntry->m_Scaling.dInLow = 0.2;
    pEntry->m_Scaling.dWorking = 1.0;
    return pEntry;
}

C420maConfig* PulseCount()
{
    return SensorProgramChannel(C420maConfig::TypePulseCount, 0, 0x00470000);
}

// One sensor record per channel, its first byte the channel's type.
class CTestV2Builder : public CV2ProgRecordBuilder {
public:
    BOOL BuildFrom(const C420maConfigPtrArray& channels, std::vector<PelkV2SensRec>& records) override
    {
        ++calls;
        records.clear();
        for (int i = 0; i < channels.GetSize(); ++i) {
            PelkV2SensRec rec;
            rec.sens[0] = static_cast<BYTE>(channels.GetAt(i)->m_nType);
            records.push_back(rec);
        }
        return result;
    }
    int calls = 0;
    BOOL result = TRUE;
};

class SensorProgramTest : public loggerprogtest::LoggerProgramTest {
protected:
    ~SensorProgramTest() override { SetV2ProgRecordBuilder(nullptr); }

    BOOL Write(C420maConfigPtrArray& list, int nFirmware, BOOL bForceSingle = FALSE)
    {
        m_src.config.m_wFirmware = static_cast<WORD>(nFirmware);
        return m_src.wrSensorProgram(list, bForceSingle);
    }

    // The commands of the program's steps in the order they were sent.
    std::vector<int> StepCommands() const
    {
        return CommandsOf({kClearCounter, kSetRainPerTip, kReadRainPerTip, kEraseLogMemory, kReadProgram,
                           kWriteProgram, kV2Program});
    }
};

// Which firmware takes which program, and which lists it after writing.
TEST_F(SensorProgramTest, FirmwareChoosesTheProgramAndItsListing)
{
    CTestV2Builder v2;
    SetV2ProgRecordBuilder(&v2);
    struct Case {
        int firmware;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {613, {kWriteProgram, kEraseLogMemory}},
        {614, {kWriteProgram, kReadProgram, kEraseLogMemory}},
        {699, {kWriteProgram, kReadProgram, kEraseLogMemory}},
        {700, {kWriteProgram, kEraseLogMemory}},
        {713, {kWriteProgram, kEraseLogMemory}},
        {714, {kWriteProgram, kReadProgram, kEraseLogMemory}},
        {799, {kWriteProgram, kReadProgram, kEraseLogMemory}},
        // start, sensor records, end (no parameter records)
        {800, {kV2Program, kV2Program, kV2Program, kEraseLogMemory}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        Reopen();
        C420maConfigPtrArray list;
        list.Add(Analog());
        ASSERT_TRUE(Write(list, c.firmware));
        EXPECT_EQ(StepCommands(), c.steps);
    }
    EXPECT_EQ(v2.calls, 1);
}

TEST_F(SensorProgramTest, ProgramIsListedRecordByRecord)
{
    Open();
    C420maConfigPtrArray list;
    list.Add(Analog());
    list.Add(Rain());
    ASSERT_TRUE(Write(list, 614));
    EXPECT_TRUE(m_shell.DiagHas("RdProgRec...\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("Progrec #0: NID=0x00100001, ch=0xc1, logval=2,  res=250.000000, type=0, "
                                "const1=-1.500000, const2=42.000000\r\n"))
        << m_shell.diag;
    // The rain record carries no scaling.
    EXPECT_TRUE(m_shell.DiagHas("Progrec #1: NID=0x002e0002, ch=0x00, logval=0,  res=0.000000, type=6, "
                                "const1=0.000000, const2=0.000000\r\n"))
        << m_shell.diag;
    EXPECT_EQ(m_status.lines, (std::vector<std::string>{"Saving program to EEPROM...", "Verifying program in EEPROM...",
                                                        "Setting rain parameter...", "Verifying rain parameter...",
                                                        "Clearing rain counter...", "Erasing flash memory..."}));
}

TEST_F(SensorProgramTest, ListingThatCannotBeReadFails)
{
    Open({"--fault", "nak@113"});
    EXPECT_FALSE(m_src.dumpSensorProgram());
    EXPECT_TRUE(m_shell.DiagHas("Fail reading AD program.\r\n"));
    // Writing goes on: the listing is only shown.
    C420maConfigPtrArray list;
    list.Add(Analog());
    EXPECT_TRUE(Write(list, 614));
    EXPECT_EQ(Count(kEraseLogMemory), 1u);
}

// The rain channel's tipping bucket is set, read back and its counter
// cleared; a pulse counter before it is not cleared twice.
TEST_F(SensorProgramTest, RainGaugeIsSetAndItsCounterCleared)
{
    Open();
    C420maConfigPtrArray list;
    list.Add(PulseCount());
    list.Add(Analog());
    list.Add(Rain());
    ASSERT_TRUE(Write(list, 613));
    EXPECT_EQ(StepCommands(), (std::vector<int>{kWriteProgram, kSetRainPerTip, kReadRainPerTip, kClearCounter,
                                                kEraseLogMemory}));
    // 0.2 per tip as 200 thousandths, unit 1 (inches).
    EXPECT_EQ(Ops(kSetRainPerTip), std::vector<std::string>{"c801"});
    for (const char* line : {"SetRainParm...\r\n", "RdRainParm...\r\n", "Tipping bucket: vol=0.200; unit=in\r\n",
                             "ResetRain...\r\n", "EraseLogMem...\r\n"})
        EXPECT_TRUE(m_shell.DiagHas(line)) << line;
}

TEST_F(SensorProgramTest, PulseCounterIsClearedWithoutARainGauge)
{
    Open();
    C420maConfigPtrArray list;
    list.Add(Analog());
    list.Add(PulseCount());
    ASSERT_TRUE(Write(list, 613));
    EXPECT_EQ(StepCommands(), (std::vector<int>{kWriteProgram, kClearCounter, kEraseLogMemory}));
    EXPECT_TRUE(m_shell.DiagHas("Reset pulse counter...\r\n"));
    EXPECT_EQ(m_status.lines[2], "Clearing pulse counter...");
}

// Each command refused by the logger is sent once more; what a second
// refusal means depends on the step.
TEST_F(SensorProgramTest, RefusedStepsAreRetriedOnceAndReported)
{
    struct Case {
        const char* fault;
        BOOL result;
        std::vector<int> steps;
        const char* diagnostic;
    };
    const Case cases[] = {
        {"nak@114x1", TRUE,
         {kWriteProgram, kWriteProgram, kSetRainPerTip, kReadRainPerTip, kClearCounter, kEraseLogMemory}, nullptr},
        {"nak@114x2", FALSE, {kWriteProgram, kWriteProgram}, nullptr},
        {"nak@35x1", TRUE,
         {kWriteProgram, kSetRainPerTip, kSetRainPerTip, kReadRainPerTip, kClearCounter, kEraseLogMemory}, nullptr},
        {"nak@35x2", FALSE, {kWriteProgram, kSetRainPerTip, kSetRainPerTip}, "Fail setting tipping bucket type.\r\n"},
        // The rain gauge is set even when it cannot be read back.
        {"nak@39x1", TRUE, {kWriteProgram, kSetRainPerTip, kReadRainPerTip, kClearCounter, kEraseLogMemory}, nullptr},
        {"nak@33x2", TRUE,
         {kWriteProgram, kSetRainPerTip, kReadRainPerTip, kClearCounter, kClearCounter, kEraseLogMemory},
         "Fail clearing rain counter.\r\n"},
        {"nak@40x1", TRUE,
         {kWriteProgram, kSetRainPerTip, kReadRainPerTip, kClearCounter, kEraseLogMemory, kEraseLogMemory}, nullptr},
        {"nak@40x2", FALSE,
         {kWriteProgram, kSetRainPerTip, kReadRainPerTip, kClearCounter, kEraseLogMemory, kEraseLogMemory},
         "Fail erasing log memmory.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Reopen({"--fault", c.fault});
        C420maConfigPtrArray list;
        list.Add(Rain());
        EXPECT_EQ(Write(list, 613), c.result);
        EXPECT_EQ(StepCommands(), c.steps);
        if (c.diagnostic != nullptr) {
            EXPECT_TRUE(m_shell.DiagHas(c.diagnostic)) << m_shell.diag;
        }
    }
}

TEST_F(SensorProgramTest, PulseCounterThatWillNotClearIsNoFailure)
{
    Open({"--fault", "nak@33x2"});
    C420maConfigPtrArray list;
    list.Add(PulseCount());
    EXPECT_TRUE(Write(list, 613));
    EXPECT_EQ(StepCommands(), (std::vector<int>{kWriteProgram, kClearCounter, kClearCounter, kEraseLogMemory}));
    EXPECT_TRUE(m_shell.DiagHas("Fail to reset pulse counter.\r\n"));
}

TEST_F(SensorProgramTest, CancelledUserGetsNoRetry)
{
    Open({"--fault", "nak@114x1"});
    // The user cancels while the logger refuses the program.
    m_status.pressWhen = [this] { return m_sim.HasEvent("OP 114"); };
    C420maConfigPtrArray list;
    list.Add(Analog());
    EXPECT_FALSE(Write(list, 450));
    EXPECT_EQ(StepCommands(), std::vector<int>{kWriteProgram});
}

// Loggers from firmware 8.00 take records made from the device library;
// without their builder nothing is sent and the user is told.
TEST_F(SensorProgramTest, SecondGenerationProgramNeedsItsRecordBuilder)
{
    // The source registered the library's builder when it was made.
    SetV2ProgRecordBuilder(nullptr);
    Open();
    C420maConfigPtrArray list;
    list.Add(Analog());
    EXPECT_FALSE(Write(list, 800));
    EXPECT_TRUE(StepCommands().empty());
    EXPECT_EQ(m_shell.boxes, std::vector<std::string>{"This version cannot program loggers with firmware 8.00 or later."});

    CTestV2Builder v2;
    v2.result = FALSE;
    SetV2ProgRecordBuilder(&v2);
    EXPECT_FALSE(Write(list, 800));
    EXPECT_TRUE(StepCommands().empty());

    // A sensor record each, sent in the start request's count.
    v2.result = TRUE;
    list.Add(Rain());
    EXPECT_TRUE(Write(list, 801));
    const std::vector<std::string> v2Ops = Ops(kV2Program);
    ASSERT_EQ(v2Ops.size(), 3u);
    EXPECT_EQ(v2Ops[0], "01000200" "0000" "0000");
    EXPECT_EQ(v2Ops[1].substr(0, 8 + 2), "0200140000");
    EXPECT_EQ(v2Ops[2], "0401");
}

} // namespace
