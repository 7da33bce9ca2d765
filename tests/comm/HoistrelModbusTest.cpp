// The block transactions of the Ax485 register object and the Hoistrel
// winch's register object, against the libmodbus slave (tests/sim/
// modbus_slave.c) on the computer's own port: the count limits of reads and
// writes, exception codes, the kept frames, the upload time's registers and
// the blocks as the winch gives them.

#include "comm/CHoistrelModbus.h"
#include "platform/afx/CTime.h"
#include "tests/comm/AdapterTestRig.h"
#include "tests/sim/HoistrelBlocks.h"
#include "tests/sim/ModbusSlaveProcess.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr BYTE kHoistrelFill = 0xEE;

class HoistrelModbusTest : public CAdapterRig {
protected:
    // The slave with nRegisters input registers from 0x100 (register i
    // holding 0x100 + i) and the winch's blocks.
    void StartWinch(int nRegisters = 0)
    {
        std::vector<std::string> registers{"--start", "0x100"};
        for (int i = 0; i < nRegisters; ++i)
            registers.push_back(std::to_string(0x100 + i));
        StartSlave(registers, {"--blocks", blocks.Path()});
        OpenDirect();
        reg.SetPassThru(FALSE);
        reg.SetLink(&m_comm, LoggerAddress, Slave);
    }

    // One block read into a buffer filled beforehand, so that what it does
    // not write shows.
    int ReadBlock(std::vector<BYTE>& out)
    {
        out.assign(CHoistrelModbus::MinBlockBufferSize, kHoistrelFill);
        return reg.ReadBlock(out.data());
    }

    CHoistrelBlockFile blocks;
    CHoistrelModbus reg;
};

TEST_F(HoistrelModbusTest, BlockReadsAndWritesStopAtTheModbusLimits)
{
    StartWinch(126);
    std::vector<BYTE> data(2 * CAx485Modbus::MaxReadRegisters + 2, kHoistrelFill);
    ASSERT_EQ(0, reg.ReadRegs(data.data(), 0x100, 125, Slave));
    EXPECT_EQ((std::vector<int>{0x01, 0x00, 0x01, 0x01}), (std::vector<int>{data[0], data[1], data[2], data[3]}));
    EXPECT_EQ(0x01, data[248]);
    EXPECT_EQ(0x7C, data[249]);
    EXPECT_EQ(kHoistrelFill, data[250]);
    EXPECT_EQ(1, CountSlaveRequests(4));

    // 126 registers would not fit a reply: refused before anything is sent.
    std::fill(data.begin(), data.end(), kHoistrelFill);
    EXPECT_EQ(-3, reg.ReadRegs(data.data(), 0x100, 126, Slave));
    EXPECT_EQ(0, CountSlaveRequests(4));
    EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](BYTE b) { return b == kHoistrelFill; }));

    std::vector<BYTE> source(2 * 124, 0);
    ASSERT_EQ(0, reg.WriteRegs(source.data(), 0x100, 123, Slave));
    EXPECT_EQ(1, CountSlaveRequests(16));
    EXPECT_EQ(-3, reg.WriteRegs(source.data(), 0x100, 124, Slave));
    EXPECT_EQ(0, CountSlaveRequests(16));
    EXPECT_EQ("Too many registers.", std::string(CAx485Modbus::GetErrorText(-3).GetString()));
}

TEST_F(HoistrelModbusTest, ExceptionCodesAndTheKeptReadFrames)
{
    StartWinch(2);
    BYTE data[4] = {};
    ASSERT_EQ(0, reg.ReadRegs(data, 0x100, 2, Slave));
    // A read of a register the slave does not have: exception 2.
    EXPECT_EQ(-9, reg.ReadRegs(data, 0x200, 1, Slave));
    EXPECT_EQ(2, reg.GetExceptionCode());
    const BYTE* req = reg.GetLastRequest();
    EXPECT_EQ((std::vector<int>{8, Slave, 4, 0x02, 0x00, 0, 1}),
              (std::vector<int>{req[0], req[1], req[2], req[3], req[4], req[5], req[6]}));
    const BYTE* resp = reg.GetLastResponse();
    EXPECT_EQ((std::vector<int>{5, Slave, 0x84, 2}), (std::vector<int>{resp[0], resp[1], resp[2], resp[3]}));

    // A good read clears the code; a write keeps neither of its frames.
    ASSERT_EQ(0, reg.ReadRegs(data, 0x100, 2, Slave));
    EXPECT_EQ(0, reg.GetExceptionCode());
    const BYTE word[2] = {0x12, 0x34};
    ASSERT_EQ(0, reg.WriteRegs(word, 0x101, 1, Slave));
    EXPECT_EQ(0x01, reg.GetLastRequest()[3]);
    EXPECT_EQ(0x00, reg.GetLastRequest()[4]);
    EXPECT_EQ(9, reg.GetLastResponse()[0]);
    EXPECT_EQ(4, reg.GetLastResponse()[2]);
    // A write refused with an exception records its code.
    EXPECT_EQ(-9, reg.WriteRegs(word, 0x300, 1, Slave));
    EXPECT_EQ(2, reg.GetExceptionCode());
}

TEST_F(HoistrelModbusTest, UploadTimeIsSixRegistersOfTheLocalCalendarFields)
{
    StartWinch();
    ASSERT_EQ(0, reg.SetUploadTime(CTime(2026, 3, 7, 14, 5, 9)));
    const std::string out = m_slave.ReadOutput(500);
    // Function 16, register 0x1420, count 6, 12 data bytes: 21 bytes.
    EXPECT_NE(out.find("REQ 16 21"), std::string::npos) << out;
    EXPECT_NE(out.find("REGS 5152 001A 0003 0007 000E 0005 0009"), std::string::npos) << out;
}

TEST_F(HoistrelModbusTest, BlocksComeLittleEndianAndLongOnesAreRefused)
{
    std::vector<uint32_t> words;
    for (uint32_t i = 1; i <= 64; ++i)
        words.push_back(i);
    blocks.Add(3, 24, words, true);
    blocks.Add(2, 26, words, true);
    blocks.Add(9, 251, words, true);
    blocks.Add(1, 0, words, true);
    StartWinch();

    struct Case {
        int length;
        int result;
        int copiedWords;
    };
    // A length of 0 still asks for 0 registers, which Modbus refuses
    // (exception 3).
    const Case cases[] = {{24, 0, 6}, {26, 0, 6}, {251, 0, 62}, {0, -9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<BYTE> out;
        ASSERT_EQ(c.result, ReadBlock(out));
        // The head is written whatever the data read did.
        EXPECT_EQ(c.length & 0xFF, out[2]);
        EXPECT_EQ(c.length >> 8, out[3]);
        for (int w = 0; w < c.copiedWords; ++w) {
            ASSERT_EQ((std::vector<int>{w + 1, 0, 0, 0}),
                      (std::vector<int>{out[4 + 4 * w], out[5 + 4 * w], out[6 + 4 * w], out[7 + 4 * w]}))
                << "word " << w;
        }
        const size_t end = 4 + 4 * static_cast<size_t>(c.copiedWords);
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(end), out.end(),
                                [](BYTE b) { return b == kHoistrelFill; }));
    }
    std::vector<BYTE> first;
    blocks.Add(3, 24, words, true);
    ASSERT_EQ(0, ReadBlock(first));
    EXPECT_EQ((std::vector<int>{3, 0, 24, 0}), (std::vector<int>{first[0], first[1], first[2], first[3]}));

    // Nothing left: the header read is refused with exception 137.
    std::vector<BYTE> none;
    EXPECT_EQ(-9, ReadBlock(none));
    EXPECT_EQ(CHoistrelModbus::NoMoreDataException, reg.GetExceptionCode());
    EXPECT_EQ(kHoistrelFill, none[0]);

    // A block longer than one reply (126 registers) is refused without its
    // data being asked for, so the winch offers it again.
    blocks.Add(9, 252, words, true);
    (void)CountSlaveRequests(4);
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<BYTE> longBlock;
        ASSERT_EQ(-3, ReadBlock(longBlock));
        EXPECT_EQ(252, longBlock[2]);
        EXPECT_EQ(kHoistrelFill, longBlock[4]);
    }
    const std::string out = m_slave.ReadOutput(300);
    EXPECT_EQ(std::string::npos, out.find("BLOCK ")) << out;
}

// libmodbus as the master, on a second winch serving the same blocks: the
// header and the block's registers it reads are what ReadBlock turned
// little-endian.
TEST_F(HoistrelModbusTest, ALibmodbusMasterReadsTheSameBlock)
{
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 6; ++i)
        words.push_back(0x01020304U * (i + 1) + 0x1000000U * i);
    blocks.Add(3, 24, words, true);
    StartWinch();
    std::vector<BYTE> ours;
    ASSERT_EQ(0, ReadBlock(ours));

    CPtyPair pair;
    CModbusSlaveProcess other;
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    ASSERT_TRUE(other.Start({pair.EndB(), std::to_string(Slave), "19200", "--blocks", blocks.Path()}, error)) << error;
    const std::string command = std::string(QUORIX_MODBUS_MASTER) + " " + pair.EndA() + " 19200 " +
                                std::to_string(Slave) + " input:0x4000:2 input:0x4002:12";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (fgets(line, sizeof line, pipe) != nullptr)
            output += line;
        pclose(pipe);
    }
    std::istringstream lines(output);
    std::string header;
    std::string data;
    std::getline(lines, header);
    std::getline(lines, data);
    EXPECT_EQ(header, "OK 3 24");
    std::ostringstream expected;
    expected << "OK";
    for (int w = 0; w < 6; ++w) {
        const BYTE* p = &ours[4 + 4 * static_cast<size_t>(w)];
        expected << " " << ((p[3] << 8) | p[2]) << " " << ((p[1] << 8) | p[0]);
    }
    EXPECT_EQ(data, expected.str());
}

} // namespace
