// The firmware update on the sample project's own logger: Advanced > Pelk >
// Code Update... updates the inlet logger (the sample pair's simulator with
// its boot loader) on COM1; the logger then runs the new firmware, and
// Interrogate All still reads it and stores its records.

#include "SampleProjectFixture.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "programming/firmware/CCodeUpdateSht.h"
#include "settings/CAppCfg.h"
#include "tests/comm/FirmwareImageMaker.h"
#include "tests/datasrc/DataFileReaders.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/support/Screenshot.h"

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

constexpr int kSampleUpdatePasswordId = 1727;
constexpr int kSampleUpdateCheckId = 977;
constexpr int kSampleUpdateWaitMs = 10000;
// The inlet logger's data files.
constexpr const char* kSampleUpdateInletPrefix = "0001-";

std::set<long> UpdatedInletTimes(const fs::path& dataFolder)
{
    std::set<long> times;
    if (!fs::exists(dataFolder))
        return times;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind(kSampleUpdateInletPrefix, 0) == 0 && entry.path().extension() == ".qdt")
            for (const StoredRecord& rec : ReadStoredRecords(entry.path().string()))
                times.insert(rec.time);
    }
    return times;
}

class CodeUpdateSampleProjectTest : public SampleProjectTest {
protected:
    CodeUpdateSampleProjectTest() { inletFields = ",verat=0x40,flash=" + FlashPath(); }

    void SetUp() override
    {
        SampleProjectTest::SetUp();
        // The program's waits run the event loop, as they do in the program.
        AfxSetMessagePump(&pump);
    }

    void TearDown() override
    {
        SampleProjectTest::TearDown();
        AfxSetMessagePump(nullptr);
    }

    std::string FlashPath() const { return (simFolder.Path() / "flash.bin").string(); }

    // MPU_PELK_080101.HEX in the program's firmware folder: 8.01.01 for
    // loggers up to 8.01.00 on the Mega128 (the sample's logger runs
    // 8.00.05), with its version where the simulated logger reads it.
    void WriteContainer()
    {
        auto bytes = fwimage::RandomBytes(2600, 11);
        bytes[0x40] = 801 & 0xFF;
        bytes[0x41] = 801 >> 8;
        bytes[0x42] = 1;
        const std::string bin = (home.Path() / "image.bin").string();
        const std::string hex = (home.Path() / "image.hex").string();
        fwimage::WriteBytes(bin, bytes);
        std::string error;
        ASSERT_TRUE(fwimage::MakeHex(bin, hex, fwimage::HexTool::SrecCat, 0, error)) << error;
        fs::create_directories(home.Path() / "FirmwareUpdate");
        std::ofstream(home.Path() / "FirmwareUpdate" / "MPU_PELK_080101.HEX", std::ios::binary)
            << fwimage::Container({"80101 0 80100 169758"}, {fwimage::ReadText(hex)});
    }

    CQtMessagePump pump;
};

TEST_F(CodeUpdateSampleProjectTest, TheUpdatedLoggerRunsItsNewFirmwareAndInterrogateAllStoresItsRecords)
{
    ASSERT_NO_FATAL_FAILURE(WriteContainer());
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
    app->SetSupervisorMode(FALSE);
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, kSampleUpdatePasswordId, "Tide-42");
        CUserInput::Press(window, kSampleUpdateCheckId);
    });
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CCodeUpdateSht&>(window);
        CCodeUpdatePg1& page = sheet.m_page1;
        auto* pPorts = static_cast<CComboBox*>(page.GetDlgItem(CCodeUpdatePg1::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (pPorts->GetItemData(i) == 0)
                CUserInput::Choose(page, CCodeUpdatePg1::IDC_PC_PORT, i);
        CUserInput::Type(page, CCodeUpdatePg1::IDC_LOGGER_ADDR, "5");
        CUserInput::Press(sheet, ID_WIZNEXT);
        CUserInput::Press(sheet, ID_WIZNEXT);
        if (sheet.GetSafeHwnd() != nullptr && sheet.IsWindowVisible()) {
            quorix_test::SaveScreenshot(sheet.m_hWnd, "code-update-sample-done.png");
            CUserInput::Press(sheet, ID_WIZFINISH);
        }
    });
    app->GetMainFrame()->SendMessage(WM_COMMAND, CMainFrame::ID_PELK_CODE_UPDATE, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_TRUE(loggers.WaitEvent("BOOT RUN 5", kSampleUpdateWaitMs))
        << ::testing::PrintToString(Messages()) << ::testing::PrintToString(loggers.Events());

    const std::set<long> before = UpdatedInletTimes(UsersFolder() / "Sample1.Data");
    EXPECT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
    const std::set<long> after = UpdatedInletTimes(UsersFolder() / "Sample1.Data");
    EXPECT_GT(after.size(), before.size() + 2) << DiagText();
}

} // namespace
