// Calibrating the DO sensor of a Q630 channel on a Pelk logger against the
// simulated logger of tests/sim/pelk_sim.py: the dialog by the parameter's
// data group, the limits of pressure and concentration, the sensor number,
// and what the logger is sent.

#include "PelkSourceTestSupport.h"

#include "drivers/base/CCalDevContext.h"

#include <algorithm>

namespace {

using namespace pelksrctest;

constexpr DWORD kDOSaturationNID = 0x90000;
constexpr DWORD kDOConcentrationNID = 0xA0000;

class PelkDOCalibration : public PelkSourceTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartSim({"--device", "addr=1,model=612"}));
        src.AddChannel({kBattery});
        C420maConfig& dO = src.AddChannel({kTempC, kPressure}, C420maConfig::TypeDOSensor);
        dO.m_nExtraInt = 2;
        ASSERT_NO_FATAL_FAILURE(src.BuildParms());
        view.dataNIDs = {kBattery, kDOSaturationNID, kDOConcentrationNID};
    }

    BOOL Calibrate(int nParm, double value, CProgressDisplay* pWnd = nullptr)
    {
        input.answer = value;
        CCalDevContext context;
        context.m_pDataSrc = reinterpret_cast<CBaseDataSrc*>(&dataSrc);
        context.m_nParmIndex = nParm;
        context.m_pStatusWnd = pWnd;
        return src.Calibrate(&context);
    }

    bool Showed(const std::string& text) const
    {
        return std::find(shell.boxes.begin(), shell.boxes.end(), text) != shell.boxes.end();
    }

    CScriptedValueInput input;
    CTranslatingView view;
    int dataSrc = 0;
};

TEST_F(PelkDOCalibration, SaturationTakesAPressureStrictlyBetween1And1000)
{
    struct {
        double pressure;
        bool sent;
    } const cases[] = {{999.9, true}, {1000.0, false}, {1.0, false}, {760.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressure);
        const size_t before = Logger(18).size();
        EXPECT_EQ(Calibrate(1, c.pressure), c.sent ? TRUE : FALSE);
        EXPECT_EQ(Logger(18).size() - before, c.sent ? 1u : 0u);
    }
    // The pressure in whole mmHg, low byte first, then the sensor number.
    EXPECT_EQ(Logger(18), (std::vector<std::string>{"e70302", "f80202"}));
    EXPECT_TRUE(Showed("Invalid barometric pressure."));
    EXPECT_TRUE(Showed("Successfully calibrated DO%."));
    ASSERT_FALSE(input.asked.empty());
    EXPECT_EQ(input.asked[0].caption, CString("Calibrate Q630 Sensor"));
    EXPECT_EQ(input.asked[0].prompt, CString("Enter barometric pressure (mmHg)"));
    EXPECT_DOUBLE_EQ(input.asked[0].dInitial, 760.0);
}

TEST_F(PelkDOCalibration, ConcentrationTakesAboveZeroUpTo50)
{
    EXPECT_TRUE(Calibrate(2, 50.0));
    EXPECT_FALSE(Calibrate(2, 0.0));
    EXPECT_EQ(Logger(19), std::vector<std::string>{"881302"}) << "mg/L x 100";
    EXPECT_TRUE(Showed("Invalid DO mg/L."));
    EXPECT_TRUE(Showed("Successfully calibrated DO."));
    EXPECT_EQ(input.asked.back().prompt, CString("Enter DO reading (mg/L)"));
}

TEST_F(PelkDOCalibration, RefusalsAndBadChannelsSendNothing)
{
    src.Config().m_Channels.GetAt(1)->m_nExtraInt = -1;
    EXPECT_FALSE(Calibrate(1, 760.0));
    EXPECT_TRUE(Showed("Bad configuration object DO sensor number."));
    src.Config().m_Channels.GetAt(1)->m_nExtraInt = 0;

    view.dataNIDs[1] = kPressure;
    EXPECT_FALSE(Calibrate(1, 760.0));
    EXPECT_TRUE(Showed("Only calibration of DO saturation (%%) and DO concentration (mg/L) are supported."));
    view.dataNIDs[1] = kDOSaturationNID;

    input.cancel = true;
    EXPECT_FALSE(Calibrate(1, 760.0));
    EXPECT_TRUE(Logger(18).empty());
    EXPECT_TRUE(Logger(19).empty());
}

// The caller's window shows while the logger is calibrated and is left
// shown or hidden as it was found.
TEST_F(PelkDOCalibration, TheCallersWindowIsLeftAsItWasFound)
{
    for (const bool visibleBefore : {false, true}) {
        SCOPED_TRACE(visibleBefore ? "shown before" : "hidden before");
        CTestProgress window;
        window.visible = visibleBefore;
        EXPECT_TRUE(Calibrate(2, 8.5, &window));
        ASSERT_FALSE(window.shows.empty());
        EXPECT_TRUE(window.shows.front());
        EXPECT_EQ(window.visible, visibleBefore);
    }
}

TEST_F(PelkDOCalibration, LoggerThatRefusesTellsTheUser)
{
    sim.Stop();
    CSimProcess refusing;
    std::string error;
    ASSERT_TRUE(refusing.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                               {"--device", "addr=1,model=612", "--fault", "nak@19"}, error))
        << error;
    port.reset();
    port = std::make_unique<CScopedComPort>(kComNumber, refusing.PtyPath());
    EXPECT_FALSE(Calibrate(2, 8.5));
    EXPECT_TRUE(Showed("Fail calibrating DO."));
}

} // namespace
