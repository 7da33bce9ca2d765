// The device setup sheet of the other makers' instruments, each on its
// simulator behind a pseudo-terminal: a Nimbus (tests/sim/ott_sim.py), a
// MAWS (maws_sim.py) and a YSI sonde (sonde6000_sim.py). The sheet shows
// each configuration; a new Nimbus storage interval and a new MAWS log
// interval reach the simulators, with the values the user did not touch
// left as the device holds them; the sonde page's terminal receives the
// file the sonde sends by Kermit.

#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"
#include "drivers/instruments/weather/CMAWSConfig.h"
#include "drivers/instruments/weather/CMAWSParmSrc.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CKiv2_DevSetupSht.h"
#include "setup/device/CKiv_DevSetup_MAWSPg.h"
#include "setup/device/CKiv_DevSetup_NimbusPg.h"
#include "setup/device/CKiv_DevSetup_OrphiPg.h"
#include "setup/device/CKiv_DevSetup_ThaliPg.h"
#include "drivers/instruments/ott/COTTThaliConfig.h"
#include "drivers/instruments/ott/COTTThaliParmSrc.h"
#include "drivers/instruments/ott/COTTOrphiConfig.h"
#include "setup/device/CKiv_DevSetup_SondePg.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"
#include "InstrumentSimFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kInstrSheetComNumber = 66;

struct CInstrSheetEarlySettings {
    explicit CInstrSheetEarlySettings(CSettingsSet& settings) { SetSettingsServices(&settings); }
};

std::string InstrSheetReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class InstrumentSetupSheetTest : public sheet_test::OffscreenSheetFixture<CKorvaneTestShell> {
protected:
    InstrumentSetupSheetTest()
    {
        CKorvaneTestShell::ShortenTimeouts(shell.timing);
        if (const char* old = std::getenv("TMPDIR"))
            m_oldTmp = old;
        ::setenv("TMPDIR", m_temp.c_str(), 1);
    }

    ~InstrumentSetupSheetTest() override
    {
        if (m_oldTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
    }

    void StartSim(const char* script, const std::vector<std::string>& args, CBaseDataSrc& dataSrc, int nBaud)
    {
        std::string error;
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR "/tests/sim/") + script, args, error)) << error;
        m_com = std::make_unique<CScopedComPort>(kInstrSheetComNumber, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kInstrSheetComNumber - 1);
        info.SetBaudRate(nBaud);
        dataSrc.SetPortInfo(info);
    }

    // Runs the setup sheet of the data source with the action as the user.
    void RunSheet(CBaseDataSrc& dataSrc, CScriptedResponder::WindowAction action)
    {
        CKiv2_DevSetupSht sheet(&dataSrc, nullptr);
        ASSERT_NE(sheet.GetDevicePage(), nullptr);
        responder.ExpectWindow(std::move(action));
        sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    CInstrSheetEarlySettings m_early{settings};
    xfertest::CScratchFolder m_folder;
    std::string m_temp = m_folder.Sub("temp");
    std::string m_oldTmp;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_com;
};

} // namespace

class NimbusSetupSheetTest : public InstrumentSetupSheetTest {
protected:
    void SetUp() override
    {
        InstrumentSetupSheetTest::SetUp();
        dataSrc.createParmSrc();
        dataSrc.SetDevType(0x120002);
        auto& config = *dynamic_cast<COTTNimbusConfig*>(dataSrc.GetDevConfig());
        config.m_ReadBlock = instrsim::NimbusBlock();
        config.m_dwFlags = COTTNimbusConfig::kFlagTextRead | COTTNimbusConfig::kFlagBlockRead;
        const std::string fixture = m_folder.Path() + "/ott.json";
        std::ofstream(fixture) << instrsim::NimbusFixtureJson();
        ASSERT_NO_FATAL_FAILURE(StartSim("ott_sim.py", {"--fixture", fixture}, dataSrc, 9600));
    }

    COTTNimbusDataSrc dataSrc;
};

TEST_F(NimbusSetupSheetTest, ShowsItsConfigurationAndWritesANewStorageInterval)
{
    using Pg = CKiv_DevSetup_NimbusPg;
    std::vector<CString> shown;
    RunSheet(dataSrc, [&](CWnd& sheet) {
        CWnd& page = sheet_test::Page(sheet);
        for (int nID : {Pg::IDC_FIRMWARE, Pg::IDC_BATTERY, Pg::IDC_STORAGE_DELTA, Pg::IDC_TUBE_LENGTH,
                        Pg::IDC_LAST_READING, Pg::IDC_SDI12_ADDRESS})
            shown.push_back(sheet_test::Text(page, nID));
        quorix_test::SaveScreenshot(sheet.m_hWnd, "InstrumentSetup-nimbus-page.png");
        // 02:00 in place of 01:00.
        CUserInput::Choose(page, Pg::IDC_STORAGE_INTERVAL, 13);
        CUserInput::Press(sheet, IDOK);
    });
    const std::vector<CString> expected = {"2.04", "12.4", "0.5", "20", "-----", "0"};
    EXPECT_EQ(shown, expected);
    const std::vector<std::string> events = m_sim.Events();
    std::string written;
    for (const std::string& event : events)
        if (event.rfind("OP F1003 ", 0) == 0)
            written = event.substr(9);
    ASSERT_EQ(written.size(), 47u * 2) << ::testing::PrintToString(events);
    // The storage interval changed; the station ID, the storage delta and
    // the unit with the mode are written as the sensor holds them.
    EXPECT_EQ(written.substr(14 * 2, 2), "0d");
    EXPECT_EQ(written.substr(0, 20), instrsim::Hex(reinterpret_cast<const BYTE*>("RIVER1    "), 10));
    EXPECT_EQ(written.substr(16 * 2, 6), "07d005");
    EXPECT_EQ(written.substr(21 * 2, 2), "21");
    // Activation time 1 kept; the empty ones written as 1799 minutes.
    EXPECT_EQ(written.substr(26 * 2, 8), "0186" "0707");
}

// A tube length that the unit conversion cannot show exactly (609 cm) is
// written back as the sensor holds it when the user left it alone.
TEST_F(InstrumentSetupSheetTest, OrphimedesWritesANewIntervalAndKeepsTheTubeLength)
{
    COTTOrphiDataSrc dataSrc;
    dataSrc.createParmSrc();
    dataSrc.SetDevType(0x120000);
    auto& config = *dynamic_cast<COTTOrphiConfig*>(dataSrc.GetDevConfig());
    const std::string id = "LAKE      0000";
    std::copy(id.begin(), id.end(), config.m_ReadBlock.begin());
    config.m_ReadBlock[14] = 4;
    config.m_ReadBlock[16] = 0x02;
    config.m_ReadBlock[17] = 0x61;
    config.m_ReadBlock[20] = 0x01;
    config.m_ReadBlock[21] = 0x01;
    config.m_ReadBlock[22] = 0x30;
    config.m_ReadBlock[31] = 118;
    config.m_ReadBlock[32] = 12;
    config.m_dwFlags = COTTOrphiConfig::kFlagTextRead | COTTOrphiConfig::kFlagBlockRead;
    const std::string fixture = m_folder.Path() + "/orphi.json";
    std::ofstream(fixture) << "{\"config_parts\": [\"K80010203004\"], \"raw_block\": \""
                           << instrsim::Hex(config.m_ReadBlock.data(), 33) << "\", \"f1003_length\": 30}";
    ASSERT_NO_FATAL_FAILURE(StartSim("ott_sim.py", {"--fixture", fixture}, dataSrc, 9600));
    using Pg = CKiv_DevSetup_OrphiPg;
    std::vector<CString> shown;
    RunSheet(dataSrc, [&](CWnd& sheet) {
        CWnd& page = sheet_test::Page(sheet);
        for (int nID : {Pg::IDC_FIRMWARE, Pg::IDC_BATTERY, Pg::IDC_STORAGE_INTERVAL, Pg::IDC_MODE})
            shown.push_back(sheet_test::Text(page, nID));
        quorix_test::SaveScreenshot(sheet.m_hWnd, "InstrumentSetup-orphimedes-page.png");
        CUserInput::Choose(page, Pg::IDC_STORAGE_INTERVAL, 5);
        CUserInput::Press(sheet, IDOK);
    });
    const std::vector<CString> expected = {"0.12", "11.8", "01:00", "Level"};
    EXPECT_EQ(shown, expected);
    std::string written;
    for (const std::string& event : m_sim.Events())
        if (event.rfind("OP F1003 ", 0) == 0)
            written = event.substr(9);
    ASSERT_EQ(written.size(), 30u * 2) << ::testing::PrintToString(m_sim.Events());
    EXPECT_EQ(written.substr(14 * 2, 2), "05");
    EXPECT_EQ(written.substr(16 * 2, 4), "0261");
    EXPECT_EQ(written.substr(20 * 2, 2), "01");
}

// The Thalimedes in centimetres takes its new Device Name and keeps its
// unit; a pulley of 10 ft is refused before anything is sent.
TEST_F(InstrumentSetupSheetTest, ThalimedesWritesItsDeviceNameAndKeepsItsUnit)
{
    COTTThaliDataSrc dataSrc;
    dataSrc.createParmSrc();
    dataSrc.SetDevType(0x120001);
    const std::string fixture = m_folder.Path() + "/thali.json";
    std::ofstream(fixture) << "{\"thali\": {\"name\": \"OLD SITE\", \"unit\": 1, \"pulley\": 2000}}";
    ASSERT_NO_FATAL_FAILURE(
        StartSim("ott_sim.py", {"--kind", "thalimedes", "--fixture", fixture}, dataSrc, 9600));
    auto* pSource = dynamic_cast<COTTThaliParmSrc*>(dataSrc.GetParmSrc());
    ASSERT_TRUE(pSource->openCommChannel());
    ASSERT_TRUE(pSource->rdDevConfig());
    CDWordArray nids;
    ASSERT_TRUE(pSource->rdDevParmList(nids));
    pSource->closeCommChannel();
    auto& config = *dynamic_cast<COTTThaliConfig*>(dataSrc.GetDevConfig());
    config.m_nValidFlags = 3;
    using Pg = CKiv_DevSetup_ThaliPg;
    CString name;
    std::vector<CString> refusals;
    RunSheet(dataSrc, [&](CWnd& sheet) {
        CWnd& page = sheet_test::Page(sheet);
        name = sheet_test::Text(page, Pg::IDC_DEVICE_NAME);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "InstrumentSetup-thalimedes-page.png");
        const CString pulley = sheet_test::Text(page, Pg::IDC_PULLEY);
        CUserInput::Type(page, Pg::IDC_PULLEY, "10");
        CUserInput::Press(page, Pg::IDC_UPDATE);
        refusals = responder.MessageTexts();
        CUserInput::Type(page, Pg::IDC_PULLEY, pulley);
        CUserInput::Type(page, Pg::IDC_DEVICE_NAME, "WEIR 7");
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(name, "OLD SITE");
    const std::vector<CString> expectedRefusals = {"Please enter a number between 0.01 and 9.999."};
    EXPECT_EQ(refusals, expectedRefusals);
    const std::vector<std::string> writes = m_sim.Events();
    int nWrites = 0;
    for (const std::string& event : writes) {
        if (event.rfind("OP THALI ", 0) != 0)
            continue;
        ++nWrites;
        EXPECT_NE(event.find("name=WEIR_7____ unit=1 "), std::string::npos) << event;
    }
    EXPECT_EQ(nWrites, 1) << ::testing::PrintToString(writes);
}

namespace {

// A weather station whose configuration was read: 123.7 ft, 7.26 Ah, a
// log every 10 minutes.
CMAWSConfig& MakeReadStation(CMAWSDataSrc& dataSrc)
{
    dataSrc.createParmSrc();
    dataSrc.SetDevType(0x130003);
    auto& config = *dynamic_cast<CMAWSConfig*>(dataSrc.GetDevConfig());
    config.m_dwFlags = CMAWSConfig::kFlagValid;
    config.SetAltitude(123.7);
    config.SetBatteryCapacity(7.26);
    config.SetLogInterval(600);
    return config;
}

} // namespace

TEST_F(InstrumentSetupSheetTest, MAWSWritesANewLogIntervalAndLeavesUntouchedValuesAlone)
{
    CMAWSDataSrc dataSrc;
    CMAWSConfig& config = MakeReadStation(dataSrc);
    const std::string root = m_folder.Sub("station");
    ASSERT_NO_FATAL_FAILURE(StartSim("maws_sim.py", {"--root", root}, dataSrc, 9600));
    using Pg = CKiv_DevSetup_MAWSPg;
    std::vector<CString> shown;
    RunSheet(dataSrc, [&](CWnd& sheet) {
        CWnd& page = sheet_test::Page(sheet);
        for (int nID : {Pg::IDC_ALTITUDE, Pg::IDC_BATTERY_CAPACITY, Pg::IDC_LOG_INTERVAL})
            shown.push_back(sheet_test::Text(page, nID));
        quorix_test::SaveScreenshot(sheet.m_hWnd, "InstrumentSetup-maws-page.png");
        CUserInput::Type(page, Pg::IDC_LOG_INTERVAL, "15");
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(sheet, IDOK);
    });
    const std::vector<CString> expected = {"123", "7.2", "10"};
    EXPECT_EQ(shown, expected);
    const std::vector<std::string> events = m_sim.Events();
    EXPECT_TRUE(m_sim.HasEvent("ZR ")) << ::testing::PrintToString(events);
    EXPECT_FALSE(m_sim.HasEvent("SET altitude")) << ::testing::PrintToString(events);
    EXPECT_FALSE(m_sim.HasEvent("SET battery")) << ::testing::PrintToString(events);
    std::string script;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Cfg"))
        script += InstrSheetReadAll(entry.path().string());
    EXPECT_NE(script.find("900000"), std::string::npos) << script;
    EXPECT_EQ(config.GetLogInterval(), 900);
}

// The station's settings on its page refuse what the station cannot take,
// in a box named after the field, and OK sends nothing while one is
// refused.
TEST_F(InstrumentSetupSheetTest, MAWSPageRefusesSettingsTheStationCannotTake)
{
    CMAWSDataSrc dataSrc;
    CMAWSConfig& config = MakeReadStation(dataSrc);
    ASSERT_NO_FATAL_FAILURE(StartSim("maws_sim.py", {"--root", m_folder.Sub("station")}, dataSrc, 9600));
    using Pg = CKiv_DevSetup_MAWSPg;
    const struct {
        int nField;
        const char* typed;
        const char* field;
    } cases[] = {
        {Pg::IDC_ALTITUDE, "1e29", "Altitude"},
        {Pg::IDC_ALTITUDE, "12ft", "Altitude"},
        {Pg::IDC_BATTERY_CAPACITY, "-1", "Battery Capacity"},
        {Pg::IDC_BAROMETER_LEVEL, "-1e29", "Barometer Level"},
        {Pg::IDC_QMN, "-5", "QMN Sensitivity"},
        {Pg::IDC_QMS, "2000000", "QMS Sensitivity"},
    };
    RunSheet(dataSrc, [&](CWnd& sheet) {
        CWnd& page = sheet_test::Page(sheet);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const CString before = sheet_test::Text(page, c.nField);
            responder.ClearMessageBoxes();
            CUserInput::Type(page, c.nField, c.typed);
            CUserInput::Press(sheet, IDOK);
            const auto& shown = responder.MessageBoxes();
            ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(responder.MessageTexts());
            EXPECT_NE(std::string(shown.front().caption).find(c.field), std::string::npos) << shown.front().caption;
            EXPECT_TRUE(sheet.m_hWnd->isVisible());
            CUserInput::Type(page, c.nField, before);
        }
        CUserInput::Press(sheet, IDCANCEL);
    });
    EXPECT_FALSE(m_sim.HasEvent("SET ")) << ::testing::PrintToString(m_sim.Events());
    EXPECT_EQ(config.m_dAltitudeFt, 123.7);
    EXPECT_EQ(config.m_dBatteryCapacity, 7.26);
}

TEST_F(InstrumentSetupSheetTest, SondeTerminalReceivesAKermitFile)
{
    CSondeDataSrc dataSrc;
    dataSrc.createParmSrc();
    dataSrc.SetDevType(0x140003);
    const std::string sent = m_folder.Sub("sonde") + "/SITE.DAT";
    const std::string content = xfertest::RandomBytes(6000, 3);
    xfertest::WriteFile(sent, content);
    ASSERT_NO_FATAL_FAILURE(StartSim("sonde6000_sim.py", {"--upload-file", sent}, dataSrc, 9600));
    using Pg = CKiv_DevSetup_SondePg;
    const std::string received = m_temp + "/SITE.DAT";
    std::vector<std::string> rows;
    RunSheet(dataSrc, [&](CWnd& sheet) {
        auto& page = static_cast<Pg&>(sheet_test::Page(sheet));
        CUserInput::Press(page, Pg::IDC_CONNECT);
        EXPECT_EQ(sheet_test::Text(page, Pg::IDC_CONNECT), "Disconnect");
        const std::string command = "uploadwin 1 0 0\r";
        for (size_t i = 0; i < command.size(); ++i) {
            page.GetTerminal().OnChar(static_cast<BYTE>(command[i]));
            if (i % 10 == 9)
                page.ServiceTerminal();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(received) && std::chrono::steady_clock::now() < deadline)
            page.ServiceTerminal();
        page.ServiceTerminal();
        for (int i = 0; i < CTerminalStatic::kRows; ++i)
            rows.push_back(page.GetTerminal().GetRow(i).GetStdString());
        quorix_test::SaveScreenshot(sheet.m_hWnd, "InstrumentSetup-sonde-terminal.png");
        CUserInput::Press(page, Pg::IDC_CONNECT);
        CUserInput::Press(sheet, IDCANCEL);
    });
    ASSERT_TRUE(std::filesystem::exists(received)) << ::testing::PrintToString(m_sim.Events());
    EXPECT_EQ(xfertest::ReadFile(received), content);
    EXPECT_EQ(0, std::system(("cmp -s '" + received + "' '" + sent + "'").c_str()));
    EXPECT_TRUE(m_sim.HasEvent("UPLOADWIN 1 0 0"));
    // The sonde's echo of the command is on the screen.
    bool bEchoShown = false;
    for (const std::string& row : rows)
        bEchoShown = bEchoShown || row.find("# uploadwin 1 0 0") != std::string::npos;
    EXPECT_TRUE(bEchoShown) << ::testing::PrintToString(rows);
}

// In the device property sheet the Nimbus page is the older twin: the
// storage interval chosen there shows as the General page's log interval.
TEST_F(NimbusSetupSheetTest, PropertySheetPassesTheStorageIntervalToTheGeneralPage)
{
    dataSrc.SetDevType(0x10182);
    CDevPropSheet sheet(&dataSrc, nullptr);
    ASSERT_NE(dynamic_cast<CDevNimbusPage*>(sheet.GetDevicePage()), nullptr);
    int nShownInterval = 0;
    responder.ExpectWindow([&](CWnd& window) {
        auto& shown = static_cast<CPropertySheet&>(window);
        shown.SetActivePage(sheet.GetDevicePage());
        CWnd& page = sheet_test::Page(shown);
        EXPECT_EQ(sheet_test::Text(page, CKiv_DevSetup_NimbusPg::IDC_STORAGE_INTERVAL), "01:00");
        CUserInput::Choose(page, CKiv_DevSetup_NimbusPg::IDC_STORAGE_INTERVAL, 13);
        nShownInterval = sheet.GetLogInterval();
        CUserInput::Press(shown, IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(nShownInterval, 7200);
    EXPECT_FALSE(m_sim.HasEvent("OP F1003"));
}

// Update runs the checks of leaving the page before it writes: a value they
// refuse is reported and nothing reaches the sensor.
TEST_F(NimbusSetupSheetTest, UpdateRefusesWhatTheRangeChecksRefuse)
{
    using Pg = CKiv_DevSetup_NimbusPg;
    struct Case {
        const char* name;
        const char* tubeLength;
        BOOL bCalibrate;
        const char* calibration;
        std::vector<CString> messages;
    };
    const std::vector<Case> cases = {
        {"tube too long", "655.01", FALSE, "0", {"Measurement tube length must be between 0.01 and 655 ft."}},
        {"tube too short", "0.009", FALSE, "0", {"Measurement tube length must be between 0.01 and 655 ft."}},
        {"calibration 300", "20", TRUE, "300", {"Calibration value must be between 0 and 300 ft."}},
        {"both at once",
         "0",
         TRUE,
         "-1",
         {"Measurement tube length must be between 0.01 and 655 ft.",
          "Calibration value must be between 0 and 300 ft."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        RunSheet(dataSrc, [&](CWnd& sheet) {
            CWnd& page = sheet_test::Page(sheet);
            CUserInput::Type(page, Pg::IDC_TUBE_LENGTH, c.tubeLength);
            if (c.bCalibrate)
                CUserInput::SetCheck(page, Pg::IDC_CALIBRATE, BST_CHECKED);
            CUserInput::Type(page, Pg::IDC_CALIBRATION, c.calibration);
            CUserInput::Press(page, Pg::IDC_UPDATE);
            CUserInput::Press(sheet, IDCANCEL);
        });
        EXPECT_EQ(responder.MessageTexts(), c.messages);
    }
    EXPECT_FALSE(m_sim.HasEvent("OP F1003")) << ::testing::PrintToString(m_sim.Events());
}

TEST(MAWSPageTest, FailureListNamesEveryFailedItemInBitOrder)
{
    using Pg = CKiv_DevSetup_MAWSPg;
    struct Case {
        int nMask;
        const char* text;
    };
    const Case cases[] = {
        {CMAWSParmSrc::kUpdateAll, ""},
        {CMAWSParmSrc::kUpdateAll & ~CMAWSParmSrc::kUpdateClock,
         "Fail setting the following MAWS parameters:\ntime."},
        {CMAWSParmSrc::kUpdateAll & ~(CMAWSParmSrc::kUpdateAltitude | CMAWSParmSrc::kUpdateClock),
         "Fail setting the following MAWS parameters:\naltitude, time."},
        {CMAWSParmSrc::kUpdateAll & ~CMAWSParmSrc::kUpdateErase,
         "Fail setting the following MAWS parameters:\ndata flash erase."},
        {0,
         "Fail setting the following MAWS parameters:\naltitude, battery capacity, barometer level, QMN "
         "sensitivity, QMS sensitivity, wind direction, time, new configuration, data flash erase."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pg::FailureText(c.nMask), c.text) << c.nMask;
    EXPECT_EQ(Pg::Whole(123.7), 123.0);
    EXPECT_EQ(Pg::Tenths(7.26), 7.2);
}

// The sheet takes the sonde's mode word; the page shows it as the discrete
// mode, and OK stores the box and the offset into the configuration, the
// hidden controls' values included.
TEST_F(InstrumentSetupSheetTest, SondePageStoresDiscreteModeAndOffset)
{
    using Pg = CKiv_DevSetup_SondePg;
    struct Case {
        const char* name;
        BOOL bAdvanced;
        int nMode;
        int nExpectedMode;
        int nExpectedOffset;
    };
    const Case cases[] = {
        {"advanced, box cleared, offset typed", TRUE, 1, 0, 45},
        {"controls hidden: the values read are written back", FALSE, 1, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.GetAppProfile().m_bAdvanceInterface = c.bAdvanced;
        CSondeDataSrc dataSrc;
        dataSrc.createParmSrc();
        dataSrc.SetDevType(0x140000);
        auto& config = *dynamic_cast<CYSISondeConfig*>(dataSrc.GetDevConfig());
        config.SetLoggerAttached(c.nMode);
        config.m_nTimeOffset = 30;
        CKiv2_DevSetupSht sheet(&dataSrc, nullptr);
        EXPECT_EQ(sheet.GetSondeMode(), c.nMode);
        BOOL bVisible = FALSE;
        int nShownCheck = -1;
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& page = sheet_test::Page(window);
            bVisible = page.GetDlgItem(Pg::IDC_DISCRETE)->IsWindowVisible();
            nShownCheck = static_cast<CButton*>(page.GetDlgItem(Pg::IDC_DISCRETE))->GetCheck();
            if (c.bAdvanced) {
                CUserInput::SetCheck(page, Pg::IDC_DISCRETE, BST_UNCHECKED);
                CUserInput::Type(page, Pg::IDC_OFFSET, "45");
            }
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(bVisible, c.bAdvanced);
        EXPECT_EQ(nShownCheck, BST_CHECKED);
        EXPECT_EQ(config.GetMode(), c.nExpectedMode);
        EXPECT_EQ(config.m_nTimeOffset, c.nExpectedOffset);
    }
}
