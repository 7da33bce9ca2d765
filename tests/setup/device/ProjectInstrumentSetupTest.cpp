// The other makers' instruments in a project, end to end: the program on
// the sample project with a Nimbus (tests/sim/ott_sim.py), a MAWS
// (maws_sim.py) and a YSI sonde (sonde6000_sim.py) added, each on its own
// simulator behind a pseudo-terminal. Project > Setup Device on each shows
// its configuration; a new Nimbus storage interval and a new MAWS log
// interval reach their simulators; the sonde page's terminal receives the
// sonde's Kermit file. The MAWS parameters command writes what the user
// changed in its dialog, and nothing else, to the station.

#include "tests/shell/SampleProjectFixture.h"

#include "InstrumentSimFixtures.h"

#include "datasrc/CDataStorage.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"
#include "drivers/instruments/weather/CMAWSConfig.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/CStdCtrls.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CKiv_DevSetup_MAWSPg.h"
#include "setup/device/CKiv_DevSetup_NimbusPg.h"
#include "setup/device/CKiv_DevSetup_SondePg.h"
#include "setup/device/CMAWSSetup.h"
#include "setup/device/CTerminalStatic.h"
#include "setup/device/DevicePages.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"
#include "widgets/DevicePageHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProjInstrNimbusCom = 71;
constexpr int kProjInstrMAWSCom = 72;
constexpr int kProjInstrSondeCom = 73;
constexpr int kProjInstrKermitWaitSeconds = 30;

// One simulator and the COM port that reaches it.
struct CProjInstrSim {
    CSimProcess process;
    std::unique_ptr<CScopedComPort> com;
};

std::string ProjInstrReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProjectInstrumentSetupTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        std::filesystem::create_directories(tempFolder);
        tmpDir = std::make_unique<CScopedEnv>("TMPDIR", tempFolder.string());
        // The program registers the device dialogs at start-up.
        RegisterDevicePages();
    }

    void TearDown() override
    {
        SetDevicePageHooks(CDevicePageHooks{});
        SampleProjectTest::TearDown();
    }

    // The project with the three instruments behind the sample's loggers.
    CQuorixDoc* OpenWithInstruments()
    {
        CQuorixDoc* doc = OpenSample();
        if (doc == nullptr)
            return nullptr;
        nNimbus = AddDevice(*doc, MakeNimbus(), "ott_sim.py", {"--fixture", NimbusFixture()}, kProjInstrNimbusCom,
                            nimbusSim);
        nMAWS = AddDevice(*doc, MakeMAWS(), "maws_sim.py", {"--root", stationRoot.string()}, kProjInstrMAWSCom,
                          mawsSim);
        nSonde = AddDevice(*doc, MakeSonde(), "sonde6000_sim.py", {"--upload-file", sondeFile.string()},
                           kProjInstrSondeCom, sondeSim);
        return nNimbus >= 0 && nMAWS >= 0 && nSonde >= 0 ? doc : nullptr;
    }

    // Chooses the device and runs Project > Setup Device with the action
    // as the user.
    void SetupDevice(CQuorixDoc& doc, int nIndex, const std::function<void(CWnd& sheet, CWnd& page)>& action)
    {
        doc.m_nCurDevIndex = nIndex;
        responder.ExpectWindow([action](CWnd& sheet) { action(sheet, sheet_test::Page(sheet)); });
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDevice, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0) << "the sheet was not shown";
    }

    // The device's configuration, of the kind the test made.
    template <class TConfig>
    static TConfig& ConfigOf(CQuorixDoc& doc, int nIndex)
    {
        return *dynamic_cast<TConfig*>(doc.GetDataSrc(nIndex)->GetDevConfig());
    }

    std::filesystem::path tempFolder = simFolder.Path() / "temp";
    std::filesystem::path stationRoot = simFolder.Path() / "station";
    std::filesystem::path sondeFile = simFolder.Path() / "sonde" / "SITE.DAT";
    std::unique_ptr<CScopedEnv> tmpDir;
    CProjInstrSim nimbusSim;
    CProjInstrSim mawsSim;
    CProjInstrSim sondeSim;
    int nNimbus = -1;
    int nMAWS = -1;
    int nSonde = -1;

private:
    std::string NimbusFixture() const
    {
        const std::string path = (simFolder.Path() / "ott.json").string();
        std::ofstream(path) << instrsim::NimbusFixtureJson();
        return path;
    }

    static std::unique_ptr<CBaseDataSrc> MakeNimbus()
    {
        auto pSrc = std::make_unique<COTTNimbusDataSrc>();
        pSrc->createParmSrc();
        pSrc->SetDevType(0x120002);
        pSrc->SetName("Gauge");
        auto& config = *dynamic_cast<COTTNimbusConfig*>(pSrc->GetDevConfig());
        config.m_ReadBlock = instrsim::NimbusBlock();
        config.m_dwFlags = COTTNimbusConfig::kFlagTextRead | COTTNimbusConfig::kFlagBlockRead;
        return pSrc;
    }

    static std::unique_ptr<CBaseDataSrc> MakeMAWS()
    {
        auto pSrc = std::make_unique<CMAWSDataSrc>();
        pSrc->createParmSrc();
        pSrc->SetDevType(0x130003);
        pSrc->SetName("Station");
        auto& config = *dynamic_cast<CMAWSConfig*>(pSrc->GetDevConfig());
        config.m_dwFlags = CMAWSConfig::kFlagValid;
        config.SetAltitude(123.7);
        config.SetBatteryCapacity(7.26);
        config.SetLogInterval(600);
        return pSrc;
    }

    std::unique_ptr<CBaseDataSrc> MakeSonde() const
    {
        std::filesystem::create_directories(sondeFile.parent_path());
        std::ofstream(sondeFile, std::ios::binary) << std::string(4000, 'k') << "end of the sonde's file";
        auto pSrc = std::make_unique<CSondeDataSrc>();
        pSrc->createParmSrc();
        pSrc->SetDevType(0x140003);
        pSrc->SetName("Sonde");
        auto& config = *dynamic_cast<CYSISondeConfig*>(pSrc->GetDevConfig());
        config.SetLoggerAttached(1);
        config.m_nTimeOffset = 30;
        return pSrc;
    }

    // Starts the simulator on its COM port and adds the device, with its
    // storage, to the project; the device's index, or -1.
    static int AddDevice(CQuorixDoc& doc, std::unique_ptr<CBaseDataSrc> pSrc, const char* script,
                         const std::vector<std::string>& args, int nCom, CProjInstrSim& sim)
    {
        std::string error;
        if (!sim.process.Start(std::string(QUORIX_SOURCE_DIR "/tests/sim/") + script, args, error)) {
            ADD_FAILURE() << script << ": " << error;
            return -1;
        }
        sim.com = std::make_unique<CScopedComPort>(nCom, sim.process.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(nCom - 1);
        info.SetBaudRate(9600);
        pSrc->SetPortInfo(info);
        CBaseDataSrc* pAdded = pSrc.release();
        doc.m_DataSrcArray.Add(pAdded);
        doc.m_StorageArray.Add(doc.CreateDataStorage(pAdded));
        return doc.GetDataSrcCount() - 1;
    }
};

} // namespace

TEST_F(ProjectInstrumentSetupTest, SetupDeviceShowsEachInstrumentAndItsChangesReachTheSimulators)
{
    CQuorixDoc* doc = OpenWithInstruments();
    ASSERT_NE(doc, nullptr) << DiagText();

    // The Nimbus: 02:00 in place of 01:00 goes to the sensor in its block.
    using NimbusPg = CKiv_DevSetup_NimbusPg;
    std::vector<CString> nimbusShown;
    SetupDevice(*doc, nNimbus, [&](CWnd& sheet, CWnd& page) {
        for (int nID : {NimbusPg::IDC_FIRMWARE, NimbusPg::IDC_STORAGE_DELTA, NimbusPg::IDC_TUBE_LENGTH})
            nimbusShown.push_back(sheet_test::Text(page, nID));
        quorix_test::SaveScreenshot(sheet.m_hWnd, "ProjectSetupDevice-nimbus.png");
        CUserInput::Choose(page, NimbusPg::IDC_STORAGE_INTERVAL, 13);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(nimbusShown, (std::vector<CString>{"2.04", "0.5", "20"}));
    std::string nimbusWritten;
    for (const std::string& event : nimbusSim.process.Events())
        if (event.rfind("OP F1003 ", 0) == 0)
            nimbusWritten = event.substr(9);
    ASSERT_EQ(nimbusWritten.size(), 47u * 2) << ::testing::PrintToString(nimbusSim.process.Events());
    EXPECT_EQ(nimbusWritten.substr(14 * 2, 2), "0d");

    // The MAWS: a 15-minute log interval reprograms the station; the
    // values the user left alone are not sent.
    using MAWSPg = CKiv_DevSetup_MAWSPg;
    std::vector<CString> mawsShown;
    SetupDevice(*doc, nMAWS, [&](CWnd& sheet, CWnd& page) {
        for (int nID : {MAWSPg::IDC_ALTITUDE, MAWSPg::IDC_BATTERY_CAPACITY, MAWSPg::IDC_LOG_INTERVAL})
            mawsShown.push_back(sheet_test::Text(page, nID));
        quorix_test::SaveScreenshot(sheet.m_hWnd, "ProjectSetupDevice-maws.png");
        CUserInput::Type(page, MAWSPg::IDC_LOG_INTERVAL, "15");
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(mawsShown, (std::vector<CString>{"123", "7.2", "10"}));
    EXPECT_TRUE(mawsSim.process.HasEvent("ZR ")) << ::testing::PrintToString(mawsSim.process.Events());
    EXPECT_FALSE(mawsSim.process.HasEvent("SET altitude"));
    EXPECT_EQ(ConfigOf<CMAWSConfig>(*doc, nMAWS).GetLogInterval(), 900);

    // The sonde: the terminal takes the file the sonde sends by Kermit.
    using SondePg = CKiv_DevSetup_SondePg;
    const std::filesystem::path received = tempFolder / "SITE.DAT";
    // Its discrete mode and time offset show in the advanced interface.
    GetAppProfile().m_bAdvanceInterface = TRUE;
    int nDiscrete = -1;
    CString offset;
    SetupDevice(*doc, nSonde, [&](CWnd& sheet, CWnd& shown) {
        auto& page = static_cast<SondePg&>(shown);
        nDiscrete = static_cast<CButton*>(page.GetDlgItem(SondePg::IDC_DISCRETE))->GetCheck();
        offset = sheet_test::Text(page, SondePg::IDC_OFFSET);
        CUserInput::Press(page, SondePg::IDC_CONNECT);
        for (char c : std::string("uploadwin 1 0 0\r")) {
            page.GetTerminal().OnChar(static_cast<BYTE>(c));
            page.ServiceTerminal();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kProjInstrKermitWaitSeconds);
        while (!std::filesystem::exists(received) && std::chrono::steady_clock::now() < deadline)
            page.ServiceTerminal();
        page.ServiceTerminal();
        quorix_test::SaveScreenshot(sheet.m_hWnd, "ProjectSetupDevice-sonde.png");
        CUserInput::Press(page, SondePg::IDC_CONNECT);
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_EQ(nDiscrete, BST_CHECKED);
    EXPECT_EQ(offset, "30");
    ASSERT_TRUE(std::filesystem::exists(received)) << ::testing::PrintToString(sondeSim.process.Events());
    EXPECT_EQ(ProjInstrReadAll(received), ProjInstrReadAll(sondeFile));
}

// The MAWS parameters command: the dialog shows the station's settings;
// a new altitude and the clock go to the station, the untouched battery
// capacity does not. On a device that is no MAWS the command says so.
TEST_F(ProjectInstrumentSetupTest, MAWSParametersCommandWritesOnlyWhatChanged)
{
    CQuorixDoc* doc = OpenWithInstruments();
    ASSERT_NE(doc, nullptr) << DiagText();
    doc->m_nCurDevIndex = nMAWS;
    std::vector<CString> shown;
    responder.ClearMessageBoxes();
    responder.ExpectWindow([&](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        shown.push_back(caption);
        shown.push_back(sheet_test::Text(window, CMAWSSetup::IDC_ALTITUDE));
        shown.push_back(sheet_test::Text(window, CMAWSSetup::IDC_BATTERY_CAPACITY));
        CUserInput::Type(window, CMAWSSetup::IDC_ALTITUDE, "130");
        CUserInput::SetCheck(window, CMAWSSetup::IDC_SYNC_CLOCK, BST_CHECKED);
        quorix_test::SaveScreenshot(window.m_hWnd, "MAWSParameters.png");
        CUserInput::Press(window, CMAWSSetup::IDC_OK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdMAWSSetup, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0) << "the dialog was not shown";
    EXPECT_EQ(shown, (std::vector<CString>{"MAWS Parameters", "123.7", "7.26"}));
    const std::vector<std::string> events = mawsSim.process.Events();
    // 130 ft is 39.62 m.
    EXPECT_TRUE(mawsSim.process.HasEvent("SET altitude 39.62")) << ::testing::PrintToString(events);
    EXPECT_TRUE(mawsSim.process.HasEvent("TIME ")) << ::testing::PrintToString(events);
    EXPECT_FALSE(mawsSim.process.HasEvent("SET battery")) << ::testing::PrintToString(events);
    EXPECT_DOUBLE_EQ(ConfigOf<CMAWSConfig>(*doc, nMAWS).m_dAltitudeFt, 130.0);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());

    doc->m_nCurDevIndex = nNimbus;
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdMAWSSetup, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"No setup is available for this device."});
}

// A station that does not answer: every item the user asked for is named
// as failed, and only those.
TEST_F(ProjectInstrumentSetupTest, MAWSParametersNameWhatTheStationDidNotTake)
{
    CQuorixDoc* doc = OpenWithInstruments();
    ASSERT_NE(doc, nullptr) << DiagText();
    mawsSim.com.reset();
    mawsSim.process.Stop();
    CScopedComPort missing(kProjInstrMAWSCom, "/nonexistent/quorix-maws-port");
    doc->m_nCurDevIndex = nMAWS;
    responder.ClearMessageBoxes();
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, CMAWSSetup::IDC_WIND_DIRECTION, "90");
        CUserInput::Press(window, CMAWSSetup::IDC_OK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdMAWSSetup, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    EXPECT_NE(messages[0].find("wind direction"), std::string::npos) << messages[0];
    for (const char* untouched : {"altitude", "battery", "time", "erase"})
        EXPECT_EQ(messages[0].find(untouched), std::string::npos) << messages[0];
    EXPECT_DOUBLE_EQ(ConfigOf<CMAWSConfig>(*doc, nMAWS).m_dWindDirectionOffset, 0.0);
}
