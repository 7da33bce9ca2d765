#include "core/CCountedBuf.h"
#include "core/Crc16.h"
#include "core/FileOperations.h"
#include "tests/core/CrcReference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> bytes;
    for (int v : values)
        bytes.push_back(static_cast<BYTE>(v));
    return bytes;
}

std::vector<std::vector<unsigned char>> RandomBuffers()
{
    std::mt19937 random(20240611);
    std::vector<std::vector<unsigned char>> buffers;
    for (std::size_t length : {1u, 7u, 64u, 255u, 256u, 1000u}) {
        std::vector<unsigned char> buffer(length);
        for (auto& b : buffer)
            b = static_cast<unsigned char>(random());
        buffers.push_back(buffer);
    }
    return buffers;
}

TEST(ModbusCrc, StandardCheckValueAndReadRequest)
{
    const char* digits = "123456789";
    EXPECT_EQ(CalcModbusCrc16(reinterpret_cast<const BYTE*>(digits), 9), 0x4B37);

    const auto request = Bytes({0x01, 0x03, 0x00, 0x00, 0x00, 0x01});
    const WORD crc = CalcModbusCrc16(request.data(), 6);
    EXPECT_EQ(crc, 0x0A84);
    EXPECT_EQ(LOBYTE(crc), 0x84); // sent first
    EXPECT_EQ(HIBYTE(crc), 0x0A);

    EXPECT_EQ(CalcModbusCrc16(request.data(), 0), 0xFFFF);
}

TEST(ModbusCrc, SteppingByteByByteEqualsWholeBuffer)
{
    const auto request = Bytes({0x11, 0x04, 0x10, 0x06, 0x00, 0x01});
    WORD crc = kModbusCrcInit;
    for (BYTE b : request)
        crc = UpdateCrc16Modbus(crc, b);
    EXPECT_EQ(crc, CalcModbusCrc16(request.data(), static_cast<int>(request.size())));
}

// Buffers past 255 bytes included: the count is not cut to a byte.
TEST(ModbusCrc, AgreesWithCrcmodOnRandomBuffers)
{
    const auto python = crcref::FindPython();
    if (!python)
        GTEST_SKIP() << "python3 is not installed; the crcmod comparison cannot run";
    const auto buffers = RandomBuffers();
    std::string error;
    const auto expected = crcref::Compute(*python, "modbus", buffers, error);
    ASSERT_EQ(expected.size(), buffers.size()) << error;
    for (std::size_t i = 0; i < buffers.size(); ++i)
        EXPECT_EQ(CalcModbusCrc16(buffers[i].data(), static_cast<int>(buffers[i].size())), expected[i])
            << "buffer of " << buffers[i].size() << " bytes";
}

// The CRC-32 of whole-file checksums, a byte or a block at a time, held
// against a second reading.
TEST(Crc32, StepAndBlockAgreeWithCrcmodOnRandomBuffers)
{
    const auto python = crcref::FindPython();
    if (!python)
        GTEST_SKIP() << "python3 is not installed; the crcmod comparison cannot run";
    const auto buffers = RandomBuffers();
    std::string error;
    const auto expected = crcref::Compute(*python, "crc-32", buffers, error);
    ASSERT_EQ(expected.size(), buffers.size()) << error;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        const std::vector<unsigned char>& buffer = buffers[i];
        DWORD byteByByte = 0xFFFFFFFF;
        for (BYTE b : buffer)
            Crc32Update(b, byteByByte);
        EXPECT_EQ(~byteByByte, expected[i]) << "byte by byte, buffer of " << buffer.size() << " bytes";
        // The block form, whole and cut anywhere, gives the same register.
        for (std::size_t cut : {std::size_t{0}, buffer.size() / 3, buffer.size()}) {
            DWORD blocks = 0xFFFFFFFF;
            Crc32Update(buffer.data(), cut, blocks);
            Crc32Update(buffer.data() + cut, buffer.size() - cut, blocks);
            EXPECT_EQ(~blocks, expected[i]) << "blocks cut at " << cut << " of " << buffer.size() << " bytes";
        }
    }
}

TEST(FrameCrc, CoversTheBodyAndAppendsLowByteFirst)
{
    // First byte and length are not covered; room for the two CRC bytes.
    auto frame = Bytes({0xA5, 4, 0x01, 0x03, 0x00, 0x00, 0xEE, 0xEE, 0xEE});
    const WORD bodyCrc = CalcModbusCrc16(frame.data() + 2, 4);
    frame[0] = 0x5A; // changing the uncovered byte changes nothing
    EXPECT_EQ(CalcFrameCrc16(frame.data()), bodyCrc);

    EXPECT_EQ(AppendFrameCrc16(frame.data()), bodyCrc);
    EXPECT_EQ(frame[1], 6);
    EXPECT_EQ(frame[6], LOBYTE(bodyCrc));
    EXPECT_EQ(frame[7], HIBYTE(bodyCrc));
    EXPECT_EQ(frame[8], 0xEE) << "nothing written past the CRC";
}

TEST(CountedBuf, AllocateReplacesTheBufferAndResetsTheCount)
{
    CCountedBuf empty;
    EXPECT_EQ(empty.GetBuffer(), nullptr);
    EXPECT_EQ(empty.GetCapacity(), 0);
    EXPECT_EQ(empty.GetCount(), 0);

    CCountedBuf buffer(16);
    ASSERT_NE(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.GetCapacity(), 16);
    std::memset(buffer.GetBuffer(), 0x55, 16);
    buffer.SetCount(10);
    EXPECT_EQ(buffer.GetCount(), 10);
    buffer.SetCount(40);
    EXPECT_EQ(buffer.GetCount(), 16) << "the count never exceeds the capacity";

    BYTE* bigger = buffer.Allocate(64);
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(buffer.GetBuffer(), bigger);
    EXPECT_EQ(buffer.GetCapacity(), 64);
    EXPECT_EQ(buffer.GetCount(), 0);

    EXPECT_EQ(buffer.Allocate(-1), nullptr);
    EXPECT_EQ(buffer.GetCapacity(), 0);
}

} // namespace
