// Calibration of the sensors on a Pelk 7400 logger's analog inputs against
// tests/sim/analog_sim.py: the generic 4-20 mA sensor's sense resistance,
// the turbidity sensor's second point written with command 115, and the
// multi-channel source, which has no calibration step.

#include "AnalogSourceTestSupport.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/korvane/loggers/CGen420maParmSrc.h"
#include "drivers/korvane/loggers/CMulti420maParmSrc.h"

#include "platform/win/WinUser.h"

namespace {

using namespace analogtest;

std::vector<BYTE> BytesOfHex(const std::string& hex)
{
    std::vector<BYTE> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

float FloatAt(const std::vector<BYTE>& bytes, size_t offset)
{
    float value = 0.0F;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class AnalogCalibration : public AnalogSourceTest {
protected:
    CAnalogValueInput input;
    CCalDevContext cal;
};

// The sense resistance becomes the one that makes the present reading give
// the entered value: 0.96 V for 50 in 0-100 gives 960 / 12 = 80 ohm, and
// the same reading then scales to 50. Nothing goes to the logger but the
// read.
TEST_F(AnalogCalibration, LoopSensorTakesTheSenseResistanceOfTheEnteredValue)
{
    CTestAnalogSource<CGen420maParmSrc> loop;
    ASSERT_NO_FATAL_FAILURE(StartLogger(loop, "analog=0/960000"));
    loop.AddChannel(kTempC, 1).m_Scaling = C420maScaling{120.0, 0.0, 100.0, 0.0, 100.0};
    ASSERT_NO_FATAL_FAILURE(loop.BuildParms());
    input.answer = 50.0;
    CTestProgress window;
    cal.m_pStatusWnd = &window;
    ASSERT_TRUE(loop.Calibrate(&cal)) << shell.diag;
    ASSERT_FALSE(window.shows.empty());
    EXPECT_TRUE(window.shows.front()) << "shown while the sensor is calibrated";
    EXPECT_FALSE(window.visible) << "and hidden again, as it was found";
    EXPECT_DOUBLE_EQ(cal.m_dValue, 50.0);
    EXPECT_NEAR(loop.Config().m_Channels.GetAt(0)->m_Scaling.dWorking, 80.0, 1e-9);
    ASSERT_EQ(input.asked.size(), 1u);
    EXPECT_EQ(input.asked[0].caption, CString("Calibrate 4-20ma Sensor"));
    EXPECT_EQ(input.asked[0].prompt, CString("Enter sensor reading"));
    EXPECT_DOUBLE_EQ(input.asked[0].dInitial, 0.0);
    EXPECT_DOUBLE_EQ(input.asked[0].dMin, -10000.0);
    EXPECT_DOUBLE_EQ(input.asked[0].dMax, 10000.0);
    ASSERT_TRUE(loop.openCommChannel());
    CDWordArray values;
    ASSERT_TRUE(loop.rdDeviceParmValues(values));
    loop.closeCommChannel();
    EXPECT_NEAR(ValueOfBits(values[0]), 50.0F, 1e-4);
    EXPECT_EQ(Logger(85), (std::vector<std::string>{"0201", "0201"}));
    EXPECT_TRUE(Ops(115).empty());

    // A Cancel reads nothing; a range of no width has no resistance for
    // any value and leaves the channel as it was.
    input.cancel = true;
    EXPECT_FALSE(loop.Calibrate(&cal));
    input.cancel = false;
    loop.Config().m_Channels.GetAt(0)->m_Scaling.dOutHigh = 0.0;
    EXPECT_FALSE(loop.Calibrate(&cal));
    EXPECT_NEAR(loop.Config().m_Channels.GetAt(0)->m_Scaling.dWorking, 80.0, 1e-9);
    EXPECT_EQ(Logger(85).size(), 3u);
}

// The turbidity sensor's second point: a slope of 9 to 11 mV per NTU is
// written at once, another only when the user accepts it; "&Factory Cal"
// writes the stored points without reading the sensor. The logger gets
// the slope and offset of the new points (command 115, kind 4).
TEST_F(AnalogCalibration, TurbiditySecondPointIsWrittenToTheLogger)
{
    struct {
        DWORD microvolts;
        bool bFactory;
        int nAnswer; // to every message box
        BOOL bResult;
        bool bWritten;
        double dInHigh;
        double dOutHigh;
        const char* lastBox;
    } const cases[] = {
        {1000000, false, IDOK, TRUE, true, 1000.0, 100.0, "Successfully calibrate Turbidity."},
        {800000, false, IDYES, TRUE, true, 800.0, 100.0, "Successfully calibrate Turbidity."},
        {800000, false, IDNO, FALSE, false, 100.0, 100.0, nullptr},
        {800000, true, IDOK, TRUE, true, 2000.0, 200.0, "Successfully calibrate Turbidity."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.microvolts << " factory " << c.bFactory);
        CTestAnalogSource<CGenmVParmSrc> turbidity;
        ASSERT_NO_FATAL_FAILURE(StartLogger(turbidity, "analog=" + std::to_string(c.microvolts)));
        C420maConfig& channel = turbidity.AddChannel(kTurbidity, 0, C420maConfig::TypeMillivolt);
        channel.m_Scaling = C420maScaling{120.0, 0.0, 100.0, 0.0, 100.0};
        channel.m_StoredScaling = C420maScaling{120.0, 0.0, 200.0, 0.0, 2000.0};
        ASSERT_NO_FATAL_FAILURE(turbidity.BuildParms());
        shell.boxes.clear();
        shell.boxAnswer = c.nAnswer;
        input.factory = c.bFactory;
        input.answer = 100.0;
        input.asked.clear();

        EXPECT_EQ(turbidity.Calibrate(&cal), c.bResult) << shell.diag;
        ASSERT_EQ(input.asked.size(), 1u);
        EXPECT_EQ(input.asked[0].caption, CString("Calibrate Turbidity Sensor"));
        EXPECT_EQ(input.asked[0].prompt, CString("Enter turbidity value"));
        EXPECT_DOUBLE_EQ(input.asked[0].dInitial, 100.0);
        EXPECT_DOUBLE_EQ(input.asked[0].dMin, 10.0) << "V1 + 10";
        EXPECT_DOUBLE_EQ(input.asked[0].dMax, 1000.0);
        EXPECT_TRUE(input.asked[0].bShowFactoryCal);
        EXPECT_EQ(Logger(85).empty(), c.bFactory) << "the sensor is read unless the factory points are taken";
        const C420maScaling& after = turbidity.Config().m_Channels.GetAt(0)->m_Scaling;
        EXPECT_DOUBLE_EQ(after.dInHigh, c.dInHigh);
        EXPECT_DOUBLE_EQ(after.dOutHigh, c.dOutHigh);
        const std::vector<std::string> writes = Ops(115);
        ASSERT_EQ(writes.size(), c.bWritten ? 1u : 0u);
        if (c.bWritten) {
            const std::vector<BYTE> args = BytesOfHex(writes[0]);
            ASSERT_EQ(args.size(), 17u);
            EXPECT_EQ(args[0], 0) << "parameter index";
            EXPECT_EQ(args[6], 4) << "a millivolt channel's kind";
            const float slope = static_cast<float>((c.dOutHigh - 0.0) / (c.dInHigh - 0.0));
            bool bSlopeSent = false;
            for (size_t at = 7; at + 4 <= args.size(); ++at)
                bSlopeSent = bSlopeSent || FloatAt(args, at) == slope;
            EXPECT_TRUE(bSlopeSent) << writes[0];
        }
        if (c.lastBox != nullptr) {
            ASSERT_FALSE(shell.boxes.empty());
            EXPECT_EQ(shell.boxes.back(), c.lastBox);
        }
        sim.Stop();
    }
}

// Only a turbidity parameter calibrates; the others are refused before the
// dialog.
TEST_F(AnalogCalibration, OnlyTurbidityParametersCalibrate)
{
    CTestAnalogSource<CGenmVParmSrc> millivolt;
    millivolt.AddChannel(kVolt, 0, C420maConfig::TypeMillivolt);
    millivolt.AddChannel(kTurbidity, 1, C420maConfig::TypeMillivolt);
    ASSERT_NO_FATAL_FAILURE(millivolt.BuildParms());
    struct {
        int nParm;
        const char* box;
    } const cases[] = {
        {0, "This parameter does not support calibration."},
        {2, "Bad parameter index."},
        {-1, "Bad parameter index."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nParm);
        cal.m_nParmIndex = c.nParm;
        EXPECT_FALSE(millivolt.Calibrate(&cal));
        ASSERT_FALSE(shell.boxes.empty());
        EXPECT_EQ(shell.boxes.back(), c.box);
    }
    EXPECT_TRUE(input.asked.empty());
}

// The multi-channel source asks for the reading, keeps it in the context
// and opens the channel, but calibrates nothing.
TEST_F(AnalogCalibration, MultiChannelSourceHasNoCalibrationStep)
{
    CTestAnalogSource<CMulti420maParmSrc> multi;
    ASSERT_NO_FATAL_FAILURE(StartLogger(multi, "analog=960000"));
    multi.AddChannel(kTempC, 0);
    ASSERT_NO_FATAL_FAILURE(multi.BuildParms());
    input.answer = 42.0;
    EXPECT_FALSE(multi.Calibrate(&cal));
    EXPECT_DOUBLE_EQ(cal.m_dValue, 42.0);
    EXPECT_EQ(input.asked.size(), 1u);
    EXPECT_DOUBLE_EQ(multi.Config().m_Channels.GetAt(0)->m_Scaling.dWorking, 120.0);
    EXPECT_TRUE(Logger(85).empty());
    EXPECT_FALSE(multi.isCommChannelOpen());
}

} // namespace
