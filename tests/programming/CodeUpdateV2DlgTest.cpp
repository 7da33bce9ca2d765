// "Korvane Pelk-V2 Code Update" driven as a user would against the simulated
// Pelk-V2 of tests/sim/orra_sim.py on a pseudo-terminal reached as a COM
// port: the logger keeps the files it receives and checks each against
// zlib's CRC-32; its event lines tell what reached it and at which address.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/firmware/CCodeUpdateV2Dlg.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCodeUpdateV2ComNumber = 64;

std::vector<char> CodeUpdateV2Bytes(size_t nCount, unsigned nSeed)
{
    std::vector<char> bytes(nCount);
    for (size_t i = 0; i < nCount; ++i)
        bytes[i] = static_cast<char>((i * 131U + nSeed * 17U) >> 1);
    return bytes;
}

void CodeUpdateV2Write(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> CodeUpdateV2Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CodeUpdateV2DlgTest : public ::testing::Test {
protected:
    CCommTempHome home;

    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        CCommPortInfo port;
        port.SetDefaultsLogger(kCodeUpdateV2ComNumber - 1);
        const CCommOption direct;
        SaveDefCommOpt(port, &direct);
        folder = home.Path() + "/FW";
        received = home.Path() + "/received";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void StartLogger(const std::string& fields, std::vector<std::string> more = {})
    {
        std::vector<std::string> args = {"--latency", "1", "--device", fields + ",xferdir=" + received};
        args.insert(args.end(), more.begin(), more.end());
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/orra_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kCodeUpdateV2ComNumber, sim.PtyPath());
    }

    // A firmware file with its companions; the VER file holds the text.
    std::string WriteFirmware(const std::string& version)
    {
        firmware = CodeUpdateV2Bytes(1000, 1);
        crc = CodeUpdateV2Bytes(8, 2);
        CodeUpdateV2Write(folder + "/LB700.BIN", firmware);
        CodeUpdateV2Write(folder + "/LB700.CRC", crc);
        std::ofstream(folder + "/LB700.VER") << version;
        return folder + "/LB700.BIN";
    }

    // Opens the dialog, types the file and the address, presses Update,
    // then Close.
    void RunUpdate(const std::string& path, int nAddress, const char* shot = nullptr)
    {
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CCodeUpdateDlg::IDC_FILE, path.c_str());
            CUserInput::Type(window, CCodeUpdateDlg::IDC_LOGGER_ADDR, std::to_string(nAddress).c_str());
            CUserInput::Press(window, CCodeUpdateDlg::IDC_UPDATE);
            CString text;
            window.GetDlgItem(CCodeUpdateDlg::IDC_STATUS)->GetWindowText(text);
            status = text.GetString();
            window.GetDlgItem(CCodeUpdateDlg::IDC_CLOSE)->GetWindowText(text);
            closeText = text.GetString();
            if (shot != nullptr) {
                window.m_hWnd->adjustSize();
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, shot));
            }
            CUserInput::Press(window, CCodeUpdateDlg::IDC_CLOSE);
        });
        CCodeUpdateV2Dlg dlg;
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

    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    std::string folder;
    std::string received;
    std::vector<char> firmware;
    std::vector<char> crc;
    std::string status;
    std::string closeText;
};

TEST_F(CodeUpdateV2DlgTest, FirmwareAndItsCrcFileReachTheLoggerAtTheFormsAddressWhichThenRestarts)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("addr=3,id=1300,model=210"));
    RunUpdate(WriteFirmware("2.11.0\n"), 3, "code-update-v2-firmware.png");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Done!"});
    EXPECT_EQ(status, "Success!");
    EXPECT_EQ(closeText, "Close");
    EXPECT_TRUE(sim.HasEvent("ENDXFER 3 LB700.BIN OK"));
    EXPECT_TRUE(sim.HasEvent("ENDXFER 3 LB700.CRC OK"));
    EXPECT_EQ(CodeUpdateV2Read(received + "/LB700.BIN"), firmware);
    EXPECT_EQ(CodeUpdateV2Read(received + "/LB700.CRC"), crc);
    EXPECT_EQ(sim.CountEvents("WARMBOOT 3"), 1);
    EXPECT_EQ(sim.CountEvents(" dst=1"), 0) << "every command went to address 3";
    EXPECT_EQ(GetAppProfile().m_strFirmwareUpdateDir, CString((folder + "/LB700.BIN").c_str()));
}

TEST_F(CodeUpdateV2DlgTest, ScriptsAndConfigurationGoToTheirFoldersByTheNameAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("addr=2,id=1300,model=210"));
    const struct {
        const char* name;
        const char* kept;
    } cases[] = {{"Sensors.Lua", "scripts/Sensors.Lua"}, {"Site.INI", "SYSCONF/Site.INI"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        const std::vector<char> bytes = CodeUpdateV2Bytes(700, 9);
        CodeUpdateV2Write(folder + "/" + c.name, bytes);
        RunUpdate(folder + "/" + c.name, 2);
        EXPECT_EQ(status, "Success!");
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(CodeUpdateV2Read(received + "/" + c.kept), bytes);
    }
    EXPECT_EQ(sim.CountEvents("WARMBOOT"), 0) << "only firmware restarts the logger";
}

// Each refusal with the messages it shows and whether any file was sent.
struct CodeUpdateV2Refusal {
    const char* what;
    const char* device;
    std::vector<std::string> simArgs;
    // Sets up the files; returns the path typed.
    std::function<std::string(CodeUpdateV2DlgTest&)> files;
    std::vector<int> answers;
    std::vector<std::string> messages;
    int nBegins;
};

class CodeUpdateV2RefusalTest : public CodeUpdateV2DlgTest {
public:
    std::string Firmware(const std::string& version) { return WriteFirmware(version); }
    const std::string& Folder() const { return folder; }
};

TEST_F(CodeUpdateV2RefusalTest, EachFailureShowsItsMessageAndRestartsNothing)
{
    const std::string base = Folder();
    const CodeUpdateV2Refusal cases[] = {
        {"unknown kind", "id=1300,model=210", {},
         [](CodeUpdateV2DlgTest&) { return std::string("/tmp/readme.txt"); }, {},
         {"Unknown file type.  Only .bin or .lua are allow."}, 0},
        {"missing CRC", "id=1300,model=210", {},
         [&](CodeUpdateV2DlgTest&) {
             const std::string path = Firmware("2.11.0");
             std::filesystem::remove(base + "/LB700.CRC");
             return path;
         },
         {}, {"The associate CRC file '" + base + "/LB700.CRC' does not exist"}, 0},
        {"missing VER", "id=1300,model=210", {},
         [&](CodeUpdateV2DlgTest&) {
             const std::string path = Firmware("2.11.0");
             std::filesystem::remove(base + "/LB700.VER");
             return path;
         },
         {}, {"The associate VER file '" + base + "/LB700.VER' does not exist"}, 0},
        {"bad VER", "id=1300,model=210", {}, [&](CodeUpdateV2DlgTest&) { return Firmware("two.eleven"); }, {},
         {"Fail to parse file '" + base + "/LB700.VER'."}, 0},
        {"missing file", "id=1300,model=210", {}, [&](CodeUpdateV2DlgTest&) { return base + "/absent.lua"; }, {},
         {"The BIN file '" + base + "/absent.lua' does not exist"}, 0},
        {"not a Pelk-V2", "id=1200,model=210", {}, [&](CodeUpdateV2DlgTest&) { return Firmware("2.11.0"); }, {},
         {"Device is NOT Pelk-V2", "User canceled!"}, 0},
        {"downgrade declined", "id=1300,model=210", {}, [&](CodeUpdateV2DlgTest&) { return Firmware("2.09.7"); },
         {IDNO},
         {"Newer firmware found in the Pelk-V2\nCurrent Pelk-V2 firmware version is V2.10.00.\n\nDo you want to "
          "downgrade to version V2.09.07?",
          "User canceled!"},
         0},
        {"end refused", "id=1300,model=210", {"--nak", "210=0900"},
         [&](CodeUpdateV2DlgTest&) { return Firmware("2.11.0"); }, {},
         {"Fail to end file transfer", "Fail to transfer file '" + base + "/LB700.BIN' to the Pelk-V2"}, 1},
        {"silent logger", "id=1300,model=210", {"--fault", "silence@1"},
         [&](CodeUpdateV2DlgTest&) { return Firmware("2.11.0"); }, {},
         {"Unable to read Pelk-V2 ID.", "User canceled!"}, 0},
    };
    for (const CodeUpdateV2Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        ASSERT_NO_FATAL_FAILURE(StartLogger(std::string("addr=1,") + c.device, c.simArgs));
        const std::string path = c.files(*this);
        for (int nAnswer : c.answers)
            responder.AnswerMessageBox(nAnswer);
        RunUpdate(path, 1);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(sim.CountEvents("RX 1 cmd=208"), c.nBegins);
        EXPECT_EQ(sim.CountEvents("WARMBOOT"), 0);
        EXPECT_EQ(closeText, "Close");
        port.reset();
        sim.Stop();
    }
}

} // namespace
