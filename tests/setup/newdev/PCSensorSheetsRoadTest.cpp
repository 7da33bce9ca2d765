// Three instruments wired to this computer's COM ports, added as a user
// adds them in the running program: Project > Setup Device Wizard, the
// Sensor step, the computer device highlighted, each instrument picked and
// its sheet filled in: the WXT510 (played by tests/sim/wxt_sim.py) and the
// DF868 (df868_sim.py), both logged by the program, and the Thalimedes
// (ott_sim.py) wired directly over RS-232 at a baud rate the user chose.
// Project > Interrogate All stores samples of all three; Property on the
// Thalimedes opens its sheet on a copy that keeps the chosen baud rate;
// the project closed and opened again keeps the three and their settings.

#include "DeviceRoadSupport.h"

#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/support/Screenshot.h"

#include "comm/CCommPortInfo.h"
#include "core/CTimeStampData.h"
#include "datasrc/CScheduler.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupDirectPCSensorPg.h"
#include "setup/CPCComPortBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kPCRoadComputer = 0x002D0000;
constexpr DWORD kPCRoadWXT510 = 0x00130001;
constexpr DWORD kPCRoadDF868 = 0x001C0000;
constexpr DWORD kPCRoadThalimedes = 0x00120001;
constexpr int kPCRoadWXTCom = 3;
constexpr int kPCRoadDF868Com = 4;
constexpr int kPCRoadThaliCom = 5;
// The port settings dialog's baud list and its OK button.
constexpr int kPCRoadBaudList = 1030;
constexpr int kPCRoadSettingsOK = 977;

constexpr const char* kPCRoadDF868Fixture = R"({
  "id": 868001, "model": "DF868", "flow_channels": 1, "channels": [["CH1", "Pipe 1"]],
  "codes": {"0/1": {"short": "VEL", "long": "Velocity", "third": "m/s", "scale": 2},
            "0/2": {"short": "VOLUM", "long": "Volumetric", "third": "m3/h", "scale": 1}},
  "values": {"0/1": 1234, "0/2": 567}
})";

int ComboItemOf(CWnd& window, int nID, const char* text)
{
    auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(nID));
    for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i) {
        CString item;
        pCombo->GetLBText(i, item);
        if (item == text)
            return i;
    }
    ADD_FAILURE() << "no item " << text << " in " << nID;
    return 0;
}

CString PCRoadText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

class PCSensorSheetsRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        const CTime today = CTime::GetCurrentTime();
        const std::string day = today.Format("%Y-%m-%d").GetString();
        const fs::path thaliFixture = home.Path() / "thalimedes.json";
        // Two quarter hours of today in feet: 20.00 and 20.01.
        std::ofstream(thaliFixture) << "{\"thali\": {\"name\": \"RIVER\", \"unit\": 2, \"level\": 1234, "
                                       "\"decimals\": 2, \"k25\": \""
                                    << day << "\"}, \"log\": {\"1\": [{\"date\": \"" << day
                                    << "\", \"hex\": \"" << ThaliTodayHex(today) << "\"}]}}";
        const fs::path df868Fixture = home.Path() / "df868.json";
        std::ofstream(df868Fixture) << kPCRoadDF868Fixture;
        UseShortOttTimings();
        std::string error;
        ASSERT_TRUE(df868.Start(QUORIX_SOURCE_DIR "/tests/sim/df868_sim.py", {"--fixture", df868Fixture.string()},
                                error))
            << error;
        df868Port = std::make_unique<CScopedComPort>(kPCRoadDF868Com, df868.PtyPath());
        ASSERT_TRUE(thali.Start(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py",
                                {"--kind", "thalimedes", "--fixture", thaliFixture.string()}, error))
            << error;
        thaliPort = std::make_unique<CScopedComPort>(kPCRoadThaliCom, thali.PtyPath());
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py",
                                                {"--mode", "rs232", "--value", "Ta=18.75", "--value", "Pa=1002.5"},
                                                kPCRoadWXTCom, MakeComputerProject("Computer.qpr")));
    }

    static std::string ThaliTodayHex(const CTime& day)
    {
        const int bytes[] = {0xFF, day.GetYear() % 100, day.GetMonth(), day.GetDay(), 0, 0, 0, 0, 9, 0, 2, 0xFE,
                             0x07, 0xD0, 0x01};
        std::string hex;
        char two[3];
        for (int b : bytes) {
            std::snprintf(two, sizeof two, "%02x", b);
            hex += two;
        }
        return hex;
    }

    // A project of one site that holds the computer device alone.
    fs::path MakeComputerProject(const char* name)
    {
        const fs::path path = UsersFolder() / name;
        CQuorixDoc project;
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName("Station");
        auto* pComputer = new CKiv_DevNode(kPCRoadComputer, 1);
        pComputer->SetName("Computer");
        pComputer->SetDataSrcIdx(-1);
        pSite->AddDevNode(pComputer);
        project.m_SiteArray.Add(pSite);
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    CKiv_DevNode& Computer() { return *doc->m_SiteArray.GetSiteAt(0)->GetDev(0); }

    // The sheet: the sensor's COM port chosen, then sheetAction, then OK.
    static CScriptedResponder::WindowAction FillSheet(const char* port, std::function<void(CWnd&, CWnd&)> sheetAction,
                                                      std::string shot)
    {
        return [port, sheetAction, shot](CWnd& window) {
            CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
            CUserInput::Choose(page, CPCComPortBlock::IDC_PORT, ComboItemOf(page, CPCComPortBlock::IDC_PORT, port));
            if (sheetAction)
                sheetAction(window, page);
            quorix_test::SaveScreenshot(window.m_hWnd, QString::fromStdString("pcsensors-" + shot + ".png"));
            CUserInput::Press(window, ID_WIZFINISH);
        };
    }

    // Project > Setup Device Wizard, on to the Sensor step, each sensor
    // added to the computer under its name, then Close.
    void AddSensorsThroughWizard()
    {
        responder.ExpectWindow([this](CWnd& window) {
            for (int i = 0; i < 3; ++i)
                CUserInput::Press(window, ID_WIZNEXT);
            auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sensorPg);
            CKiv2_ProjSetup_SensorPg& page = sheet.m_sensorPg;
            const auto add = [&](DWORD dwNID, const char* name, CScriptedResponder::WindowAction fill) {
                projectmaptest::ClickDevice(page, *doc, Computer());
                CUserInput::Type(page, CKiv2_ProjSetup_BasePg::IDC_NAME, name);
                projectmaptest::PickDevice(page, dwNID);
                responder.ExpectWindow(std::move(fill));
                CUserInput::Press(page, CKiv2_ProjSetup_BasePg::IDC_ADD);
            };
            add(kPCRoadWXT510, "Roof WXT", FillSheet("COM3", nullptr, "wxt510"));
            add(kPCRoadDF868, "Intake flow", FillSheet("COM4", nullptr, "df868"));
            // The Thalimedes on RS-232 at 9600 baud, through "...".
            add(kPCRoadThalimedes, "River level",
                FillSheet("COM5",
                          [this](CWnd&, CWnd& sheetPage) {
                              responder.ExpectWindow([](CWnd& dialog) {
                                  CUserInput::Choose(dialog, kPCRoadBaudList,
                                                     ComboItemOf(dialog, kPCRoadBaudList, "9600"));
                                  CUserInput::Press(dialog, kPCRoadSettingsOK);
                              });
                              CUserInput::Choose(sheetPage, CKiv2_SetupDirectPCSensorPg::IDC_LINK_KIND, 0);
                              CUserInput::Press(sheetPage, CPCComPortBlock::IDC_PORT_SETTINGS);
                          },
                          "thalimedes"));
            quorix_test::SaveScreenshot(window.m_hWnd, "pcsensors-wizard.png");
            CUserInput::Press(window, IDCANCEL);
        });
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static void MakeLogDue(CBaseDataSrc& dataSrc)
    {
        auto* pLog = dynamic_cast<CScheduler*>(dataSrc.GetLogSchedule());
        ASSERT_NE(pLog, nullptr);
        const long long nInterval = dataSrc.GetLogInterval();
        pLog->CalcNextTimeAt(CTime(static_cast<__time64_t>(std::time(nullptr) - 2 * nInterval)), 0);
        ASSERT_TRUE(pLog->IsDue(CTime::GetCurrentTime()))
            << "kind " << pLog->GetKind() << " period " << pLog->GetPeriod() << " interval " << nInterval;
    }

    std::vector<double> StoredValues(int nDevice)
    {
        std::vector<double> values;
        for (int i = 0; i < doc->GetDataSrc(nDevice)->GetParmObjCount(); ++i)
            values.push_back(StoredLast(nDevice, i).GetValue());
        return values;
    }

    static bool HasNear(const std::vector<double>& values, double value)
    {
        for (double v : values) {
            if (std::fabs(v - value) < 1e-4)
                return true;
        }
        return false;
    }

    // Property on the Thalimedes through the main window; the sheet's
    // description is read and OK pressed.
    CString PropertyOfThalimedes()
    {
        CString description;
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
            description = PCRoadText(page, CPCComPortBlock::IDC_PORT_DESC);
            quorix_test::SaveScreenshot(window.m_hWnd, "pcsensors-thalimedes-property.png");
            CUserInput::Press(window, ID_WIZFINISH);
        });
        CKiv2_SiteTreeAddr& selected = doc->m_SelItemAddr;
        selected.m_nSiteIdx = 0;
        selected.m_nDevIdx = 0;
        selected.m_nSensorIdx = 2;
        selected.m_nParmIdx = -1;
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdProperty, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return description;
    }

    CSimProcess df868;
    CSimProcess thali;
    std::unique_ptr<CScopedComPort> df868Port;
    std::unique_ptr<CScopedComPort> thaliPort;
};

TEST_F(PCSensorSheetsRoadTest, AddedThroughTheirSheetsInterrogatedAndKept)
{
    ASSERT_NO_FATAL_FAILURE(AddSensorsThroughWizard());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages()) << DiagText();
    ASSERT_EQ(Computer().GetChildCount(), 3) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 3);
    const CKiv_DevLibNode& thaliEntry = Computer().GetChild(2)->GetLibNode();
    EXPECT_EQ(thaliEntry.GetCurPortInfo().GetBaudRate(), 9600);
    EXPECT_EQ(thaliEntry.GetCurPortInfo().GetPortIndex(), kPCRoadThaliCom - 1);
    EXPECT_EQ(Computer().GetChild(2)->GetCommOption().GetConnection(0)->GetType(),
              CKiv2_SetupDirectPCSensorPg::kDirectHop);
    EXPECT_EQ(doc->GetDataSrc(0)->GetPortInfo()->GetBaudRate(), 19200);
    EXPECT_EQ(doc->GetDataSrc(1)->GetPortInfo()->GetBaudRate(), 9600);
    EXPECT_EQ(doc->GetDataSrc(2)->GetPortInfo()->GetBaudRate(), 9600);

    // Interrogate All, the two logged sensors' logs due: all three store.
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(*doc->GetDataSrc(0)));
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(*doc->GetDataSrc(1)));
    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    const std::vector<double> weather = StoredValues(0);
    EXPECT_TRUE(HasNear(weather, 1002.5)) << ::testing::PrintToString(weather) << DiagText();
    EXPECT_TRUE(HasNear(weather, 18.75)) << ::testing::PrintToString(weather);
    EXPECT_NEAR(StoredLast(1, 0).GetValue(), 12.34, 1e-4) << DiagText();
    EXPECT_NEAR(StoredLast(2, 0).GetValue(), 20.01, 1e-6) << DiagText();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "pcsensors-interrogated.png");

    // Property keeps the Thalimedes' port settings, then the project is
    // saved and opened again.
    EXPECT_EQ(PropertyOfThalimedes(), "COM5, 9600 baud, N81, None");
    EXPECT_EQ(Computer().GetChild(2)->GetLibNode().GetCurPortInfo().GetBaudRate(), 9600);
    EXPECT_EQ(doc->GetDataSrc(2)->GetPortInfo()->GetBaudRate(), 9600);
    ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
    ASSERT_NE(Reopen(), nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 3);
    ASSERT_EQ(Computer().GetChildCount(), 3);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.emplace_back(Computer().GetChild(i)->GetDisplayName().GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"Roof WXT", "Intake flow", "River level"}));
    EXPECT_EQ(Computer().GetChild(2)->GetLibNode().GetCurPortInfo().GetBaudRate(), 9600);
    EXPECT_EQ(doc->GetDataSrc(2)->GetPortInfo()->GetBaudRate(), 9600);
    EXPECT_NEAR(StoredLast(2, 0).GetValue(), 20.01, 1e-6);
}

} // namespace
