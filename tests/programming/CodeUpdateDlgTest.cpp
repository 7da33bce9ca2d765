// "Korvane Pelk Code Update" driven as a user would against the simulated
// logger of tests/sim/pelk_sim.py with its boot loader (pelk_boot.py) on a
// pseudo-terminal reached as a COM port: a plain .hex file made by objcopy
// from random bytes is programmed, the logger's dumped flash is held against
// objcopy's way back to binary and python3-crcmod's CRC-16/UMTS, and the
// logger then runs the new application and reports its version. A
// programming cancelled half-way resumes from a starting page. "Pick CPU"
// offers only the processors whose CRC page the update knows.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/firmware/CCodeUpdateDlg.h"
#include "programming/firmware/CPickCPUDlg.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/FirmwareImageMaker.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCodeUpdateComNumber = 65;
// Mega128: its CRC page, and the word the boot loader checks.
constexpr unsigned kCodeUpdateCrcPage = 495;
constexpr unsigned kCodeUpdateCrcWord = kCodeUpdateCrcPage * 256 + 254;
// The image tells its version at this address (version word low byte
// first, then the build), as the simulated application reads it.
constexpr unsigned kCodeUpdateVersionAt = 0x40;

class CodeUpdateDlgTest : public ::testing::Test {
protected:
    CCommTempHome home;

    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        CCommPortInfo port;
        port.SetDefaultsLogger(kCodeUpdateComNumber - 1);
        const CCommOption direct;
        SaveDefCommOpt(port, &direct);
        flash = home.Path() + "/flash.bin";
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void StartLogger(const std::string& fields)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py",
                              {"--latency", "1", "--device", "addr=2,flash=" + flash + "," + fields}, error))
            << error;
        port = std::make_unique<CScopedComPort>(kCodeUpdateComNumber, sim.PtyPath());
    }

    // A .hex file of random bytes from address 0, with the version 7.42.3 at
    // kCodeUpdateVersionAt.
    std::string MakeHexFile(size_t nBytes)
    {
        std::vector<unsigned char> bytes = fwimage::RandomBytes(nBytes, 90);
        const unsigned char version[] = {0xE6, 0x02, 0x03}; // 742, build 3
        std::copy(std::begin(version), std::end(version), bytes.begin() + kCodeUpdateVersionAt);
        const std::string bin = home.Path() + "/image.bin";
        hexPath = home.Path() + "/Image.Hex";
        fwimage::WriteBytes(bin, bytes);
        std::string error;
        EXPECT_TRUE(fwimage::MakeHex(bin, hexPath, fwimage::HexTool::Objcopy, 0, error)) << error;
        return hexPath;
    }

    // objcopy's bytes of the file, 0xFF up to the CRC page's end, the CRC
    // word (high byte first) crcmod's CRC-16/UMTS of everything below it.
    std::vector<unsigned char> ExpectedFlash()
    {
        const std::string back = home.Path() + "/back.bin";
        std::string error;
        EXPECT_TRUE(fwimage::HexToBinary(hexPath, back, error)) << error;
        std::vector<unsigned char> expected((kCodeUpdateCrcPage + 1) * 256, 0xFF);
        const std::vector<unsigned char> image = fwimage::ReadBytes(back);
        std::copy(image.begin(), image.end(), expected.begin());
        const std::string path = home.Path() + "/expected.bin";
        fwimage::WriteBytes(path, expected);
        const long crc = fwimage::CrcmodUmts(path, kCodeUpdateCrcWord);
        EXPECT_GE(crc, 0) << "python3-crcmod";
        expected[kCodeUpdateCrcWord] = static_cast<unsigned char>(crc >> 8);
        expected[kCodeUpdateCrcWord + 1] = static_cast<unsigned char>(crc & 0xFF);
        return expected;
    }

    // Opens the dialog, fills it, presses Update (with the action running
    // while the update does, when given), then Close.
    void RunUpdate(const std::string& path, int nStartPage, const char* shot = nullptr,
                   const std::function<void(CWnd&)>& during = nullptr)
    {
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CCodeUpdateDlg::IDC_FILE, path.c_str());
            CUserInput::Type(window, CCodeUpdateDlg::IDC_LOGGER_ADDR, "2");
            CUserInput::Type(window, CCodeUpdateDlg::IDC_START_PAGE, std::to_string(nStartPage).c_str());
            QTimer watch;
            if (during) {
                QObject::connect(&watch, &QTimer::timeout, [&] { during(window); });
                watch.start(5);
            }
            CUserInput::Press(window, CCodeUpdateDlg::IDC_UPDATE);
            watch.stop();
            CString text;
            window.GetDlgItem(CCodeUpdateDlg::IDC_STATUS)->GetWindowText(text);
            status = text.GetString();
            if (shot != nullptr) {
                window.m_hWnd->adjustSize();
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, shot));
            }
            CUserInput::Press(window, CCodeUpdateDlg::IDC_CLOSE);
        });
        CCodeUpdateDlg dlg;
        dlg.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    // The pages the boot loader programmed, in order.
    std::vector<int> ProgrammedPages() const
    {
        std::vector<int> pages;
        for (const std::string& rest : sim.EventsAfter("BOOT PROG 2 "))
            pages.push_back(std::stoi(rest));
        return pages;
    }

    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    std::string flash;
    std::string hexPath;
    std::string status;
};

TEST_F(CodeUpdateDlgTest, AHexFileIsProgrammedIntoARunningLoggerWhichThenRunsTheNewVersion)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("model=612,verat=0x40"));
    RunUpdate(MakeHexFile(3000), 0, "code-update-single.png");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Done!"});
    EXPECT_EQ(status, "Success!");
    // Identification, boot-loader check and start, the boot loader's
    // identification, the CPU, the erase, then the image.
    EXPECT_EQ(sim.CountEvents("RX 2 cmd=1 "), 2);
    EXPECT_TRUE(sim.HasEvent("BOOT ENTER 2"));
    EXPECT_TRUE(sim.HasEvent("BOOT ERASE 2"));
    EXPECT_EQ(fwimage::ReadBytes(flash), ExpectedFlash());
    EXPECT_TRUE(sim.HasEvent("BOOT RUN 2 ")) << ::testing::PrintToString(sim.EventsAfter("BOOT "));
    EXPECT_TRUE(sim.HasEvent("version=742.3")) << ::testing::PrintToString(sim.EventsAfter("BOOT "));
    EXPECT_EQ(GetAppProfile().m_strFirmwareUpdateDir, CString(hexPath.c_str()));
}

TEST_F(CodeUpdateDlgTest, ACancelledProgrammingResumesFromItsStartingPage)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("model=612,verat=0x40"));
    const std::string path = MakeHexFile(6000); // 24 pages
    // Cancel once the boot loader has programmed page 6.
    bool bPressed = false;
    RunUpdate(path, 0, nullptr, [&](CWnd& window) {
        if (!bPressed && sim.HasEvent("BOOT PROG 2 6")) {
            bPressed = true;
            CUserInput::Press(window, CCodeUpdateDlg::IDC_CLOSE);
        }
    });
    ASSERT_TRUE(bPressed);
    EXPECT_EQ(Messages(), std::vector<std::string>{"User canceled!"});
    EXPECT_FALSE(sim.HasEvent("BOOT RUN")) << "the logger stays in its boot loader";
    const std::vector<int> first = ProgrammedPages();
    ASSERT_FALSE(first.empty());
    ASSERT_LT(first.back(), 23);
    const int nResume = first.back() + 1;

    responder.ClearMessageBoxes();
    const int nIdentifications = sim.CountEvents("RX 2 cmd=1 ");
    RunUpdate(path, nResume, "code-update-single-resumed.png");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Done!"});
    // No identification, no boot-loader start and no erase: only the pages
    // from the starting page on.
    EXPECT_EQ(sim.CountEvents("RX 2 cmd=1 "), nIdentifications);
    EXPECT_EQ(sim.CountEvents("BOOT ERASE"), 1);
    EXPECT_EQ(sim.CountEvents("BOOT ENTER"), 1);
    const std::vector<int> all = ProgrammedPages();
    const std::vector<int> second(all.begin() + static_cast<long>(first.size()), all.end());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), nResume);
    EXPECT_EQ(fwimage::ReadBytes(flash), ExpectedFlash());
    EXPECT_TRUE(sim.HasEvent("version=742.3"));
}

TEST_F(CodeUpdateDlgTest, AnUnknownCpuIsAskedAboutAndDecliningWritesNothing)
{
    // The programming asks through the shell's message box.
    CKorvaneTestShell shell;
    shell.boxAnswer = IDNO;
    ASSERT_NO_FATAL_FAILURE(StartLogger("model=612,sig=0x0001981E"));
    RunUpdate(MakeHexFile(600), 0);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes.front().rfind("ERROR: Unrecognized CPU Signature.", 0), 0u) << shell.boxes.front();
    EXPECT_EQ(status, "Fail!");
    EXPECT_EQ(sim.CountEvents("BOOT ERASE"), 0) << "the question comes before the erase";
    EXPECT_EQ(sim.CountEvents("BOOT FILL"), 0);
    EXPECT_FALSE(sim.HasEvent("BOOT RUN")) << "the logger stays in its boot loader";
}

TEST_F(CodeUpdateDlgTest, AMissingFileStopsBeforeTheLogger)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("model=612"));
    RunUpdate(home.Path() + "/absent.hex", 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to open .hex file."});
    EXPECT_EQ(sim.CountEvents("RX 2 "), 0);
}

TEST_F(CodeUpdateDlgTest, PickCpuOffersOnlyProcessorsWithACrcPage)
{
    std::vector<std::string> items;
    DWORD dwPicked = 0;
    responder.ExpectWindow([&](CWnd& window) {
        auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(CPickCPUDlg::IDC_CPU));
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            CString text;
            pCombo->GetLBText(i, text);
            items.emplace_back(text.GetString());
        }
        CUserInput::Press(window, IDOK);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Please pick a CPU."}) << "nothing chosen: it stays";
        CUserInput::Choose(window, CPickCPUDlg::IDC_CPU, 1);
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "code-update-pick-cpu.png"));
        CUserInput::Press(window, IDOK);
    });
    CPickCPUDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    dwPicked = dlg.GetSignature();
    EXPECT_EQ(items, (std::vector<std::string>{"Mega128 (Pelk Hardware Rev 4 and 5)",
                                               "Mega2561 (Pelk Hardware Rev 6 and 7)"}));
    EXPECT_EQ(dwPicked, 0x0002981Eu);
}

} // namespace
