// Advanced > Pelk > Code Update Pelk-V2... in the program's main window:
// behind the supervisor password it opens the Pelk-V2 update, which sends
// a firmware (with its CRC file), a script and a configuration file to the
// simulated Pelk-V2 of tests/sim/orra_sim.py; the logger reports each file
// equal to what it received (zlib's CRC-32) and keeps it, and restarts
// after the firmware.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CMenu.h"
#include "programming/firmware/CCodeUpdateV2Dlg.h"
#include "settings/CAppCfg.h"
#include "shell/UnavailableCommands.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kV2CommandComNumber = 78;
constexpr int kV2CommandPasswordId = 1727;
constexpr int kV2CommandCheckId = 977;

std::vector<char> V2CommandBytes(size_t nCount, unsigned nSeed)
{
    std::vector<char> bytes(nCount);
    unsigned value = nSeed;
    for (char& byte : bytes) {
        value = value * 69069U + 1U;
        byte = static_cast<char>(value >> 24);
    }
    return bytes;
}

void V2CommandWrite(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> V2CommandRead(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CodeUpdateV2CommandTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
        app->SetSupervisorMode(FALSE);
    }

    QAction* MenuItem(UINT nID, QStringList& path)
    {
        return menuclicks::FindMenuBarItem(app->GetMainFrame()->m_hWnd, nID, path);
    }
};

TEST_F(CodeUpdateV2CommandTest, FirmwareScriptAndConfigurationReachTheLoggerEqual)
{
    EXPECT_EQ(FindUnavailableCommand(CMainFrame::ID_CODE_UPDATE_V2), nullptr);
    const fs::path folder = home.Path() / "FirmwareUpdate" / "V2";
    const fs::path received = home.Path() / "received";
    fs::create_directories(folder);
    const std::vector<char> firmware = V2CommandBytes(1500, 1);
    const std::vector<char> crc = V2CommandBytes(8, 2);
    const std::vector<char> script = V2CommandBytes(640, 3);
    const std::vector<char> config = V2CommandBytes(333, 4);
    V2CommandWrite(folder / "LB700.BIN", firmware);
    V2CommandWrite(folder / "LB700.CRC", crc);
    std::ofstream(folder / "LB700.VER") << "; Pelk-V2 release\n3.02.1\n";
    V2CommandWrite(folder / "Tide.lua", script);
    V2CommandWrite(folder / "Station.ini", config);

    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/orra_sim.py",
                          {"--latency", "1", "--device", "addr=6,id=1300,model=301,xferdir=" + received.string()},
                          error))
        << error;
    CScopedComPort port(kV2CommandComNumber, sim.PtyPath());
    CCommPortInfo portInfo;
    portInfo.SetDefaultsLogger(kV2CommandComNumber - 1);
    const CCommOption direct;
    ASSERT_TRUE(SaveDefCommOpt(portInfo, &direct));

    QStringList path;
    QAction* item = MenuItem(CMainFrame::ID_CODE_UPDATE_V2, path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Code &Update Pelk-V2...");
    EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced > &Pelk");

    responder.ExpectWindow([](CWnd& window) {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "code-update-v2-password.png"));
        CUserInput::Type(window, kV2CommandPasswordId, "Tide-42");
        CUserInput::Press(window, kV2CommandCheckId);
    });
    std::vector<std::string> statuses;
    responder.ExpectWindow([&](CWnd& window) {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "code-update-v2-opened.png"));
        const char* shots[] = {"code-update-v2-firmware-sent.png", "code-update-v2-script-sent.png",
                               "code-update-v2-config-sent.png"};
        const fs::path files[] = {folder / "LB700.BIN", folder / "Tide.lua", folder / "Station.ini"};
        CUserInput::Type(window, CCodeUpdateDlg::IDC_LOGGER_ADDR, "6");
        for (int i = 0; i < 3; ++i) {
            CUserInput::Type(window, CCodeUpdateDlg::IDC_FILE, files[i].c_str());
            CUserInput::Press(window, CCodeUpdateDlg::IDC_UPDATE);
            CString text;
            window.GetDlgItem(CCodeUpdateDlg::IDC_STATUS)->GetWindowText(text);
            statuses.emplace_back(text.GetString());
            EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, shots[i]));
        }
        CUserInput::Press(window, CCodeUpdateDlg::IDC_CLOSE);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(statuses, std::vector<std::string>(3, "Success!"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Done!"});

    for (const char* name : {"LB700.BIN", "LB700.CRC", "\\scripts\\Tide.lua", "\\SYSCONF\\Station.ini"})
        EXPECT_TRUE(sim.HasEvent(std::string("ENDXFER 6 ") + name + " OK")) << name;
    EXPECT_EQ(V2CommandRead(received / "LB700.BIN"), firmware);
    EXPECT_EQ(V2CommandRead(received / "LB700.CRC"), crc);
    EXPECT_EQ(V2CommandRead(received / "scripts" / "Tide.lua"), script);
    EXPECT_EQ(V2CommandRead(received / "SYSCONF" / "Station.ini"), config);
    EXPECT_EQ(sim.CountEvents("WARMBOOT 6"), 1) << "the restart follows the firmware only";
    EXPECT_TRUE(Contains(DiagText(), "Successfully transfered firmware files.")) << DiagText();
    EXPECT_TRUE(Contains(DiagText(), "Cmd: PelkFileName='\\scripts\\Tide.lua'; FileLen=640")) << DiagText();
}

} // namespace
