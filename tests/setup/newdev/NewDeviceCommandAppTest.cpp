// Project > New Device Wizard... in the running program, on a project of
// one empty site: a Vaisala WXT510 (tests/sim/wxt_sim.py on COM3) and a YSI
// 6-series sonde (tests/sim/sonde6000_sim.py on COM53) added through the
// menu go onto that site with their parameters, and Project > Interrogate
// All stores the WXT510's readings. Cancel on any page of the wizard,
// before or after the sonde was detected, adds nothing and leaves the
// project file as it was. Screenshots of the main window.

#include "DeviceRoadSupport.h"

#include "tests/support/Screenshot.h"

#include "setup/newdev/CNewDevWizCommConnPg.h"
#include "setup/newdev/CNewDevWizCommPortPg.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizDevDescPg.h"
#include "setup/newdev/CNewDevWizSelDevPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "setup/newdev/CNewDevWizWXT510Pg.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kTypeWXT510Menu = 0x10201;
constexpr int kWXTMenuCom = 3;
constexpr DWORD kTypeYSISondeMenu = 0x10280;
constexpr int kSondeMenuCom = 53;

class NewDeviceCommandAppTest : public DeviceRoadTest {
protected:
    std::string ChooseNewDeviceWizard()
    {
        return menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdNewDeviceWizard);
    }

    // The data-source index of each device node of the project's site.
    std::vector<int> SiteDevices() const
    {
        std::vector<int> indexes;
        const CKiv2_SiteObj* pSite = doc->m_SiteArray.GetSiteAt(0);
        for (int d = 0; pSite != nullptr && d < pSite->GetDevCount(); ++d)
            indexes.push_back(pSite->GetDev(d)->GetDataSrcIdx());
        return indexes;
    }

};

TEST_F(NewDeviceCommandAppTest, AWeatherStationAddedFromTheMenuIsOnTheSiteAndInterrogated)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py",
                                            {"--mode", "sdi12", "--value", "Ta=18.75", "--value", "Pa=1002.5"},
                                            kWXTMenuCom, MakeProject("Lake.qpr")));
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(
            WalkToDevicePage(window, kTypeWXT510Menu, "1", kWXTMenuCom - 1, CNewDevWizWXT510Pg::IDD));
        CUserInput::Choose(ActivePage(window), CNewDevWizWXT510Pg::IDC_UNIT, 1);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        Press(window, kFinish);
    });
    ASSERT_EQ(ChooseNewDeviceWizard(), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(doc->GetDataSrcCount(), 1) << DiagText() << testing::PrintToString(Messages());
    EXPECT_EQ(SiteDevices(), std::vector<int>{0});
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetParmAddrCount(),
              doc->GetDataSrc(0)->GetParmObjCount());

    CBaseDataSrc& wxt = *doc->GetDataSrc(0);
    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(wxt));
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_TRUE(device.HasEvent("CMD 0R0")) << testing::PrintToString(device.Events());
    EXPECT_EQ(wxt.GetSuccessCount(), 1) << DiagText();
    EXPECT_NEAR(StoredLast(0, 2).GetValue(), 1002.5, 1e-4) << DiagText();
    EXPECT_NEAR(StoredLast(0, 3).GetValue(), 18.75, 1e-4);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "new-device-menu-wxt510.png");

    // The site keeps the device after the project is opened again.
    ASSERT_NE(Reopen(), nullptr);
    EXPECT_EQ(SiteDevices(), std::vector<int>{0});
}

class NewDeviceCommandSondeTest : public NewDeviceCommandAppTest {
protected:
    void SetUp() override
    {
        NewDeviceCommandAppTest::SetUp();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char date[16];
        char time[16];
        std::strftime(date, sizeof date, "%m/%d/%y", &local);
        std::strftime(time, sizeof time, "%H:%M:%S", &local);
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py",
                                                {"--para", "1 5 12 22 37", "--menu-logging", "1", "--menu-interval",
                                                 "00:15:00", "--menu-date", date, "--menu-time", time},
                                                kSondeMenuCom, MakeProject("Lake.qpr")));
    }

    // The sonde's pages, from the selection page on, stopping at page
    // nStop (the sequence's position; Next on the Summary detects it).
    static void WalkSondeTo(CWnd& window, size_t nStop)
    {
        const UINT pages[] = {CNewDevWizSelDevPg::IDD,   CNewDevWizDevDescPg::IDD, CNewDevWizCommConnPg::IDD,
                              CNewDevWizCommPortPg::IDD, CNewDevWizSumaryPg::IDD,  CNewDevWizDetSumaryPg::IDD};
        ChooseDevice(window, kTypeYSISondeMenu);
        for (size_t i = 0; i < nStop; ++i) {
            ASSERT_EQ(ActivePageID(window), pages[i]);
            if (pages[i] == CNewDevWizCommPortPg::IDD)
                CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, kSondeMenuCom - 1);
            Press(window, kNext);
        }
        ASSERT_EQ(ActivePageID(window), pages[nStop]);
    }
};

TEST_F(NewDeviceCommandSondeTest, ASondeAddedFromTheMenuIsOnTheSiteWithItsParameters)
{
    ExpectWizard([](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkSondeTo(window, 5));
        Press(window, kFinish);
    });
    ASSERT_EQ(ChooseNewDeviceWizard(), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(doc->GetDataSrcCount(), 1) << DiagText() << testing::PrintToString(Messages());
    EXPECT_EQ(SiteDevices(), std::vector<int>{0});
    const CKiv_DevNode& node = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    EXPECT_EQ(node.GetName(), doc->GetDataSrc(0)->GetName());
    EXPECT_EQ(node.GetParmAddrCount(), doc->GetDataSrc(0)->GetParmObjCount());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "new-device-menu-sonde.png");
    ASSERT_NE(Reopen(), nullptr);
    EXPECT_EQ(SiteDevices(), std::vector<int>{0});
}

// Cancel on each page of the sonde's road, the last one after the sonde
// was detected and its data source made: no device, no site node, and the
// project file and its changed flag as they were.
TEST_F(NewDeviceCommandSondeTest, CancelOnAnyPageAddsNothingAndLeavesTheProjectAsItWas)
{
    const std::string before = ReadText(projectPath);
    for (size_t nStop = 0; nStop < 6; ++nStop) {
        SCOPED_TRACE(nStop);
        ExpectWizard([nStop](CWnd& window) {
            ASSERT_NO_FATAL_FAILURE(WalkSondeTo(window, nStop));
            Press(window, IDCANCEL);
        });
        ASSERT_EQ(ChooseNewDeviceWizard(), "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(doc->GetDataSrcCount(), 0);
        EXPECT_EQ(doc->GetStorage(0), nullptr);
        EXPECT_EQ(SiteDevices(), std::vector<int>{});
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(doc->m_bSetup);
        EXPECT_EQ(ReadText(projectPath), before);
    }
    EXPECT_TRUE(device.HasEvent("CMD para")) << "the last walk detected the sonde";
}

} // namespace
