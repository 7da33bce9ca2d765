// Calibrating a sonde parameter at the command line of
// tests/sim/sonde6000_sim.py on a pty: the points of a pH calibration as
// the sonde asks for them, conductivity entered in uS/cm, the sonde's error
// and warning answers, and the parameters and point counts it refuses.

#include "tests/drivers/instruments/PolledStationTestSupport.h"
#include "tests/drivers/instruments/SondeSourceTestSupport.h"

#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "drivers/base/CCalDevContext.h"

#include "comm/CCommSonde.h"
#include "core/ValueInput.h"
#include "settings/CPersistProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kSondeCalComNumber = 62;

using sondetest::CPtySondeSource;
using sondetest::NID;

// The calibration's dialogs, answered from the test's lists.
class CScriptedCalInput : public CValueInput {
public:
    CScriptedCalInput() { SetValueInput(this); }
    ~CScriptedCalInput() override { SetValueInput(nullptr); }

    BOOL AskValue(const CValueRequest& request, double& value) override
    {
        asked.push_back(std::string(request.caption) + "|" + std::string(request.prompt));
        if (values.empty())
            return FALSE;
        value = values.front();
        values.erase(values.begin());
        return TRUE;
    }
    BOOL AskCalPoints(int& nPoints) override
    {
        ++pointQuestions;
        if (points < 0)
            return FALSE;
        nPoints = points;
        return TRUE;
    }

    std::vector<std::string> asked;
    std::vector<double> values;
    int points = 0; // negative: Cancel
    int pointQuestions = 0;
};

class SondeCalibrateTest : public polledsourcetest::PolledSourceTest {
protected:
    void StartSonde(std::vector<std::string> args, const std::vector<DWORD>& nids)
    {
        source.reset();
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kSondeCalComNumber, sim->PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kSondeCalComNumber - 1);
        info.SetBaudRate(9600);
        source = std::make_unique<CPtySondeSource>(info);
        ASSERT_NO_FATAL_FAILURE(source->UseParms(nids));
    }

    BOOL Calibrate(int nParm)
    {
        CCalDevContext context;
        context.m_nParmIndex = nParm;
        context.m_pStatusWnd = &progress;
        const BOOL bResult = source->Calibrate(&context);
        sentValue = context.m_dValue;
        return bResult;
    }

    std::vector<std::string> CalEvents() const { return sim->EventsAfter("CAL "); }

    CScriptedCalInput input;
    CTestProgress progress;
    std::unique_ptr<CPtySondeSource> source;
    double sentValue = 0.0;
};

TEST_F(SondeCalibrateTest, ThreePointPhFollowsTheSondesPoints)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({}, {NID(3, 0), NID(18, 0)}));
    input.points = 3;
    input.values = {7.0, 4.0, 10.0};
    EXPECT_TRUE(Calibrate(1));
    EXPECT_EQ(CalEvents(), (std::vector<std::string>{"4 7.00 0", "4 4.00 1", "4 10.00 2"}));
    EXPECT_EQ(input.asked, (std::vector<std::string>{"Calibrate pH|Enter first pH", "Calibrate pH|Enter second pH",
                                                     "Calibrate pH|Enter third pH"}));
    EXPECT_EQ(sim->CountEvents("NEWCAL"), 1);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Calibration completed successfully."}));
    // The value entered last is offered next time.
    EXPECT_FLOAT_EQ(GetPersistProfile().m_fDOmgpL, 10.0F);
    EXPECT_FALSE(source->m_link.IsOpen());
}

TEST_F(SondeCalibrateTest, OnePointParametersAndTheirValues)
{
    const struct {
        const char* name;
        DWORD nid;
        std::vector<double> values;
        int boxAnswer;
        const char* sent;
        std::vector<std::string> boxes;
    } cases[] = {
        {"conductivity in uS/cm is sent in mS/cm", NID(5, 0), {1413.0}, IDOK, "8 1.41 0",
         {"Calibration completed successfully."}},
        {"a small conductivity is confirmed first", NID(5, 0), {50.0}, IDYES, "8 0.05 0",
         {"Are you sure the value entered is in uS/cm?", "Calibration completed successfully."}},
        {"DO against barometric pressure", NID(9, 0), {755.5}, IDOK, "1 755.50 0",
         {"Calibration completed successfully."}},
        {"depth", NID(15, 0), {-2.5}, IDOK, "3 -2.50 0", {"Calibration completed successfully."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartSonde({}, {c.nid}));
        shell.boxes.clear();
        shell.boxAnswer = c.boxAnswer;
        input.values = c.values;
        EXPECT_TRUE(Calibrate(0));
        EXPECT_EQ(CalEvents(), (std::vector<std::string>{c.sent}));
        EXPECT_EQ(shell.boxes, c.boxes);
        EXPECT_EQ(input.pointQuestions, 0);
    }
    EXPECT_FLOAT_EQ(GetPersistProfile().m_fBarommHg, 755.5F);
}

TEST_F(SondeCalibrateTest, SondeRefusalsStartANewCalibration)
{
    const struct {
        const char* name;
        const char* reply;
        int boxAnswer;
        bool ok;
        std::vector<std::string> boxes;
        int newCals;
    } cases[] = {
        {"error", "calibrate=err \"Calibration value out of range\"", IDOK, false,
         {"Error: Calibration value out of range.  Calibration cancelled.", "Calibration failed."}, 2},
        {"warning refused", "calibrate=warn \"Sensor slope low\"", IDNO, false,
         {"Warning: Sensor slope low.\n\nWould you like to accept anyway?", "Calibration failed."}, 2},
        {"warning accepted", "calibrate=warn \"Sensor slope low\"", IDYES, true,
         {"Warning: Sensor slope low.\n\nWould you like to accept anyway?", "Calibration completed successfully."}, 1},
        {"an answer of no known kind", "calibrate=Done", IDOK, false, {"Unknown respond.", "Calibration failed."}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartSonde({"--reply", c.reply}, {NID(20, 0)}));
        shell.boxes.clear();
        shell.boxAnswer = c.boxAnswer;
        input.values = {220.0};
        EXPECT_EQ(Calibrate(0) != FALSE, c.ok);
        EXPECT_EQ(CalEvents(), (std::vector<std::string>{"7 220.00 0"}));
        EXPECT_EQ(shell.boxes, c.boxes);
        EXPECT_EQ(sim->CountEvents("NEWCAL"), c.newCals);
        EXPECT_EQ(sim->CountEvents("OVERRIDE"), c.ok ? 1 : 0);
    }
}

TEST_F(SondeCalibrateTest, NothingIsSentForWhatCannotBeCalibrated)
{
    const struct {
        const char* name;
        DWORD nid;
        int points;
        std::vector<double> values;
        const char* box; // null: none
    } cases[] = {
        {"a parameter the sonde does not calibrate", NID(3, 0), 0, {1.0},
         "Calibrating '' is not suppported in this version of Quorix.  Please contact Korvane for software update"},
        {"no point count chosen", NID(18, 0), 0, {7.0}, "Invalid number of cal point."},
        {"the point count cancelled", NID(18, 0), -1, {7.0}, nullptr},
        {"the value cancelled", NID(20, 0), 0, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartSonde({}, {c.nid}));
        shell.boxes.clear();
        input.points = c.points;
        input.values = c.values;
        EXPECT_FALSE(Calibrate(0));
        EXPECT_TRUE(CalEvents().empty());
        if (c.box != nullptr) {
            EXPECT_EQ(shell.boxes, (std::vector<std::string>{c.box}));
        } else {
            EXPECT_TRUE(shell.boxes.empty());
        }
        EXPECT_FALSE(source->m_link.IsOpen());
    }
}

TEST_F(SondeCalibrateTest, UnreachableSondeIsTriedTwice)
{
    ASSERT_NO_FATAL_FAILURE(StartSonde({}, {NID(20, 0)}));
    sim->Stop();
    port.reset();
    input.values = {220.0};
    EXPECT_FALSE(Calibrate(0));
    EXPECT_EQ(source->opens, 2);
    EXPECT_TRUE(input.asked.empty());
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Unable to open connection to sonde."}));
}

} // namespace
