// The Hydrolab, In-Situ and tide-gauge links against tests/sim/polled_sim.py
// on a pseudo-terminal: the Hydrolab menu dialogue and its reading tokens,
// the In-Situ request frame (its CRC checked by crcmod) and reply, the
// gauge's averaged lines, the silent and damaged devices, and each link's
// timing record.

#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "protocols/CCommHydrolab.h"
#include "protocols/CCommInsitu.h"
#include "protocols/CCommNTWCGauge.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPolledComNumber = 61;
constexpr int kPolledDirect = 0;

float PolledFloat(DWORD bits)
{
    float fValue = 0.0F;
    std::memcpy(&fValue, &bits, sizeof(fValue));
    return fValue;
}

std::vector<float> PolledFloats(const CDWordArray& values)
{
    std::vector<float> floats;
    for (int i = 0; i < values.GetSize(); ++i)
        floats.push_back(PolledFloat(values[i]));
    return floats;
}

// The CRC-16/XMODEM of the bytes as python3-crcmod computes it.
unsigned CrcmodXmodem(const std::vector<BYTE>& bytes)
{
    std::string hex;
    char pair[3];
    for (BYTE b : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", b);
        hex += pair;
    }
    const std::string command = testpython::Command() +
                                " -c \"import crcmod.predefined,sys;"
                                "print(crcmod.predefined.mkCrcFun('xmodem')(bytes.fromhex(sys.argv[1])))\" " +
                                hex;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 0x10000;
    unsigned crc = 0x10000;
    if (std::fscanf(pipe, "%u", &crc) != 1)
        crc = 0x10000;
    ::pclose(pipe);
    return crc;
}

template <class TLink>
class PolledLinkTest : public ::testing::Test {
protected:
    // Starts the simulated device and opens a new link to it.
    void Open(const std::vector<std::string>& args)
    {
        m_link.reset();
        m_port.reset();
        m_sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(m_sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/polled_sim.py", args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kPolledComNumber, m_sim->PtyPath());
        m_link = std::make_unique<TLink>();
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kPolledComNumber - 1);
        ASSERT_TRUE(OpenCommLink(m_link.get(), &m_chain, info, nullptr));
    }

    void SetTiming(int nDevice, int nIndex, int nValue)
    {
        m_shell.timing.GetRecord(nDevice, kPolledDirect)->SetValue(nIndex, nValue);
    }

    CKorvaneTestShell m_shell;
    CCommOption m_chain; // a direct line; outlives the links that refer to it
    std::unique_ptr<CSimProcess> m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    std::unique_ptr<TLink> m_link;
};

using HydrolabLinkTest = PolledLinkTest<CCommHydrolab>;
using InsituLinkTest = PolledLinkTest<CCommInsitu>;
using GaugeLinkTest = PolledLinkTest<CCommNTWCGauge>;

// ---- Hydrolab

TEST(HydrolabLineTest, TokensGiveValuesAndFlags)
{
    constexpr float kInvalid = CCommHydrolab::kInvalidValue;
    const struct {
        const char* line;
        std::vector<float> values;
        std::string flags;
    } cases[] = {
        {"120000 12.5G", {12.5F}, "G"},
        {"120000 7", {7.0F}, " "},
        {"120000 ###", {kInvalid}, "#"},
        {"120000 *12.3 #", {kInvalid, kInvalid}, "##"},
        {"120000   7.21   -3.5e  8", {7.21F, -3.5F, 8.0F}, " e "},
        {"12:00 0", {0.0F}, " "}, // one character is never a flag
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CDWordArray values;
        CByteArray flags;
        ASSERT_TRUE(CCommHydrolab::ParseHydrolabLine(values, flags, c.line));
        EXPECT_EQ(PolledFloats(values), c.values);
        ASSERT_EQ(flags.GetSize(), static_cast<int>(c.flags.size()));
        for (int i = 0; i < flags.GetSize(); ++i)
            EXPECT_EQ(flags[i], static_cast<BYTE>(c.flags[static_cast<size_t>(i)])) << i;
    }
    for (const char* empty : {"", "   ", "120000"}) {
        CDWordArray values;
        CByteArray flags;
        EXPECT_FALSE(CCommHydrolab::ParseHydrolabLine(values, flags, empty)) << empty;
    }
}

TEST_F(HydrolabLinkTest, MenuThenMeasureGivesTheReadingLine)
{
    Open({"--device", "hydrolab", "--values", "7.21 12.5G ### 101.2"});
    CDWordArray values;
    CByteArray flags;
    ASSERT_TRUE(m_link->RdHydrolabMData(values, flags)) << m_shell.diag;
    EXPECT_EQ(PolledFloats(values), (std::vector<float>{7.21F, 12.5F, CCommHydrolab::kInvalidValue, 101.2F}));
    EXPECT_EQ(flags[1], 'G');
    EXPECT_EQ(flags[2], '#');
    EXPECT_TRUE(m_shell.DiagHas("Found menu 'HM?: '")) << m_shell.diag;
    EXPECT_EQ(m_sim->CountEvents("MEASURE"), 1);
}

TEST_F(HydrolabLinkTest, SilentSondeIsWokenTwiceThenGivenUp)
{
    SetTiming(TIMING_DEV_HYDROLAB, 5, 300); // the prompt's wait
    Open({"--device", "hydrolab", "--fault", "silence"});
    CDWordArray values;
    CByteArray flags;
    values.Add(1);
    EXPECT_FALSE(m_link->RdHydrolabMData(values, flags));
    EXPECT_TRUE(m_shell.DiagHas("Failed obtaining menu 'HM?: '")) << m_shell.diag;
    EXPECT_TRUE(m_sim->WaitEventCount("ESC", 2, 5000));
    EXPECT_FALSE(m_sim->HasEvent("MEASURE"));
}

TEST_F(HydrolabLinkTest, MenuWithoutAReadingLineTimesOut)
{
    // The sonde echoes 'M' but its reading never comes.
    Open({"--device", "hydrolab", "--fault", "silence", "--fault-count", "1"});
    CDWordArray values;
    CByteArray flags;
    EXPECT_FALSE(m_link->RdHydrolabMData(values, flags));
    EXPECT_TRUE(m_shell.DiagHas("Timeout waiting for respond to 'M' cmd.")) << m_shell.diag;
    // The next exchange is whole again.
    ASSERT_TRUE(m_link->RdHydrolabMData(values, flags)) << m_shell.diag;
    EXPECT_EQ(values.GetSize(), 4);
}

TEST_F(HydrolabLinkTest, DataLineIsTheFirstLineStartingWithANumber)
{
    Open({"--device", "hydrolab", "--stream-ms", "60", "--stamp", "120500", "--values", "7.5 8.5"});
    CString line;
    ASSERT_TRUE(m_link->RdHydrolabDataLine(line)) << m_shell.diag;
    EXPECT_EQ(std::string(line.GetString()), "120500 7.5 8.5");
}

TEST_F(HydrolabLinkTest, DataLinesWithoutANumberAreNotTaken)
{
    Open({"--device", "hydrolab", "--stream-ms", "60", "--stamp", "HDR"});
    CString line;
    EXPECT_FALSE(m_link->RdHydrolabDataLine(line));
    EXPECT_TRUE(m_shell.DiagHas("HDR 7.21")) << m_shell.diag; // each line is noted
}

// ---- In-Situ

TEST(InsituRequestTest, OptionsGiveTheirItemCodes)
{
    const struct {
        InsituSensorOptions options; // ports 1-4, temperature, pressure, barometer, turbidity
        std::vector<BYTE> codes;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, {100, 1}},
        {{0, 0, 0, 0, 1, 0, 0, 0}, {100, 1}}, // temperature adds nothing
        {{6, 6, 0, 7, 1, 0, 0, 1}, {100, 1, 151, 150, 11, 12, 25, 146, 147, 148}},
        {{1, 2, 3, 4, 0, 1, 1, 0}, {100, 1, 101, 2, 3, 11, 21, 31, 41}},
        {{0, 0, 0, 6, 0, 0, 0, 0}, {100, 1, 41, 42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        EXPECT_EQ(CCommInsitu::InsituItemCodes(c.options), c.codes);
    }
}

TEST(InsituRequestTest, FrameOfNoOptionsAndItsCrc)
{
    const BYTE check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(CCommInsitu::InsituCrc16(check, 9), 0x31C3);
    EXPECT_EQ(CrcmodXmodem(std::vector<BYTE>(std::begin(check), std::end(check))), 0x31C3U);

    const std::vector<BYTE> frame = CCommInsitu::BuildInsituRequest({0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<BYTE> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0,    0, 0,
                                     1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0x0E, 0, 0, 0, 0, 0,
                                     0, 7,    2,    0x25, 0x68, 0, 1, 2, 100, 1, 3};
    ASSERT_EQ(frame.size(), expected.size() + 2);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), frame.begin()));
    const unsigned crc = (static_cast<unsigned>(frame[43]) << 8) | frame[44];
    EXPECT_EQ(crc, CrcmodXmodem(std::vector<BYTE>(frame.begin() + 16, frame.begin() + 43)));
}

TEST_F(InsituLinkTest, RequestIsCheckedAndAnsweredWithElevenReadings)
{
    Open({"--device", "insitu"});
    CDWordArray values;
    ASSERT_TRUE(m_link->RdInsituData(values, {6, 6, 0, 7, 1, 0, 0, 1})) << m_shell.diag;
    EXPECT_EQ(PolledFloats(values), (std::vector<float>{21.5F, 10.25F, 1013.2F, 4.5F, 512.0F, 8.4F, 7.1F, 220.0F,
                                                        0.5F, 1.2F, 15.0F}));
    EXPECT_TRUE(m_sim->HasEvent("REQUEST codes=100,1,151,150,11,12,25,146,147,148"));
    EXPECT_FALSE(m_sim->HasEvent("BAD"));
    EXPECT_TRUE(m_shell.DiagHas("Got In-Situ data.")) << m_shell.diag;
}

TEST_F(InsituLinkTest, SilentSondeIsAskedAsOftenAsTheRetryCountSays)
{
    SetTiming(TIMING_DEV_INSITU, 0, 3);
    SetTiming(TIMING_DEV_INSITU, 5, 100);
    Open({"--device", "insitu", "--fault", "silence"});
    CDWordArray values;
    EXPECT_FALSE(m_link->RdInsituData(values, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_TRUE(m_sim->WaitEventCount("REQUEST", 3, 5000));
    EXPECT_TRUE(m_shell.DiagHas("Retrying...")) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("Failed getting In-Situ data.")) << m_shell.diag;
}

TEST_F(InsituLinkTest, DamagedReplyGivesNoInventedReading)
{
    const struct {
        std::vector<std::string> fault;
        int nValues;
    } cases[] = {
        {{"--fault", "text-field"}, 1}, // the readings end at the word
        {{"--fault", "wrong-count"}, 10},
        {{"--fault", "wrong-count", "--extra"}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.fault));
        std::vector<std::string> args{"--device", "insitu"};
        args.insert(args.end(), c.fault.begin(), c.fault.end());
        Open(args);
        CDWordArray values;
        EXPECT_TRUE(m_link->RdInsituData(values, {0, 0, 0, 0, 0, 0, 0, 0})) << m_shell.diag;
        EXPECT_EQ(values.GetSize(), c.nValues);
        EXPECT_EQ(PolledFloat(values[0]), 21.5F);
    }
    CDWordArray values;
    EXPECT_FALSE(CCommInsitu::ParseInsituLine(values, "12/16/2026"));
    EXPECT_FALSE(CCommInsitu::ParseInsituLine(values, "12/16/2026 23:00:00"));
    EXPECT_FALSE(CCommInsitu::ParseInsituLine(values, "12/16/2026 23:00:00 x1"));
}

// ---- Tide gauge

TEST(GaugeLineTest, ReadingStartsAtTheNinthCharacterOfADollarLine)
{
    const struct {
        const char* line;
        bool ok;
        double value;
    } cases[] = {
        {"$GAUGE1 1.250", true, 1.25}, {"$GAUGE1 -0.5", true, -0.5},   {"$GAUGE1  12", true, 12.0},
        {"GAUGE1  1.250", false, 0.0}, {"$GAUGE1 abc", false, 0.0},    {"$GAUGE1 ", false, 0.0},
        {"$G", false, 0.0},            {"", false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        double dValue = 0.0;
        EXPECT_EQ(CCommNTWCGauge::ParseGaugeLine(c.line, dValue) == TRUE, c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(dValue, c.value);
        }
    }
}

// With no line count in the timing record four lines are averaged; a
// count there is taken as it stands.
TEST_F(GaugeLinkTest, LinesOfOnePeriodAreAveraged)
{
    const struct {
        int nLines;
        const char* note;
    } cases[] = {{0, "Average 4 data points: 1.500"}, {6, "Average 6 data points: 1.500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nLines);
        SetTiming(TIMING_DEV_PANA_DF868, 7, c.nLines);
        SetTiming(TIMING_DEV_PANA_DF868, 6, 100);
        Open({"--device", "tide", "--values", "1.0 2.0", "--period-ms", "20"});
        m_shell.diag.clear();
        CDWordArray values;
        ASSERT_TRUE(m_link->RdGaugeAverage(values)) << m_shell.diag;
        ASSERT_EQ(values.GetSize(), 1);
        EXPECT_FLOAT_EQ(PolledFloat(values[0]), 1.5F);
        EXPECT_TRUE(m_shell.DiagHas(c.note)) << m_shell.diag;
    }
}

TEST_F(GaugeLinkTest, NoReadingFailsTheAverage)
{
    const struct {
        std::vector<std::string> fault;
        const char* note; // null: not even a first line came
    } cases[] = {
        {{"--fault", "no-dollar"}, "Average 0 data points: 0.000"},
        {{"--fault", "text-field"}, "Average 0 data points: 0.000"},
        {{"--fault", "silence"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.fault));
        std::vector<std::string> args{"--device", "tide", "--period-ms", "20"};
        args.insert(args.end(), c.fault.begin(), c.fault.end());
        Open(args);
        m_shell.diag.clear();
        CDWordArray values;
        EXPECT_FALSE(m_link->RdGaugeAverage(values));
        EXPECT_EQ(values.GetSize(), 0);
        if (c.note != nullptr)
            EXPECT_TRUE(m_shell.DiagHas(c.note)) << m_shell.diag;
        else
            EXPECT_FALSE(m_shell.DiagHas("Average")) << m_shell.diag;
    }
}

// ---- Timing

// Each link takes the base record raised to its own device's record.
TEST(PolledLinkTimingTest, EachLinkRaisesTheBaseRecordToItsOwn)
{
    CKorvaneTestShell shell;
    CCommOption chain;
    const struct {
        std::unique_ptr<CCommKorvane> link;
        int nDevice;
    } cases[] = {
        {std::make_unique<CCommHydrolab>(), TIMING_DEV_HYDROLAB},
        {std::make_unique<CCommInsitu>(), TIMING_DEV_INSITU},
        {std::make_unique<CCommNTWCGauge>(), TIMING_DEV_PANA_DF868},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nDevice);
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            shell.timing.GetRecord(d, kPolledDirect)->SetValue(5, d == c.nDevice ? 7777 : 10);
            shell.timing.GetRecord(d, kPolledDirect)->SetValue(6, d == 0 ? 8888 : 20);
        }
        c.link->SetCommOption(&chain);
        c.link->LoadCommTiming();
        EXPECT_EQ(c.link->GetTimingValue(5), 7777);
        EXPECT_EQ(c.link->GetTimingValue(6), 8888);
    }
}

} // namespace
