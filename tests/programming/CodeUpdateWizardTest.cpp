// The logger firmware update wizard driven as a user would, against the
// simulated logger of tests/sim/pelk_sim.py and its boot loader
// (pelk_boot.py) on a pseudo-terminal reached as a COM port: which image
// the wizard picks, what it tells the user, what reaches the logger's flash
// and what firmware.ini records.

#include "comm/CCommOption.h"
#include "core/ProgramPaths.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/firmware/CAX485CodeUpdateSht.h"
#include "programming/firmware/CCodeUpdateOverrideDlg.h"
#include "programming/firmware/CCodeUpdateSht.h"
#include "programming/firmware/RunCodeUpdate.h"
#include "settings/CBaseProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/FirmwareHistory.h"
#include "settings/SettingsServices.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/FirmwareImageMaker.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWizardComNumber = 78;
constexpr int kWizardImageSize = 1500;
// Where the made images keep their version (version word, low byte first,
// then the build), which the simulated logger reports once it runs them.
constexpr unsigned kWizardVersionAt = 0x40;

// The shell's message boxes go to the scripted responder, as the program's
// do.
class CBoxForwardingShell : public CKorvaneTestShell {
public:
    int MessageBox(LPCTSTR text, UINT type) override { return AfxMessageBox(text, type); }
};

class CodeUpdateWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        const CCommOption direct;
        SaveDefCommOpt(CCommPortInfo(), &direct);
        std::filesystem::create_directories(GetFirmwareUpdateFolder().GetString());
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string Path(const std::string& name) const { return home.Path() + name; }
    std::string FlashPath() const { return Path("flash.bin"); }

    void StartLogger(const std::string& fields)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(CSimLink::Script(),
                              {"--latency", "0", "--device", "addr=3,flash=" + FlashPath() + ",verat=0x40," + fields},
                              error))
            << error;
        port = std::make_unique<CScopedComPort>(kWizardComNumber, sim.PtyPath());
    }

    // A container of one image for installed versions up to 61600 that
    // installs 6.16.01 on the Mega128.
    void WriteContainer(const std::string& name = "MPU_PELK_061601.HEX",
                        const std::string& version = "61601 0 61600 169758")
    {
        auto bytes = fwimage::RandomBytes(kWizardImageSize, 5);
        bytes[kWizardVersionAt] = 616 & 0xFF;
        bytes[kWizardVersionAt + 1] = 616 >> 8;
        bytes[kWizardVersionAt + 2] = 1;
        fwimage::WriteBytes(Path("image.bin"), bytes);
        std::string error;
        ASSERT_TRUE(fwimage::MakeHex(Path("image.bin"), Path("image.hex"), fwimage::HexTool::Objcopy, 0, error))
            << error;
        std::ofstream(std::string(GetFirmwareUpdateFolder().GetString()) + name, std::ios::binary)
            << fwimage::Container({version}, {fwimage::ReadText(Path("image.hex"))});
    }

    static void ChoosePort(CCodeUpdatePg1& page)
    {
        auto* pPorts = static_cast<CComboBox*>(page.GetDlgItem(CCodeUpdatePg1::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kWizardComNumber - 1)
                CUserInput::Choose(page, CCodeUpdatePg1::IDC_PC_PORT, i);
        CUserInput::Type(page, CCodeUpdatePg1::IDC_LOGGER_ADDR, "3");
    }

    static void Shot(CWnd& window, const char* name)
    {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, name));
    }

    // Runs the wizard: page 1 takes the logger's port and address, Next
    // leads to page 2, whose Next runs the update; then the action sees the
    // sheet, and Close ends it when it is still open.
    // Windows the update opens take the actions queueMore queues.
    void RunWizard(const std::function<void(CCodeUpdateSht&)>& after = {}, const char* shotPrefix = nullptr,
                   const std::function<void()>& queueMore = {})
    {
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CCodeUpdateSht&>(window);
            ChoosePort(sheet.m_page1);
            if (shotPrefix != nullptr)
                Shot(sheet, (std::string(shotPrefix) + "-connection.png").c_str());
            CUserInput::Press(sheet, ID_WIZNEXT);
            pageAfterNext = sheet.GetActivePage();
            if (shotPrefix != nullptr)
                Shot(sheet, (std::string(shotPrefix) + "-update.png").c_str());
            CUserInput::Press(sheet, ID_WIZNEXT);
            if (after)
                after(sheet);
            if (shotPrefix != nullptr && sheet.GetSafeHwnd() != nullptr)
                Shot(sheet, (std::string(shotPrefix) + "-done.png").c_str());
            if (sheet.GetSafeHwnd() != nullptr && sheet.IsWindowVisible())
                CUserInput::Press(sheet, ID_WIZFINISH);
        });
        if (queueMore)
            queueMore();
        CCodeUpdateSht sheet;
        sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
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
        const auto texts = Messages();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static bool ReadProfile(CDWordRecord& record) { return ReadCurrentFirmwareUpdate(record) != FALSE; }

    CCommTempHome home;
    CBoxForwardingShell shell;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    CPropertyPage* pageAfterNext = nullptr;
};

} // namespace

// A logger running 6.15.03 gets the container's image: its flash ends as the
// image, it runs it and reports 6.16.01, and firmware.ini records the
// finished update in [Current] and in the history.
TEST_F(CodeUpdateWizardTest, UpdatesTheLoggerAndRecordsTheUpdate)
{
    WriteContainer();
    StartLogger("model=615,ver=7/3");
    std::string status2;
    bool bBackEnabled = true;
    RunWizard(
        [&](CCodeUpdateSht& sheet) {
            CString text;
            sheet.m_page2.GetDlgItemText(CCodeUpdatePg2::IDC_STATUS2, text);
            status2 = text.GetString();
            bBackEnabled = sheet.GetDlgItem(ID_WIZBACK) != nullptr && sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled();
        },
        "code-update-wizard");
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(status2, "Successfully updated Pelk firmware.");
    EXPECT_FALSE(bBackEnabled);
    ASSERT_TRUE(sim.WaitEvent("BOOT RUN 3", CSimLink::EventWaitMs));
    EXPECT_TRUE(sim.HasEvent("version=616.1"));
    EXPECT_TRUE(sim.HasEvent("BOOT ENTER 3"));
    EXPECT_TRUE(sim.HasEvent("BOOT ERASE 3"));

    CDWordRecord current;
    ASSERT_TRUE(ReadProfile(current));
    EXPECT_EQ(current.m_dwField[FWP_DONE], 1u);
    EXPECT_EQ(current.m_dwField[FWP_INSTALLED_VERSION], 61503u);
    EXPECT_EQ(current.m_dwField[FWP_NEW_VERSION], 61601u);
    EXPECT_EQ(current.m_dwField[FWP_LOGGER_ADDRESS], 3u);
    EXPECT_EQ(current.m_dwField[FWP_CPU_SIGNATURE], 0x0002971Eu);
    CDWordRecord last;
    ASSERT_TRUE(ReadLastFirmwareUpdate(last));
    EXPECT_EQ(last, current);
}

// What each kind of logger makes the wizard say, and what it leaves in the
// logger: nothing erased unless the update went ahead.
TEST_F(CodeUpdateWizardTest, LoggersTheUpdateRefusesOrSubstitutesAVersionFor)
{
    struct RefusalCase {
        const char* what;
        std::string fields;
        // The override dialog's answer: empty for none shown, "exit" for
        // Exit, else the code typed.
        std::string overrideAnswer;
        std::string message;  // shown, "" for none
        bool programs;
    };
    const RefusalCase cases[] = {
        {"up to date", "model=616,ver=7/1", "", "Your Pelk firmware version 'V6.16.01' is up to date.", false},
        {"another CPU", "model=615,ver=7/3,sig=0x0002981E", "",
         "Mismatched code image signature: ImageID=0; ImageSig=169758; PelkSig=170014.", false},
        {"boot loader 2.50", "boot=1,bootver=250", "", "", true},
        {"boot loader 1.50, Exit", "boot=1,bootver=150", "exit", "", false},
        {"boot loader 1.50, wrong code", "boot=1,bootver=150", "vkt5093", "Invalid overriding code.", false},
        {"boot loader 1.50, right code", "boot=1,bootver=150", "VKT5093", "", true},
    };
    WriteContainer();
    bool bOverrideShot = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(GetFirmwareIniPath().GetString());
        responder.ClearMessageBoxes();
        StartLogger(c.fields);
        auto queueOverride = [&] {
            if (c.overrideAnswer.empty())
                return;
            responder.ExpectWindow([&](CWnd& window) {
                if (!bOverrideShot)
                    Shot(window, "code-update-override.png");
                bOverrideShot = true;
                // Enter and Escape leave the dialog open.
                CUserInput::PressEnter(window);
                CUserInput::PressEscape(window);
                EXPECT_TRUE(window.IsWindowVisible());
                if (c.overrideAnswer == "exit") {
                    CUserInput::Press(window, CCodeUpdateOverrideDlg::IDC_EXIT);
                    return;
                }
                CUserInput::Type(window, CCodeUpdateOverrideDlg::IDC_CODE, c.overrideAnswer.c_str());
                CUserInput::Press(window, CCodeUpdateOverrideDlg::IDC_OVERRIDE);
            });
        };
        RunWizard({}, nullptr, queueOverride);
        if (c.message.empty())
            EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        else
            EXPECT_TRUE(Showed(c.message)) << ::testing::PrintToString(Messages());
        if (c.programs) {
            EXPECT_TRUE(sim.WaitEvent("BOOT RUN 3", CSimLink::EventWaitMs));
        } else {
            EXPECT_FALSE(sim.HasEvent("BOOT ERASE")) << "the flash was erased";
            EXPECT_FALSE(sim.HasEvent("BOOT FILL"));
        }
        // The typed code reaches neither the log nor the diagnostic output.
        EXPECT_EQ(shell.diag.find("VKT5093"), std::string::npos);
        sim.Stop();
        port.reset();
    }
}

// A logger found in its boot loader resumes with the installed version of
// an unfinished update of its own address; any other profile, or one cut
// short, leaves it to the boot loader's substitute (6.00.00 for a boot
// loader of version 2.50).
TEST_F(CodeUpdateWizardTest, ResumeTakesTheProfileOnlyWhenItFits)
{
    struct ResumeCase {
        const char* what;
        const char* profile;  // [Current] Update
        DWORD installed;      // the installed version the new profile records
    };
    const ResumeCase cases[] = {
        {"unfinished, this address", "0 1700000000 0 61503 61601 4660 7 3 169758", 61503},
        {"eight numbers of an older program", "0 1700000000 0 61503 61601 4660 7 3", 61503},
        {"version word of an older program", "0 1700000000 0 594 61601 4660 7 3 169758", 59400},
        {"another address", "0 1700000000 0 61503 61601 4660 7 5 169758", 60000},
        {"finished", "1 1700000000 0 61503 61601 4660 7 3 169758", 60000},
        {"cut short", "0 1700000000 0 61503", 60000},
    };
    WriteContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(GetFirmwareIniPath().GetString()) << "[Current]\nUpdate=" << c.profile << "\n";
        responder.ClearMessageBoxes();
        StartLogger("boot=1,bootver=250");
        RunWizard();
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        EXPECT_TRUE(sim.WaitEvent("BOOT RUN 3", CSimLink::EventWaitMs));
        CDWordRecord current;
        ASSERT_TRUE(ReadProfile(current));
        EXPECT_EQ(current.m_dwField[FWP_INSTALLED_VERSION], c.installed);
        EXPECT_EQ(current.m_dwField[FWP_DONE], 1u);
        sim.Stop();
        port.reset();
    }
}

// Cancel while the image goes out stops the update at its next line: the
// wizard closes by itself once the update has returned, the logger stays in
// its boot loader and the profile stays open for a resume.
TEST_F(CodeUpdateWizardTest, CancelDuringTheUpdateClosesTheWizardAfterIt)
{
    // The waits run the event loop as in the program, so Cancel is live.
    CQtMessagePump pump;
    AfxSetMessagePump(&pump);
    WriteContainer();
    StartLogger("model=615,ver=7/3");
    bool bPressed = false;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CCodeUpdateSht&>(window);
        ChoosePort(sheet.m_page1);
        CUserInput::Press(sheet, ID_WIZNEXT);
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (bPressed || !sim.HasEvent("BOOT PROG 3 2"))
                return;
            bPressed = true;
            CUserInput::Press(sheet, IDCANCEL);
            // Busy: the first Cancel only asks the update to stop.
            EXPECT_TRUE(sheet.IsWindowVisible());
        });
        timer.start(10);
        CUserInput::Press(sheet, ID_WIZNEXT);
        timer.stop();
    });
    CCodeUpdateSht sheet;
    const INT_PTR nResult = sheet.DoModal();
    AfxSetMessagePump(nullptr);
    EXPECT_TRUE(bPressed);
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_TRUE(Showed("User canceled!")) << ::testing::PrintToString(Messages());
    EXPECT_FALSE(sim.HasEvent("BOOT RUN"));
    EXPECT_FALSE(sim.HasEvent("BOOT PROG 3 495"));
    CDWordRecord current;
    ASSERT_TRUE(ReadProfile(current));
    EXPECT_EQ(current.m_dwField[FWP_DONE], 0u);
}

// Page 1 takes the container with the largest number, whatever the case of
// its name, and refuses to go on when the folder holds none.
TEST_F(CodeUpdateWizardTest, PageOneFindsTheNewestContainer)
{
    const std::string folder = GetFirmwareUpdateFolder().GetString();
    std::ofstream(folder + "MPU_PELK_061503.HEX") << "x";
    std::ofstream(folder + "mpu_pelk_061601.hex") << "x";
    std::ofstream(folder + "firmware.hex") << "x";
    EXPECT_EQ(CCodeUpdatePg1::FindNewestImageFile(), "mpu_pelk_061601.hex");
    for (const char* name : {"MPU_PELK_061503.HEX", "mpu_pelk_061601.hex"})
        std::filesystem::remove(folder + name);
    EXPECT_EQ(CCodeUpdatePg1::FindNewestImageFile(), "");

    CPropertyPage* pActive = nullptr;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CCodeUpdateSht&>(window);
        CUserInput::Press(sheet, ID_WIZNEXT);
        pActive = sheet.GetActivePage();
        CUserInput::Press(sheet, IDCANCEL);
    });
    CCodeUpdateSht sheet;
    sheet.DoModal();
    EXPECT_EQ(pActive, &sheet.m_page1);
    // The message names the folder the wizard looked in.
    EXPECT_TRUE(Showed("No code image file found in the folder '" + std::string(GetFirmwareUpdateFolder()) + "'."))
        << ::testing::PrintToString(Messages());
}

// A TCP/IP link asks first; No keeps page 1.
TEST_F(CodeUpdateWizardTest, CellularLinkAsksBeforeGoingOn)
{
    WriteContainer();
    CPropertyPage* pActive = nullptr;
    responder.AnswerMessageBox(IDNO);
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CCodeUpdateSht&>(window);
        CCodeUpdatePg1& page = sheet.m_page1;
        auto* pKinds = static_cast<CComboBox*>(page.GetDlgItem(CCodeUpdatePg1::IDC_CONNECTION));
        for (int i = 0; i < pKinds->GetCount(); ++i)
            if (static_cast<int>(pKinds->GetItemData(i)) == 20)
                CUserInput::Choose(page, CCodeUpdatePg1::IDC_CONNECTION, i);
        CUserInput::Type(page, CCodeUpdatePg1::IDC_NUMBER, "127.0.0.1");
        CUserInput::Press(sheet, ID_WIZNEXT);
        pActive = sheet.GetActivePage();
        CUserInput::Press(sheet, IDCANCEL);
    });
    CCodeUpdateSht sheet;
    sheet.DoModal();
    EXPECT_EQ(pActive, &sheet.m_page1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front().rfind("Running code update over low signal strength cellular network", 0), 0u);
}

// Versions a profile holds: older programs wrote the version word.
TEST(CodeUpdateVersions, ProfileAndBootLoaderVersions)
{
    const std::pair<DWORD, DWORD> profile[] = {{594, 59400}, {595, 595}, {600, 60000}, {611, 61100},
                                               {612, 612},   {61503, 61503}};
    for (const auto& [stored, version] : profile)
        EXPECT_EQ(ProfileInstalledVersion(stored), version) << stored;
    const std::pair<WORD, DWORD> boot[] = {{150, 0}, {199, 0}, {200, 60000}, {299, 60000}, {300, 70000}, {399, 70000}, {400, 0}};
    for (const auto& [word, version] : boot)
        EXPECT_EQ(BootLoaderVersionSubstitute(word), version) << word;
    // The adapter's wizard is the logger's.
    EXPECT_TRUE((std::is_same_v<CAX485CodeUpdateSht, CCodeUpdateSht>));
}
