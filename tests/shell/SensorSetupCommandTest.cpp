// Advanced > Sensor Interface in the program's main window: after the
// supervisor password, StageMax... and APG DO-500... program the sensor
// behind the simulated logger (tests/sim/prog_sim.py with
// tests/sim/stagemax_sim.py, and its DO-500), and Camera... saves the photo
// the simulated camera (tests/sim/camera_sim.py) serves.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "core/ProgramPaths.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "programming/sensor/CSensorProgSht.h"
#include "settings/CAppCfg.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kSensorMenuComNumber = 78;
constexpr int kSensorMenuPasswordId = 1727;
constexpr int kSensorMenuCheckId = 977;

std::string SensorMenuSim(const char* name)
{
    return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + name;
}

std::string SensorMenuText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

class SensorSetupCommandTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
        app->SetSupervisorMode(FALSE);
    }

    // The menu item of the command, checked to sit under Advanced > Sensor
    // Interface with its caption.
    QAction* SensorMenuItem(UINT nID, const char* caption)
    {
        QStringList path;
        QAction* found = menuclicks::FindMenuBarItem(app->GetMainFrame()->m_hWnd, nID, path);
        if (found == nullptr)
            return nullptr;
        EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced > Sensor Interface");
        EXPECT_EQ(found->text().toStdString(), caption);
        return found;
    }

    void AnswerPassword()
    {
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, kSensorMenuPasswordId, "Tide-42");
            CUserInput::Press(window, kSensorMenuCheckId);
        });
    }

    static void ConnectSensor(CSensorProgConnPg& conn, int nLoggerAddr, int nSensorAddr)
    {
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CSensorProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kSensorMenuComNumber - 1)
                CUserInput::Choose(conn, CSensorProgConnPg::IDC_PC_PORT, i);
        CUserInput::Type(conn, CSensorProgConnPg::IDC_LOGGER_ADDR, std::to_string(nLoggerAddr).c_str());
        CUserInput::Type(conn, CSensorProgConnPg::IDC_SENSOR_ADDR, std::to_string(nSensorAddr).c_str());
        CUserInput::Press(conn, CSensorProgConnPg::IDC_CONNECT);
    }
};

TEST_F(SensorSetupCommandTest, StageMaxMenuItemReadsSetsZeroesAndMovesTheSensor)
{
    CSimProcess sensor;
    CSimProcess logger;
    std::string error;
    ASSERT_TRUE(sensor.Start(SensorMenuSim("stagemax_sim.py"), {"--address", "6", "--pressure", "4.5"}, error)) << error;
    ASSERT_TRUE(logger.Start(SensorMenuSim("prog_sim.py"),
                             {"--latency", "1", "--device", "addr=2", "--rs485", sensor.PtyPath()}, error))
        << error;
    CScopedComPort port(kSensorMenuComNumber, logger.PtyPath());
    QAction* item = SensorMenuItem(CMainFrame::ID_STAGEMAX_SETUP, "S&tageMax...");
    ASSERT_NE(item, nullptr);

    AnswerPassword();
    std::string pressureRead;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CStageMaxProgSht&>(window);
        ConnectSensor(sheet.GetConnPage(), 2, 6);
        sheet.SetActivePage(1);
        CStageMaxProgGenPg& gen = sheet.GetGenPage();
        pressureRead = SensorMenuText(gen, CStageMaxProgGenPg::IDC_PRESSURE);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "sensor-stagemax-from-menu.png");
        CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_PRESSURE, BST_CHECKED);
        CUserInput::Type(gen, CStageMaxProgGenPg::IDC_PRESSURE, "1.75");
        CUserInput::Press(gen, CStageMaxProgGenPg::IDC_SET_PRESSURE);
        CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_PRESSURE, BST_CHECKED);
        CUserInput::Press(gen, CStageMaxProgGenPg::IDC_ZERO_PRESSURE);
        CUserInput::SetCheck(gen, CStageMaxProgGenPg::IDC_EDIT_ADDR, BST_CHECKED);
        CUserInput::Type(gen, CStageMaxProgGenPg::IDC_ADDR, "12");
        // Close applies the address.
        CUserInput::Press(sheet, IDOK);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(pressureRead, "4.500");
    EXPECT_TRUE(sensor.HasEvent("PRESSURE 1.75"));
    EXPECT_TRUE(sensor.HasEvent("PRESSURE 0"));
    EXPECT_TRUE(sensor.HasEvent("ADDRESS 12"));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Successfully set StageMax pressure.",
                                                    "Successfully zeroed StageMax pressure."}));
}

TEST_F(SensorSetupCommandTest, APGMenuItemReadsZeroesAndMovesTheTransducer)
{
    CSimProcess logger;
    std::string error;
    ASSERT_TRUE(logger.Start(SensorMenuSim("prog_sim.py"),
                             {"--latency", "1", "--device", "addr=3", "--do500", "1,9.5,18,0.5"}, error))
        << error;
    CScopedComPort port(kSensorMenuComNumber, logger.PtyPath());
    QAction* item = SensorMenuItem(CMainFrame::ID_APG_SETUP, "APG DO-500...");
    ASSERT_NE(item, nullptr);

    AnswerPassword();
    std::string pressureRead;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CAPGProgSht&>(window);
        ConnectSensor(sheet.GetConnPage(), 3, 1);
        sheet.SetActivePage(1);
        CAPGProgGenPg& gen = sheet.GetGenPage();
        pressureRead = SensorMenuText(gen, CAPGProgGenPg::IDC_PRESSURE);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "sensor-apg-from-menu.png");
        CUserInput::SetCheck(gen, CAPGProgGenPg::IDC_EDIT_ZERO, BST_CHECKED);
        CUserInput::Press(gen, CAPGProgGenPg::IDC_ZERO_PRESSURE);
        CUserInput::SetCheck(gen, CAPGProgGenPg::IDC_EDIT_ADDR, BST_CHECKED);
        CUserInput::Type(gen, CAPGProgGenPg::IDC_ADDR, "9");
        CUserInput::Press(sheet, IDOK);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(pressureRead, "9.500");
    EXPECT_TRUE(logger.HasEvent("OP 192 010201"));
    EXPECT_TRUE(logger.HasEvent("OP 192 010509"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Successfully zeroed DO-500 sensor."});
}

TEST_F(SensorSetupCommandTest, CameraMenuItemSavesTheServedPhoto)
{
    const std::string image = (home.Path() / "served.jpg").string();
    ASSERT_EQ(std::system(("convert -size 120x90 plasma:fractal -seed 7 '" + image + "'").c_str()), 0);
    CSimProcess camera;
    std::string error;
    ASSERT_TRUE(camera.Start(SensorMenuSim("camera_sim.py"), {"--image", image}, error)) << error;
    CScopedComPort port(kSensorMenuComNumber, camera.PtyPath());
    QAction* item = SensorMenuItem(CMainFrame::ID_CAMERA_SETUP, "Camera...");
    ASSERT_NE(item, nullptr);

    AnswerPassword();
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CCameraProgSht&>(window);
        ConnectSensor(sheet.GetConnPage(), 0, 0);
        sheet.SetActivePage(1);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "sensor-camera-from-menu.png");
        EXPECT_TRUE(WaitFor([&] { return camera.HasEvent("CMD resume"); }, 30000));
        CUserInput::Press(sheet, IDOK);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    std::vector<std::string> photos;
    for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder().GetString()))
        if (entry.path().filename().string().rfind("LB700Camera_", 0) == 0)
            photos.push_back(entry.path().string());
    ASSERT_EQ(photos.size(), 1u) << DiagText();
    EXPECT_EQ(std::system(("cmp '" + image + "' '" + photos[0] + "'").c_str()), 0);
    EXPECT_EQ(std::system(("identify '" + photos[0] + "' >/dev/null").c_str()), 0);
    EXPECT_NE(DiagText().find("Successfully took photo."), std::string::npos);
}

} // namespace
