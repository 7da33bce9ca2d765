// The ISCO link: its end-around sum, frames and menu texts on their own,
// the frames on the wire against a hand-driven pseudo-terminal peer, and
// the whole dialogue against tests/sim/isco_sim.py on a pseudo-terminal and
// behind a simulated logger's route (tests/sim/pelk_sim.py).

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "model/CISCOParmDB.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArray.h"
#include "protocols/CCommISCO6700.h"
#include "protocols/CISCODataLine.h"
#include "settings/CSettingsSet.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kIscoComNumber = 61;
constexpr int kIscoPacketTimeoutMs = 1500;

// Timing records short enough for a test, generous enough for a loaded
// machine: the link takes the larger of the logger's and the ISCO record.
class CIscoTestShell : public CKorvaneTestShell {
public:
    CIscoTestShell()
    {
        SetValue(CCommTiming::RETRY_COUNT, 2);
        SetValue(CCommTiming::RETRY_PAUSE, 20);
        SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 10);
        SetValue(CCommTiming::TX_CHAR_SPACING, 0);
        SetValue(CCommTiming::RX_CHAR_TIMEOUT, 1500);
        SetValue(CCommTiming::LONG_TIMEOUT_1, kIscoPacketTimeoutMs);
        SetValue(CCommTiming::LONG_TIMEOUT_2, 3000);
    }

    void SetValue(int nIndex, int nValue)
    {
        for (int nDevice : {TIMING_DEV_DEFAULT, TIMING_DEV_ISCO}) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
                timing.GetRecord(nDevice, t)->SetValue(nIndex, nValue);
        }
    }
};

// The settings the link reads from the program's settings file.
class CIscoSettings {
public:
    CIscoSettings()
    {
        SetSettingsServices(&m_settings);
        Profile().m_bISCOUTCAdj = FALSE;
        Profile().m_nISCONumWakeupRetry = 3;
    }
    ~CIscoSettings() { SetSettingsServices(nullptr); }
    CAppProfile& Profile() { return m_settings.GetAppProfile(); }

private:
    CSettingsSet m_settings;
};

// The shipped ISCO parameter table, loaded as the program loads it.
class CIscoParmTable {
public:
    CIscoParmTable() : m_services(m_db)
    {
        m_home.UseAsProgramFolder(std::string(QUORIX_SOURCE_DIR) + "/resources/");
        GetISCOParmDB().Load();
    }

private:
    CParmTempHome m_home;
    CParmDB m_db;
    CParmTestServices m_services;
};

std::string IscoHex(const std::string& bytes)
{
    static const char* kDigits = "0123456789abcdef";
    std::string hex;
    for (unsigned char ch : bytes) {
        hex += kDigits[ch >> 4];
        hex += kDigits[ch & 15];
    }
    return hex;
}

std::string IscoBytes(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string IscoReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What Python prints for the expression, computed outside the program.
std::string IscoPython(const std::string& expression)
{
    const std::string command = testpython::Command() + " -c \"" + expression + "\"";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 256> chunk{};
        while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr)
            out += chunk.data();
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// ---------------------------------------------------------------- sums, frames, texts

TEST(ISCOPacketTest, EndAroundSumBringsEveryCarryBackIn)
{
    struct Case {
        std::vector<DWORD> words;
        DWORD sum;
    } const cases[] = {
        {{}, 0},
        {{1, 2, 3}, 6},
        {{0xFFFFFFFF, 0x00000002}, 0x00000002},
        {{0xFFFFFFFF, 0x00000001}, 0x00000001},
        {{0x80000000, 0x80000000}, 0x00000001},
        {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 0xFFFFFFFF},
        // Not complemented: a plain sum without carries stays as it is.
        {{0x12345678, 0x01010101}, 0x13355779},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size());
        std::vector<BYTE> bytes;
        for (DWORD w : c.words) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<BYTE>(w >> (8 * i)));
        }
        EXPECT_EQ(c.sum, CCommISCO6700::EndAroundSum(bytes.data(), static_cast<int>(c.words.size())));
    }
}

TEST(ISCOPacketTest, FramesCountTheirSequenceFromOneAndKeepToTheRecord)
{
    CIscoTestShell shell;
    CCommISCO6700 link;
    const BYTE body[4] = {3, 0, 7, 0};
    link.BuildISCOFrame(0x10E, 1, body);
    const CISCOPacket& packet = link.GetPacket();
    EXPECT_EQ(0x55BB0000u, packet.dwPreamble);
    EXPECT_EQ(0u, packet.dwDestination);
    EXPECT_EQ(1u, packet.dwSource);
    EXPECT_EQ(0x10E, packet.wOpcode);
    EXPECT_EQ(1, packet.bySequence);
    EXPECT_EQ(1, packet.byBodyWords);
    EXPECT_EQ(0u, packet.dwStatus);
    // Words 0, 1, 0x0101010E, 0, 0x00070003 summed by hand.
    EXPECT_EQ(0x01080112u, packet.dwChecksum);

    link.BuildISCOFrame(0x118, 0, nullptr);
    EXPECT_EQ(2, link.GetPacket().bySequence);
    for (int i = 0; i < 253; ++i)
        link.BuildISCOFrame(0x118, 0, nullptr);
    EXPECT_EQ(255, link.GetPacket().bySequence);
    link.BuildISCOFrame(0x118, 0, nullptr);
    EXPECT_EQ(0, link.GetPacket().bySequence);

    // A body longer than the record is cut to it, never copied past it.
    std::vector<BYTE> large(4 * 80, 0xAB);
    link.BuildISCOFrame(0x101, 80, large.data());
    EXPECT_EQ(CISCOPacket::kMaxBodyWords, link.GetPacket().byBodyWords);
}

TEST(ISCOMenuTextTest, SampleCommandCarriesTheSumOfItsCharacters)
{
    const std::string python = IscoPython("print(sum(map(ord, 'BTL,1,SVO,500,CS,')))");
    ASSERT_EQ("1042", python);
    EXPECT_EQ("BTL,1,SVO,500,CS," + python, std::string(CISCODataLine::SampleCommand(1, 500)));
    EXPECT_EQ("BTL,24,SVO,1000,CS," + IscoPython("print(sum(map(ord, 'BTL,24,SVO,1000,CS,')))"),
              std::string(CISCODataLine::SampleCommand(24, 1000)));
}

// The line with its CS pair as the instrument closes it; nDelta spoils it.
std::string IscoWithCS(const std::string& pairs, int nDelta = 0)
{
    const std::string head = pairs + ",CS,";
    return head + std::to_string(static_cast<long>(CISCODataLine::CharSum(head.c_str(), head.size())) + nDelta);
}

TEST(ISCOMenuTextTest, DataLineNamesAreClassifiedAndCheckedByTheirSum)
{
    CIscoTestShell shell;
    CIscoParmTable table;
    ASSERT_EQ(MakeParmNID(60, 1), GetISCOParmDB().FindNID("LE"));
    const DWORD kLevel = MakeParmNID(60, 1);
    const DWORD kFlow = MakeParmNID(16, 0);
    const DWORD kBottle = CISCODataLine::kBottleID;
    struct Case {
        const char* what;
        std::string line;
        CISCODataLine::EResult result;
        std::vector<CISCODataLine::Item> items;
    } const cases[] = {
        {"plain", IscoWithCS("DE,6712,ID,1234,MO,1,TI,35000,LE,0.52,FL,1.25"), CISCODataLine::kParsed,
         {{kLevel, 0.52}, {kFlow, 1.25}}},
        {"B1 bottle", IscoWithCS("B1,3,LE,1"), CISCODataLine::kParsed, {{kBottle, 3}, {kLevel, 1}}},
        {"B12 bottle", IscoWithCS("B12,7"), CISCODataLine::kParsed, {{kBottle, 7}}},
        {"only the first bottle", IscoWithCS("B1,3,B2,4,FL,2"), CISCODataLine::kParsed, {{kBottle, 3}, {kFlow, 2}}},
        {"B1X is no bottle", IscoWithCS("B1X,3"), CISCODataLine::kUnknownName, {}},
        {"B123 is no bottle", IscoWithCS("B123,3"), CISCODataLine::kUnknownName, {}},
        {"skipped names", IscoWithCS("SS,1,XVSIY,2,AVSP,3,FL,4"), CISCODataLine::kParsed, {{kFlow, 4}}},
        {"unknown name", IscoWithCS("FL,1,ZZ,2"), CISCODataLine::kUnknownName, {{kFlow, 1}}},
        {"ERROR is no data", IscoWithCS("LE,ERROR,FL,1"), CISCODataLine::kParsed,
         {{kLevel, CISCODataLine::kInvalidReading}, {kFlow, 1}}},
        {"sum one less", IscoWithCS("LE,1", -1), CISCODataLine::kBadChecksum, {{kLevel, 1}}},
        {"sum one more", IscoWithCS("LE,1", 1), CISCODataLine::kBadChecksum, {{kLevel, 1}}},
        {"no CS pair", "LE,0.5,FL,2", CISCODataLine::kParsed, {{kLevel, 0.5}, {kFlow, 2}}},
        {"name without value", "LE,0.5,FL", CISCODataLine::kMissingValue, {{kLevel, 0.5}}},
        {"empty value", "LE,,FL,2", CISCODataLine::kMissingValue, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CISCODataLine::Item> items;
        EXPECT_EQ(c.result, CISCODataLine::Parse(c.line.c_str(), items));
        ASSERT_EQ(c.items.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(c.items[i].dwID, items[i].dwID) << i;
            EXPECT_DOUBLE_EQ(c.items[i].dValue, items[i].dValue) << i;
        }
    }
    EXPECT_TRUE(shell.DiagHas("FAIL checksum"));
    EXPECT_TRUE(shell.DiagHas("Unmatching ParmID/Value pari."));
}

TEST(ISCOMenuTextTest, BannerGivesItsFourFields)
{
    CString model, hardware, software, id;
    ASSERT_TRUE(
        CISCODataLine::ParseBanner("*** Model 6712 HW Rev: 1.2 SW Rev: 3.40 ID 4711", model, hardware, software, id));
    EXPECT_EQ("6712", std::string(model));
    EXPECT_EQ("1.2", std::string(hardware));
    EXPECT_EQ("3.40", std::string(software));
    EXPECT_EQ("4711", std::string(id));
    for (const char* bad : { "", "Model 6712 HW Rev: 1.2 SW Rev: 3.40 ID 4711",
             "*** Model 6712 HW Rev: 1.2 SW Rev: 3.40", "*** Model 6712 HW Rev 1.2 SW Rev: 3.40 ID 4711" }) {
        SCOPED_TRACE(bad);
        CString m("kept");
        EXPECT_FALSE(CISCODataLine::ParseBanner(bad, m, hardware, software, id));
        EXPECT_EQ("kept", std::string(m));
    }
}

// ---------------------------------------------------------------- frames on the wire

// The link on one end of a pseudo-terminal pair, the test on the other.
class ISCOWireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
        m_port = std::make_unique<CScopedComPort>(kIscoComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kIscoComNumber - 1);
        info.SetBaudRate(9600);
        info.SetCommOption(&m_chain);
        ASSERT_TRUE(OpenCommLink(&m_link, &m_chain, info, nullptr));
        m_link.SetStatusWnd(&m_progress);
    }
    void TearDown() override { m_link.Close(); }

    // A reply to the link's last request, its checksum moved by nDelta.
    std::string Reply(const std::string& bodyHex, DWORD dwStatus = 0, int nDelta = 0) const
    {
        const CISCOPacket& request = m_link.GetPacket();
        const std::string body = IscoBytes(bodyHex);
        std::string frame;
        auto put = [&frame](DWORD value, int nBytes) {
            for (int i = 0; i < nBytes; ++i)
                frame += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        put(1, 4);          // to the host
        put(0x1234, 4);     // from the instrument
        put(request.wOpcode | 0x8000, 2);
        put(request.bySequence, 1);
        put(static_cast<DWORD>(body.size() / 4), 1);
        put(dwStatus, 4);
        frame += body;
        const DWORD dwSum = CCommISCO6700::EndAroundSum(reinterpret_cast<const BYTE*>(frame.data()),
                                                        static_cast<int>(frame.size() / 4));
        put(dwSum + static_cast<DWORD>(nDelta), 4);
        return frame;
    }

    CIscoTestShell m_shell;
    CIscoSettings m_settings;
    CTestProgress m_progress;
    CPtyPair m_pair;
    CPtyPeer m_peer;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommISCO6700 m_link;
};

TEST_F(ISCOWireTest, RequestFrameGoesOutByteForByte)
{
    const BYTE body[4] = {3, 0, 7, 0};
    m_link.BuildISCOFrame(0x10E, 1, body);
    ASSERT_TRUE(m_link.SendISCOFrame());
    EXPECT_EQ("0000bb55"
              "00000000"
              "01000000"
              "0e01"
              "01"
              "01"
              "00000000"
              "03000700"
              "12010801",
              IscoHex(m_peer.Read(28, 3000)));
}

TEST_F(ISCOWireTest, RawCommandsTakeWholeWordsAndRefuseWhatDoesNotFit)
{
    // Opcode 0x0101, then 4 body bytes; a seventh byte is no whole word.
    const BYTE raw[7] = {0x01, 0x01, 0xA1, 0xA2, 0xA3, 0xA4, 0xEE};
    for (int nLength : {6, 7}) {
        SCOPED_TRACE(nLength);
        ASSERT_TRUE(m_link.SendRawCmd(raw, nLength));
        const std::string sent = m_peer.Read(28, 3000);
        ASSERT_EQ(28u, sent.size());
        EXPECT_EQ("0101", IscoHex(sent.substr(12, 2)));
        EXPECT_EQ(1, sent[15]);
        EXPECT_EQ("a1a2a3a4", IscoHex(sent.substr(20, 4)));
    }
    std::vector<BYTE> large(1025, 0);
    struct Case {
        int nLength;
        const char* message;
    } const refused[] = {
        {1, "Bad command len.  Len must be between 2 and 1024 bytes"},
        {1025, "Bad command len.  Len must be between 2 and 1024 bytes"},
        // 62 words after the opcode: more than the packet holds.
        {2 + 4 * 62, "Bad command len.  The body holds at most 61 words (244 bytes after the opcode)."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.nLength);
        m_shell.statuses.clear();
        EXPECT_FALSE(m_link.SendRawCmd(large.data(), c.nLength));
        EXPECT_TRUE(m_shell.StatusHas(c.message));
    }
    EXPECT_EQ("", m_peer.Read(1, 300));
    // 61 words still go.
    EXPECT_TRUE(m_link.SendRawCmd(large.data(), 2 + 4 * 61));
    EXPECT_EQ(24u + 4 * 61, m_peer.Read(24 + 4 * 61, 3000).size());
}

TEST_F(ISCOWireTest, PreambleHuntNeedsFourBytesInARow)
{
    struct Case {
        std::string lead;
        bool synced;
    } const cases[] = {
        {"0000bb55", true},
        {"ff12bb550000bb55", true}, // noise before the preamble
        {"000000bb55", false},
        {"00bb55", false},
        {"0000bb0055", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lead);
        m_link.BuildISCOFrame(0x135, 0, nullptr);
        ASSERT_TRUE(m_link.SendISCOFrame());
        m_peer.Read(24, 3000);
        ASSERT_TRUE(m_peer.Write(IscoBytes(c.lead) + Reply(std::string(64, '5'))));
        EXPECT_EQ(c.synced, m_link.RecvISCOFrame(1000) != FALSE);
        if (!c.synced) {
            EXPECT_EQ(CCommISCO6700::kNoPreamble, m_link.GetPacket().byLastError);
            EXPECT_TRUE(m_shell.DiagHas("Fail recv preamble."));
        }
        m_link.ClearRxBuffer();
    }
}

// ---------------------------------------------------------------- against the simulated instrument

// Three periodic blocks of 62 two-byte samples each (the last one short),
// an event partition of one block, and the menu's data line.
const char* const kIscoFixture = R"({
  "status": {"model": "6712", "version": [3, 21], "minutes": 1000, "seconds": 30,
             "site": "RIVER SITE", "word": 305419896},
  "partitions": [
    {"type": 0, "interval": 15, "name": "Level", "samples": [%SAMPLES%]},
    {"type": 1, "name": "Sample Ev", "events": [[5, 1], [10, 2]]}
  ],
  "device": {"conv_type": 5, "diameter": 0.3048},
  "banner": {"model": "6712", "hw": "1.2", "sw": "3.40", "id": "4711"},
  "data": [["DE", "6712"], ["TI", "35000"], ["B1", "3"], ["B2", "9"], ["LE", "0.52"], ["FL", "ERROR"],
           ["SS", "1"], ["TE", "21.5"]],
  "grab_reply": "SAMPLE TAKEN"
})";

std::string IscoFixtureText(const std::string& extra = "")
{
    std::string samples;
    for (int i = 0; i < 150; ++i)
        samples += (i > 0 ? "," : "") + std::to_string(1000 + i);
    std::string text = kIscoFixture;
    text.replace(text.find("%SAMPLES%"), 9, samples);
    if (!extra.empty())
        text.insert(text.rfind('}'), ", " + extra);
    return text;
}

class ISCOSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/isco-link-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_fixture = m_folder + "/fixture.json";
        WriteFixture(IscoFixtureText());
    }

    void TearDown() override
    {
        if (m_link)
            m_link->Close();
        m_link.reset();
        m_port.reset();
        m_sim.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    void WriteFixture(const std::string& json) const { std::ofstream(m_fixture) << json; }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // Starts the instrument (with faults) and opens a direct link to it.
    CCommISCO6700& Open(const std::vector<std::string>& faults = {})
    {
        // The old port mapping goes before the new one is made, so that its
        // restoring does not undo the new one.
        if (m_link)
            m_link->Close();
        m_link.reset();
        m_port.reset();
        m_sim = std::make_unique<CSimProcess>();
        std::vector<std::string> args{"--fixture", m_fixture};
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        std::string error;
        EXPECT_TRUE(m_sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/isco_sim.py", args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kIscoComNumber, m_sim->PtyPath());
        m_link = std::make_unique<CCommISCO6700>();
        CCommPortInfo info;
        info.SetPortIndex(kIscoComNumber - 1);
        info.SetBaudRate(9600);
        info.SetCommOption(&m_chain);
        EXPECT_TRUE(OpenCommLink(m_link.get(), &m_chain, info, nullptr));
        m_link->SetStatusWnd(&m_progress);
        return *m_link;
    }

    int Events(const std::string& prefix) const { return static_cast<int>(m_sim->EventsAfter(prefix).size()); }

    CIscoTestShell m_shell;
    CIscoSettings m_settings;
    CTestProgress m_progress;
    std::string m_folder;
    std::string m_fixture;
    CCommOption m_chain;
    std::unique_ptr<CSimProcess> m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    std::unique_ptr<CCommISCO6700> m_link;
};

TEST_F(ISCOSimTest, WakesConnectsAndEndsTheConversation)
{
    CCommISCO6700& link = Open();
    ASSERT_TRUE(link.Connect()) << m_shell.diag;
    // Three 01 answers in a row: one per DEL byte.
    EXPECT_EQ(3, Events("WAKE"));
    EXPECT_TRUE(m_shell.DiagHas("Wakeup OK"));
    EXPECT_TRUE(m_shell.DiagHas("Establish connection OK"));
    EXPECT_TRUE(m_sim->HasEvent("CMD 0x118"));
    ASSERT_TRUE(link.EndConversation());
    EXPECT_TRUE(m_sim->HasEvent("CMD 0x103"));
    EXPECT_TRUE(m_shell.DiagHas("End conversation.  Connection terminated"));
}

TEST_F(ISCOSimTest, WakeupCountsOnesAcrossRoundsAndGivesUpAfterTwentyFive)
{
    // Two 01 bytes per DEL: the count carries into the second round.
    WriteFixture(IscoFixtureText("\"wake_ones\": 2"));
    CCommISCO6700& twice = Open();
    EXPECT_TRUE(twice.Wakeup());
    EXPECT_EQ(2, Events("WAKE"));
    twice.Close();

    CCommISCO6700& link = Open({"silent@7F"});
    EXPECT_FALSE(link.Wakeup());
    EXPECT_EQ(25, Events("WAKE"));
}

TEST_F(ISCOSimTest, ChecksumOffByOneIsAcceptedByTwoRefused)
{
    struct Case {
        const char* fault;
        bool accepted;
    } const cases[] = {
        {"sum:1@135", true},
        {"sumless:1@135", true},
        {"sum:2@135", false},
        {"sumless:2@135", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        CCommISCO6700& link = Open({c.fault});
        CISCODevice device;
        EXPECT_EQ(c.accepted, link.PrimaryDevCmd(device, kIscoPacketTimeoutMs) != FALSE);
        EXPECT_EQ(c.accepted ? CCommISCO6700::kNoError : CCommISCO6700::kBadChecksum, link.GetPacket().byLastError);
        if (c.accepted) {
            EXPECT_EQ(5, device.m_Record[5]); // the conversion type of the fixture
        } else {
            EXPECT_TRUE(m_shell.DiagHas("Fail CRC: recv=0x"));
        }
        link.Close();
    }
}

TEST_F(ISCOSimTest, RepliesThatAreNotTheAnswerAreRefused)
{
    struct Case {
        const char* fault;
        BYTE error;
        const char* note;
    } const cases[] = {
        {"seq@135", CCommISCO6700::kBadSequence, "Mismatched seq."},
        {"dest@135", CCommISCO6700::kForeignHost, "Unmatched HostID: recv=0x"},
        {"opcode@135", CCommISCO6700::kBadOpcode, "Bad opcode."},
        {"status:3@135", CCommISCO6700::kStatusOther, nullptr},
        {"status:6@135", CCommISCO6700::kStatusSix, nullptr},
        {"cut:30@135", CCommISCO6700::kBodyTimeout, "Timeout recv body."},
        {"silent@135", CCommISCO6700::kNoPreamble, "Fail recv preamble."},
        {"abort@135", CCommISCO6700::kAborted, "Recved abort operation respond: OPCODE=0x8100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        m_shell.diag.clear();
        CCommISCO6700& link = Open({c.fault});
        CISCODevice device;
        device.m_Record.fill(0xEE);
        EXPECT_FALSE(link.PrimaryDevCmd(device, kIscoPacketTimeoutMs));
        EXPECT_EQ(c.error, link.GetPacket().byLastError);
        if (c.note != nullptr) {
            EXPECT_TRUE(m_shell.DiagHas(c.note)) << m_shell.diag;
        }
        // The record keeps what it held.
        EXPECT_EQ(0xEE, device.m_Record[0]);
        link.Close();
    }
}

TEST_F(ISCOSimTest, OverlongReplyIsRefusedWithoutWritingPastTheRecord)
{
    CCommISCO6700& link = Open({"long@135x1"});
    CISCODevice device;
    EXPECT_FALSE(link.PrimaryDevCmd(device, kIscoPacketTimeoutMs));
    EXPECT_TRUE(m_shell.DiagHas("Reply body of 62 words refused: at most 61 fit.")) << m_shell.diag;
    EXPECT_LE(link.GetPacket().byBodyWords, CISCOPacket::kMaxBodyWords);
    // The next exchange is answered in full.
    EXPECT_TRUE(link.PrimaryDevCmd(device, kIscoPacketTimeoutMs));
}

TEST_F(ISCOSimTest, StatusFillsTheConfigurationEvenWhenBusy)
{
    for (const char* fault : {"", "status:6@101", "sum:2@101x1"}) {
        SCOPED_TRACE(fault);
        CCommISCO6700& link
            = Open(std::string(fault).empty() ? std::vector<std::string> {} : std::vector<std::string> { fault });
        CISCOConfig config;
        ASSERT_TRUE(link.StatusCmd(config, kIscoPacketTimeoutMs)) << m_shell.diag;
        EXPECT_EQ("6712", std::string(config.m_strModel));
        EXPECT_EQ(321, config.m_nFirmware);
        EXPECT_EQ(2, config.m_byPartitionCount);
        EXPECT_EQ("RIVER SITE", std::string(config.m_strSite).substr(0, 10));
        EXPECT_EQ(305419896u, config.m_dwStatusWord);
        // Minutes and seconds since 1977, as Python's datetime counts them.
        const std::string expected = IscoPython(
            "import datetime as d; print(int((d.datetime(1977,1,1) + d.timedelta(minutes=1000, seconds=30)"
            " - d.datetime(1970,1,1)).total_seconds()))");
        EXPECT_EQ(expected, std::to_string(static_cast<long long>(config.m_DeviceTime.GetTime())));
        link.Close();
    }
    // A status word of 6 fails every other command.
    CCommISCO6700& link = Open({"status:6@10D"});
    CISCOPartition partition;
    EXPECT_FALSE(link.PartitionStatusCmd(partition, kIscoPacketTimeoutMs));
    EXPECT_EQ(CCommISCO6700::kStatusSix, link.GetPacket().byLastError);
    link.Close();
    // A checksum that stays wrong fails the status after the one retry.
    CCommISCO6700& again = Open({"sum:2@101"});
    CISCOConfig config;
    EXPECT_FALSE(again.StatusCmd(config, kIscoPacketTimeoutMs));
    EXPECT_EQ(2, Events("CMD 0x101"));
}

TEST_F(ISCOSimTest, DeviceStatusReadsEveryPartitionAndThePrimaryDevice)
{
    CCommISCO6700& link = Open();
    CISCOConfig config;
    ASSERT_TRUE(link.RdDeviceStatus(config)) << m_shell.diag;
    EXPECT_TRUE(config.IsConfigValid());
    ASSERT_EQ(2, config.m_Partitions.GetSize());
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(n, config.m_Partitions[n]->m_Status[0]);
        EXPECT_EQ(n, config.m_Partitions[n]->m_Status[1]); // the log type
    }
    EXPECT_EQ(
        std::string("Level"), std::string(reinterpret_cast<const char*>(&config.m_Partitions[0]->m_Status[24]), 5));
    EXPECT_EQ(5, config.m_Device.m_Record[5]);
    link.Close();

    // A count past what the memory holds: the refused partition fails it all.
    WriteFixture(IscoFixtureText("\"partition_count\": 33"));
    CCommISCO6700& again = Open();
    CISCOConfig refused;
    EXPECT_FALSE(again.RdDeviceStatus(refused));
    EXPECT_FALSE(refused.IsConfigValid());
    EXPECT_TRUE(m_shell.DiagHas("Fail executing partition status cmd."));
    EXPECT_TRUE(m_sim->HasEvent("REFUSE part=2"));
}

TEST_F(ISCOSimTest, BlockRequestRetriesOnlyAfterAnAbortReply)
{
    CCommISCO6700& link = Open({"abort@10Ex2"});
    CISCODataBlock block;
    block.m_Block[0] = 0;
    block.m_Block[2] = 1;
    ASSERT_TRUE(link.DataBlockCmd(block, kIscoPacketTimeoutMs)) << m_shell.diag;
    EXPECT_EQ(3, Events("CMD 0x10E"));
    EXPECT_EQ(2, Events("FAULT abort"));
    EXPECT_TRUE(m_shell.DiagHas("Pause before retry.\r\n"));
    // Bytes 2-3 of a made block carry its number.
    EXPECT_EQ(1, block.m_Block[2]);
    link.Close();

    CCommISCO6700& always = Open({"abort@10E"});
    EXPECT_FALSE(always.DataBlockCmd(block, kIscoPacketTimeoutMs));
    EXPECT_EQ(3, Events("CMD 0x10E"));
    always.Close();

    // Another failure is not retried.
    CCommISCO6700& checksum = Open({"sum:2@10E"});
    EXPECT_FALSE(checksum.DataBlockCmd(block, kIscoPacketTimeoutMs));
    EXPECT_EQ(1, Events("CMD 0x10E"));
}

TEST_F(ISCOSimTest, UploadWritesStatusAndBlocksAndResumesAtTheLastBlock)
{
    CCommISCO6700& link = Open();
    CISCOPartition partition;
    partition.m_Status[0] = 0;
    const std::string path = Path("part0.raw");
    ASSERT_EQ(2, link.pollLogData(path.c_str(), partition)) << m_shell.diag;
    std::string raw = IscoReadFile(path);
    ASSERT_EQ(56u + 3 * 132, raw.size());
    EXPECT_EQ(0, std::memcmp(raw.data(), partition.m_Status.data(), 56));
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(b, static_cast<unsigned char>(raw[56 + 132 * b + 2]));
        // The first sample of the block, little-endian.
        const int nFirst = static_cast<unsigned char>(raw[56 + 132 * b + 8])
            | (static_cast<unsigned char>(raw[56 + 132 * b + 9]) << 8);
        EXPECT_EQ(1000 + 62 * b, nFirst);
    }
    EXPECT_EQ(0, partition.m_nFirstBlockInFile);

    // The driver keeps the last block; the next upload reads it again and
    // what came after it.
    partition.m_nLastInterrogatedBlock = 2;
    const int nBefore = Events("CMD 0x10E");
    ASSERT_EQ(2, link.pollLogData(path.c_str(), partition));
    EXPECT_EQ(56u + 132, IscoReadFile(path).size());
    EXPECT_EQ(2, partition.m_nFirstBlockInFile);
    const std::vector<std::string> blocks = m_sim->EventsAfter("CMD 0x10E");
    ASSERT_EQ(nBefore + 1, static_cast<int>(blocks.size()));
    EXPECT_EQ(" part=0 block=2", blocks.back());

    // With incremental uploads off every block is read.
    m_settings.Profile().m_bISCOIncrementalUpload = FALSE;
    ASSERT_EQ(2, link.pollLogData(path.c_str(), partition));
    EXPECT_EQ(56u + 3 * 132, IscoReadFile(path).size());
}

TEST_F(ISCOSimTest, CutBlockIsFetchedAgainAfterReconnecting)
{
    CCommISCO6700& link = Open({"cut:40@10Ex1"});
    CISCOPartition partition;
    const std::string path = Path("cut.raw");
    ASSERT_EQ(2, link.pollLogData(path.c_str(), partition)) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("Fail exeDataBlock.  Re-estatablish connection..."));
    EXPECT_TRUE(m_sim->HasEvent("CMD 0x118"));
    EXPECT_EQ(56u + 3 * 132, IscoReadFile(path).size());
}

TEST_F(ISCOSimTest, FailedUploadKeepsTheBlocksWrittenSoFar)
{
    // Cancelled once block 1 is asked for: the cancel may end block 1's own
    // reception or come before block 2, so the upload ends at block 0 or 1.
    // Either way the blocks written stay in the file and the last of them is
    // the one reported.
    CCommISCO6700& link = Open();
    m_progress.pressWhen = [this] { return Events("CMD 0x10E") >= 2; };
    CISCOPartition partition;
    const std::string path = Path("stopped.raw");
    const int nLast = link.pollLogData(path.c_str(), partition);
    EXPECT_TRUE(nLast == 0 || nLast == 1) << nLast;
    EXPECT_EQ(56u + static_cast<size_t>(nLast + 1) * 132, IscoReadFile(path).size());
    EXPECT_EQ(2, Events("CMD 0x10E"));
    m_progress.pressWhen = nullptr;
    m_progress.cancelled = false;
    link.Close();

    // No block comes at all, even after connecting again.
    CCommISCO6700& cut = Open({"cut:40@10E"});
    EXPECT_EQ(-1, cut.pollLogData(path.c_str(), partition));
    EXPECT_EQ(56u, IscoReadFile(path).size());
    EXPECT_TRUE(m_shell.DiagHas("pollLogData(): Fail executing data block cmd."));
}

TEST_F(ISCOSimTest, BannerAndIdentityComeFromTheMenu)
{
    CCommISCO6700& link = Open();
    CString model, hardware, software, id;
    ASSERT_TRUE(link.GetIdentity(model, hardware, software, id)) << m_shell.diag;
    EXPECT_EQ("6712", std::string(model));
    EXPECT_EQ("1.2", std::string(hardware));
    EXPECT_EQ("3.40", std::string(software));
    EXPECT_EQ("4711", std::string(id));
    EXPECT_EQ("4711", std::string(link.GetID()));
    EXPECT_TRUE(m_sim->HasEvent("MENU ?"));
    EXPECT_TRUE(m_sim->HasEvent("MENU q"));
    link.Close();

    WriteFixture(IscoFixtureText("\"banner_text\": \"*** Modell 6712\""));
    CCommISCO6700& bad = Open();
    EXPECT_FALSE(bad.ReadBanner());
    EXPECT_TRUE(m_shell.StatusHas("Fail parsing banner."));
    EXPECT_EQ("", std::string(bad.GetModel()));
}

TEST_F(ISCOSimTest, DataLineGivesIdsAndValuesWithinTheCallersArray)
{
    CIscoParmTable table;
    CCommISCO6700& link = Open();
    CString line;
    ASSERT_TRUE(link.RequestData(line)) << m_shell.diag;
    EXPECT_EQ(0u, std::string(line).find("DE,6712,TI,35000,B1,3"));
    EXPECT_TRUE(m_sim->HasEvent("MENU DATA"));

    CDWordArray ids;
    ASSERT_TRUE(link.RdParmIDs(ids)) << m_shell.diag;
    ASSERT_EQ(4, ids.GetSize());
    EXPECT_EQ(CISCODataLine::kBottleID, ids[0]);
    EXPECT_EQ(MakeParmNID(60, 1), ids[1]);
    EXPECT_EQ(MakeParmNID(16, 0), ids[2]);
    EXPECT_EQ(MakeParmNID(3, 0), ids[3]);

    std::array<double, 6> values;
    values.fill(123.0);
    ASSERT_EQ(4, link.RdParmValues(values.data(), 6));
    EXPECT_DOUBLE_EQ(3.0, values[0]);
    EXPECT_DOUBLE_EQ(0.52, values[1]);
    EXPECT_DOUBLE_EQ(CCommISCO6700::kInvalidReading, values[2]);
    EXPECT_DOUBLE_EQ(21.5, values[3]);
    EXPECT_DOUBLE_EQ(123.0, values[4]);

    // A smaller array: the surplus is dropped, nothing past it written.
    values.fill(123.0);
    ASSERT_EQ(2, link.RdParmValues(values.data(), 2));
    EXPECT_DOUBLE_EQ(0.52, values[1]);
    EXPECT_DOUBLE_EQ(123.0, values[2]);
    link.Close();

    // A line without its CS pair is taken; one whose sum is one short is not.
    CCommISCO6700& nocs = Open({"nocs@DATA"});
    EXPECT_EQ(4, nocs.RdParmValues(values.data(), 6));
    nocs.Close();
    CCommISCO6700& badcs = Open({"badcs@DATA"});
    EXPECT_EQ(-1, badcs.RdParmValues(values.data(), 6));
    EXPECT_TRUE(m_shell.DiagHas("FAIL checksum"));
    EXPECT_TRUE(m_shell.StatusHas("Fail parsing parameter IDs."));
}

TEST_F(ISCOSimTest, GrabSampleSendsTheCommandWithItsSum)
{
    CCommISCO6700& link = Open();
    CString reply;
    ASSERT_TRUE(link.GrabSample(reply, 1, 500)) << m_shell.diag;
    EXPECT_EQ("SAMPLE TAKEN", std::string(reply));
    EXPECT_TRUE(m_sim->HasEvent("MENU BTL,1,SVO,500,CS,1042"));
    EXPECT_TRUE(m_sim->HasEvent("GRAB bottle=1 volume=500"));
    EXPECT_FALSE(m_sim->HasEvent("MENU q"));

    // With the exit setting on the menu is left after the command.
    m_settings.Profile().m_bISCOExitCmdMode = TRUE;
    ASSERT_TRUE(link.GrabSample(reply, 2, 250));
    EXPECT_TRUE(m_sim->HasEvent("GRAB bottle=2 volume=250"));
    EXPECT_TRUE(m_sim->WaitEvent("MENU q", CSimLink::EventWaitMs));
}

// ---------------------------------------------------------------- behind a logger

class ISCORoutedTest : public ISCOSimTest {
protected:
    CCommISCO6700& OpenRouted()
    {
        std::string error;
        EXPECT_TRUE(
            m_logger.Start({ "--device", "addr=1", "--device", "kind=isco,behind=1/2,fixture=" + m_fixture }, error))
            << error;
        auto* pHop = new CCommConnection(CONN_PELK_ROUTE);
        pHop->SetNumber("1 2");
        m_routeChain.AddConnection(pHop);
        m_link = std::make_unique<CCommISCO6700>();
        m_link->SetStatusWnd(&m_progress);
        CCommPortInfo info;
        m_logger.FillPortInfo(info);
        info.SetCommOption(&m_routeChain);
        EXPECT_TRUE(OpenCommLink(m_link.get(), &m_routeChain, info, nullptr));
        int nFirstPort = 0;
        int nError = 0;
        BOOL bNoAction = FALSE;
        EXPECT_TRUE(OpenConnection(nFirstPort, nError, bNoAction, m_link.get(), &m_routeChain, info, nullptr))
            << nError;
        EXPECT_EQ(1, m_link->GetRelayAddr());
        return *m_link;
    }

    CSimLink m_logger;
    CCommOption m_routeChain;
};

TEST_F(ISCORoutedTest, PacketsTravelThroughTheLoggersPassThrough)
{
    CCommISCO6700& link = OpenRouted();
    CISCODevice device;
    ASSERT_TRUE(link.PrimaryDevCmd(device, kIscoPacketTimeoutMs)) << m_shell.diag;
    EXPECT_EQ(5, device.m_Record[5]);
    EXPECT_TRUE(m_logger.sim.HasEvent("PASSTHRU 1 port=2"));
    EXPECT_TRUE(m_logger.sim.HasEvent("CMD 0x135"));
}

TEST_F(ISCORoutedTest, LoggerTakesTheSampleOnCommand46)
{
    CCommISCO6700& link = OpenRouted();
    CString reply;
    ASSERT_TRUE(link.GrabSample(reply, 3, 750)) << m_shell.diag;
    EXPECT_TRUE(m_logger.sim.HasEvent("GRAB bottle=3 volume=750"));
    const std::vector<std::string> first = m_logger.sim.EventsAfter("SAMPLER 1 port=2 count=");
    ASSERT_EQ(1u, first.size());
    // The instrument's menu saw nothing: the logger took the sample.
    EXPECT_FALSE(m_logger.sim.HasEvent("MENU BTL"));
    ASSERT_TRUE(link.GrabSample(reply, 3, 750));
    const std::vector<std::string> counts = m_logger.sim.EventsAfter("SAMPLER 1 port=2 count=");
    ASSERT_EQ(2u, counts.size());
    // One counter for the program, one more per accepted command.
    EXPECT_EQ(std::stoi(counts[0]) + 1, std::stoi(counts[1]));
}

} // namespace
