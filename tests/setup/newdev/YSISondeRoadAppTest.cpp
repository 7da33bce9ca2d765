// A YSI 6-series sonde added through the new-device wizard in the running
// program, the sonde played by tests/sim/sonde6000_sim.py on COM53: YSI
// sonde, its port, the Summary that detects it (its parameter codes, its
// logging screen and its clock), Finish; the device in the project with the
// sonde's parameters and in the all-devices run view, and the sonde left at
// its command line, logging. Screenshots of the pages and the main window.

#include "DeviceRoadSupport.h"

#include "tests/support/Screenshot.h"

#include "datasrc/CSondeDataSrc.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kTypeYSISonde = 0x10280;
constexpr DWORD kYSISondeLibraryType = 0x140000;
constexpr int kYSISondeCom = 53;
// The sonde reports its date and time columns and three readings: water
// temperature, salinity and depth (codes of the shipped library).
constexpr const char* kYSISondeCodes = "1 5 12 22 37";

class YSISondeRoadAppTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        std::vector<std::string> args{"--para", kYSISondeCodes, "--menu-logging", "1", "--menu-interval", "00:15:00"};
        for (const std::string& arg : SondeClockArgs())
            args.push_back(arg);
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py", args, kYSISondeCom,
                                                MakeProject("Lake.qpr")));
    }
};

TEST_F(YSISondeRoadAppTest, DetectedAtTheSummaryAndAddedWithItsParameters)
{
    std::string summaryPort;
    int nParmsListed = 0;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(
            WalkToDevicePage(window, kTypeYSISonde, "1", kYSISondeCom - 1, CNewDevWizSumaryPg::IDD));
        CString text;
        ActivePage(window).GetDlgItemText(CNewDevWizSumaryPg::IDC_COMMUNICATION, text);
        summaryPort = text.GetString();
        Screenshot(window, "ysi-sonde-summary");
        // Next detects the sonde.
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
        nParmsListed = static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                           ->GetCount();
        Screenshot(window, "ysi-sonde-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    // A logging sonde whose clock agrees is added without a warning.
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Contains(summaryPort, "COM53")) << summaryPort;
    EXPECT_EQ(nParmsListed, 3);

    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pSonde = doc->GetDataSrc(0);
    EXPECT_NE(dynamic_cast<CSondeDataSrc*>(pSonde), nullptr);
    EXPECT_EQ(pSonde->GetDevType(), kYSISondeLibraryType);
    EXPECT_EQ(pSonde->GetParmObjCount(), 3);
    auto* pSource = dynamic_cast<CSondeParmSrc*>(pSonde->GetParmSrc());
    ASSERT_NE(pSource, nullptr);
    EXPECT_EQ(pSource->GetParmMap().m_DevNIDs.GetSize(), 3);
    EXPECT_TRUE(pSource->GetParmMap().IsPairingComplete());
    EXPECT_EQ(pSource->GetConfig().m_bLogging, 1);
    EXPECT_EQ(pSource->GetConfig().m_nLogInterval, 900);
    // The sonde was asked for its codes and left at its command line.
    EXPECT_TRUE(device.HasEvent("CMD para")) << ::testing::PrintToString(device.Events());
    EXPECT_TRUE(device.HasEvent("EXIT MENU"));
    EXPECT_FALSE(device.HasEvent("CMD run"));

    const std::string name = pSonde->GetName().GetString();
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames(), std::vector<std::string>{name});
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "ysi-sonde-added.png");
}

} // namespace
