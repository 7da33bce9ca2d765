// Project > New Device Wizard... in the running program, on a project of
// one empty site: a Vaisala WXT510 (tests/sim/wxt_sim.py on COM3) and a YSI
// 6-series sonde (tests/sim/sonde6000_sim.py on COM53) added through the
// menu go onto that site with their parameters, and Project > Interrogate
// All stores their readings: the WXT510's polled values, the sonde's
// unattended log received by Kermit. Cancel on any page of the wizard,
// before or after the sonde was detected, adds nothing and leaves the
// project file as it was. Screenshots of the main window.

#include "DeviceRoadSupport.h"

#include "tests/drivers/instruments/PC6TestFiles.h"
#include "tests/support/Screenshot.h"

#include "setup/newdev/CNewDevWizCommConnPg.h"
#include "setup/newdev/CNewDevWizCommPortPg.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizDevDescPg.h"
#include "setup/newdev/CNewDevWizSelDevPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "setup/newdev/CNewDevWizWXT510Pg.h"
#include "graphics/customview/CBasemapDispCompSht.h"
#include "graphics/customview/CQuorixCustomView.h"
#include "graphics/customview/CustViewDialogs.h"
#include "graphics/basemap/MapViewServices.h"
#include "shell/CPromptBasemapNameDlg.h"
#include "widgets/CParmTreeCtrl.h"
#include "widgets/CustViewHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kTypeWXT510Menu = 0x10201;
// The Parameter Readout tool of a display page's tool window.
constexpr UINT kParameterReadoutTool = 36312;
constexpr int kWXTMenuCom = 3;
constexpr DWORD kTypeYSISondeMenu = 0x10280;
constexpr int kSondeMenuCom = 53;
// The sonde reports its date and time columns and three readings; its
// unattended file holds the three readings' channels, one record every
// 15 minutes during the last hour (storage is searched back from this
// year's months).
constexpr const char* kSondeMenuCodes = "1 5 12 22 37";
constexpr const char* kSondeMenuFileCodes = "12,22,37";
constexpr int kSondeMenuRecords = 4;
constexpr __time64_t kSondeMenuStep = 900;

// Reading nChannel of record nRecord of the sonde's file.
float SondeMenuValue(int nRecord, int nChannel)
{
    return static_cast<float>(10 * (nChannel + 1) + nRecord * 0.25);
}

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

    // Project > New Device Wizard... through to Finish for the WXT510 on
    // its port.
    void AddWeatherStationFromTheMenu()
    {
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
    }
};

TEST_F(NewDeviceCommandAppTest, AWeatherStationAddedFromTheMenuIsOnTheSiteAndInterrogated)
{
    ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py",
                                            {"--mode", "sdi12", "--value", "Ta=18.75", "--value", "Pa=1002.5"},
                                            kWXTMenuCom, MakeProject("Lake.qpr")));
    ASSERT_NO_FATAL_FAILURE(AddWeatherStationFromTheMenu());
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

// A display page made from the Project menu after the WXT510 came in
// through the new-device wizard offers every parameter of the station for
// a read-out: a parameter of the project missing from the picker could
// never be shown on a page.
TEST_F(NewDeviceCommandAppTest, ADisplayPageOffersEveryParameterOfTheAddedWeatherStation)
{
    // As the program registers them before it starts; forgotten again
    // however the test ends.
    struct PageViews {
        PageViews()
        {
            RegisterMapView();
            RegisterCustViewDialogs();
        }
        ~PageViews()
        {
            SetCustViewHooks(CCustViewHooks{});
            UnregisterMapView();
        }
    } pageViews;
    ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py", {"--mode", "sdi12"},
                                            kWXTMenuCom, MakeProject("Lake.qpr")));
    ASSERT_NO_FATAL_FAILURE(AddWeatherStationFromTheMenu());
    ASSERT_EQ(doc->GetDataSrcCount(), 1) << DiagText();
    const int nParms = doc->GetDataSrc(0)->GetParmObjCount();
    ASSERT_GT(nParms, 0);

    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CPromptBasemapNameDlg::IDC_OK); });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdNewBasemap), "");
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    CQuorixCustomView* pPage = nullptr;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr && pPage == nullptr;)
        pPage = dynamic_cast<CQuorixCustomView*>(doc->GetNextView(pos));
    ASSERT_NE(pPage, nullptr) << DiagText() << testing::PrintToString(Messages());

    std::vector<DWORD> offered;
    responder.ExpectWindow([&](CWnd& window) {
        CParmTreeCtrl& tree = static_cast<CBasemapDispCompSht&>(window).m_Page1.m_ParmTree;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
                const auto data = static_cast<DWORD>(tree.GetItemData(item));
                if (data != CParmTreeCtrl::kNoData && (data & 0xFFFF) != 0xFFFF)
                    offered.push_back(data);
                walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        quorix_test::SaveScreenshot(window.m_hWnd, "new-device-menu-wxt510-page-picker.png");
        CUserInput::Press(window, IDCANCEL);
    });
    // The page's Parameter Readout tool.
    pPage->SendMessage(WM_COMMAND, kParameterReadoutTool, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    std::vector<DWORD> expected;
    for (int p = 0; p < nParms; ++p)
        expected.push_back(static_cast<DWORD>(p));
    EXPECT_EQ(offered, expected);
}

class NewDeviceCommandSondeTest : public NewDeviceCommandAppTest {
protected:
    void SetUp() override
    {
        NewDeviceCommandAppTest::SetUp();
        const CTime now = CTime::GetCurrentTime();
        firstLogged = CTime((now.GetTime() - 3600) / kSondeMenuStep * kSondeMenuStep);
        const std::string logFile = (home.Path() / "lake.dat").string();
        WriteSondeLog(logFile);
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py",
                                                {"--para", kSondeMenuCodes, "--menu-logging", "1", "--menu-interval",
                                                 "00:15:00", "--menu-date", std::string(now.Format("%m/%d/%y")),
                                                 "--menu-time", std::string(now.Format("%H:%M:%S")), "--row",
                                                 SondeLogRow(), "--upload-file", logFile},
                                                kSondeMenuCom, MakeProject("Lake.qpr")));
    }

    // The sonde's unattended file as the simulator sends it by Kermit.
    void WriteSondeLog(const std::string& path) const
    {
        std::string records;
        for (int r = 0; r < kSondeMenuRecords; ++r) {
            records += " --record 'D|" + std::string(LoggedTime(r).Format("%Y-%m-%d %H:%M:%S").GetString()) + "|";
            for (int c = 0; c < 3; ++c)
                records += (c ? "," : "") + std::to_string(SondeMenuValue(r, c));
            records += "'";
        }
        pc6test::WritePC6File(path, std::string("--codes ") + kSondeMenuFileCodes + records);
    }

    // The file's row in the sonde's directory listing.
    std::string SondeLogRow() const
    {
        return "1|" + std::string(firstLogged.Format("%m/%d/%y|%H:%M|").GetString()) +
               LoggedTime(kSondeMenuRecords - 1).Format("%m/%d/%y|%H:%M|").GetString() + "15|LAKE.DAT";
    }

    CTime LoggedTime(int nRecord) const { return firstLogged + CTimeSpan(nRecord * kSondeMenuStep); }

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

    CTime firstLogged;
};

TEST_F(NewDeviceCommandSondeTest, ASondeAddedFromTheMenuIsOnTheSiteAndInterrogateAllStoresItsLog)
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
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 3);

    // The sonde logs by itself: Interrogate All walks its menus to the
    // upload and stores its file's newest record for each reading.
    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_TRUE(device.HasEvent("MENU UPLOAD")) << testing::PrintToString(device.Events());
    EXPECT_EQ(doc->GetDataSrc(0)->GetSuccessCount(), 1) << DiagText();
    for (int nParm = 0; nParm < 3; ++nParm) {
        SCOPED_TRACE(nParm);
        const CTimeStampData stored = StoredLast(0, nParm);
        EXPECT_EQ(stored.GetTime(), LoggedTime(kSondeMenuRecords - 1)) << DiagText();
        EXPECT_FLOAT_EQ(static_cast<float>(stored.GetValue()), SondeMenuValue(kSondeMenuRecords - 1, nParm));
    }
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
