// Advanced > Pelk > Code Update... in the program's main window: after the
// supervisor password the firmware update wizard updates the simulated
// logger (tests/sim/pelk_sim.py with its boot loader, pelk_boot.py) from the
// newest container of the firmware folder. Cancelled at page 5, the logger
// stays in its boot loader; the next run resumes with the same image, and
// the logger then runs it and reports the new version.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "programming/firmware/CCodeUpdateDlg.h"
#include "programming/firmware/CCodeUpdateSht.h"
#include "programming/firmware/RunCodeUpdate.h"
#include "settings/CAppCfg.h"
#include "settings/CBaseProfile.h"
#include "settings/FirmwareHistory.h"
#include "tests/comm/FirmwareImageMaker.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCodeUpdateMenuComNumber = 79;
constexpr int kCodeUpdateMenuPasswordId = 1727;
constexpr int kCodeUpdateMenuCheckId = 977;
constexpr int kCodeUpdateMenuAddr = 3;
constexpr int kCodeUpdateMenuWaitMs = 10000;

class PelkCodeUpdateCommandTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        // The program's waits run the event loop, as they do in the
        // program: the Cancel button stays live during the update.
        AfxSetMessagePump(&pump);
        ASSERT_TRUE(Start({"/nodoc"}));
        ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
        WriteContainer();
    }

    std::string FlashPath() const { return (home.Path() / "flash.bin").string(); }

    void StartLogger(const std::string& fields)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                              {"--latency", "0", "--device", "addr=3,verat=0x40,flash=" + FlashPath() + "," + fields},
                              error))
            << error;
        port = std::make_unique<CScopedComPort>(kCodeUpdateMenuComNumber, sim.PtyPath());
    }

    // MPU_PELK_061601.HEX: 6.16.01 for loggers up to 6.16.00 on the Mega128,
    // ten pages of random bytes with the version where the simulated
    // logger reads it.
    void WriteContainer()
    {
        auto bytes = fwimage::RandomBytes(2600, 9);
        bytes[0x40] = 616 & 0xFF;
        bytes[0x41] = 616 >> 8;
        bytes[0x42] = 1;
        const std::string bin = (home.Path() / "image.bin").string();
        const std::string hex = (home.Path() / "image.hex").string();
        fwimage::WriteBytes(bin, bytes);
        std::string error;
        ASSERT_TRUE(fwimage::MakeHex(bin, hex, fwimage::HexTool::SrecCat, 0, error)) << error;
        fs::create_directories(home.Path() / "FirmwareUpdate");
        std::ofstream(home.Path() / "FirmwareUpdate" / "MPU_PELK_061601.HEX", std::ios::binary)
            << fwimage::Container({"61601 0 61600 169758"}, {fwimage::ReadText(hex)});
    }

    QAction* MenuItem(UINT nID, QStringList& path)
    {
        return menuclicks::FindMenuBarItem(app->GetMainFrame()->m_hWnd, nID, path);
    }

    void AnswerPassword()
    {
        app->SetSupervisorMode(FALSE);
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, kCodeUpdateMenuPasswordId, "Tide-42");
            CUserInput::Press(window, kCodeUpdateMenuCheckId);
        });
    }

    static void Shot(CWnd& window, const std::string& name)
    {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, name.c_str()));
    }

    // Page 1 takes the simulator's port and the address; Next, then Next
    // on page 2 runs the update. duringRun is called every 20 ms while it
    // runs.
    void RunWizardFromMenu(const std::string& shotPrefix, const std::function<void(CCodeUpdateSht&)>& duringRun)
    {
        QStringList path;
        QAction* item = MenuItem(CMainFrame::ID_PELK_CODE_UPDATE, path);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced > &Pelk");
        EXPECT_EQ(item->text().toStdString(), "Code &Update...");
        AnswerPassword();
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CCodeUpdateSht&>(window);
            CCodeUpdatePg1& page = sheet.m_page1;
            auto* pPorts = static_cast<CComboBox*>(page.GetDlgItem(CCodeUpdatePg1::IDC_PC_PORT));
            for (int i = 0; i < pPorts->GetCount(); ++i)
                if (static_cast<int>(pPorts->GetItemData(i)) == kCodeUpdateMenuComNumber - 1)
                    CUserInput::Choose(page, CCodeUpdatePg1::IDC_PC_PORT, i);
            CUserInput::Type(page, CCodeUpdatePg1::IDC_LOGGER_ADDR, std::to_string(kCodeUpdateMenuAddr).c_str());
            Shot(sheet, shotPrefix + "-connection.png");
            CUserInput::Press(sheet, ID_WIZNEXT);
            Shot(sheet, shotPrefix + "-update.png");
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, [&] { duringRun(sheet); });
            timer.start(20);
            CUserInput::Press(sheet, ID_WIZNEXT);
            timer.stop();
            if (sheet.GetSafeHwnd() != nullptr && sheet.IsWindowVisible()) {
                Shot(sheet, shotPrefix + "-done.png");
                CUserInput::Press(sheet, ID_WIZFINISH);
            }
        });
        item->trigger();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static CDWordRecord Profile()
    {
        CDWordRecord record;
        EXPECT_TRUE(ReadCurrentFirmwareUpdate(record));
        return record;
    }

    // The logger's identification over a link of the test's own: device
    // id, version word and build.
    bool AskLogger(WORD& nDeviceId, WORD& nVersionWord, WORD& nBuild)
    {
        CCommPortInfo info;
        info.SetPortIndex(kCodeUpdateMenuComNumber - 1);
        info.SetBaudRate(9600);
        CCommOption chain;
        CCommKorvane comm;
        if (!OpenCommLink(&comm, &chain, info, nullptr))
            return false;
        WORD nHardware = 0;
        int nAddress = kCodeUpdateMenuAddr;
        const BOOL bRead = comm.RdDeviceID(nDeviceId, nVersionWord, nBuild, nHardware, nAddress);
        comm.Close();
        return bRead != FALSE;
    }

    void TearDown() override
    {
        QuorixAppTest::TearDown();
        AfxSetMessagePump(nullptr);
    }

    CQtMessagePump pump;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

} // namespace

TEST_F(PelkCodeUpdateCommandTest, CancelledAtPageFiveThenResumedWithTheSameImage)
{
    StartLogger("model=615,ver=7/3");
    bool bCancelled = false;
    RunWizardFromMenu("code-update-menu-cancelled", [&](CCodeUpdateSht& sheet) {
        if (bCancelled || !sim.HasEvent("BOOT PROG 3 5"))
            return;
        bCancelled = true;
        Shot(sheet, "code-update-menu-running.png");
        CUserInput::Press(sheet, IDCANCEL);
    });
    ASSERT_TRUE(bCancelled) << ::testing::PrintToString(Messages()) << ::testing::PrintToString(sim.Events());
    EXPECT_TRUE(std::find(Messages().begin(), Messages().end(), "User canceled!") != Messages().end())
        << ::testing::PrintToString(Messages());
    EXPECT_FALSE(sim.HasEvent("BOOT RUN"));
    EXPECT_FALSE(sim.HasEvent("BOOT PROG 3 495")) << "the CRC page was written";
    const CDWordRecord interrupted = Profile();
    EXPECT_EQ(interrupted.m_dwField[FWP_DONE], 0u);
    EXPECT_EQ(interrupted.m_dwField[FWP_INSTALLED_VERSION], 61503u);
    WORD nDeviceId = 0, nVersionWord = 0, nBuild = 0;
    ASSERT_TRUE(AskLogger(nDeviceId, nVersionWord, nBuild));
    EXPECT_EQ(nDeviceId, kBootLoaderDeviceId) << "the logger left its boot loader";

    responder.ClearMessageBoxes();
    RunWizardFromMenu("code-update-menu-resumed", [](CCodeUpdateSht&) {});
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    ASSERT_TRUE(sim.WaitEvent("BOOT RUN 3", kCodeUpdateMenuWaitMs));
    const CDWordRecord resumed = Profile();
    EXPECT_EQ(resumed.m_dwField[FWP_DONE], 1u);
    // The profile's installed version, not the boot loader's substitute:
    // the same image again.
    EXPECT_EQ(resumed.m_dwField[FWP_INSTALLED_VERSION], 61503u);
    EXPECT_EQ(resumed.m_dwField[FWP_IMAGE_INDEX], interrupted.m_dwField[FWP_IMAGE_INDEX]);
    EXPECT_EQ(resumed.m_dwField[FWP_NEW_VERSION], 61601u);
    ASSERT_TRUE(AskLogger(nDeviceId, nVersionWord, nBuild));
    EXPECT_EQ(nVersionWord, 616);
    EXPECT_EQ(nBuild, 1);
    EXPECT_NE(nDeviceId, kBootLoaderDeviceId);
}

// SHIFT+Code Update... opens the single-dialog update, which programs the
// plain .hex file from page 5 into a logger that an interrupted update left
// in its boot loader with pages 0 to 4 written; the logger then runs the
// whole image and reports its version.
TEST_F(PelkCodeUpdateCommandTest, ShiftCodeUpdateProgramsAHexFileFromPageFive)
{
    constexpr unsigned kShiftCrcPage = 495;
    constexpr unsigned kShiftCrcWord = kShiftCrcPage * 256 + 254;
    const std::string hex = (home.Path() / "image.hex").string();
    const std::string back = (home.Path() / "back.bin").string();
    std::string error;
    ASSERT_TRUE(fwimage::HexToBinary(hex, back, error)) << error;
    const auto image = fwimage::ReadBytes(back);
    std::vector<unsigned char> expected((kShiftCrcPage + 1) * 256, 0xFF);
    std::copy(image.begin(), image.end(), expected.begin());
    std::vector<unsigned char> interrupted((kShiftCrcPage + 1) * 256, 0xFF);
    std::copy(image.begin(), image.begin() + 5 * 256, interrupted.begin());
    const std::string flashIn = (home.Path() / "interrupted.bin").string();
    fwimage::WriteBytes(flashIn, interrupted);
    const std::string expectedPath = (home.Path() / "expected.bin").string();
    fwimage::WriteBytes(expectedPath, expected);
    const long crc = fwimage::CrcmodUmts(expectedPath, kShiftCrcWord);
    ASSERT_GE(crc, 0) << "python3-crcmod";
    expected[kShiftCrcWord] = static_cast<unsigned char>(crc >> 8);
    expected[kShiftCrcWord + 1] = static_cast<unsigned char>(crc & 0xFF);

    StartLogger("boot=1,model=615,ver=7/3,flashin=" + flashIn);
    // The dialog takes the link of the last connection.
    CCommPortInfo link;
    link.SetDefaultsLogger(kCodeUpdateMenuComNumber - 1);
    const CCommOption direct;
    SaveDefCommOpt(link, &direct);

    QStringList path;
    QAction* item = MenuItem(CMainFrame::ID_PELK_CODE_UPDATE, path);
    ASSERT_NE(item, nullptr);
    AnswerPassword();
    std::string status;
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_NE(dynamic_cast<CCodeUpdateDlg*>(&window), nullptr) << "not the single-dialog update";
        CUserInput::Type(window, CCodeUpdateDlg::IDC_FILE, hex.c_str());
        CUserInput::Type(window, CCodeUpdateDlg::IDC_LOGGER_ADDR, std::to_string(kCodeUpdateMenuAddr).c_str());
        CUserInput::Type(window, CCodeUpdateDlg::IDC_START_PAGE, "5");
        Shot(window, "code-update-menu-shift.png");
        CUserInput::Press(window, CCodeUpdateDlg::IDC_UPDATE);
        CString text;
        window.GetDlgItem(CCodeUpdateDlg::IDC_STATUS)->GetWindowText(text);
        status = text.GetString();
        Shot(window, "code-update-menu-shift-done.png");
        CUserInput::Press(window, CCodeUpdateDlg::IDC_CLOSE);
    });
    QWindow* mainWindow = app->GetMainFrame()->m_hWnd->windowHandle();
    ASSERT_NE(mainWindow, nullptr);
    QTest::keyPress(mainWindow, Qt::Key_Shift, Qt::ShiftModifier);
    item->trigger();
    QTest::keyRelease(mainWindow, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(status, "Success!") << ::testing::PrintToString(Messages());

    for (const std::string& event : sim.EventsAfter("BOOT FILL 3 0x")) {
        const unsigned long address = std::stoul(event.substr(0, 5), nullptr, 16);
        EXPECT_GE(address, 5u * 256u) << "a page below the starting page was sent: " << event;
    }
    EXPECT_FALSE(sim.HasEvent("BOOT ERASE"));
    ASSERT_TRUE(sim.WaitEvent("BOOT RUN 3", kCodeUpdateMenuWaitMs)) << ::testing::PrintToString(sim.Events());
    EXPECT_EQ(fwimage::ReadBytes(FlashPath()), expected);
    WORD nDeviceId = 0, nVersionWord = 0, nBuild = 0;
    ASSERT_TRUE(AskLogger(nDeviceId, nVersionWord, nBuild));
    EXPECT_EQ(nVersionWord, 616);
    EXPECT_EQ(nBuild, 1);
}
