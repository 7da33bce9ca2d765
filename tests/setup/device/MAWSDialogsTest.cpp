// The MAWS communication diagnostic (command 32805) against the station of
// tests/sim/maws_sim.py on COM1, and the MAWS parameters form.

#include "setup/device/CDiagMAWSComm.h"
#include "setup/device/CMAWSSetup.h"
#include "setup/device/DevicePages.h"
#include "setup/device/MAWSSetupCommand.h"
#include "drivers/instruments/weather/CMAWSConfig.h"
#include "drivers/instruments/weather/CMAWSParmSrc.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"
#include "widgets/DevicePageHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class MAWSDialogsTest : public sheet_test::OffscreenSheetFixture<CKorvaneTestShell> {
protected:
    MAWSDialogsTest() { CKorvaneTestShell::ShortenTimeouts(shell.timing); }
};

} // namespace

TEST(MAWSDiagLinesTest, InvalidValuesShowAsDashes)
{
    const std::vector<CString> lines = CDiagMAWSComm::DataLines({12.5f, -9999999.0f, 0.25f});
    const std::vector<CString> expected = {"0: 12.5", "1: -----", "2: 0.25"};
    EXPECT_EQ(lines, expected);
}

TEST_F(MAWSDialogsTest, DiagnosticPollsTheStationInItsServiceMode)
{
    CSimProcess station;
    std::string error;
    ASSERT_TRUE(station.Start(QUORIX_SOURCE_DIR "/tests/sim/maws_sim.py", {}, error)) << error;
    CScopedComPort com(1, station.PtyPath());
    RegisterDevicePages();
    std::vector<CString> data;
    std::vector<CString> parms;
    CString port;
    responder.ExpectWindow([&](CWnd& dlg) {
        CUserInput::Press(dlg, CDiagMAWSComm::IDC_OPEN_SERVICE);
        CUserInput::Press(dlg, CDiagMAWSComm::IDC_POLL_PARM);
        CUserInput::Press(dlg, CDiagMAWSComm::IDC_POLL_DATA);
        CUserInput::Press(dlg, CDiagMAWSComm::IDC_CLOSE_SERVICE);
        data = sheet_test::ListItems(dlg, CDiagMAWSComm::IDC_DATA);
        parms = sheet_test::ListItems(dlg, CDiagMAWSComm::IDC_PARMS);
        port = sheet_test::Text(dlg, CDiagMAWSComm::IDC_PORT);
        quorix_test::SaveScreenshot(dlg.m_hWnd, "MAWSDiag.png");
        CUserInput::Press(dlg, CDiagMAWSComm::IDC_CLOSE);
    });
    ASSERT_NE(GetDevicePageHooks().runMAWSDiag, nullptr);
    GetDevicePageHooks().runMAWSDiag(nullptr);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(responder.MessageTexts().empty()) << ::testing::PrintToString(responder.MessageTexts());
    // The last of the twelve samples: parameter k holds (k + 1) x 10 + 1.1.
    const std::vector<CString> expectedData = {"0: 11.1", "1: 21.1", "2: 31.1"};
    EXPECT_EQ(data, expectedData);
    ASSERT_EQ(parms.size(), 3u);
    EXPECT_EQ(parms[0].Left(3), "0: ");
    EXPECT_FALSE(port.IsEmpty());
    EXPECT_TRUE(station.HasEvent("OPEN")) << ::testing::PrintToString(station.Events());
    EXPECT_TRUE(station.HasEvent("CLOSE"));
}

TEST_F(MAWSDialogsTest, ParametersFormTakesWindDirectionsUpTo360)
{
    struct Case {
        const char* wind;
        INT_PTR nResult;
        double dWind;
    };
    const Case cases[] = {{"360", IDOK, 360.0}, {"360.5", IDCANCEL, 45.0}, {"0", IDOK, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wind);
        CMAWSSetup dlg;
        dlg.m_dAltitude = 12.5;
        dlg.m_dWindDirection = 45.0;
        responder.ClearMessageBoxes();
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CMAWSSetup::IDC_WIND_DIRECTION, c.wind);
            CUserInput::Press(window, CMAWSSetup::IDC_OK);
            if (c.nResult != IDOK)
                CUserInput::Press(window, CMAWSSetup::IDC_CANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        if (c.nResult == IDOK) {
            EXPECT_EQ(dlg.m_dWindDirection, c.dWind);
        }
        EXPECT_EQ(dlg.m_dAltitude, 12.5);
        EXPECT_EQ(responder.MessageTexts().size(), c.nResult == IDOK ? 0u : 1u);
    }
}

// The form's station settings refuse letters, blanks, values past what the
// station's commands carry and negatives where a setting has none, in a box
// named after the field, and the form does not close with OK, so that the
// command sends nothing. The station's own "not set" altitude (-9999999 m) comes back unchanged.
TEST_F(MAWSDialogsTest, ParametersFormRefusesSettingsTheStationCannotTake)
{
    const struct {
        int nField;
        const char* typed;
        const char* refusedIn; // nullptr: taken
    } cases[] = {
        {CMAWSSetup::IDC_ALTITUDE, "abc", "Altitude (ft)"},
        {CMAWSSetup::IDC_ALTITUDE, "", "Altitude (ft)"},
        {CMAWSSetup::IDC_ALTITUDE, "12ft", "Altitude (ft)"},
        {CMAWSSetup::IDC_ALTITUDE, "1e29", "Altitude (ft)"},
        {CMAWSSetup::IDC_ALTITUDE, "-1410", nullptr},
        {CMAWSSetup::IDC_ALTITUDE, "-32808398.95", nullptr},
        {CMAWSSetup::IDC_BATTERY_CAPACITY, "-1", "Battery Capacity (Amp-Hour)"},
        {CMAWSSetup::IDC_BATTERY_CAPACITY, "1e29", "Battery Capacity (Amp-Hour)"},
        {CMAWSSetup::IDC_BATTERY_CAPACITY, "26", nullptr},
        {CMAWSSetup::IDC_PS_LEVEL, "-1e29", "PS Level (ft)"},
        {CMAWSSetup::IDC_PS_LEVEL, "  ", "PS Level (ft)"},
        {CMAWSSetup::IDC_QMN, "-5", "QMN Sensitivity (mV/W.m\u00b2)"},
        {CMAWSSetup::IDC_QMN, "2000000", "QMN Sensitivity (mV/W.m\u00b2)"},
        {CMAWSSetup::IDC_QMN, "13.5", nullptr},
        {CMAWSSetup::IDC_QMS, "nan", "QMS Sensitivity (mV/W.m\u00b2)"},
        {CMAWSSetup::IDC_QMS, "0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nField) + " '" + c.typed + "'");
        CMAWSSetup dlg;
        dlg.m_dAltitude = 12.5;
        dlg.m_dBatteryCapacity = 7.0;
        dlg.m_dPSLevel = 3.0;
        dlg.m_dQMN = 10.0;
        dlg.m_dQMS = 11.0;
        responder.ClearMessageBoxes();
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, c.nField, c.typed);
            CUserInput::Press(window, CMAWSSetup::IDC_OK);
            if (c.refusedIn != nullptr)
                CUserInput::Press(window, CMAWSSetup::IDC_CANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.refusedIn != nullptr ? IDCANCEL : IDOK);
        const auto& shown = responder.MessageBoxes();
        if (c.refusedIn == nullptr) {
            EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(responder.MessageTexts());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(std::string(shown.front().caption), c.refusedIn);
    }
}

// What the parameters command asks of the station: only the items the user
// changed. A value the form cannot show exactly and that the user left
// alone (a third of a foot) is no change and stays the station's own.
TEST(MAWSSetupRequestTest, OnlyChangedItemsAreAskedFor)
{
    CMAWSConfig current;
    current.m_dwFlags = CMAWSConfig::kFlagValid;
    current.SetAltitude(1.0 / 3.0);
    current.SetBatteryCapacity(7.26);
    current.SetWindDirectionOffset(10.0);
    const struct {
        const char* name;
        double dAltitude;
        double dWind;
        int bClock;
        int nRequested;
        double dRequestAltitude;
        int bWindSet;
    } cases[] = {
        {"untouched", 0.333333333333333, 10.0, 0, 0, 1.0 / 3.0, 0},
        {"new altitude", 0.5, 10.0, 0, CMAWSParmSrc::kUpdateAltitude, 0.5, 0},
        {"new wind direction and the clock", 0.333333333333333, 90.0, 1,
         CMAWSParmSrc::kUpdateWindDir | CMAWSParmSrc::kUpdateClock, 1.0 / 3.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMAWSSetup dlg;
        dlg.m_dAltitude = c.dAltitude;
        dlg.m_dBatteryCapacity = 7.26;
        dlg.m_dWindDirection = c.dWind;
        dlg.m_bSyncClock = c.bClock;
        CMAWSConfig request;
        int nRequested = -1;
        BuildMAWSSetupRequest(dlg, current, request, nRequested);
        EXPECT_EQ(nRequested, c.nRequested);
        EXPECT_EQ(request.m_dAltitudeFt, c.dRequestAltitude);
        EXPECT_EQ(request.m_dBatteryCapacity, 7.26);
        EXPECT_EQ(request.m_bWindDirectionSet, c.bWindSet);
        EXPECT_EQ((request.m_dwFlags & CMAWSConfig::kFlagSetClock) != 0, c.bClock != 0);
    }
}
