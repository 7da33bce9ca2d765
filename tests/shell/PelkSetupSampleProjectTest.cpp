// The logger programming sheet on the sample project's logger: its logging
// page sets 5-minute samples and 15-minute records; Interrogate All then
// reads the logger and the stored records are 15 minutes apart.

#include "SampleProjectFixture.h"

#include "platform/ui/CComboBox.h"
#include "programming/logger/CPelkProgSheet.h"
#include "settings/CAppCfg.h"
#include "tests/datasrc/DataFileReaders.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/support/Screenshot.h"

#include <filesystem>
#include <set>

namespace {

constexpr int kSamplePasswordId = 1727;
constexpr int kSampleCheckId = 977;
// The inlet logger's data files.
constexpr const char* kSampleInletPrefix = "0001-";

std::set<long> InletTimes(const fs::path& dataFolder)
{
    std::set<long> times;
    if (!fs::exists(dataFolder))
        return times;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind(kSampleInletPrefix, 0) == 0 && entry.path().extension() == ".qdt")
            for (const StoredRecord& rec : ReadStoredRecords(entry.path().string()))
                times.insert(rec.time);
    }
    return times;
}

class PelkSetupSampleProjectTest : public SampleProjectTest {};

TEST_F(PelkSetupSampleProjectTest, TheSheetSetsTheIntervalsAndInterrogateAllStoresRecords15MinutesApart)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
    app->SetSupervisorMode(FALSE);
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, kSamplePasswordId, "Tide-42");
        CUserInput::Press(window, kSampleCheckId);
    });
    bool bWritten = false;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CPelkProgSheet&>(window);
        CPelkProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (pPorts->GetItemData(i) == 0)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, "5");
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            auto* pMem = dynamic_cast<CPelkProgMemPg*>(sheet.GetPage(i));
            if (pMem == nullptr || !sheet.SetActivePage(i))
                continue;
            CUserInput::SetCheck(*pMem, CPelkProgMemPg::IDC_SAMP_INTV_CHECK, BST_CHECKED);
            CUserInput::SetCheck(*pMem, CPelkProgMemPg::IDC_LOG_INTV_CHECK, BST_CHECKED);
            CUserInput::Type(*pMem, CPelkProgMemPg::IDC_SAMP_INTV, "5");
            CUserInput::Type(*pMem, CPelkProgMemPg::IDC_LOG_INTV, "15");
            CUserInput::Press(sheet, ID_APPLY_NOW);
            bWritten = pMem->m_bLogIntv == 0;
            quorix_test::SaveScreenshot(sheet.m_hWnd, "pelk-setup-sample-logging.png");
        }
        CUserInput::Press(sheet, IDOK);
    });
    app->GetMainFrame()->SendMessage(WM_COMMAND, 35971, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(bWritten) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(loggers.HasEvent("LOGGER 140 2c01000084030000")) << "5 and 15 minutes in seconds";

    EXPECT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
    const std::set<long> times = InletTimes(UsersFolder() / "Sample1.Data");
    ASSERT_GT(times.size(), 2u) << DiagText();
    long previous = *times.begin();
    for (long t : times) {
        if (t != previous) {
            EXPECT_EQ(t - previous, 900) << t;
        }
        previous = t;
    }
}

} // namespace
