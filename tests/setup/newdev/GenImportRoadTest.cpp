// A generic file import in the running program, on a project of one empty
// site: Project > New Device Wizard... > Generic > Import with a
// date-and-time column, a temperature column and a file pattern on a
// watched folder; Finish adds the device onto the site, its interrogation
// schedule off. Project >
// Interrogate All asks for the file to import, preset with the pattern, and
// imports every file that matches; the samples read back from the
// device's storage, and the files stay where they were, as they do after
// any import the user starts. Once the device's interrogation schedule is
// due, the program imports the folder by itself and archives each file
// once: the folder is left without them. Screenshots of the pages.

#include "DeviceRoadSupport.h"

#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizImportPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "shell/CBrowseFileDlg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include "datasrc/CInterrogateSch.h"

#include <fstream>
#include <string>

namespace {

using namespace devroad_test;

constexpr DWORD kGenImportWizType = 0x10703;
constexpr DWORD kImportDateTimeNID = 0x00010000;
constexpr DWORD kImportWaterTempNID = 0x00030000;

class GenImportRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        watched = home.Path() / "incoming";
        fs::create_directories(watched);
        // Readings of the last hour, on the minute.
        const __time64_t now = CTime::GetCurrentTime().GetTime() / 60 * 60;
        lastTime = CTime(now - 15 * 60);
        std::ofstream(watched / "a.csv") << Line(now - 45 * 60, "12.5") << Line(now - 30 * 60, "12.75");
        std::ofstream(watched / "b.csv") << Line(now - 15 * 60, "13.25");
        std::ofstream(watched / "notes.txt") << "not imported\n";
        projectPath = MakeProject("Import.qpr");
        ASSERT_TRUE(Start({projectPath.string()}));
        doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    static std::string Line(__time64_t time, const char* value)
    {
        return std::string(CTime(time).Format("%m/%d/%Y %H:%M:%S").GetString()) + "," + value + "\n";
    }

    void AddThroughWizard()
    {
        const std::string pattern = (watched / "*.csv").string();
        ExpectWizard([&](CWnd& window) {
            ChooseDevice(window, kGenImportWizType);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizImportPg::IDD);
            CWnd& page = ActivePage(window);
            responder.ExpectWindow([](CWnd& dlg) {
                PickParm(dlg, kImportDateTimeNID);
                PickParm(dlg, kImportWaterTempNID);
                CUserInput::Press(dlg, CSelParmDlg::IDC_OK);
            });
            CUserInput::Press(page, CNewDevWizImportPg::IDC_EDIT_COLUMNS);
            CUserInput::Type(page, CNewDevWizImportPg::IDC_AUTO_IMPORT_FILE, pattern.c_str());
            Screenshot(window, "genimport-columns");
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD) << testing::PrintToString(Messages());
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD)
                << testing::PrintToString(Messages()) << DiagText();
            Screenshot(window, "genimport-detected");
            Press(window, kFinish);
        });
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdNewDeviceWizard), "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        ASSERT_EQ(doc->GetDataSrcCount(), 1) << DiagText() << testing::PrintToString(Messages());
        EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 1);
        // On the project's site, so that Interrogate All reaches it.
        const CKiv2_SiteObj* pSite = doc->m_SiteArray.GetSiteAt(0);
        ASSERT_NE(pSite, nullptr);
        ASSERT_EQ(pSite->GetDevCount(), 1);
        EXPECT_EQ(pSite->GetDev(0)->GetDataSrcIdx(), 0);
        // Imported when the user says, not on a schedule.
        const CInterrogateSchedule* pSchedule = doc->GetDataSrc(0)->GetInterrogateSch();
        ASSERT_NE(pSchedule, nullptr);
        EXPECT_FALSE(pSchedule->IsEnabled());
    }

    fs::path watched;
    CTime lastTime;
};

TEST_F(GenImportRoadTest, InterrogateImportsTheMatchingFilesOfTheWatchedFolder)
{
    ASSERT_NO_FATAL_FAILURE(AddThroughWizard());
    std::string preset;
    responder.ExpectWindow([&](CWnd& dlg) {
        auto* pChooser = dynamic_cast<CBrowseFileDlg*>(&dlg);
        ASSERT_NE(pChooser, nullptr);
        CString text;
        dlg.GetDlgItem(CBrowseFileDlg::IDC_FILE_NAME)->GetWindowText(text);
        preset = text.GetString();
        quorix_test::SaveScreenshot(dlg.m_hWnd, "genimport-choose-file.png");
        CUserInput::Press(dlg, IDOK);
    });
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_EQ(preset, (watched / "*.csv").string());
    const CTimeStampData last = StoredLast(0, 0);
    EXPECT_EQ(last.GetTime(), lastTime) << DiagText();
    EXPECT_DOUBLE_EQ(last.GetValue(), 13.25);
    EXPECT_NE(DiagText().find("Importing file '" + (watched / "a.csv").string() + "'..."), std::string::npos)
        << DiagText();
    EXPECT_EQ(DiagText().find("notes.txt"), std::string::npos);
    // Files the user imported stay as they were.
    EXPECT_TRUE(fs::exists(watched / "a.csv"));
    EXPECT_TRUE(fs::exists(watched / "b.csv"));
    EXPECT_FALSE(fs::exists(watched / "_Archive"));
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "genimport-interrogated.png");
}

TEST_F(GenImportRoadTest, ScheduledInterrogationArchivesEachFileOnce)
{
    ASSERT_NO_FATAL_FAILURE(AddThroughWizard());
    CBaseDataSrc* pImport = doc->GetDataSrc(0);
    auto* pSchedule = dynamic_cast<CInterrogateSch*>(pImport->GetInterrogateSch());
    ASSERT_NE(pSchedule, nullptr);
    pSchedule->SetInterval(60, 0);
    pSchedule->UpdateNextTime();
    const auto archived = [&] {
        return fs::exists(watched / "_Archive" / "a.csv") && fs::exists(watched / "_Archive" / "b.csv");
    };
    ASSERT_TRUE(WaitFor([&] { return archived() && !doc->m_bAcquiringData; }, 150000)) << DiagText();
    EXPECT_FALSE(fs::exists(watched / "a.csv"));
    EXPECT_FALSE(fs::exists(watched / "b.csv"));
    EXPECT_TRUE(fs::exists(watched / "notes.txt"));
    int nArchived = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(watched / "_Archive"))
        ++nArchived;
    EXPECT_EQ(nArchived, 2);
    const CTimeStampData last = StoredLast(0, 0);
    EXPECT_EQ(last.GetTime(), lastTime) << DiagText();
    EXPECT_DOUBLE_EQ(last.GetValue(), 13.25);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "genimport-archived.png");
}

} // namespace
