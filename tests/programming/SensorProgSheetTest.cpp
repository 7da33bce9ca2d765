// The sensor programming sheets driven as a user does: the StageMax level
// sensor (tests/sim/stagemax_sim.py) and the DO-500 transducer behind the
// simulated logger (tests/sim/prog_sim.py), the serial camera
// (tests/sim/camera_sim.py) and the W850 wave sensor (the libmodbus slave
// of tests/sim/modbus_slave.c) on a PC port.

#include "programming/sensor/CSensorProgSht.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "core/ProgramPaths.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/ModbusSlaveProcess.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SystemPython.h"

#include "programming/logger/CModbusScaleDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSensorSheetCom = 79;

std::string SensorSimScript(const char* name)
{
    return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + name;
}

bool SensorCtrlVisible(CWnd& window, int nID)
{
    CWnd* pCtrl = window.GetDlgItem(nID);
    return pCtrl != nullptr && pCtrl->m_hWnd != nullptr && pCtrl->m_hWnd->isVisible();
}

std::string SensorCtrlText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

// Pumps the event loop until the condition holds or the time is up: the
// sheet's timer and the pages' device waits run meanwhile.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    return quorix_test::WaitUntil(done, timeoutMs);
}

class SensorProgSheetTest : public ::testing::Test {
public:
    CCommTempHome home;

    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        std::filesystem::create_directories(GetTempFolder().GetString());
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The StageMax behind port 7 of the logger at address 1, and the
    // logger's own options.
    void StartLoggerWithStageMax(std::vector<std::string> sensorArgs, std::vector<std::string> loggerArgs = {})
    {
        std::string error;
        ASSERT_TRUE(sensor.Start(SensorSimScript("stagemax_sim.py"), sensorArgs, error)) << error;
        loggerArgs.insert(loggerArgs.end(), {"--rs485", sensor.PtyPath()});
        ASSERT_TRUE(StartProgSim(logger, port, kSensorSheetCom, loggerArgs));
    }

    void StartCamera(std::vector<std::string> args)
    {
        image = std::string(GetTempFolder().GetString()) + "served.jpg";
        ASSERT_EQ(std::system(("convert -size 160x120 gradient:navy-gold -quality 85 '" + image + "'").c_str()), 0);
        args.insert(args.begin(), {"--image", image});
        std::string error;
        ASSERT_TRUE(sensor.Start(SensorSimScript("camera_sim.py"), args, error)) << error;
        port = std::make_unique<CScopedComPort>(kSensorSheetCom, sensor.PtyPath());
    }

    // Chooses the simulator's port, the link kind item, the addresses, and
    // connects.
    static void Connect(CSensorProgConnPg& conn, int nKindItem, int nLoggerAddr, int nSensorAddr)
    {
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CSensorProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kSensorSheetCom - 1)
                CUserInput::Choose(conn, CSensorProgConnPg::IDC_PC_PORT, i);
        CUserInput::Choose(conn, CSensorProgConnPg::IDC_CONNECTION, nKindItem);
        CUserInput::Type(conn, CSensorProgConnPg::IDC_LOGGER_ADDR, std::to_string(nLoggerAddr).c_str());
        CUserInput::Type(conn, conn.IsKindOf(RUNTIME_CLASS(CW850ProgConnPg)) ? CW850ProgConnPg::IDC_W850_ADDR
                                                                             : CSensorProgConnPg::IDC_SENSOR_ADDR,
                         std::to_string(nSensorAddr).c_str());
        CUserInput::Press(conn, CSensorProgConnPg::IDC_CONNECT);
    }

    static void ActivateGen(CSensorProgSht& sheet) { sheet.SetActivePage(1); }

    template <class TSheet>
    void RunSheet(std::function<void(TSheet&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& sheet = static_cast<TSheet&>(window);
            action(sheet);
            if (sheet.GetSafeHwnd() != nullptr)
                CUserInput::Press(sheet, IDOK);
        });
        TSheet sheet;
        sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static void Shot(CWnd& window, const char* name)
    {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, name));
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }
    bool Showed(const std::string& text) const
    {
        for (const std::string& shown : Messages())
            if (shown == text)
                return true;
        return false;
    }

    // The photos the camera page saved in the temporary folder.
    static std::vector<std::string> Photos()
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder().GetString())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("LB700Camera_", 0) == 0)
                found.push_back(entry.path().string());
        }
        return found;
    }
    // Partial photos: an earlier version's "<photo>.part" names and the
    // hidden temporaries of downloads.
    static std::vector<std::string> PartFiles()
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder().GetString())) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".part" || name.rfind(".LB700Camera_", 0) == 0)
                found.push_back(entry.path().string());
        }
        return found;
    }
    // Leaves what a download killed part way leaves: its temporary, which
    // no process holds any more, and an earlier version's part file.
    static void LeaveKilledDownloads()
    {
        const std::string folder = GetTempFolder().GetString();
        const pid_t child = ::fork();
        if (child == 0) {
            CAtomicReplace killed(folder + "/LB700Camera_20100101_000000.jpg");
            ::_exit(killed.Begin() && killed.Write("\xFF\xD8", 2) ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ofstream(folder + "/LB700Camera_20100101_000500.jpg.part") << "\xFF\xD8";
        ASSERT_EQ(PartFiles().size(), 2u);
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sensor;
    CSimProcess logger;
    std::unique_ptr<CScopedComPort> port;
    std::string image;
};

// ------------------------------------------------------------------ the sheets and their connection pages

struct SensorSheetCase {
    const char* caption;
    std::function<void(SensorProgSheetTest&, std::function<void(CSensorProgSht&)>)> run;
    std::vector<std::pair<int, std::string>> kinds;
    const char* genCaption;
    const char* shot;
};

TEST_F(SensorProgSheetTest, EachSheetShowsItsTwoTabsCloseAndItsKindsOfLink)
{
    const std::vector<std::pair<int, std::string>> through = {
        {9, "Through Pelk"},
        {13, "Through 7320-Pelk (Landline Modem)"},
        {21, "Through 7330-Pelk (Cellular)"},
        {17, "Through 7340-Pelk (Radio)"},
        {29, "Through 7350-Pelk (Ethernet)"},
        {31, "Through 7355-Pelk (Wi-Fi)"},
        {35, "Through Kesta80"},
        {37, "Through Kesta80C (Cellular)"},
        {39, "Through Kesta80R (Radio)"}};
    std::vector<std::pair<int, std::string>> w850 = through;
    w850.insert(w850.begin(), {0, "Direct to PC"});
    const SensorSheetCase cases[] = {
        {" StageMax Setup ", [](SensorProgSheetTest& t, auto a) { t.RunSheet<CStageMaxProgSht>(a); }, through,
         "  Configuration  ", "sensor-stagemax-connection.png"},
        {" APG DO-500 Setup ", [](SensorProgSheetTest& t, auto a) { t.RunSheet<CAPGProgSht>(a); }, through,
         "  Configuration  ", "sensor-apg-connection.png"},
        {"Camera Setup ", [](SensorProgSheetTest& t, auto a) { t.RunSheet<CCameraProgSht>(a); },
         {{0, "Direct connect"}}, "  Operation ", "sensor-camera-connection.png"},
        {"W850 Wave Sensor Setup ", [](SensorProgSheetTest& t, auto a) { t.RunSheet<CW850ProgSht>(a); }, w850,
         "  Configuration  ", "sensor-w850-connection.png"},
    };
    for (const SensorSheetCase& c : cases) {
        SCOPED_TRACE(c.caption);
        c.run(*this, [&](CSensorProgSht& sheet) {
            EXPECT_EQ(std::string(sheet.GetTitle().GetString()), c.caption);
            EXPECT_FALSE(SensorCtrlVisible(sheet, IDCANCEL));
            EXPECT_FALSE(SensorCtrlVisible(sheet, IDHELP));
            EXPECT_EQ(SensorCtrlText(sheet, IDOK), "Close");
            ASSERT_EQ(sheet.GetPageCount(), 2);
            EXPECT_EQ(std::string(sheet.GetPage(0)->GetTabCaption().GetString()), "  Connection  ");
            EXPECT_EQ(std::string(sheet.GetPage(1)->GetTabCaption().GetString()), c.genCaption);
            CSensorProgConnPg& conn = sheet.GetSensorConnPage();
            auto* pKinds = static_cast<CComboBox*>(conn.GetDlgItem(CSensorProgConnPg::IDC_CONNECTION));
            ASSERT_EQ(pKinds->GetCount(), static_cast<int>(c.kinds.size()));
            for (int i = 0; i < pKinds->GetCount(); ++i) {
                CString text;
                pKinds->GetLBText(i, text);
                EXPECT_EQ(static_cast<int>(pKinds->GetItemData(i)), c.kinds[i].first);
                EXPECT_EQ(std::string(text.GetString()), c.kinds[i].second);
            }
            EXPECT_EQ(conn.GetFirstHopType(), c.kinds[0].first);
            // The logger's group shows only for a link through a logger.
            EXPECT_EQ(SensorCtrlVisible(conn, CSensorProgConnPg::IDC_LOGGER_ADDR), c.kinds[0].first != 0);
            EXPECT_FALSE(SensorCtrlVisible(conn, CSensorProgConnPg::IDC_RADIO_BASE));
            Shot(sheet, c.shot);
        });
    }
}

TEST_F(SensorProgSheetTest, TheLinkKindSetsNumberPortHandshakeAndTheLoggerGroup)
{
    RunSheet<CStageMaxProgSht>([&](CStageMaxProgSht& sheet) {
        CStageMaxProgConnPg& conn = sheet.GetConnPage();
        EXPECT_EQ(conn.m_nSensorAddr, 250);
        struct KindCase {
            int nItem;
            bool bNumber;
            const char* label;
            bool bCustomize;
            int nHandshake;
            const char* group;
            const char* loggerLabel;
        };
        const KindCase kinds[] = {
            {1, true, "Phone number", true, 2, "Pelk Settings", "Pelk Address"},
            {0, false, "", false, 0, "Pelk Settings", "Pelk Address"},
            {8, false, "", false, 0, "Kesta Settings", "Kesta Address"},
            {3, false, "", false, 0, "Pelk Settings", "Pelk Address"},
            {2, true, "IP Address", false, 0, "Pelk Settings", "Pelk Address"},
        };
        for (const KindCase& k : kinds) {
            SCOPED_TRACE(k.nItem);
            CUserInput::Choose(conn, CSensorProgConnPg::IDC_CONNECTION, k.nItem);
            EXPECT_EQ(SensorCtrlVisible(conn, CSensorProgConnPg::IDC_NUMBER), k.bNumber);
            if (k.bNumber) {
                EXPECT_EQ(SensorCtrlText(conn, CSensorProgConnPg::IDC_NUMBER_LABEL), k.label);
            }
            EXPECT_EQ(SensorCtrlVisible(conn, CSensorProgConnPg::IDC_CUSTOMIZE), k.bCustomize);
            EXPECT_EQ(conn.GetPortInfo().GetHandshake(), k.nHandshake);
            if (k.bCustomize) {
                EXPECT_EQ(conn.GetPortInfo().GetBaudRate(), 9600);
            }
            EXPECT_EQ(SensorCtrlText(conn, CSensorProgConnPg::IDC_LOGGER_GROUP), k.group);
            EXPECT_EQ(SensorCtrlText(conn, CSensorProgConnPg::IDC_LOGGER_LABEL), k.loggerLabel);
        }
        // The cellular link is chosen last, with no address typed.
        CUserInput::Type(conn, CSensorProgConnPg::IDC_NUMBER, "");
        CUserInput::Press(conn, CSensorProgConnPg::IDC_CONNECT);
        EXPECT_FALSE(conn.IsConnected());
        EXPECT_TRUE(Showed("No 'IP Address' specified")) << ::testing::PrintToString(Messages());
    });
}

// A page outside its sheet has no link and no addresses.
TEST_F(SensorProgSheetTest, AGeneralPageOutsideItsSheetIsNotConnected)
{
    CStageMaxProgGenPg stageMax;
    CCameraProgGenPg camera;
    for (CSensorGenPg* pPage : std::vector<CSensorGenPg*>{&stageMax, &camera}) {
        EXPECT_FALSE(pPage->IsConnected());
        EXPECT_EQ(pPage->GetParmSrc(), nullptr);
        EXPECT_EQ(pPage->GetCommOrra(), nullptr);
        EXPECT_EQ(pPage->GetLoggerAddr(), -1);
        EXPECT_EQ(pPage->GetSensorAddr(), -1);
    }
}

// ------------------------------------------------------------------ StageMax

TEST_F(SensorProgSheetTest, StageMaxReadsSetsZeroesAndMovesTheSensorThroughTheLogger)
{
    StartLoggerWithStageMax({"--address", "3", "--id", "4.1", "--firmware", "2.5", "--serial", "77001",
                             "--param", "64=0.5", "--param", "65=1.25", "--param", "81=20", "--pressure", "3.5",
                             "--temperature", "12.25"});
    RunSheet<CStageMaxProgSht>([&](CStageMaxProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 1, 3);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages());
        ActivateGen(sheet);
        CStageMaxProgGenPg& gen = sheet.GetGenPage();
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_ID), "4.1");
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_FIRMWARE), "2.05");
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_SERIAL_NO), "77001");
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_OFFSET), "0.500");
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_SCALE), "1.250");
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_MAX_PRESSURE), "20.000");
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_PRESSURE), "3.500");
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_TEMPERATURE), "12.25");
        Shot(sheet, "sensor-stagemax-configuration.png");

        CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_PRESSURE, BST_CHECKED);
        CUserInput::Type(gen, CStageMaxProgGenPg::IDC_PRESSURE, "2.5");
        CUserInput::Press(gen, CStageMaxProgGenPg::IDC_SET_PRESSURE);
        EXPECT_TRUE(sensor.HasEvent("PRESSURE 2.5"));
        EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_PRESSURE), "2.500") << "re-read after the set";
        EXPECT_FALSE(gen.GetDlgItem(CStageMaxProgGenPg::IDC_SET_PRESSURE)->IsWindowEnabled());

        CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_PRESSURE, BST_CHECKED);
        CUserInput::Press(gen, CStageMaxProgGenPg::IDC_ZERO_PRESSURE);
        EXPECT_TRUE(sensor.HasEvent("PRESSURE 0"));

        CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_ADDR, BST_CHECKED);
        CUserInput::Type(gen, CStageMaxProgGenPg::IDC_ADDR, "249");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_TRUE(sensor.HasEvent("ADDRESS 249"));
        EXPECT_EQ(sheet.GetConnPage().GetSensorAddr(), 249) << "the connection page follows";
        EXPECT_EQ(gen.m_bEditAddr, 0);
    });
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Successfully set StageMax pressure.",
                                                    "Successfully zeroed StageMax pressure."}));
    // Every frame the sensor was sent carries its CRC high byte first
    // (checked by python3-crcmod's CRC-16/MODBUS).
    std::string frames;
    for (const std::string& line : sensor.EventsAfter("REQ "))
        frames += line + " ";
    const std::string check = testpython::Command() + " -c \"import crcmod,sys\nf=crcmod.predefined.mkCrcFun('modbus')\n"
                              "for h in sys.argv[1:]:\n b=bytes.fromhex(h)\n"
                              " assert f(b[:-2])==int.from_bytes(b[-2:],'big'),h\" " + frames;
    EXPECT_EQ(std::system(check.c_str()), 0) << frames;
}

TEST_F(SensorProgSheetTest, StageMaxRefusesBadInputBeforeSendingAnything)
{
    StartLoggerWithStageMax({"--address", "3"});
    RunSheet<CStageMaxProgSht>([&](CStageMaxProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 1, 3);
        ActivateGen(sheet);
        CStageMaxProgGenPg& gen = sheet.GetGenPage();
        struct PressureCase {
            const char* text;
            const char* message;
        };
        const PressureCase pressures[] = {
            {"30.5", "Current Pressure: Out of range.  Please enter a number between 0.000000 and 30.000000."},
            {"-1", "Current Pressure: Out of range.  Please enter a number between 0.000000 and 30.000000."},
            {"deep", "Current Pressure: Please enter a valid number."},
            // Digits followed by more, a blank field and no number at all
            // once passed as 12, nothing or nan.
            {"12 psi", "Current Pressure: Please enter a valid number."},
            {"  ", "Current Pressure: Please enter a valid number."},
            {"nan", "Current Pressure: Please enter a valid number."},
            {"1e29", "Current Pressure: Out of range.  Please enter a number between 0.000000 and 30.000000."},
        };
        for (const PressureCase& p : pressures) {
            responder.ClearMessageBoxes();
            CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_PRESSURE, BST_CHECKED);
            CUserInput::Type(gen, CStageMaxProgGenPg::IDC_PRESSURE, p.text);
            CUserInput::Press(gen, CStageMaxProgGenPg::IDC_SET_PRESSURE);
            EXPECT_EQ(Messages(), std::vector<std::string>{p.message}) << p.text;
        }
        struct AddrCase {
            const char* text;
            const char* message;
        };
        const AddrCase addresses[] = {
            {"250", "Invalid address.  StageMax address must be from 1 to 249."},
            {"0", "Invalid address.  StageMax address must be from 1 to 249."},
            {"3", "Please enter new StageMax address."},
        };
        for (const AddrCase& a : addresses) {
            responder.ClearMessageBoxes();
            CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_ADDR, BST_CHECKED);
            CUserInput::Type(gen, CStageMaxProgGenPg::IDC_ADDR, a.text);
            CUserInput::Press(sheet, ID_APPLY_NOW);
            EXPECT_EQ(Messages(), std::vector<std::string>{a.message}) << a.text;
            EXPECT_EQ(gen.m_bEditAddr, 1) << "the check stays ticked";
        }
        CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_ADDR, BST_UNCHECKED);
    });
    EXPECT_FALSE(sensor.HasEvent("PRESSURE"));
    EXPECT_FALSE(sensor.HasEvent("ADDRESS"));
}

// A sensor that answers with a bad CRC or an exception: the step's texts
// show the failure, the other steps still read.
TEST_F(SensorProgSheetTest, StageMaxFailuresShowInTheirOwnFieldsOnly)
{
    struct FailureCase {
        std::vector<std::string> args;
        const char* id;
        const char* offset;
        const char* pressure;
    };
    const FailureCase failures[] = {
        {{"--bad-crc", "48"}, "???", "0.125", "1.250"},
        {{"--exception", "30:2"}, "3.2", "Unknown", "1.250"},
        {{"--exception", "73:4"}, "3.2", "0.125", "???"},
    };
    for (const FailureCase& f : failures) {
        SCOPED_TRACE(f.args[0] + " " + f.args[1]);
        port.reset();
        logger.Stop();
        sensor.Stop();
        std::vector<std::string> args = f.args;
        args.insert(args.end(), {"--address", "3"});
        StartLoggerWithStageMax(args);
        RunSheet<CStageMaxProgSht>([&](CStageMaxProgSht& sheet) {
            Connect(sheet.GetConnPage(), 0, 1, 3);
            ActivateGen(sheet);
            CStageMaxProgGenPg& gen = sheet.GetGenPage();
            EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_ID), f.id);
            EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_OFFSET), f.offset);
            EXPECT_EQ(SensorCtrlText(gen, CStageMaxProgGenPg::IDC_PRESSURE), f.pressure);
        });
    }
}

// The sensor reports another address than it was reached at: the
// connection page takes the reported one.
TEST_F(SensorProgSheetTest, TheConnectionPageFollowsTheAddressTheStageMaxReports)
{
    StartLoggerWithStageMax({"--address", "3", "--reported-address", "7"});
    RunSheet<CStageMaxProgSht>([&](CStageMaxProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 1, 3);
        ActivateGen(sheet);
        EXPECT_EQ(sheet.GetConnPage().GetSensorAddr(), 7);
        EXPECT_EQ(SensorCtrlText(sheet.GetConnPage(), CSensorProgConnPg::IDC_SENSOR_ADDR), "7");
    });
}

// ------------------------------------------------------------------ APG DO-500

TEST_F(SensorProgSheetTest, TheDO500PageReadsZeroesSwitchesAndMovesTheTransducer)
{
    ASSERT_TRUE(StartProgSim(logger, port, kSensorSheetCom, {"--do500", "4,12.5,21.4,0.25"}));
    RunSheet<CAPGProgSht>([&](CAPGProgSht& sheet) {
        EXPECT_EQ(sheet.GetConnPage().m_nSensorAddr, 1);
        Connect(sheet.GetConnPage(), 0, 1, 4);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages());
        ActivateGen(sheet);
        CAPGProgGenPg& gen = sheet.GetGenPage();
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_PRESSURE), "12.500");
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_TEMPERATURE), "21");
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_ZERO_OFFSET), "0.250");
        EXPECT_EQ(gen.m_bSwitchA, 1) << "the logger reports output A on";
        EXPECT_FALSE(SensorCtrlVisible(gen, CAPGProgGenPg::IDC_FULL_PRESSURE));
        Shot(sheet, "sensor-apg-configuration.png");

        CUserInput::SetCheck(gen, CAPGProgGenPg::IDC_EDIT_ZERO, BST_CHECKED);
        CUserInput::Press(gen, CAPGProgGenPg::IDC_ZERO_PRESSURE);
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_PRESSURE), "0.000") << "read again after the zero";
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_ZERO_OFFSET), "12.500");

        CUserInput::SetCheck(gen, CAPGProgGenPg::IDC_SWITCH_A, BST_UNCHECKED);
        EXPECT_TRUE(logger.HasEvent("SWITCHPWR 1 000001"));

        for (const char* refused : {"248", "4"}) {
            CUserInput::SetCheck(gen, CAPGProgGenPg::IDC_EDIT_ADDR, BST_CHECKED);
            CUserInput::Type(gen, CAPGProgGenPg::IDC_ADDR, refused);
            CUserInput::Press(sheet, ID_APPLY_NOW);
        }
        CUserInput::Type(gen, CAPGProgGenPg::IDC_ADDR, "247");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(sheet.GetConnPage().GetSensorAddr(), 247);
        CUserInput::Press(gen, CAPGProgGenPg::IDC_REFRESH);
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_PRESSURE), "0.000") << "read at the new address";
    });
    const std::vector<std::string> ops = OrraOps(logger, 192);
    EXPECT_NE(std::find(ops.begin(), ops.end(), "040201"), ops.end()) << ::testing::PrintToString(ops);
    EXPECT_NE(std::find(ops.begin(), ops.end(), "0405f7"), ops.end()) << ::testing::PrintToString(ops);
    EXPECT_EQ(std::count_if(ops.begin(), ops.end(), [](const std::string& op) { return op.substr(2, 2) == "05"; }),
              1)
        << "the refused addresses were not sent";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Successfully zeroed DO-500 sensor.",
                                                    "Invalid address.  DO-500 Modbus address must be from 1 to 247.",
                                                    "Please enter new DO-500 Modbus address."}));
}

// A short temperature reply: the pressure read before it shows, the
// temperature and the zero offset after it show "???".
TEST_F(SensorProgSheetTest, ADO500ReadingThatFailsLeavesTheEarlierOnesShown)
{
    ASSERT_TRUE(StartProgSim(logger, port, kSensorSheetCom, {"--do500", "1,7.25,20,0.5", "--do500-short", "1"}));
    RunSheet<CAPGProgSht>([&](CAPGProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 1, 1);
        ActivateGen(sheet);
        CAPGProgGenPg& gen = sheet.GetGenPage();
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_PRESSURE), "7.250");
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_TEMPERATURE), "???");
        EXPECT_EQ(SensorCtrlText(gen, CAPGProgGenPg::IDC_ZERO_OFFSET), "???");
    });
}

// ------------------------------------------------------------------ the hidden Modbus scale key

// Ctrl+Alt+B as the keyboard gives it to a control of the page.
void SensorPressCtrlAltB(CWnd& page, int nFocusID)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("b"));
    QApplication::sendEvent(page.GetDlgItem(nFocusID)->m_hWnd, &press);
}

TEST_F(SensorProgSheetTest, CtrlAltBSendsTheScaleToTheLoggerOnlyWhenConnectedAndConfirmed)
{
    StartLoggerWithStageMax({"--address", "3"});
    RunSheet<CStageMaxProgSht>([&](CStageMaxProgSht& sheet) {
        ActivateGen(sheet);
        // Not connected: the key opens nothing (the responder fails on any window).
        SensorPressCtrlAltB(sheet.GetGenPage(), CStageMaxProgGenPg::IDC_EDIT_ADDR);
        sheet.SetActivePage(0);
        Connect(sheet.GetConnPage(), 0, 1, 3);
        ActivateGen(sheet);
        responder.ExpectWindow([](CWnd& dlg) { CUserInput::Press(dlg, IDCANCEL); });
        SensorPressCtrlAltB(sheet.GetGenPage(), CStageMaxProgGenPg::IDC_EDIT_ADDR);
        responder.ExpectWindow([](CWnd& dlg) {
            CUserInput::Type(dlg, CModbusScaleDlg::IDC_LOW_VALUE, "5");
            CUserInput::Type(dlg, CModbusScaleDlg::IDC_HIGH_VALUE, "5");
            CUserInput::Press(dlg, IDOK);
        });
        SensorPressCtrlAltB(sheet.GetGenPage(), CStageMaxProgGenPg::IDC_EDIT_ADDR);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    });
    EXPECT_EQ(OrraOps(logger, 159).size(), 1u) << "the cancelled dialog sent nothing";
    EXPECT_TRUE(logger.HasEvent("MBSCALE 1 255 5 5 0 65535"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Successfully set Modbus scale."});
}

TEST_F(SensorProgSheetTest, CtrlAltBOnTheCameraPageSendsNothingAndSaysSo)
{
    StartCamera({});
    RunSheet<CCameraProgSht>([&](CCameraProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 0, 0);
        ActivateGen(sheet);
        responder.ExpectWindow([](CWnd& dlg) { CUserInput::Press(dlg, IDOK); });
        SensorPressCtrlAltB(sheet.GetGenPage(), CCameraProgGenPg::IDC_TAKE_PHOTO);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    });
    EXPECT_TRUE(Showed("Fail to set Modbus scale."));
}

// ------------------------------------------------------------------ camera

TEST_F(SensorProgSheetTest, TheCameraPageSavesThePhotoTheCameraServesAtTheFirstTick)
{
    LeaveKilledDownloads();
    StartCamera({"--extra", "7"});
    RunSheet<CCameraProgSht>([&](CCameraProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 0, 0);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages());
        ActivateGen(sheet);
        EXPECT_TRUE(sheet.GetGenPage().GetDlgItem(CCameraProgGenPg::IDC_TAKE_PHOTO)->IsWindowEnabled());
        Shot(sheet, "sensor-camera-operation.png");
        ASSERT_TRUE(PumpUntil([&] { return sensor.HasEvent("CMD resume"); }, 20000)) << shell.diag;
        PumpUntil([&] { return shell.DiagHas("Successfully took photo."); }, 5000);
        // The next photo falls on the next five minutes of the clock.
        const CTime next = sheet.GetGenPage().m_timeNextPhoto;
        EXPECT_EQ((next.GetMinute() * 60 + next.GetSecond()) % 300, 0);
    });
    EXPECT_TRUE(shell.DiagHas("Successfully took photo."));
    const std::vector<std::string> photos = Photos();
    ASSERT_EQ(photos.size(), 1u);
    // Bytes past the announced length are not kept.
    EXPECT_EQ(std::system(("cmp '" + image + "' '" + photos[0] + "'").c_str()), 0);
    EXPECT_EQ(std::system(("identify '" + photos[0] + "' >/dev/null").c_str()), 0);
    EXPECT_TRUE(PartFiles().empty()) << "killed downloads leave nothing for good";
}

// Each failing step: its text in the diagnostic output, the steps after
// it not sent, and no photo left, whole or partial.
TEST_F(SensorProgSheetTest, ACameraStepThatFailsLeavesNoPhoto)
{
    struct CameraFailure {
        std::vector<std::string> args;
        const char* text;
        const char* notSent;
    };
    const CameraFailure failures[] = {
        {{"--bad-header", "reset"}, "Fail to reset camera.", "CMD freeze"},
        {{"--silent", "freeze"}, "Fail to issue 'take photo' command to camera.", "CMD length"},
        {{"--bad-header", "length"}, "Fail to read JPG file size from camera.", "READ"},
        {{"--short", "600"}, "Fail to download JPG file from camera.", "CMD resume"},
        {{"--silent", "read"}, "Fail to download JPG file from camera.", "CMD resume"},
        {{"--bad-header", "resume"}, "Fail to stop taking photo.", "nothing"},
    };
    for (const CameraFailure& f : failures) {
        SCOPED_TRACE(f.text);
        port.reset();
        sensor.Stop();
        shell.diag.clear();
        for (const std::string& photo : Photos())
            std::filesystem::remove(photo);
        StartCamera(f.args);
        RunSheet<CCameraProgSht>([&](CCameraProgSht& sheet) {
            Connect(sheet.GetConnPage(), 0, 0, 0);
            ActivateGen(sheet);
            EXPECT_TRUE(PumpUntil([&] { return shell.DiagHas(f.text); }, 20000)) << shell.diag;
        });
        EXPECT_FALSE(sensor.HasEvent(f.notSent));
        if (std::string(f.notSent) == "CMD resume") {
            EXPECT_TRUE(Photos().empty()) << "a cut-off download leaves no photo";
        }
        EXPECT_TRUE(PartFiles().empty());
    }
}

TEST_F(SensorProgSheetTest, PhotosFallOnTheNextFiveMinutesAndAreNamedByTheirTime)
{
    struct PhotoTimeCase {
        int h, m, s;
        int nextH, nextM, nextS;
    };
    const PhotoTimeCase cases[] = {
        {9, 4, 59, 9, 5, 0}, {9, 5, 0, 9, 10, 0}, {23, 58, 30, 0, 0, 0}, {0, 0, 1, 0, 5, 0},
    };
    for (const PhotoTimeCase& c : cases) {
        const CTime now(2026, 3, 14, c.h, c.m, c.s);
        const CTime next = CCameraProgGenPg::NextPhotoTime(now);
        EXPECT_EQ(next.GetHour(), c.nextH);
        EXPECT_EQ(next.GetMinute(), c.nextM);
        EXPECT_EQ(next.GetSecond(), c.nextS);
    }
    EXPECT_EQ(std::string(CCameraProgGenPg::PhotoFileName(CTime(2026, 3, 14, 9, 4, 59)).GetString()),
              "LB700Camera_20260314_090459.jpg");
}

// ------------------------------------------------------------------ W850

class W850SheetTest : public SensorProgSheetTest {
protected:
    // The W850 on the PC port at 19200 baud: address 5, its id, firmware
    // 1.23 and sampling frequency code 2.
    void StartW850(const char* deviceIdHigh, const char* deviceIdLow)
    {
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        ASSERT_TRUE(slave.Start({pair.EndB(), "5", "19200", "--start", "4096", "5", "--start", "4103", deviceIdHigh,
                                 deviceIdLow, "--start", "4105", "0", "123", "--start", "12288", "2"},
                                error))
            << error;
        port = std::make_unique<CScopedComPort>(kSensorSheetCom, pair.EndA());
    }

    CPtyPair pair;
    CModbusSlaveProcess slave;
};

TEST_F(W850SheetTest, TheW850SheetReadsTheSensorDirectlyAndWritesItsFrequency)
{
    StartW850("16", "276");
    std::string output;
    RunSheet<CW850ProgSht>([&](CW850ProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 0, 5);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(sheet.GetConnPage().GetPortInfo().GetBaudRate(), 19200);
        ActivateGen(sheet);
        CW850ProgGenPg& gen = sheet.GetGenPage();
        EXPECT_EQ(SensorCtrlText(gen, CW850ProgGenPg::IDC_ID), "0x00100114 (W850 Wave Sensor)");
        EXPECT_EQ(SensorCtrlText(gen, CW850ProgGenPg::IDC_FIRMWARE), "V1.23");
        EXPECT_EQ(SensorCtrlText(gen, CW850ProgGenPg::IDC_HARDWARE), "Rev1");
        EXPECT_EQ(SensorCtrlText(gen, CW850ProgGenPg::IDC_FREQUENCY), "4 Hz (17 min)");
        EXPECT_FALSE(SensorCtrlVisible(gen, CW850ProgGenPg::IDC_SWITCH_A)) << "no logger on a direct link";
        Shot(sheet, "sensor-w850-configuration.png");

        for (const char* refused : {"249", "253", "5"}) {
            CUserInput::SetCheck(gen, CW850ProgGenPg::IDC_EDIT_ADDR, BST_CHECKED);
            CUserInput::Type(gen, CW850ProgGenPg::IDC_ADDR, refused);
            CUserInput::Press(sheet, ID_APPLY_NOW);
        }
        CUserInput::SetCheck(gen, CW850ProgGenPg::IDC_EDIT_ADDR, BST_UNCHECKED);
        CUserInput::SetCheck(gen, CW850ProgGenPg::IDC_EDIT_SENSOR, BST_CHECKED);
        CUserInput::Choose(gen, CW850ProgGenPg::IDC_FREQUENCY, 4);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(gen.m_bEditSensor, 0) << ::testing::PrintToString(Messages());
        output = slave.ReadOutput(2000);
    });
    EXPECT_NE(output.find("REGS 12288 0004"), std::string::npos) << output;
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Successfully openned connection to device.  Click 'Configuration' tab to read Z-Node "
                              "FR/Ax-RS485 adapter setting.",
                              "Invalid address.  Modbus address must be from 1 to 248.",
                              "Invalid address.  Modbus address must be from 1 to 248.", "Same Modbus address."}));
    // Close keeps the link for the next time the sheet opens.
    EXPECT_EQ(GetAppProfile().m_nLastW850MosbusAddr, 5);
    EXPECT_EQ(GetAppProfile().m_nLastW850Conn, 0);
}

TEST_F(W850SheetTest, AnotherSensorShowsUnknownAndNoFrequency)
{
    StartW850("16", "277");
    RunSheet<CW850ProgSht>([&](CW850ProgSht& sheet) {
        Connect(sheet.GetConnPage(), 0, 0, 5);
        ActivateGen(sheet);
        CW850ProgGenPg& gen = sheet.GetGenPage();
        EXPECT_EQ(SensorCtrlText(gen, CW850ProgGenPg::IDC_ID), "0x00100115 (Unknown)");
        EXPECT_FALSE(SensorCtrlVisible(gen, CW850ProgGenPg::IDC_FREQUENCY));
    });
    EXPECT_TRUE(shell.DiagHas("Skip reading"));
}

// Through the logger: the same registers behind its RS-485 port, and the
// logger's switched power output A read and shown.
TEST_F(W850SheetTest, TheW850BehindALoggerShowsTheLoggersSwitchedPower)
{
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    ASSERT_TRUE(slave.Start({pair.EndB(), "5", "19200", "--start", "4096", "5", "--start", "4103", "16", "276",
                             "--start", "4105", "0", "210", "--start", "12288", "1"},
                            error))
        << error;
    ASSERT_TRUE(StartProgSim(logger, port, kSensorSheetCom, {"--rs485", pair.EndA()}));
    RunSheet<CW850ProgSht>([&](CW850ProgSht& sheet) {
        Connect(sheet.GetConnPage(), 1, 1, 5);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(sheet.GetConnPage().GetFirstHopType(), 9);
        EXPECT_EQ(sheet.GetConnPage().GetPortInfo().GetBaudRate(), 9600);
        ActivateGen(sheet);
        CW850ProgGenPg& gen = sheet.GetGenPage();
        EXPECT_EQ(SensorCtrlText(gen, CW850ProgGenPg::IDC_FIRMWARE), "V2.10") << shell.diag;
        EXPECT_EQ(SensorCtrlText(gen, CW850ProgGenPg::IDC_FREQUENCY), "2 Hz (34 min)");
        EXPECT_TRUE(SensorCtrlVisible(gen, CW850ProgGenPg::IDC_SWITCH_A));
        EXPECT_EQ(gen.m_bSwitchA, 1);
        CUserInput::SetCheck(gen, CW850ProgGenPg::IDC_SWITCH_A, BST_UNCHECKED);
    });
    EXPECT_TRUE(logger.HasEvent("SWITCHPWR 1 000001"));
}

// Reopened, the sheet restores the link, addresses and COM port that Close
// kept.
TEST_F(W850SheetTest, TheW850SheetRestoresItsLastLink)
{
    CAppProfile& profile = GetAppProfile();
    profile.m_nLastW850Conn = 21;
    profile.m_strLastW850IPAddr = "10.1.2.3";
    profile.m_nLastW850IPPort = 4001;
    profile.m_nLastW850MosbusAddr = 17;
    profile.m_nLastW850PelkAddr = 4;
    RunSheet<CW850ProgSht>([&](CW850ProgSht& sheet) {
        CW850ProgConnPg& conn = sheet.GetConnPage();
        EXPECT_EQ(conn.GetFirstHopType(), 21);
        EXPECT_EQ(SensorCtrlText(conn, CSensorProgConnPg::IDC_NUMBER), "10.1.2.3");
        EXPECT_EQ(SensorCtrlText(conn, CSensorProgConnPg::IDC_IP_PORT), "4001");
        EXPECT_EQ(SensorCtrlText(conn, CW850ProgConnPg::IDC_W850_ADDR), "17");
        EXPECT_EQ(SensorCtrlText(conn, CSensorProgConnPg::IDC_LOGGER_ADDR), "4");
        EXPECT_EQ(conn.GetPortInfo().GetBaudRate(), 9600);
        CUserInput::Choose(conn, CSensorProgConnPg::IDC_CONNECTION, 0);
        EXPECT_EQ(conn.GetPortInfo().GetBaudRate(), 19200);
        EXPECT_FALSE(SensorCtrlVisible(conn, CSensorProgConnPg::IDC_LOGGER_ADDR));
        CUserInput::Type(conn, CW850ProgConnPg::IDC_W850_ADDR, "33");
    });
    EXPECT_EQ(profile.m_nLastW850Conn, 0);
    EXPECT_EQ(profile.m_nLastW850MosbusAddr, 33);
}

} // namespace
