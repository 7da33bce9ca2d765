// WXT weather transmitter settings through the simulated logger
// (tests/sim/prog_sim.py with tests/sim/wxt_sim.py on its SDI-12 bus): the
// parameter-selection masks, the wind interval, the SDI-12 commands the
// transmitter receives for each family, the model check, the leave-alone
// flag, the retries of a settings command and a query that gets no answer.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWXTSettingsComNumber = 66;
constexpr int kWXTSettingsLogger = 1;
constexpr int kWindKind = 9;

using Family = CCommOrra::WXTFamily;
using Commands = std::vector<std::string>;

// A parameter of the group with a unit in the low half, as the program's
// parameter identifiers carry one.
DWORD Nid(int nGroup)
{
    return (static_cast<DWORD>(nGroup) << 16) | 0x0002u;
}

// An SDI-12 channel of a WXT: its channel index is the address; the channel
// code is the logger table's, deliberately another number.
CPelkChannelCfg WxtChannel(int nSdi, const std::vector<int>& groups, int nKind = kWindKind)
{
    CPelkChannelCfg cfg;
    cfg.adType = 8;
    cfg.channelIndex = nSdi;
    cfg.channelCode = 0x27;
    cfg.subType = nKind;
    for (int group : groups)
        cfg.nids.push_back(Nid(group));
    return cfg;
}

// Wind 52, 54; PTU 38, 40, 41; precipitation 45; supervisor 421.
const std::vector<int> kAllFamilies = {52, 54, 38, 40, 41, 45, 421};
constexpr const char* kWindMask = "1010000010100000";
constexpr const char* kPTUMask = "1101000011010000";
constexpr const char* kPrecipMask = "1000000010000000";
constexpr const char* kSupervisorMask = "1000000010000000";

// The transmitter as a channel of kAllFamilies with averaging time 10 s,
// direction offset 15 and manual counter reset wants it.
std::string AlreadySet(int nSdi)
{
    return "addr=" + std::to_string(nSdi) +
           ";XWU:R=10100000&10100000,I=5,A=10,U=S,D=15"
           ";XTU:R=11010000&11010000,I=60,P=I,T=F"
           ";XRU:R=10000000&10000000,I=60,U=I,S=I,M=R,Z=M";
}

class WXTSettingsTest : public ::testing::Test {
protected:
    void Start(const std::string& model, const std::string& options)
    {
        std::string error;
        const std::vector<std::string> args{"--latency", "1",   "--device",  "addr=1",
                                            "--wxt",     model, "--wxt-opts", options};
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py", args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kWXTSettingsComNumber, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kWXTSettingsComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
    }

    // SDI-12 commands the transmitter received, in order, from the given
    // position of the list on.
    Commands SdiCommands(size_t nFrom = 0) const
    {
        Commands commands;
        for (const std::string& line : m_sim.Events()) {
            if (line.rfind("SDI ", 0) == 0)
                commands.push_back(line.substr(4));
        }
        commands.erase(commands.begin(), commands.begin() + static_cast<long>(std::min(nFrom, commands.size())));
        return commands;
    }

    std::string Trace() const { return m_shell.diag + ::testing::PrintToString(m_sim.Events()); }

    CKorvaneTestShell m_shell;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
};

} // namespace

TEST(WXTMaskTest, GroupsSetTheirPositionInBothMessages)
{
    struct Case {
        Family family;
        std::vector<int> groups;
        const char* mask;
    };
    const Case cases[] = {
        {Family::Wind, {52, 54}, "1010000010100000"},
        {Family::Wind, {47, 49, 53}, "0000110000001100"},
        {Family::Wind, {48, 50, 51}, "0101000001010000"},
        {Family::PTU, {38, 40, 41, 98}, "1111000011110000"},
        {Family::Precip, {45, 199, 97, 416, 418, 420}, "1111110011111100"},
        {Family::Precip, {1090, 419, 417}, "1001010010010100"},
        {Family::Supervisor, {421, 422, 112, 423}, "1111000011110000"},
        // Groups of the other families, and unknown ones, set nothing.
        {Family::Wind, {38, 45, 421, 55, 0}, "0000000000000000"},
        {Family::Supervisor, {}, "0000000000000000"},
    };
    for (const Case& c : cases) {
        std::vector<DWORD> nids;
        for (int group : c.groups)
            nids.push_back(Nid(group));
        EXPECT_EQ(std::string(CCommOrra::BuildWXTMask(c.family, nids)), c.mask)
            << "family " << static_cast<int>(c.family) << " groups " << ::testing::PrintToString(c.groups);
    }
}

TEST(WXTMaskTest, WindIntervalAndTheAveragingTimeKept)
{
    struct Case {
        int average;
        int interval;
        int kept;
    };
    const Case cases[] = {
        {100, 8, 96}, {5, 5, 5}, {3, 5, 3}, {0, 5, 0}, {-4, 5, -4}, {7, 5, 5},
        {60, 5, 60},  {64, 5, 60}, {72, 6, 72}, {144, 12, 144}, {600, 50, 600},
    };
    for (const Case& c : cases) {
        int kept = -999;
        EXPECT_EQ(CCommOrra::WXTWindInterval(c.average, kept), c.interval) << c.average;
        EXPECT_EQ(kept, c.kept) << c.average;
    }
}

TEST_F(WXTSettingsTest, NewTransmitterGetsEveryFamilyAndIsLeftAloneTheSecondTime)
{
    ASSERT_NO_FATAL_FAILURE(Start("WXT520", "addr=3"));
    CPelkChannelCfg cfg = WxtChannel(3, kAllFamilies);
    cfg.resolution = 10.9;
    cfg.const1 = 15.7;
    cfg.inputHigh = 1.0;
    ASSERT_TRUE(m_comm.ConfigSdiSensor(cfg, kWXTSettingsLogger)) << Trace();
    const std::string supervisor = std::string("3XSU,R=") + kSupervisorMask + "!";
    EXPECT_EQ(SdiCommands(), (Commands{"3I!",
                                       "3XWU!",
                                       std::string("3XWU,R=") + kWindMask + "!",
                                       "3XWU,I=5!",
                                       "3XWU,A=10!",
                                       "3XWU,U=S,D=15!",
                                       "3XWU!",
                                       "3XTU!",
                                       std::string("3XTU,R=") + kPTUMask + "!",
                                       "3XTU,I=60!",
                                       "3XTU,P=I,T=F!",
                                       "3XTU!",
                                       "3XRU!",
                                       std::string("3XRU,R=") + kPrecipMask + "!",
                                       "3XRU,I=60!",
                                       "3XRU,U=I,S=I!",
                                       "3XRU,M=R!",
                                       "3XRU,Z=M!",
                                       "3XRU!",
                                       supervisor}));
    // 10 s is two whole intervals of 5 s: the channel keeps 10.
    EXPECT_DOUBLE_EQ(cfg.resolution, 10.0);
    EXPECT_TRUE(m_shell.boxes.empty());

    const size_t nBefore = SdiCommands().size();
    ASSERT_TRUE(m_comm.ProgramWXT(cfg, kWXTSettingsLogger)) << Trace();
    EXPECT_EQ(SdiCommands(nBefore), (Commands{"3I!", "3XWU!", "3XTU!", "3XRU!", supervisor}));
}

TEST_F(WXTSettingsTest, AutomaticCounterResetWithoutTheResetValue)
{
    ASSERT_NO_FATAL_FAILURE(Start("WXT530", AlreadySet(0)));
    CPelkChannelCfg cfg = WxtChannel(0, kAllFamilies);
    cfg.resolution = 10;
    cfg.const1 = 15;
    cfg.inputHigh = 0.0;
    ASSERT_TRUE(m_comm.SetWXTPrecipSettings(cfg, kWXTSettingsLogger)) << Trace();
    EXPECT_EQ(SdiCommands(), (Commands{"0XRU!", std::string("0XRU,R=") + kPrecipMask + "!", "0XRU,I=60!",
                                       "0XRU,U=I,S=I!", "0XRU,M=R!", "0XRU,Z=A!", "0XRU!"}));
}

TEST_F(WXTSettingsTest, LongAveragingTimeIsSentWhileTheChannelKeepsWholeIntervals)
{
    ASSERT_NO_FATAL_FAILURE(Start("WXT510", "addr=2"));
    struct Case {
        double resolution;
        const char* interval;
        const char* average;
        double kept;
    };
    const Case cases[] = {
        {100.0, "2XWU,I=8!", "2XWU,A=100!", 96.0},
        // Up to 5 s the interval stays 5 and the channel is not touched.
        {4.7, "2XWU,I=5!", "2XWU,A=4!", 4.7},
    };
    for (const Case& c : cases) {
        CPelkChannelCfg cfg = WxtChannel(2, {48, 47});
        cfg.resolution = c.resolution;
        cfg.const1 = -20.0;
        const size_t nBefore = SdiCommands().size();
        ASSERT_TRUE(m_comm.SetWXTWindSettings(cfg, kWXTSettingsLogger)) << Trace();
        EXPECT_EQ(SdiCommands(nBefore), (Commands{"2XWU!", "2XWU,R=0100100001001000!", c.interval, c.average,
                                                  "2XWU,U=S,D=-20!", "2XWU!"}));
        EXPECT_DOUBLE_EQ(cfg.resolution, c.kept);
    }
}

TEST_F(WXTSettingsTest, ModelDecidesBeforeAnySetting)
{
    struct Case {
        const char* model;
        bool accepted;
    };
    const Case cases[] = {{"WXT520", true}, {"WXT510", true}, {"WMT501", true}, {"PWD22 ", false}, {"WXT5", false}};
    for (const Case& c : cases) {
        while (m_comm.IsOpen() && m_comm.Close() != 0) {
        }
        m_port.reset();
        m_sim.Stop();
        m_shell.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(Start(c.model, AlreadySet(0)));
        CPelkChannelCfg cfg = WxtChannel(0, kAllFamilies);
        cfg.resolution = 10;
        cfg.const1 = 15;
        cfg.inputHigh = 1;
        EXPECT_EQ(m_comm.ProgramWXT(cfg, kWXTSettingsLogger) != FALSE, c.accepted) << c.model << Trace();
        if (c.accepted) {
            // Already set: only the queries and the supervisor selection.
            EXPECT_EQ(SdiCommands(), (Commands{"0I!", "0XWU!", "0XTU!", "0XRU!",
                                               std::string("0XSU,R=") + kSupervisorMask + "!"}))
                << c.model;
            EXPECT_TRUE(m_shell.boxes.empty()) << c.model;
        } else {
            EXPECT_EQ(SdiCommands(), Commands{"0I!"}) << c.model;
            EXPECT_EQ(m_shell.boxes, std::vector<std::string>{"Sensor is not WXT510/520/530 or WMT50."}) << c.model;
        }
    }
}

TEST_F(WXTSettingsTest, OnlyWxtKindsWithoutTheLeaveAloneFlagAreTouched)
{
    ASSERT_NO_FATAL_FAILURE(Start("WXT520", AlreadySet(0)));
    struct Case {
        int kind;
        BOOL leaveAlone;
        bool traffic;
    };
    const Case cases[] = {{9, TRUE, false}, {12, TRUE, false}, {0, FALSE, false},
                          {15, FALSE, false}, {11, FALSE, false}, {10, FALSE, true}, {12, FALSE, true}};
    for (const Case& c : cases) {
        CPelkChannelCfg cfg = WxtChannel(0, kAllFamilies, c.kind);
        cfg.resolution = 10;
        cfg.const1 = 15;
        cfg.inputHigh = 1;
        cfg.leaveSdiSettings = c.leaveAlone;
        const size_t nBefore = SdiCommands().size();
        EXPECT_TRUE(m_comm.ConfigSdiSensor(cfg, kWXTSettingsLogger)) << c.kind;
        const Commands sent = SdiCommands(nBefore);
        EXPECT_EQ(!sent.empty(), c.traffic) << c.kind << " " << ::testing::PrintToString(sent);
        if (c.traffic) {
            EXPECT_EQ(sent.front(), "0I!");
        }
    }
}

TEST_F(WXTSettingsTest, SettingIsSentUpToThreeTimesAndMustBeEchoedAlone)
{
    ASSERT_NO_FATAL_FAILURE(Start("WXT520", "silent=0XWU,I=6!;silent=0XWU,I=6!;"
                                            "silent=0XWU,I=7!;silent=0XWU,I=7!;silent=0XWU,I=7!;"
                                            "garble=0XWU,I=8!"));
    struct Case {
        const char* command;
        bool taken;
        int sends;
    };
    const Case cases[] = {
        {"0XWU,I=5!", true, 1},
        {"0XWU,I=6!", true, 3},  // two silences, the third send answered
        {"0XWU,I=7!", false, 3}, // never answered: no fourth send
        {"0XWU,I=8!", false, 1}, // answered, but not with the address alone
    };
    for (const Case& c : cases) {
        const size_t nBefore = SdiCommands().size();
        EXPECT_EQ(m_comm.SendSdiSetting(c.command, kWXTSettingsLogger) != FALSE, c.taken) << c.command;
        EXPECT_EQ(SdiCommands(nBefore), Commands(static_cast<size_t>(c.sends), c.command));
    }
    EXPECT_TRUE(m_shell.DiagHas("SDI-12 setting '0XWU,I=8!' was not taken."));
    EXPECT_TRUE(m_shell.boxes.empty());
}

TEST_F(WXTSettingsTest, QueryIsAskedTwiceBeforeItFails)
{
    ASSERT_NO_FATAL_FAILURE(Start("WXT520", AlreadySet(0) + ";silent=0XTU!;silent=0XTU!;silent=0XTU!"));
    const CPelkChannelCfg cfg = WxtChannel(0, kAllFamilies);
    EXPECT_FALSE(m_comm.CheckWXTPTUSettings(cfg, kPTUMask, 60, 'I', 'F', kWXTSettingsLogger));
    EXPECT_EQ(SdiCommands(), (Commands{"0XTU!", "0XTU!"}));
    EXPECT_EQ(m_shell.boxes, std::vector<std::string>{"Fail requesting WXT510 PTU parameter settings."});

    // One silence left: the second asking is answered and compared.
    EXPECT_TRUE(m_comm.CheckWXTPTUSettings(cfg, kPTUMask, 60, 'I', 'F', kWXTSettingsLogger)) << Trace();
    EXPECT_EQ(SdiCommands(2), (Commands{"0XTU!", "0XTU!"}));
    EXPECT_EQ(m_shell.boxes.size(), 1u);
}

TEST_F(WXTSettingsTest, EveryWantedFieldIsComparedExceptTheWindInterval)
{
    // The transmitter's wind interval is 7, which no channel asks for.
    ASSERT_NO_FATAL_FAILURE(Start("WXT520", AlreadySet(0) + ";XWU:I=7"));
    const CPelkChannelCfg cfg = WxtChannel(0, kAllFamilies);
    struct WindCase {
        const char* mask;
        int average;
        char unit;
        int offset;
        bool match;
    };
    const WindCase wind[] = {
        {kWindMask, 10, 'S', 15, true},          {"1010000010100001", 10, 'S', 15, false},
        {kWindMask, 11, 'S', 15, false},         {kWindMask, 10, 'M', 15, false},
        {kWindMask, 10, 'S', -15, false},
    };
    for (const WindCase& c : wind) {
        EXPECT_EQ(m_comm.CheckWXTWindSettings(cfg, c.mask, c.average, c.unit, c.offset, kWXTSettingsLogger) != FALSE, c.match)
            << c.mask << " A=" << c.average << " U=" << c.unit << " D=" << c.offset;
    }
    struct PrecipCase {
        int interval;
        char unit;
        char hail;
        char send;
        char reset;
        bool match;
    };
    const PrecipCase precip[] = {
        {60, 'I', 'I', 'R', 'M', true},  {30, 'I', 'I', 'R', 'M', false}, {60, 'M', 'I', 'R', 'M', false},
        {60, 'I', 'H', 'R', 'M', false}, {60, 'I', 'I', 'C', 'M', false}, {60, 'I', 'I', 'R', 'A', false},
    };
    for (const PrecipCase& c : precip) {
        EXPECT_EQ(m_comm.CheckWXTPrecipSettings(cfg, kPrecipMask, c.interval, c.unit, c.hail, c.send, c.reset,
                                                kWXTSettingsLogger) != FALSE,
                  c.match)
            << c.interval << c.unit << c.hail << c.send << c.reset;
    }
    EXPECT_FALSE(m_comm.CheckWXTPTUSettings(cfg, kPTUMask, 60, 'I', 'C', kWXTSettingsLogger));
    EXPECT_FALSE(m_comm.CheckWXTPTUSettings(cfg, "1101000011010001", 60, 'I', 'F', kWXTSettingsLogger));
    EXPECT_TRUE(m_shell.boxes.empty());
}
