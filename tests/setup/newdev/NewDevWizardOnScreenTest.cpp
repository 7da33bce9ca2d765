// Project > New Device Wizard... on an X screen of the test's own (Xvfb)
// under openbox, as a new user meets it: the instrument's simulator on a
// COM port, the menu bar's command, each page of the wizard on the screen
// and managed by the window manager, the connection kind chosen by its
// name in the list. On "Pelk (Direct connect)" (the instrument on the
// computer's own port) the WXT510, a YSI 6-series sonde and an ISCO
// sampler are each detected in their own protocol and added. On "Direct
// connect*" (the '*' kinds go through a Pelk logger on the port) none is
// found, as no logger is on the port: the user is told so once, in one
// message that names the instrument and the port with the way through it,
// and the wizard stays on its Summary page. Screenshots of the screen at
// the Summary and at the end.

#include "DeviceRoadSupport.h"

#include "tests/support/SharedXScreen.h"

#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizISCOPropPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "setup/newdev/CNewDevWizWXT510Pg.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr int kScreenCom = 4;
constexpr const char* kComputerPort = "Pelk (Direct connect)";
constexpr const char* kThroughPelk = "Direct connect*";

struct InstrumentCase {
    const char* what;
    DWORD dwType;
    const char* simulator;
    // The instrument's own page between the COM port page and the Summary
    // (0: none), and whether the unit page follows the Summary.
    UINT nDevicePage;
    bool bUnitPage;
    // How the failure names it.
    const char* name;
};

const InstrumentCase kInstruments[] = {
    {"wxt510", 0x10201, "wxt_sim.py", CNewDevWizWXT510Pg::IDD, true, "WXT510"},
    {"sonde", 0x10280, "sonde6000_sim.py", 0, false, "YSI 6-series sonde"},
    {"isco", 0x10100, "isco_sim.py", CNewDevWizISCOPropPg::IDD, true, "ISCO 42xx/67xx"},
};

// The sonde's readings and its clock showing the computer's.
std::vector<std::string> ScreenSondeArgs()
{
    std::vector<std::string> args{"--para", "1 5 12 22 37"};
    for (const std::string& arg : SondeClockArgs())
        args.push_back(arg);
    return args;
}

class NewDevWizardOnScreenTest : public DeviceRoadTest, public ::testing::WithParamInterface<InstrumentCase> {
protected:
    void SetUp() override
    {
        // The display must be set before the application is made.
        ASSERT_EQ(quorix_test::TheSharedXScreen().failure, "");
        DeviceRoadTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the xcb platform, which CTest selects for this suite; this run has "
                         << QGuiApplication::platformName().toStdString();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/" + std::string(GetParam().simulator),
                                                SimulatorArgs(), kScreenCom, MakeProject("Screen.qpr")));
    }

    std::vector<std::string> SimulatorArgs() const
    {
        const std::string what = GetParam().what;
        if (what == "sonde")
            return ScreenSondeArgs();
        if (what == "isco") {
            const fs::path fixture = home.Path() / "isco.json";
            std::ofstream(fixture) << R"({"partitions": [{"name": "Temperature", "interval": 15, "samples": [600]}]})";
            return {"--fixture", fixture.string()};
        }
        return {};
    }

    std::string ShotName(const char* kind, const char* step) const
    {
        return std::string("new-device-screen-") + GetParam().what + "-" + kind + "-" + step + ".png";
    }

    // The page on the screen, then Next.
    static void NextOnScreen(CWnd& window)
    {
        ASSERT_TRUE(quorix_test::WaitUntilOnScreen(window.m_hWnd)) << "the wizard is not on the screen";
        Press(window, kNext);
    }

    // From the menu bar to the Summary page's Next, with the connection
    // kind chosen by its name and the simulator's port; at the end the
    // page the wizard stands on.
    void WalkThroughSummary(CWnd& window, const char* kind, const char* kindShot)
    {
        const InstrumentCase& instrument = GetParam();
        ASSERT_TRUE(quorix_test::WaitUntilOnScreen(window.m_hWnd)) << "the wizard is not on the screen";
        ChooseDevice(window, instrument.dwType);
        ASSERT_NO_FATAL_FAILURE(NextOnScreen(window));
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        ASSERT_NO_FATAL_FAILURE(NextOnScreen(window));
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        auto* pKinds = static_cast<CComboBox*>(ActivePage(window).GetDlgItem(CNewDevWizCommConnPg::IDC_KIND));
        ASSERT_NE(pKinds, nullptr);
        const int nKind = pKinds->FindStringExact(-1, kind);
        ASSERT_GE(nKind, 0) << kind << " is not offered";
        CUserInput::Choose(ActivePage(window), CNewDevWizCommConnPg::IDC_KIND, nKind);
        EXPECT_TRUE(quorix_test::SaveScreenShot(ShotName(kindShot, "connection"), window.m_hWnd).Succeeded());
        ASSERT_NO_FATAL_FAILURE(NextOnScreen(window));
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, kScreenCom - 1);
        ASSERT_NO_FATAL_FAILURE(NextOnScreen(window));
        if (instrument.nDevicePage != 0) {
            ASSERT_EQ(ActivePageID(window), instrument.nDevicePage);
            ASSERT_NO_FATAL_FAILURE(NextOnScreen(window));
        }
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        ASSERT_TRUE(quorix_test::WaitUntilOnScreen(window.m_hWnd));
        const CommandResult shot = quorix_test::SaveScreenShot(ShotName(kindShot, "summary"), window.m_hWnd);
        EXPECT_TRUE(shot.Succeeded()) << shot.Describe();
        // Next detects the instrument.
        Press(window, kNext);
    }

    std::string ChooseNewDeviceWizard()
    {
        return menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdNewDeviceWizard);
    }
};

TEST_P(NewDevWizardOnScreenTest, OnTheComputersPortTheInstrumentIsDetectedAndAdded)
{
    const InstrumentCase& instrument = GetParam();
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkThroughSummary(window, kComputerPort, "direct"));
        if (instrument.bUnitPage) {
            ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD)
                << DiagText() << testing::PrintToString(Messages());
            ASSERT_NO_FATAL_FAILURE(NextOnScreen(window));
        }
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD)
            << DiagText() << testing::PrintToString(Messages());
        ASSERT_TRUE(quorix_test::WaitUntilOnScreen(window.m_hWnd));
        EXPECT_TRUE(quorix_test::SaveScreenShot(ShotName("direct", "detected"), window.m_hWnd).Succeeded());
        Press(window, kFinish);
    });
    ASSERT_EQ(ChooseNewDeviceWizard(), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(Messages().empty()) << testing::PrintToString(Messages());
    ASSERT_EQ(doc->GetDataSrcCount(), 1) << DiagText();
    EXPECT_GT(doc->GetDataSrc(0)->GetParmObjCount(), 0);
    // The instrument heard its own protocol, never the logger's.
    EXPECT_FALSE(device.Events().empty());
    EXPECT_FALSE(Contains(DiagText(), "RETRY!")) << DiagText();
}

TEST_P(NewDevWizardOnScreenTest, ThroughAPelkThatIsNotThereOneMessageNamesTheInstrumentAndThePort)
{
    const InstrumentCase& instrument = GetParam();
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkThroughSummary(window, kThroughPelk, "through-pelk"));
        // Not found: the wizard stays on its Summary page.
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD) << testing::PrintToString(Messages());
        ASSERT_TRUE(quorix_test::WaitUntilOnScreen(window.m_hWnd));
        EXPECT_TRUE(quorix_test::SaveScreenShot(ShotName("through-pelk", "failed"), window.m_hWnd).Succeeded());
        Press(window, IDCANCEL);
    });
    ASSERT_EQ(ChooseNewDeviceWizard(), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1U) << testing::PrintToString(messages);
    const std::string heading = std::string(instrument.name) + " on COM4 (Through Pelk): ";
    EXPECT_EQ(messages[0].rfind(heading, 0), 0U) << messages[0];
    EXPECT_NE(messages[0].find(std::string("did not find any ") + instrument.name + " connected"), std::string::npos)
        << messages[0];
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
    // The route goes through the logger: the computer's ports are not
    // searched for the instrument.
    EXPECT_FALSE(Contains(DiagText(), "Searching for WXT510/WXT520")) << DiagText();
}

INSTANTIATE_TEST_SUITE_P(Instruments, NewDevWizardOnScreenTest, ::testing::ValuesIn(kInstruments),
                         [](const ::testing::TestParamInfo<InstrumentCase>& info) { return info.param.what; });

} // namespace
