// The Modbus request of the sample logging path: built from every sample
// of the set, sent when it fits one request, and reported when the output
// cannot send it.

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"

#include "SampleLogTestSupport.h"

#include "core/Crc16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace samplelogtest;
using parmsrctest::CRegisteredModbusOutput;
using parmsrctest::CTestModbusOutput;

// A source built with the test Modbus output, enabled for slave 1 from
// register 0 without a time stamp.
class SampleLoggingModbus : public SampleLogTest {
protected:
    SampleLoggingModbus()
    {
        output = static_cast<CTestModbusOutput*>(modbusSrc.GetModbusOutput());
        output->enabled = 1;
        SetParms(2);
    }

    void SetParms(int count)
    {
        view.parms.assign(static_cast<size_t>(count), {"Temp", "C", TRUE, 2});
        MakeParms(modbusSrc, std::vector<DWORD>(static_cast<size_t>(count), parmsrctest::kCelsius));
    }
    BOOL LogSet() { return modbusSrc.logSampleSet(&context, samples); }

    // The float values of a frame without a time stamp.
    static std::vector<float> Values(const std::vector<BYTE>& frame)
    {
        std::vector<float> values;
        for (size_t at = 7; at + 4 <= frame.size() - 2; at += 4) {
            const DWORD bits = static_cast<DWORD>(frame[at]) << 24 | static_cast<DWORD>(frame[at + 1]) << 16 |
                               static_cast<DWORD>(frame[at + 2]) << 8 | frame[at + 3];
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            values.push_back(value);
        }
        return values;
    }

    static bool HasGoodCrc(const std::vector<BYTE>& frame)
    {
        const int n = static_cast<int>(frame.size()) - 2;
        const WORD crc = CalcModbusCrc16(frame.data(), n);
        return frame[static_cast<size_t>(n)] == static_cast<BYTE>(crc) &&
               frame[static_cast<size_t>(n) + 1] == static_cast<BYTE>(crc >> 8);
    }

    CRegisteredModbusOutput maker;
    CBaseParmSrc modbusSrc;
    CTestModbusOutput* output = nullptr;
};

// A disabled parameter is stored without data, yet the frame carries the
// device's raw value.
TEST_F(SampleLoggingModbus, DisabledParameterKeepsItsRawValueInTheFrame)
{
    view.parms[1].enabled = FALSE;
    MakeSet({4.5, 12.25});
    EXPECT_TRUE(LogSet());
    ASSERT_EQ(output->frames.size(), 1u);
    EXPECT_EQ(Values(output->frames[0]), (std::vector<float>{4.5f, 12.25f}));
    EXPECT_TRUE(HasGoodCrc(output->frames[0]));
}

TEST_F(SampleLoggingModbus, SixtyParametersSendAFrameSixtyOneDoNot)
{
    SetParms(60);
    MakeSet(std::vector<double>(60, 1.5));
    EXPECT_TRUE(LogSet());
    ASSERT_EQ(output->frames.size(), 1u);
    EXPECT_EQ(output->frames[0].size(), 7u + 240u + 2u);

    SetParms(61);
    MakeSet(std::vector<double>(61, 1.5));
    EXPECT_TRUE(LogSet());
    EXPECT_EQ(output->frames.size(), 1u) << "122 registers and the CRC do not fit one frame";
    EXPECT_EQ(storage.stored.size(), 60u + 61u) << "the data files get every sample all the same";
}

// A failed store cuts the set after that parameter; the frame goes out as a
// request for the registers it holds.
TEST_F(SampleLoggingModbus, SetCutShortSendsWhatItHolds)
{
    SetParms(3);
    storage.refuseAppendAt = 1;
    MakeSet({4.5, 12.25, 2.0});
    EXPECT_FALSE(LogSet());
    EXPECT_EQ(modbusSrc.GetLastError(), PARMSRC_STORAGE_APPEND);
    ASSERT_EQ(output->frames.size(), 1u);
    const std::vector<BYTE>& frame = output->frames[0];
    EXPECT_EQ(frame[4] << 8 | frame[5], 4) << "register count";
    EXPECT_EQ(frame[6], 8) << "byte count";
    EXPECT_EQ(Values(frame), (std::vector<float>{4.5f, 12.25f}));
    EXPECT_TRUE(HasGoodCrc(frame));
}

TEST_F(SampleLoggingModbus, OutputThatCannotSendIsReportedAndTheSetStaysStored)
{
    output->writeResult = 0;
    MakeSet({4.5, 12.25});
    EXPECT_TRUE(LogSet());
    EXPECT_EQ(output->frames.size(), 1u);
    EXPECT_TRUE(shell.DiagHas("Fail sending Modbus output.")) << shell.diag;
    EXPECT_EQ(storage.stored.size(), 2u);
}

TEST_F(SampleLoggingModbus, NoFrameWhileTheOutputIsOff)
{
    output->enabled = 0;
    MakeSet({4.5, 12.25});
    EXPECT_TRUE(LogSet());
    EXPECT_TRUE(output->frames.empty());
}

} // namespace
