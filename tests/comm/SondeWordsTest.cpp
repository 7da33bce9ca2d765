// The sonde's command-line words against tests/sim/sonde6000_sim.py on a
// pty: sensor words and their refusals, a busy sonde, the continuous output
// and its restart, the calibration exchange, and a sonde sitting in its
// menus that never shows the prompt. The SDI-12 parameter list goes through
// the logger of tests/sim/pelk_sim.py.

#include "comm/CCommSonde.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/SondeTestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSondeWordsComNumber = 76;

float FloatFromBits(DWORD bits)
{
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

std::vector<float> Floats(const CDWordArray& values)
{
    std::vector<float> floats;
    for (int i = 0; i < values.GetSize(); ++i)
        floats.push_back(FloatFromBits(values[i]));
    return floats;
}

class SondeWordsTest : public CSondeTestRig<CCommSonde> {
protected:
    // Two tries, prompt and echo within 800 ms, screens within 800 ms, run
    // lines within 3 s.
    SondeWordsTest() : CSondeTestRig(kSondeWordsComNumber, {0, 2, 1, 50, 2, 800, 4, 60, 5, 800, 6, 3000}) {}
};

TEST_F(SondeWordsTest, SensorWordsAndTheirRefusals)
{
    using Word = std::function<BOOL(CCommSonde&, std::string&)>;
    const Word start = [](CCommSonde& s, std::string&) { return s.StartSensor(); };
    const Word stop = [](CCommSonde& s, std::string&) { return s.StopSensor(); };
    const Word data = [](CCommSonde& s, std::string& out) {
        CString reply;
        const BOOL ok = s.ReadData(reply);
        out = reply.GetString();
        return ok;
    };
    const Word wipe = [](CCommSonde& s, std::string& out) {
        long n = -1;
        const BOOL ok = s.WipeTurbidity(n);
        out = std::to_string(n);
        return ok;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        Word word;
        bool ok;
        std::string out; // when not empty
        const char* event;
    } cases[] = {
        {"start", {}, start, true, "", "CMD measure 1"},
        {"stop", {}, stop, true, "", "CMD measure 0"},
        {"data line", {}, data, true, "21.52 1.413 7.02", "CMD data"},
        {"wipe", {"--twipe", "61"}, wipe, true, "61", "CMD twipe"},
        {"start without OK", {"--reply", "measure 1=Sampling"}, start, false, "", "CMD measure 1"},
        {"refused data", {"--reply", "data=?Sensor fault"}, data, false, "?Sensor fault", "CMD data"},
        {"refused wipe", {"--reply", "twipe=?No wiper"}, wipe, false, "-1", "CMD twipe"},
        {"wipe answer not a number", {"--reply", "twipe=done"}, wipe, false, "-1", "CMD twipe"},
        {"busy sonde", {"--busy", "1"}, start, false, "", "CMD measure 1"},
        {"no echo: the reply line is taken as it stands", {"--no-echo-for", "measure"}, stop, false, "", "CMD measure 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(c.args);
        std::string out;
        EXPECT_EQ(c.word(m_sonde, out) != FALSE, c.ok);
        if (!c.out.empty()) {
            EXPECT_EQ(out, c.out);
        }
        EXPECT_TRUE(m_sim.WaitEvent(c.event, CSimLink::EventWaitMs));
    }
    // A busy sonde takes the word once it is free again.
    Reopen({"--busy", "1"});
    EXPECT_FALSE(m_sonde.StartSensor());
    EXPECT_TRUE(m_sonde.StartSensor());
    EXPECT_TRUE(m_sonde.KeepSensorWarm());
}

TEST_F(SondeWordsTest, ContinuousOutputIsRestartedWhenItFallsSilent)
{
    // A line every 0.7 s: the read that empties the receive buffer first
    // starts well before the first line.
    Open({"--run-period", "0.7", "--run-stop-after", "2", "--run-line", "03/22/24 10:15:30 21.52 1.413 7.02",
          "--run-line", "03/22/24 10:15:45 21.50 1.415 7.01"});
    m_sonde.WriteStringNoWait("   run\r");
    CDWordArray values;
    ASSERT_TRUE(m_sonde.ReadRunData(values));
    EXPECT_EQ(Floats(values), (std::vector<float>{21.52F, 1.413F, 7.02F}));
    ASSERT_TRUE(m_sonde.ReadRunData(values));
    EXPECT_EQ(Floats(values), (std::vector<float>{21.50F, 1.415F, 7.01F}));
    // The third read waits in vain: the link sends the run word again and
    // fails this once.
    EXPECT_FALSE(m_sonde.ReadRunData(values));
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_EQ(m_sim.CountEvents("CMD run"), 2);
    EXPECT_TRUE(m_sonde.ReadRunData(values));
    EXPECT_EQ(values.GetSize(), 3);
}

TEST(SondeRunLine, DateAndTimeRequiredOrOptional)
{
    const struct {
        const char* line;
        BOOL bRequire;
        std::vector<float> values; // empty: refused
    } cases[] = {
        {"03/22/24 10:15:30 21.5 7", TRUE, {21.5F, 7.0F}},
        {"03/22/24 10:15:30 21.5 7", FALSE, {21.5F, 7.0F}},
        {"21.5 7", FALSE, {21.5F, 7.0F}},
        {"21.5 7", TRUE, {}},
        {"03/22/24 21.5", FALSE, {21.5F}}, // a date alone: the time is not required
        {"03/22/24 21.5", TRUE, {}},
        {"10:15:30 -0.25", FALSE, {-0.25F}},
        {"03/22/24 10:15:30", TRUE, {}}, // no value
        {"03/22/24 10:15:30 21.5 abc", TRUE, {}},
        {"3/22 10:15:30 1", FALSE, {}},
        {"03/22/24 10:15:3x 1", TRUE, {}},
        {"", FALSE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.bRequire ? " (required)" : ""));
        CDWordArray values;
        EXPECT_EQ(CCommSonde::ParseRunLine(c.line, values, c.bRequire) != FALSE, !c.values.empty());
        EXPECT_EQ(Floats(values), c.values);
    }
}

TEST_F(SondeWordsTest, CalibrationExchangeCountsPointsAndWarnings)
{
    Open({"--reply", "calibrate=OK;warn \"Calibration out of range\";OK"});
    ASSERT_TRUE(m_sonde.NewCal());
    EXPECT_EQ(m_sonde.GetCalPoints(), 0);
    CString reply;
    ASSERT_TRUE(m_sonde.SendCalCmd(reply, "calibrate 4 7.00\r", 45));
    EXPECT_EQ(std::string(reply), "OK");
    EXPECT_EQ(m_sonde.GetCalPoints(), 1);
    ASSERT_TRUE(m_sonde.SendCalCmd(reply, "calibrate 4 10.00\r", 45));
    EXPECT_EQ(std::string(reply), "warn \"Calibration out of range\"");
    EXPECT_EQ(m_sonde.GetCalPoints(), 1);
    ASSERT_TRUE(m_sonde.OverrideCal());
    EXPECT_EQ(m_sonde.GetCalPoints(), 2);
    EXPECT_EQ(m_sim.EventsAfter("CAL "), (std::vector<std::string>{"4 7.00 0", "4 10.00 1"}));
    EXPECT_TRUE(m_sim.HasEvent("OVERRIDE 2"));
    EXPECT_EQ(m_sonde.RdVersion(), 312);
    EXPECT_EQ(m_sonde.RdSdiAddr(), 0);
}

TEST_F(SondeWordsTest, IdentificationAnswersThatAreNoNumbers)
{
    const struct {
        std::vector<std::string> args;
        int version;
        int address;
        int points;
    } cases[] = {
        {{"--version", "2.05", "--sdiaddr", "7"}, 205, 7, 0},
        {{"--reply", "ver=?Unknown", "--reply", "sdiaddr=X", "--reply", "calpoints=?"}, -1, -1, -1},
    };
    for (const auto& c : cases) {
        Reopen(c.args);
        EXPECT_EQ(m_sonde.RdVersion(), c.version);
        EXPECT_EQ(m_sonde.RdSdiAddr(), c.address);
        EXPECT_EQ(m_sonde.GetCalPoints(), c.points);
    }
}

TEST_F(SondeWordsTest, SondeInItsMenusNeverShowsThePrompt)
{
    Open({"--start-menu", "Main"});
    CString reply;
    EXPECT_FALSE(m_sonde.NewCal());
    EXPECT_FALSE(m_sonde.SendCalCmd(reply, "calibrate 4 7.00\r", 1));
    EXPECT_EQ(m_sonde.GetCalPoints(), -1);
    EXPECT_FALSE(m_sonde.StartSensor());
    EXPECT_FALSE(m_sim.HasEvent("CMD "));
}

// The parameter library as the driver layer answers it: code c is NID
// 0x10000 + c, code 99 is unknown.
class CTestParmLookup : public CSondeParmLookup {
public:
    DWORD FindParmIndex(DWORD dwParmID) override { return dwParmID == 99 ? 0xFFFFFFFF : 0x10000 + dwParmID; }
};

class SondeSdiListTest : public ::testing::Test {
protected:
    static constexpr int kLoggerAddress = 1;

    void SetUp() override { SetSondeParmLookup(&m_lookup); }
    void TearDown() override
    {
        SetSondeParmLookup(nullptr);
        m_sonde.Close();
    }

    // The logger's pass-through waits nPassThruMs (timing value 7) for a
    // reply unless the caller gives its own time-out.
    void Open(const std::string& device, std::vector<std::string> extra = {}, int nPassThruMs = 1500)
    {
        m_sonde.Close();
        m_link.sim.Stop();
        // The old port mapping restores the variable as it found it: it must
        // end before the new one begins.
        m_link.comPort.reset();
        std::string error;
        extra.insert(extra.begin(), {"--device", device});
        ASSERT_TRUE(m_link.Start(extra, error)) << error;
        CCommPortInfo info;
        m_link.FillPortInfo(info);
        m_sonde.CopyPortInfo(info);
        ASSERT_EQ(m_sonde.Open(), 1);
        const int timing[] = {0, 1, 7, nPassThruMs};
        m_sonde.SetCommTiming(timing, 4);
    }

    CKorvaneTestShell m_shell;
    CTestParmLookup m_lookup;
    CSimLink m_link;
    CCommSonde m_sonde;
};

TEST_F(SondeSdiListTest, PagesThroughTheLoggerAndRefusals)
{
    const struct {
        const char* name;
        std::string device;
        BOOL bContinuous;
        std::vector<DWORD> nids; // empty: refused
        const char* box;         // the refusal's message
    } cases[] = {
        {"paged to the address alone", "addr=1,sdi=0,sdipara=1/2/3/4/6", FALSE,
         {0x10001, 0x10002, 0x10003, 0x10004, 0x10006}, nullptr},
        {"continuous, ended by #_", "addr=1,sdi=0,sdipara=1/2/3/4/6", TRUE,
         {0x10001, 0x10002, 0x10003, 0x10004, 0x10006}, nullptr},
        {"no sonde on the bus", "addr=1", TRUE, {}, "Fail requesting sonde parameter settings."},
        {"another address answers", "addr=1,sdi=0,sdipara=1/2,sdiparaodd=mismatch", TRUE, {},
         "Mismatched SDI-12 address."},
        {"the sonde refuses", "addr=1,sdi=0,sdipara=1/2,sdiparaodd=bad", TRUE, {}, "Bad sonde respond '0?Command'"},
        {"pages without end", "addr=1,sdi=0,sdipara=1/2,sdiparaodd=endless", FALSE, {},
         "Sonde respond contains more than 10 lines."},
        {"an unknown code", "addr=1,sdi=0,sdipara=1/99/3", FALSE, {},
         "Unknown sensor YID: '99'.  Please contact Korvane for support."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Open(c.device));
        m_shell.boxes.clear();
        CDWordArray nids;
        nids.Add(7); // emptied first
        EXPECT_EQ(m_sonde.RdSdiParmList(nids, '0', kLoggerAddress, 0, c.bContinuous) != FALSE, !c.nids.empty());
        std::vector<DWORD> got;
        for (int i = 0; i < nids.GetSize(); ++i)
            got.push_back(nids[i]);
        EXPECT_EQ(got, c.nids);
        if (c.box != nullptr) {
            ASSERT_EQ(m_shell.boxes.size(), 1U);
            EXPECT_EQ(m_shell.boxes[0], c.box);
        } else {
            EXPECT_TRUE(m_shell.boxes.empty());
        }
    }
}

// The caller's time-out is how long each reply is waited for: a sonde
// slower than the logger's own pass-through wait is read with a longer
// one, and a time-out shorter than its answer gives up.
TEST_F(SondeSdiListTest, EachReplyIsWaitedForAsLongAsTheCallerSays)
{
    const struct {
        const char* name;
        int nTimeoutMs; // 0: the pass-through's own wait, 250 ms here
        bool bRead;
    } cases[] = {
        {"the pass-through's own wait", 0, false},
        {"a longer time-out", 4000, true},
        {"a time-out shorter than the sonde", 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every SDI-12 reply of the logger comes 600 ms late.
        ASSERT_NO_FATAL_FAILURE(Open("addr=1,sdi=0,sdipara=1/2", {"--fault", "slow:600@240"}, 250));
        // One try per packet: a late reply is not taken by a second try.
        m_sonde.SetPacketTries(1);
        m_shell.boxes.clear();
        CDWordArray nids;
        EXPECT_EQ(m_sonde.RdSdiParmList(nids, '0', kLoggerAddress, c.nTimeoutMs, TRUE) != FALSE, c.bRead);
        if (c.bRead) {
            EXPECT_EQ(nids.GetSize(), 2);
            EXPECT_TRUE(m_shell.boxes.empty());
        } else {
            ASSERT_EQ(m_shell.boxes.size(), 1U);
            EXPECT_EQ(m_shell.boxes[0], "Fail requesting sonde parameter settings.");
        }
    }
}

} // namespace
