// The DF868 packet link: CRC-16/UMTS against python3-crcmod, framing and
// unframing, the reply parsers on byte tables (with the meter's bad
// replies: NAK, wrong lengths, names longer than their fields, counts
// beyond the entries, values flagged with an error byte), and the whole
// link against tests/sim/df868_sim.py on a pseudo-terminal.

#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "protocols/CCommPanaDF868.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPanaComNumber = 62;

using Bytes = std::vector<BYTE>;

// The CRC-16/UMTS of the bytes as python3-crcmod computes it.
unsigned CrcmodUmts(const Bytes& bytes)
{
    std::string hex;
    char pair[3];
    for (BYTE b : bytes) {
        std::snprintf(pair, sizeof(pair), "%02x", b);
        hex += pair;
    }
    const std::string command = testpython::Command() +
                                " -c \"import crcmod,sys;"
                                "print(crcmod.mkCrcFun(0x18005,initCrc=0,rev=False,xorOut=0)"
                                "(bytes.fromhex(sys.argv[1])))\" " +
                                (hex.empty() ? std::string("''") : hex);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 0x10000;
    unsigned crc = 0x10000;
    if (std::fscanf(pipe, "%u", &crc) != 1)
        crc = 0x10000;
    ::pclose(pipe);
    return crc;
}

float PanaFloat(DWORD bits)
{
    float fValue = 0.0F;
    std::memcpy(&fValue, &bits, sizeof(fValue));
    return fValue;
}

// A reader over a fixed run of wire bytes: -1 once they are used up.
CPanaPacket::ByteReader WireReader(std::deque<BYTE>& wire)
{
    return [&wire](DWORD) {
        if (wire.empty())
            return -1;
        const int nByte = wire.front();
        wire.pop_front();
        return nByte;
    };
}

// A reply as the meter frames it: sequence 0, address 1, the content, its
// CRC, DLE doubled.
std::deque<BYTE> MeterWire(const Bytes& content)
{
    Bytes packet{0, 1};
    packet.insert(packet.end(), content.begin(), content.end());
    const WORD crc = CPanaPacket::CalcCrc16(packet.data(), static_cast<int>(packet.size()));
    packet.push_back(static_cast<BYTE>(crc >> 8));
    packet.push_back(static_cast<BYTE>(crc & 0xFF));
    std::deque<BYTE> wire{CPanaPacket::DLE, CPanaPacket::STX};
    for (BYTE b : packet) {
        wire.push_back(b);
        if (b == CPanaPacket::DLE)
            wire.push_back(b);
    }
    wire.insert(wire.end(), {CPanaPacket::DLE, CPanaPacket::ETX});
    return wire;
}

Bytes Name(const std::string& text)
{
    Bytes out{static_cast<BYTE>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// An identity reply (sequence and address first) of 53 bytes around a
// model name of any length.
Bytes IdentityReply(const std::string& model)
{
    Bytes reply = Cat({{0, 1, 0x30, 0x78, 0x56, 0x34, 0x12}, Name(model), {4, 0x81, 2, 3, 2, 0x01, 0x02, 8, 16}});
    reply.resize(CCommPanaDF868::DevIDReplySize, 0);
    return reply;
}

// A configuration read from a meter with the given codes per flow
// channel: (short name, scale, code id).
struct CodeEntry {
    const char* shortName;
    BYTE scale;
    BYTE codeId;
};

void FillCodes(CPanaConfig& config, int nFlowChannels, const std::vector<std::vector<CodeEntry>>& channels)
{
    config.SetConfigValid(TRUE);
    config.m_byNumFlowChanel = static_cast<BYTE>(nFlowChannels);
    for (size_t c = 0; c < channels.size(); ++c) {
        for (const CodeEntry& wanted : channels[c]) {
            auto* pCode = new CPanaRealTimeCode;
            pCode->m_strShortName = wanted.shortName;
            pCode->m_byScale = wanted.scale;
            pCode->m_byCodeID = wanted.codeId;
            config.m_CodeLists[c].Add(pCode);
        }
    }
}

// ---- CRC and framing

TEST(PanaPacketTest, CrcIsCrc16UmtsAsCrcmodComputesIt)
{
    const std::string check = "123456789";
    EXPECT_EQ(CPanaPacket::CalcCrc16(reinterpret_cast<const BYTE*>(check.data()), 9), 0xFEE8);
    const Bytes cases[] = {
        {}, {0x00}, {0x10, 0x10, 0x02}, {0x00, 0x01, 0x30}, {0xFF, 0xFF, 0xFF, 0xFF}, {0x05, 0x01, 0x50, 0x02, 0x00, 0x01},
        Bytes(check.begin(), check.end()),
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(CPanaPacket::CalcCrc16(bytes.data(), static_cast<int>(bytes.size())), CrcmodUmts(bytes));
    }
}

TEST(PanaPacketTest, RequestsAreFramedWithDleDoubledAndTheCrcOverTheUndoubledBytes)
{
    CPanaPacket packet;
    const BYTE body[] = {0x4F, 0x10, 0x02, 0x01};
    ASSERT_TRUE(packet.BuildPacket(body, 4));
    const Bytes packed{0x00, 0x01, 0x4F, 0x10, 0x02, 0x01};
    const WORD crc = CPanaPacket::CalcCrc16(packed.data(), 6);
    Bytes expected{0x10, 0x02, 0x00, 0x01, 0x4F, 0x10, 0x10, 0x02, 0x01};
    for (BYTE b : {static_cast<BYTE>(crc >> 8), static_cast<BYTE>(crc & 0xFF)}) {
        expected.push_back(b);
        if (b == 0x10)
            expected.push_back(b);
    }
    expected.insert(expected.end(), {0x10, 0x03});
    EXPECT_EQ(packet.FramedRequest(), expected);
    EXPECT_EQ(packet.GetSequence(), 1);
}

TEST(PanaPacketTest, SequenceWrapsAndOversizedBodiesAreRefused)
{
    CPanaPacket packet;
    const BYTE command = 0x30;
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(packet.BuildPacket(&command, 1));
    ASSERT_TRUE(packet.BuildPacket(&command, 1));
    EXPECT_EQ(packet.GetRequest().GetBuffer()[0], 0) << "the 257th request";
    // 2 + body + 2 must fit the 514-byte request buffer.
    const Bytes fits(510, 0x10);
    const Bytes tooLong(511, 0x10);
    EXPECT_TRUE(packet.BuildPacket(fits.data(), static_cast<int>(fits.size())));
    const BYTE sequence = packet.GetSequence();
    EXPECT_FALSE(packet.BuildPacket(tooLong.data(), static_cast<int>(tooLong.size())));
    EXPECT_EQ(packet.GetSequence(), sequence);
}

TEST(PanaPacketTest, RepliesAreUnframedAndChecked)
{
    struct Case {
        const char* what;
        std::deque<BYTE> wire;
        BOOL bOk;
        BYTE error;
        Bytes reply; // without CRC, when good
    };
    std::deque<BYTE> badCrc = MeterWire({0x30, 0x01});
    badCrc[badCrc.size() - 3] ^= 0x01;
    std::deque<BYTE> noisy = MeterWire({0x0C, 0x10, 0x05});
    noisy.insert(noisy.begin(), {0x55, 0x10, 0x10, 0x03, 0x02});
    const Case cases[] = {
        {"good reply with DLE DLE", MeterWire({0x50, 0x10, 0x00}), TRUE, 0, {0, 1, 0x50, 0x10, 0x00}},
        {"noise before the start", noisy, TRUE, 0, {0, 1, 0x0C, 0x10, 0x05}},
        {"nothing", {}, FALSE, CPanaPacket::ERR_NO_START, {}},
        {"no STX after DLE", {0x10, 0x03, 0x00}, FALSE, CPanaPacket::ERR_NO_START, {}},
        {"cut before DLE ETX", {0x10, 0x02, 0x00, 0x01, 0x30}, FALSE, CPanaPacket::ERR_BODY_TIMEOUT, {}},
        {"one byte", {0x10, 0x02, 0x07, 0x10, 0x03}, FALSE, CPanaPacket::ERR_SHORT, {}},
        {"CRC off", badCrc, FALSE, CPanaPacket::ERR_CRC, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPanaPacket packet;
        std::deque<BYTE> wire = c.wire;
        EXPECT_EQ(packet.RecvPacket(WireReader(wire), 50), c.bOk);
        EXPECT_EQ(packet.GetLastError(), c.error);
        if (c.bOk) {
            EXPECT_EQ(Bytes(packet.GetReplyBytes(), packet.GetReplyBytes() + packet.GetReplyCount()), c.reply);
        }
    }
}

TEST(PanaPacketTest, AReplyLongerThanItsBufferIsDroppedWhole)
{
    CPanaPacket packet;
    for (int nData : {1024, 1025, 4000}) {
        SCOPED_TRACE(nData);
        Bytes content(static_cast<size_t>(nData), 0x10);
        std::deque<BYTE> wire = MeterWire(content);
        const BOOL bFits = 2 + nData + 2 <= CPanaPacket::ReplyCapacity;
        EXPECT_EQ(packet.RecvPacket(WireReader(wire), 50), bFits);
        EXPECT_EQ(packet.GetLastError(), bFits ? CPanaPacket::ERR_NONE : CPanaPacket::ERR_TOO_LONG);
        EXPECT_LE(packet.GetReplyCount(), CPanaPacket::ReplyCapacity);
        EXPECT_TRUE(wire.empty()) << "read to its end";
    }
}

// ---- Parsers

class PanaParserTest : public ::testing::Test {
protected:
    CKorvaneTestShell shell;
    CPanaConfig config;
};

TEST_F(PanaParserTest, IdentityFieldsComeFromTheirPlaces)
{
    const Bytes reply = IdentityReply("DF868");
    ASSERT_TRUE(CCommPanaDF868::ParseDevID(reply.data(), static_cast<int>(reply.size()), config)) << shell.diag;
    EXPECT_EQ(config.m_dwID, 0x12345678U);
    EXPECT_STREQ(config.m_strModel.GetString(), "DF868");
    EXPECT_EQ(config.m_nNumLogChanel, 4);
    EXPECT_EQ(config.m_byFlag, 0x81);
    EXPECT_EQ(config.m_byNumLogEntityCodeList, 2);
    EXPECT_EQ(config.m_byNumRealtimeEntityCodeList, 3);
    EXPECT_EQ(config.m_byNumFlowChanel, 2);
    EXPECT_EQ(config.m_nNumStoragePage, 0x0102);
    EXPECT_EQ(config.m_byMaxStoredSiteParmList, 8);
    EXPECT_EQ(config.m_byMaxStoredSiteLog, 16);
}

// A model name longer than its 21 characters is consumed whole: the fields
// after it are the meter's, not the rest of the name.
TEST_F(PanaParserTest, ALongModelNameKeepsItsFirstCharactersAndTheFieldsAfterIt)
{
    const struct {
        std::string model;
        const char* kept;
    } cases[] = {
        {"DF868", "DF868"},
        {std::string(21, 'M'), "MMMMMMMMMMMMMMMMMMMMM"},
        {"PANAMETRICS DF868 ULTRASONIC FLOW", "PANAMETRICS DF868 ULT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        CPanaConfig parsed;
        const Bytes reply = IdentityReply(c.model);
        ASSERT_TRUE(CCommPanaDF868::ParseDevID(reply.data(), static_cast<int>(reply.size()), parsed)) << shell.diag;
        EXPECT_STREQ(parsed.m_strModel.GetString(), c.kept);
        EXPECT_EQ(parsed.m_nNumLogChanel, 4);
        EXPECT_EQ(parsed.m_byNumFlowChanel, 2);
        EXPECT_EQ(parsed.m_nNumStoragePage, 0x0102);
        EXPECT_EQ(parsed.m_byMaxStoredSiteLog, 16);
    }
}

TEST_F(PanaParserTest, BadRepliesGiveTheirTextAndLeaveTheConfiguration)
{
    Bytes wrongCommand = IdentityReply("DF868");
    wrongCommand[2] = 0x31;
    Bytes modelPastEnd = IdentityReply("DF868");
    modelPastEnd[7] = 45; // 8 + 45 bytes run past 53
    Bytes shortReply = IdentityReply("DF868");
    shortReply.pop_back();
    const struct {
        const char* what;
        Bytes reply;
        const char* text;
    } cases[] = {
        {"NAK", {0, 1, 0x15, 0, 0}, "ParseDevID(): Recv NAK packet."},
        {"52 bytes", shortReply, "ParseDevID(): Bad resp packet len."},
        {"model past the end", modelPastEnd, "ParseDevID(): Bad resp packet len."},
        {"another command", wrongCommand, "ParseDevID(): Bad resp packet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.diag.clear();
        CPanaConfig parsed;
        parsed.m_strModel = "kept";
        EXPECT_FALSE(CCommPanaDF868::ParseDevID(c.reply.data(), static_cast<int>(c.reply.size()), parsed));
        EXPECT_TRUE(shell.DiagHas(c.text)) << shell.diag;
        EXPECT_STREQ(parsed.m_strModel.GetString(), "kept");
    }
}

TEST_F(PanaParserTest, FlowChannelNamesLongerThanTheirFieldsDoNotShiftTheNextChannel)
{
    const Bytes reply = Cat({{0, 1, 0x0C, 2},
                             Name("FLOWCH1X"),
                             Name("A LONG NAME OF CHANNEL ONE, TOO LONG"),
                             Name("CH2"),
                             Name("Channel 2")});
    ASSERT_TRUE(CCommPanaDF868::ParseFlowChannelCodeList(reply.data(), static_cast<int>(reply.size()), config))
        << shell.diag;
    ASSERT_EQ(config.m_FlowChannels.GetSize(), 2);
    EXPECT_STREQ(config.m_FlowChannels.GetAt(0)->m_strShortName.GetString(), "FLOWCH");
    EXPECT_STREQ(config.m_FlowChannels.GetAt(0)->m_strLongName.GetString(), "A LONG NAME OF CHANNEL");
    EXPECT_STREQ(config.m_FlowChannels.GetAt(1)->m_strShortName.GetString(), "CH2");
    EXPECT_STREQ(config.m_FlowChannels.GetAt(1)->m_strLongName.GetString(), "Channel 2");
}

TEST_F(PanaParserTest, ACountBeyondTheEntriesKeepsThoseReadAndSaysSo)
{
    for (BYTE count : {BYTE{3}, BYTE{255}}) {
        SCOPED_TRACE(count);
        shell.diag.clear();
        const Bytes reply = Cat({{0, 1, 0x0C, count}, Name("CH1"), Name("Channel 1"), Name("CH2"), {40, 'x'}});
        EXPECT_FALSE(CCommPanaDF868::ParseFlowChannelCodeList(reply.data(), static_cast<int>(reply.size()), config));
        EXPECT_TRUE(shell.DiagHas("ParseFlowChannelCodeList(): Bad resp packet len.")) << shell.diag;
        ASSERT_EQ(config.m_FlowChannels.GetSize(), 1);
        EXPECT_STREQ(config.m_FlowChannels.GetAt(0)->m_strLongName.GetString(), "Channel 1");
    }
}

TEST_F(PanaParserTest, RealTimeCodesGoToTheirChannelWithTheCodeAskedFor)
{
    const Bytes reply = Cat({{0, 1, 0x4F}, Name("VELOCITY"), Name("Velocity"), Name("m/s"), {2}});
    ASSERT_TRUE(CCommPanaDF868::parseRealTimeCodeList(reply.data(), static_cast<int>(reply.size()), config, 1, 2));
    ASSERT_EQ(config.m_CodeLists[1].GetSize(), 1);
    EXPECT_EQ(config.m_CodeLists[0].GetSize(), 0);
    const CPanaRealTimeCode& code = *config.m_CodeLists[1].GetAt(0);
    EXPECT_STREQ(code.m_strShortName.GetString(), "VELOCI");
    EXPECT_STREQ(code.m_strLongName.GetString(), "Velocity");
    EXPECT_STREQ(code.m_strThirdName.GetString(), "m/s");
    EXPECT_EQ(code.m_byScale, 2);
    EXPECT_EQ(code.m_byCodeID, 2);

    EXPECT_FALSE(CCommPanaDF868::parseRealTimeCodeList(reply.data(), static_cast<int>(reply.size()), config, 2, 1));
    EXPECT_TRUE(shell.DiagHas("parseRealTimeCodeList(): Bad flow ch no.")) << shell.diag;
    const Bytes noScale = Cat({{0, 1, 0x4F}, Name("VEL"), Name("Velocity"), Name("m/s")});
    EXPECT_FALSE(
        CCommPanaDF868::parseRealTimeCodeList(noScale.data(), static_cast<int>(noScale.size()), config, 0, 1));
    EXPECT_TRUE(shell.DiagHas("parseRealTimeCodeList(): Bad resp packet len.")) << shell.diag;
    EXPECT_EQ(config.m_CodeLists[0].GetSize(), 0);
}

// A value the meter flags with an error byte is no data, not a zero flow.
TEST_F(PanaParserTest, MeasurementsAreScaledAndFlaggedOnesAreNoData)
{
    FillCodes(config, 2, {{{"VEL", 2, 1}, {"VOLUM", 1, 2}}, {{"VEL", 0, 1}}});
    const Bytes reply{0, 1, 0x50, 0x00, 0x00, 0x00, 0x04, 0xD2, 0x00, 0xFF, 0xFF, 0xFF, 0x38, 0x01, 0x00, 0x00, 0x04, 0xD2};
    CDWordArray values;
    ASSERT_TRUE(CCommPanaDF868::parseMeasurementData(reply.data(), static_cast<int>(reply.size()), values, config))
        << shell.diag;
    ASSERT_EQ(values.GetSize(), 3);
    EXPECT_FLOAT_EQ(PanaFloat(values[0]), 12.34F);
    EXPECT_FLOAT_EQ(PanaFloat(values[1]), -20.0F);
    EXPECT_EQ(PanaFloat(values[2]), CCommPanaDF868::NoDataValue);
    EXPECT_TRUE(shell.DiagHas("#2: ECode=0x01, Val=0x000004d2")) << shell.diag;

    const Bytes cut(reply.begin(), reply.end() - 1);
    EXPECT_FALSE(CCommPanaDF868::parseMeasurementData(cut.data(), static_cast<int>(cut.size()), values, config));
    EXPECT_TRUE(shell.DiagHas("parseMeasurementData(): Bad resp packet len.")) << shell.diag;
}

TEST_F(PanaParserTest, OnlyTwoFlowChannelsAreAskedFor)
{
    const struct {
        int nFlowChannels;
        Bytes request;
    } cases[] = {
        {0, {0x50, 0}},
        {1, {0x50, 2, 0, 1, 0, 2}},
        {2, {0x50, 4, 0, 1, 0, 2, 1, 1, 1, 2}},
        {3, {0x50, 4, 0, 1, 0, 2, 1, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFlowChannels);
        CPanaConfig meter;
        FillCodes(meter, c.nFlowChannels, {{{"VEL", 0, 1}, {"+TOTL", 0, 2}}, {{"VEL", 0, 1}, {"+TOTL", 0, 2}}});
        EXPECT_EQ(CCommPanaDF868::MeasurementRequest(meter), c.request);
    }
}

// ---- The link against the simulated meter

class PanaLinkTest : public ::testing::Test {
protected:
    void Open(const std::string& json, const std::vector<std::string>& faults = {})
    {
        fixture = ::testing::TempDir() + "df868-link-" + std::to_string(::getpid()) + ".json";
        std::ofstream(fixture) << json;
        std::vector<std::string> args{"--fixture", fixture};
        for (const std::string& fault : faults)
            args.insert(args.end(), {"--fault", fault});
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/df868_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kPanaComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kPanaComNumber - 1);
        ASSERT_TRUE(OpenCommLink(&link, &chain, info, nullptr));
    }

    void TearDown() override
    {
        if (!fixture.empty())
            std::remove(fixture.c_str());
    }

    CKorvaneTestShell shell;
    CCommOption chain;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    CCommPanaDF868 link;
    std::string fixture;
};

constexpr const char* kTwoChannelMeter = R"({
  "id": 305419896, "model": "DF868 TWO PATH METER, LONG", "flow_channels": 3,
  "channels": [["CH1", "Channel 1"], ["CH2", "Channel 2"], ["CH3", "Channel 3"]],
  "codes": {"0/1": {"short": "VEL", "long": "Velocity", "third": "ft/s", "scale": 2},
            "0/2": {"short": "+TOTL", "long": "Forward total", "third": "gal", "scale": 0},
            "1/1": {"short": "VEL", "long": "Velocity", "third": "ft/s", "scale": 1},
            "1/2": {"short": "VOLUM", "long": "Volumetric flow", "third": "gal/min", "scale": 3}},
  "values": {"0/1": 1234, "0/2": 4112, "1/1": [1, 55], "1/2": -200}
})";

TEST_F(PanaLinkTest, IdentityChannelsCodesAndMeasurementsOfTheMeter)
{
    ASSERT_NO_FATAL_FAILURE(Open(kTwoChannelMeter));
    CPanaConfig config;
    ASSERT_TRUE(link.RdDevID(config)) << shell.diag;
    config.SetConfigValid(TRUE);
    EXPECT_EQ(config.m_dwID, 305419896U);
    EXPECT_STREQ(config.m_strModel.GetString(), "DF868 TWO PATH METER,");
    EXPECT_EQ(config.m_byNumFlowChanel, 3);
    EXPECT_TRUE(shell.DiagHas("   NumFlowChanel=3")) << shell.diag;
    ASSERT_TRUE(link.RdFlowChannelCodeList(config)) << shell.diag;
    EXPECT_EQ(config.m_FlowChannels.GetSize(), 3);
    ASSERT_TRUE(link.PollRealTimeCodeList(config)) << shell.diag;
    ASSERT_EQ(config.m_CodeLists[0].GetSize(), 2);
    ASSERT_EQ(config.m_CodeLists[1].GetSize(), 2);
    EXPECT_EQ(config.m_CodeLists[1].GetAt(1)->m_byScale, 3);
    EXPECT_FALSE(sim.HasEvent("CMD 4F 2")) << "the third flow channel is not asked for";

    CDWordArray values;
    ASSERT_TRUE(link.RdMeasurementData(values, config)) << shell.diag;
    EXPECT_TRUE(sim.HasEvent("CMD 50 0/1 0/2 1/1 1/2"));
    ASSERT_EQ(values.GetSize(), 4);
    EXPECT_FLOAT_EQ(PanaFloat(values[0]), 12.34F);
    EXPECT_FLOAT_EQ(PanaFloat(values[1]), 4112.0F); // 0x1010: two DLEs on the wire
    EXPECT_EQ(PanaFloat(values[2]), CCommPanaDF868::NoDataValue);
    EXPECT_FLOAT_EQ(PanaFloat(values[3]), -0.2F);

    // The meter reads its fixture again when it changes (written beside and
    // renamed, so it never sees half of it).
    std::string changed = kTwoChannelMeter;
    changed.replace(changed.find("\"0/1\": 1234"), 11, "\"0/1\": -5678");
    std::ofstream(fixture + ".new") << changed;
    ASSERT_EQ(std::rename((fixture + ".new").c_str(), fixture.c_str()), 0);
    ASSERT_TRUE(link.RdMeasurementData(values, config)) << shell.diag;
    ASSERT_EQ(values.GetSize(), 4);
    EXPECT_FLOAT_EQ(PanaFloat(values[0]), -56.78F);
}

TEST_F(PanaLinkTest, AnInvalidConfigurationIsRefusedWithoutAsking)
{
    ASSERT_NO_FATAL_FAILURE(Open(kTwoChannelMeter));
    CPanaConfig config;
    CDWordArray values;
    EXPECT_FALSE(link.PollRealTimeCodeList(config));
    EXPECT_FALSE(link.RdMeasurementData(values, config));
    EXPECT_TRUE(shell.DiagHas("PollRealTimeCodeList(): invalid pana config.")) << shell.diag;
    // More codes than one reply can carry.
    FillCodes(config, 1, {std::vector<CodeEntry>(205, CodeEntry{"VEL", 0, 1})});
    EXPECT_FALSE(link.RdMeasurementData(values, config));
    EXPECT_TRUE(shell.DiagHas("parseMeasurementData(): Bad resp packet len.")) << shell.diag;
    EXPECT_FALSE(sim.HasEvent("CMD"));
}

TEST_F(PanaLinkTest, AFaultyMeterFailsEachRequest)
{
    const struct {
        const char* fault;
        BYTE error;
        const char* text;
    } cases[] = {
        {"silence", CPanaPacket::ERR_NO_START, "Fail recv start packet."},
        {"badcrc", CPanaPacket::ERR_CRC, nullptr},
        {"cut", CPanaPacket::ERR_BODY_TIMEOUT, "Timeout recv packet body."},
        {"overlong", CPanaPacket::ERR_TOO_LONG, nullptr},
        {"nak", CPanaPacket::ERR_NONE, "ParseDevID(): Recv NAK packet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        link.Close();
        port.reset();
        sim.Stop();
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open(kTwoChannelMeter, {c.fault}));
        CPanaConfig config;
        EXPECT_FALSE(link.RdDevID(config));
        EXPECT_EQ(link.GetPacket().GetLastError(), c.error);
        if (c.text != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.text)) << shell.diag;
        }
        EXPECT_EQ(config.m_dwID, 0U);
    }
}

} // namespace
