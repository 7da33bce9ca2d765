// The Modbus ASCII register objects: request lines, reply decoding and the
// 6500 register map, checked against lines whose check bytes were worked out
// by hand.

#include "protocols/CModbusObj.h"

#include "model/CParmNID.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

CString Line(const std::string& hex) { return CString((":" + hex + "\r\n").c_str()); }

CWordArray* Words(CWordArray& words, const std::vector<WORD>& values)
{
    words.SetSize(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        words[static_cast<int>(i)] = values[i];
    return &words;
}

std::vector<WORD> ToVector(const CWordArray& words)
{
    std::vector<WORD> out;
    for (int i = 0; i < words.GetSize(); ++i)
        out.push_back(words[i]);
    return out;
}

TEST(ModbusRequests, LinesCarryTheFrameAndItsCheckByte)
{
    C6500Modbus sonde;
    struct Case {
        const char* what;
        int address;
        std::function<CString(const C6500Modbus&)> build;
        std::string hex;
    };
    CWordArray list;
    Words(list, {0x17, 0x18, 0});
    const Case cases[] = {
        {"3 data registers", 1, [](const C6500Modbus& m) { return m.BuildReadRegs(384, 3); }, "01030180000378"},
        {"30 data registers", 1, [](const C6500Modbus& m) { return m.BuildReadData(15); }, "01030180001E5D"},
        {"parameter list", 1, [](const C6500Modbus& m) { return m.BuildReadParmList(); }, "01030080000F6D"},
        {"all status words", 1, [](const C6500Modbus& m) { return m.BuildReadAllParmStatus(); }, "01030100000FEC"},
        {"4 status words", 1, [](const C6500Modbus& m) { return m.BuildReadParmStatus(4); }, "010301000004F7"},
        {"address above 8 bits", 0x1FF, [](const C6500Modbus& m) { return m.BuildReadRegs(0, 1); }, "FF0300000001FD"},
        {"function 06", 1, [](const C6500Modbus& m) { return m.BuildWriteReg(128, 0x12AB); }, "0106008012ABBC"},
        {"function 16", 3, [&list](const C6500Modbus& m) { return m.BuildWriteRegs(128, list); },
         "0310008000030600170018000035"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sonde.SetSlaveAddr(c.address);
        EXPECT_STREQ(Line(c.hex), c.build(sonde));
    }
}

TEST(ModbusRequests, TooManyRegistersForOneWriteGiveNoLine)
{
    CModbusASCII device;
    device.SetSlaveAddr(1);
    CWordArray values;
    values.SetSize(CModbusObj::MaxWriteRegs);
    EXPECT_EQ(1 + 2 * (7 + 2 * CModbusObj::MaxWriteRegs) + 4, device.BuildWriteRegs(0, values).GetLength());
    values.SetSize(CModbusObj::MaxWriteRegs + 1);
    EXPECT_TRUE(device.BuildWriteRegs(0, values).IsEmpty());
}

TEST(ModbusFrames, ParseFrameAcceptsOnlyWellFormedLinesWithTheRightCheckByte)
{
    struct Case {
        const char* what;
        std::string text;
        int result;
    } const cases[] = {
        {"upper case", ":0103041234ABCD3A\r\n", 1},
        {"lower case", ":0103041234abcd3a\r\n", 1},
        {"shortest", ":0183027A\r\n", 1},
        {"8 characters", ":01837\r\n", 0},
        {"even length", ":0103041234ABCD3A0\r\n", 0},
        {"no colon", "00103041234ABCD3A\r\n", 0},
        {"no CR LF", ":0103041234ABCD3A\n\n", 0},
        {"LF CR", ":0103041234ABCD3A\n\r", 0},
        {"wrong check byte", ":0103041234ABCD3B\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CByteArray frame;
        EXPECT_EQ(c.result, CModbusObj::ParseFrame(frame, c.text.c_str()));
    }
    CByteArray upper, lower;
    ASSERT_EQ(1, CModbusObj::ParseFrame(upper, ":0103041234ABCD3A\r\n"));
    ASSERT_EQ(1, CModbusObj::ParseFrame(lower, ":0103041234abcd3a\r\n"));
    const std::vector<BYTE> expected = {8, 0x01, 0x03, 0x04, 0x12, 0x34, 0xAB, 0xCD, 0x3A};
    ASSERT_EQ(static_cast<int>(expected.size()), upper.GetSize());
    for (int i = 0; i < upper.GetSize(); ++i) {
        EXPECT_EQ(expected[i], upper[i]) << i;
        EXPECT_EQ(expected[i], lower[i]) << i;
    }
    EXPECT_EQ(0, CModbusObj::CalcLRC(upper));
    // The same bytes as a built frame (no check byte) format back to the line.
    CByteArray built;
    for (int i = 0; i < 8; ++i)
        built.Add(upper[i]);
    built[0] = 7;
    EXPECT_STREQ(":0103041234ABCD3A\r\n", CModbusObj::FormatFrame(built));
}

// A line of nBytes frame bytes (the check byte counted): zeros, then 01 01
// and the check byte FE.
std::string LongLine(int nBytes)
{
    std::string text = ":";
    for (int i = 0; i < nBytes - 3; ++i)
        text += "00";
    return text + "0101FE\r\n"; // 01 + 01 + FE is 0x100
}

// The count byte holds at most 255: a longer line is refused whole rather
// than stored with a count that does not describe it.
TEST(ModbusFrames, LinesLongerThanTheCountByteAreRejected)
{
    CByteArray frame;
    EXPECT_EQ(1, CModbusObj::ParseFrame(frame, LongLine(255).c_str()));
    EXPECT_EQ(255, frame[0]);
    EXPECT_EQ(256, frame.GetSize());
    EXPECT_EQ(0, CModbusObj::ParseFrame(frame, LongLine(256).c_str()));
    EXPECT_EQ(0, CModbusObj::ParseFrame(frame, LongLine(600).c_str()));
    CWordArray regs;
    EXPECT_EQ(0, CModbusObj::ParseReadRegsReplyText(regs, LongLine(600).c_str()));
}

TEST(ModbusReplies, ReadRegisterRepliesDecodeOrAreRejected)
{
    struct Case {
        const char* what;
        std::string hex;
        int result;
        std::vector<WORD> regs;
    } const cases[] = {
        {"two registers", "0103041234ABCD3A", 1, {0x1234, 0xABCD}},
        {"no registers", "010300FC", 1, {}},
        {"byte count one short", "0103031234ABCD3B", 0, {}},
        {"byte count one long", "0103051234ABCD39", 0, {}},
        {"odd byte count", "0103031234AB08", 0, {}},
        {"exception", "0183027A", 0, {}},
        {"another function", "0104041234ABCD39", 0, {}},
        {"too short", "0103FC", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWordArray regs;
        EXPECT_EQ(c.result, CModbusObj::ParseReadRegsReplyText(regs, Line(c.hex)));
        if (c.result == 1) {
            EXPECT_EQ(c.regs, ToVector(regs));
        }
    }
}

TEST(Modbus6500Map, CountGoodParmsIsThePositionOfTheFirstRejectedParameter)
{
    struct Case {
        std::string hex;
        int good;
    } const cases[] = {
        {"0103080000000000070000ED", 2},
        {"01030400000000F8", 2},
        {"010300FC", 0},
        {"0103020007F3", 0},
        {"01030400000000F9", -1}, // bad check byte
        {"0183027A", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(c.good, CModbus6500Map::CountGoodParms(Line(c.hex)));
    }
}

TEST(Modbus6500Map, WordsPairLowWordFirstAndAnOddCountConvertsNothing)
{
    CWordArray words;
    CDWordArray dwords;
    dwords.Add(0xDEADBEEF);
    EXPECT_EQ(0, C6500Modbus::WordsToDWords(dwords, *Words(words, {1, 2, 3, 4, 5})));
    ASSERT_EQ(1, dwords.GetSize());
    EXPECT_EQ(0xDEADBEEFu, dwords[0]);
    EXPECT_EQ(1, C6500Modbus::WordsToDWords(dwords, *Words(words, {0x0000, 0x41C8, 0x5678, 0x1234})));
    ASSERT_EQ(2, dwords.GetSize());
    EXPECT_EQ(0x41C80000u, dwords[0]);
    EXPECT_EQ(0x12345678u, dwords[1]);
}

TEST(Modbus6500Map, DWordRepliesNeedAnEvenNumberOfRegisters)
{
    CDWordArray dwords;
    EXPECT_EQ(1, CModbusASCII::ParseDWordReplyText(dwords, Line("0103041234ABCD3A")));
    ASSERT_EQ(1, dwords.GetSize());
    EXPECT_EQ(0xABCD1234u, dwords[0]);
    EXPECT_EQ(0, CModbusASCII::ParseDWordReplyText(dwords, Line("0103020007F3")));
    CByteArray frame;
    ASSERT_EQ(1, CModbusObj::ParseFrame(frame, Line("0103020007F3")));
    EXPECT_EQ(0, CModbusASCII::ParseDWordReply(dwords, frame));
}

TEST(Modbus6500Map, IsDataRegReadTakesEvenReadsStartingInTheDataRegisters)
{
    CModbusASCII device;
    device.SetSlaveAddr(1);
    struct Case {
        const char* what;
        CString request;
        int result;
    } const cases[] = {
        {"30 from 384", device.BuildReadRegs(384, 30), 1},
        {"2 from 412", device.BuildReadRegs(412, 2), 1},
        {"2 from 413", device.BuildReadRegs(413, 2), 1},
        {"3 from 384", device.BuildReadRegs(384, 3), 0},
        {"from 414", device.BuildReadRegs(414, 2), 0},
        {"from 383", device.BuildReadRegs(383, 2), 0},
        {"a write to 384", device.BuildWriteReg(384, 2), 0},
        {"a bare address and function", Line("0103FC"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CByteArray frame;
        CModbusObj::ParseFrame(frame, c.request);
        EXPECT_EQ(c.result, CModbus6500Map::IsDataRegRead(frame));
    }
    EXPECT_EQ(0, CModbus6500Map::IsDataRegRead(CByteArray()));
}

// The parameter list goes out as the library's device codes of the NIDs,
// 0 for a NID the library does not hold, ending with the caller's NID 0.
TEST(Modbus6500Map, SetParmListWritesTheLibrarysDeviceCodes)
{
    CParmTempHome home;
    CParmTestShell shell;
    CParmDB db;
    std::vector<TestGroup> groups = SampleGroups();
    groups[0].units[1].parmID = 0x0102;
    groups[1].units[0].parmID = 0x00A3;
    WriteLibrary(home, groups, 0x200);
    ASSERT_TRUE(db.Load());
    CParmTestServices services(db);

    CDWordArray nids;
    nids.Add(MakeParmNID(0, 1));
    nids.Add(MakeParmNID(1, 0));
    nids.Add(MakeParmNID(40, 0)); // not in the library
    nids.Add(0);
    C6500Modbus sonde;
    sonde.SetSlaveAddr(1);
    CWordArray codes;
    Words(codes, {0x0102, 0x00A3, 0, 0});
    EXPECT_STREQ(sonde.BuildWriteRegs(128, codes), sonde.BuildSetParmList(nids));
    EXPECT_STREQ(Line("01100080000408010200A300000000BD"), sonde.BuildSetParmList(nids));
}

} // namespace
