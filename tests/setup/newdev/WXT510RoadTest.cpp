// A Vaisala WXT510 straight on COM3 in the running program, played by
// tests/sim/wxt_sim.py in its SDI-12 mode: the new-device wizard's WXT510
// page with SI units, the Summary whose Next looks for the transmitter on
// the COM ports, switches it to its RS-232 mode and writes its settings, the
// unit page with the values it will send, Finish; the device in the
// all-devices run view; Project > Interrogate All polls its composite
// message and stores one sample set; a reply from another transmitter
// stores nothing and keeps what was stored. Screenshots of the pages and
// the main window.

#include "DeviceRoadSupport.h"

#include "tests/support/Screenshot.h"

#include "core/CTimeStampData.h"
#include "datasrc/CScheduler.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "setup/newdev/CNewDevWizWXT510Pg.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kTypeWXT510Road = 0x10201;
constexpr int kWXTRoadCom = 3;

class WXT510RoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py",
                                                {"--mode", "sdi12", "--value", "Ta=18.75", "--value", "Pa=1002.5"}, kWXTRoadCom,
                                                MakeProjectWithComputerSensor("Weather.qpr", kTypeWXT510Road,
                                                                              "WXT510")));
    }

    // A new transmitter on COM3 that holds the settings the wizard wrote.
    void RestartTransmitter(const std::vector<std::string>& args)
    {
        comPort.reset();
        device.Stop();
        std::vector<std::string> all{"--opts",
                                     "XWU:R=01001000&01001000,U=K;XTU:R=11010000&11010000,P=M,T=C;"
                                     "XRU:R=10110100&10110100,U=M,S=M;XSU:R=00100000&00100000"};
        all.insert(all.end(), args.begin(), args.end());
        std::string error;
        ASSERT_TRUE(device.Start(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py", all, error)) << error;
        comPort = std::make_unique<CScopedComPort>(kWXTRoadCom, device.PtyPath());
    }
};

TEST_F(WXT510RoadTest, AddedDetectedAndPolledIntoTheStorage)
{
    std::vector<DWORD> unitNIDs;
    int nParmsListed = 0;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(
            WalkToDevicePage(window, kTypeWXT510Road, "1", kWXTRoadCom - 1, CNewDevWizWXT510Pg::IDD));
        CWnd& page = ActivePage(window);
        CUserInput::Choose(page, CNewDevWizWXT510Pg::IDC_UNIT, 1); // SI
        CUserInput::Type(page, CNewDevWizWXT510Pg::IDC_AVG_INTERVAL, "60");
        Screenshot(window, "wxt510-page");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD) << DiagText();
        Screenshot(window, "wxt510-summary");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD)
            << DiagText() << testing::PrintToString(device.Events()) << testing::PrintToString(Messages());
        auto& units = static_cast<CNewDevWizSontekUnitPg&>(ActivePage(window));
        for (int i = 0; i < units.GetNIDs().GetSize(); ++i)
            unitNIDs.push_back(units.GetNIDs().GetAt(i));
        Screenshot(window, "wxt510-units");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        nParmsListed =
            static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))->GetCount();
        Screenshot(window, "wxt510-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText() << testing::PrintToString(Messages());
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    // The search found the transmitter in SDI-12 mode and switched it;
    // detection then wrote the page's settings.
    EXPECT_TRUE(Contains(DiagText(), "Searching for WXT510/WXT520 on COM3...")) << DiagText();
    EXPECT_TRUE(Contains(DiagText(), "Switching WXT510/WXT520 on COM3 from SDI-12 to RS232 mode...")) << DiagText();
    EXPECT_TRUE(device.HasEvent("CMD ?!"));
    EXPECT_TRUE(device.HasEvent("MODE rs232"));
    for (const char* command : {"CMD ?", "CMD 0XU,M=P", "CMD 0WU,I=5", "CMD 0WU,A=60", "CMD 0WU,U=K,D=0,N=W",
                                "CMD 0TU,P=M,T=C", "CMD 0RU,R=1011010010110100", "CMD 0SU,S=Y,H=Y"})
        EXPECT_TRUE(device.HasEvent(command)) << command << testing::PrintToString(device.Events());
    // Wind, pressure, air temperature, humidity, rain and hail amount and
    // intensity, supply voltage, in SI units.
    const std::vector<DWORD> offered = {0x300000, 0x2F0001, 0x290003,  0x260000,  0x280000,
                                        0x2D0000, 0x610000, 0x1A00000, 0x1A10000, 0x700000};
    EXPECT_EQ(unitNIDs, offered);
    EXPECT_EQ(nParmsListed, 10);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc& wxt = *doc->GetDataSrc(0);
    EXPECT_EQ(wxt.GetDevType(), kTypeWXT510Road);
    ASSERT_EQ(wxt.GetParmObjCount(), 10);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames().size(), 1U);

    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(wxt));
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_TRUE(device.HasEvent("CMD 0R0")) << testing::PrintToString(device.Events());
    EXPECT_EQ(wxt.GetSuccessCount(), 1) << DiagText();
    EXPECT_NEAR(StoredLast(0, 2).GetValue(), 1002.5, 1e-4) << DiagText();
    EXPECT_NEAR(StoredLast(0, 3).GetValue(), 18.75, 1e-4);
    const CTime stored = StoredLast(0, 3).GetTime();
    EXPECT_NE(stored.GetTime(), 0);
    EXPECT_TRUE(Messages().empty()) << testing::PrintToString(Messages());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "wxt510-interrogated.png");
    quorix_test::SaveScreenshot(allDevicesHost->m_hWnd, "wxt510-all-devices.png");

    // A reply from another transmitter is no reading of this one.
    ASSERT_NO_FATAL_FAILURE(RestartTransmitter({"--value", "Ta=99", "--fault", "other-address@R0"}));
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(wxt));
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_TRUE(Contains(DiagText(), "Missing 'R0' in responding string.")) << DiagText();
    EXPECT_EQ(wxt.GetFailCount(), 1);
    EXPECT_NEAR(StoredLast(0, 3).GetValue(), 18.75, 1e-4);
    EXPECT_EQ(StoredLast(0, 3).GetTime(), stored);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "wxt510-failed.png");
}

} // namespace
