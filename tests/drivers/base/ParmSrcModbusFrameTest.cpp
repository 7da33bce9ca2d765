// The Modbus request that a parameter source builds of one sample set: the
// write-multiple-registers frame with its time stamp, its values in the
// output's word order and its CRC, the limits of one request, and the
// message when the output cannot send it.

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ModbusWordOrder.h"

#include "ParmSrcTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include "core/Crc16.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace parmsrctest;
using ParmSrcModbusFrameBytes = std::vector<BYTE>;

TEST(ModbusWordOrder, ThirtyTwoBitNumbersInTwoRegisters)
{
    struct Case {
        int order;
        ParmSrcModbusFrameBytes dword;
        ParmSrcModbusFrameBytes one;
        ParmSrcModbusFrameBytes minusTwo;
    };
    const Case cases[] = {
        {0, {0x11, 0x22, 0x33, 0x44}, {0x3F, 0x80, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFE}},
        {1, {0x33, 0x44, 0x11, 0x22}, {0x00, 0x00, 0x3F, 0x80}, {0xFF, 0xFE, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        BYTE bytes[4] = {};
        PutDWordOrdered(bytes, 0x11223344u, c.order);
        EXPECT_EQ(ParmSrcModbusFrameBytes(bytes, bytes + 4), c.dword) << "order " << c.order;
        PutFloatOrdered(bytes, 1.0f, c.order);
        EXPECT_EQ(ParmSrcModbusFrameBytes(bytes, bytes + 4), c.one) << "order " << c.order;
        PutLongOrdered(bytes, -2, c.order);
        EXPECT_EQ(ParmSrcModbusFrameBytes(bytes, bytes + 4), c.minusTwo) << "order " << c.order;
    }
}

class ParmSrcModbusFrame : public ParmSrcTest {
protected:
    ParmSrcModbusFrame()
    {
        output = static_cast<CTestModbusOutput*>(src.GetModbusOutput());
        output->enabled = 1;
        output->slave = 1;
        output->beginRegister = 100;
        buffer.fill(0xEE);
    }

    // The frame steps as the logging path runs them; the frame bytes, or
    // nothing when the frame was not started or not finished.
    ParmSrcModbusFrameBytes Build(const std::vector<float>& values, CTime time = CTime(1600000000))
    {
        if (!src.buildModbusFrameHeader(buffer.data(), time, static_cast<int>(values.size())))
            return {};
        for (float value : values)
            src.appendModbusValue(buffer.data(), value);
        if (!src.finishModbusFrame(buffer.data()))
            return {};
        return ParmSrcModbusFrameBytes(buffer.begin() + 2, buffer.begin() + 2 + buffer[1]);
    }

    static ParmSrcModbusFrameBytes WithCrc(ParmSrcModbusFrameBytes frame)
    {
        const WORD crc = CalcModbusCrc16(frame.data(), static_cast<int>(frame.size()));
        frame.push_back(static_cast<BYTE>(crc));
        frame.push_back(static_cast<BYTE>(crc >> 8));
        return frame;
    }

    CRegisteredModbusOutput maker;
    CBaseParmSrc src;
    CTestModbusOutput* output = nullptr;
    // The working buffer and guard bytes behind it.
    std::array<BYTE, CBaseParmSrc::kModbusBufferSize + 8> buffer{};
};

TEST_F(ParmSrcModbusFrame, FrameOfTwoValuesWithAPosixTimeStamp)
{
    output->timeStampMode = 1;
    const ParmSrcModbusFrameBytes frame = Build({1.0f, 2.0f});
    EXPECT_EQ(frame, WithCrc({0x01, 0x10, 0x00, 0x64, 0x00, 0x06, 0x0C, 0x5F, 0x5E, 0x10, 0x00, 0x3F, 0x80, 0x00, 0x00,
                              0x40, 0x00, 0x00, 0x00}));
    EXPECT_EQ(buffer[0], CBaseParmSrc::kModbusBufferSize);

    output->wordOrder = 1;
    EXPECT_EQ(Build({1.0f, 2.0f}), WithCrc({0x01, 0x10, 0x00, 0x64, 0x00, 0x06, 0x0C, 0x10, 0x00, 0x5F, 0x5E, 0x00,
                                            0x00, 0x3F, 0x80, 0x00, 0x00, 0x40, 0x00}));
}

TEST_F(ParmSrcModbusFrame, FieldTimeStampIsLocalTimeInSixRegisters)
{
    CScopedTimeZone zone("Asia/Kolkata"); // 1600000000 is 2020-09-13 17:56:40 there
    output->timeStampMode = 2;
    output->slave = 247;
    output->beginRegister = 0x1234;
    EXPECT_EQ(Build({-1.5f}), WithCrc({0xF7, 0x10, 0x12, 0x34, 0x00, 0x08, 0x10, 0x07, 0xE4, 0x00, 0x09, 0x00, 0x0D,
                                       0x00, 0x11, 0x00, 0x38, 0x00, 0x28, 0xBF, 0xC0, 0x00, 0x00}));
}

// One request writes at most 123 registers, and the frame with its CRC must
// fit the buffer: 120 registers are sent, 122 are built but dropped.
TEST_F(ParmSrcModbusFrame, RegisterLimitsOfOneRequest)
{
    struct Case {
        int mode;
        int values;
        bool started;
        bool finished;
    };
    const Case cases[] = {
        {0, 60, true, true},   {0, 61, true, false}, {0, 62, false, false}, {1, 59, true, true},
        {1, 60, true, false},  {2, 57, true, true},  {2, 58, true, false},  {2, 59, false, false},
        {0, 0, false, false},  {1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.values << " values");
        output->timeStampMode = c.mode;
        buffer.fill(0xEE);
        const BOOL started = src.buildModbusFrameHeader(buffer.data(), CTime(1600000000), c.values);
        EXPECT_EQ(started != FALSE, c.started);
        if (!started)
            continue;
        for (int i = 0; i < c.values; ++i)
            EXPECT_TRUE(src.appendModbusValue(buffer.data(), static_cast<float>(i)));
        EXPECT_EQ(src.finishModbusFrame(buffer.data()) != FALSE, c.finished);
        if (c.finished) {
            const int registers = 2 * c.values + (c.mode == 1 ? 2 : c.mode == 2 ? 6 : 0);
            EXPECT_EQ(buffer[1], 7 + 2 * registers + 2);
            EXPECT_EQ(buffer[6] << 8 | buffer[7], registers);
            EXPECT_EQ(buffer[8], 2 * registers);
        }
    }
}

TEST_F(ParmSrcModbusFrame, ValuesNeverRunPastTheBuffer)
{
    ASSERT_TRUE(src.buildModbusFrameHeader(buffer.data(), CTime(0), 61));
    int appended = 0;
    for (int i = 0; i < 100; ++i)
        appended += src.appendModbusValue(buffer.data(), 1.0f) ? 1 : 0;
    EXPECT_EQ(appended, 61);
    EXPECT_LE(2 + buffer[1], CBaseParmSrc::kModbusBufferSize);
    for (size_t i = CBaseParmSrc::kModbusBufferSize; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xEE) << "guard byte " << i;
    EXPECT_FALSE(src.finishModbusFrame(buffer.data()));
}

TEST_F(ParmSrcModbusFrame, NoFrameWhileTheOutputIsOffOrMissing)
{
    output->enabled = 0;
    EXPECT_TRUE(Build({1.0f}).empty());

    SetModbusOutputMaker(nullptr);
    CBaseParmSrc bare;
    BYTE bytes[CBaseParmSrc::kModbusBufferSize] = {};
    EXPECT_FALSE(bare.buildModbusFrameHeader(bytes, CTime(0), 1));
    EXPECT_FALSE(bare.sendModbusFrame(bytes));
}

TEST_F(ParmSrcModbusFrame, SendHandsTheFrameToTheOutputAndReportsItsFailure)
{
    const ParmSrcModbusFrameBytes frame = Build({4.0f});
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(src.sendModbusFrame(buffer.data()));
    ASSERT_EQ(output->frames.size(), 1u);
    EXPECT_EQ(output->frames[0], frame);
    EXPECT_FALSE(shell.DiagHas("Fail sending Modbus output."));

    output->writeResult = 0;
    EXPECT_FALSE(src.sendModbusFrame(buffer.data()));
    EXPECT_EQ(output->frames.size(), 2u);
    EXPECT_TRUE(shell.DiagHas("Fail sending Modbus output."));
}

} // namespace

namespace {

// A set cut short by a failed store holds fewer values than the head
// announced; the frame is sent as a well-formed request for what it holds.
TEST_F(ParmSrcModbusFrame, FrameOfASetCutShortAsksForTheRegistersItHolds)
{
    output->timeStampMode = 1;
    ASSERT_TRUE(src.buildModbusFrameHeader(buffer.data(), CTime(1600000000), 3));
    ASSERT_TRUE(src.appendModbusValue(buffer.data(), 1.0f));
    ASSERT_TRUE(src.appendModbusValue(buffer.data(), 2.0f));
    ASSERT_TRUE(src.finishModbusFrame(buffer.data()));
    EXPECT_EQ(ParmSrcModbusFrameBytes(buffer.begin() + 2, buffer.begin() + 2 + buffer[1]),
              WithCrc({0x01, 0x10, 0x00, 0x64, 0x00, 0x06, 0x0C, 0x5F, 0x5E, 0x10, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x40,
                       0x00, 0x00, 0x00}));
}

} // namespace
