// The import sources' setup sheets as a user reaches them: the project
// setup wizard's Logger page adds a file import (and, further down, an
// ODBC table, a current-profiler file and a web-data source) through its
// sheet, Project > Interrogate All imports the file, and Project > Property
// on the source opens the same sheet again. Refused input keeps the sheet
// open with the page's message.

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/shell/QuorixAppFixture.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "drivers/instruments/import/CGenImportConfig.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmNID.h"
#include "platform/ui/CComboBox.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupImportPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

using ImportPg = CKiv2_SetupImportPg;
using ImportBasePg = CKiv2_SetupImportBasePg;
using ProjBasePg = CKiv2_ProjSetup_BasePg;

constexpr DWORD kFileImportNID = 0x001D0010;
constexpr WORD kImportDateTimeGroup = 1;
// The file name of the "Import File" box a user's import asks with.
constexpr int kImportFileNameEdit = 1340;
constexpr WORD kImportLevelGroup = 3;
constexpr WORD kImportTempGroup = 18;

CWnd& ImportSheetPage(CWnd& sheet)
{
    return *static_cast<CPropertySheet&>(sheet).GetActivePage();
}

// Chooses the Available line of the group; false when it is not listed.
bool ChooseGroup(CWnd& page, WORD wGroup)
{
    auto* pList = static_cast<CListBox*>(page.GetDlgItem(ImportBasePg::IDC_AVAILABLE));
    for (int i = 0; i < pList->GetCount(); ++i) {
        if (pList->GetItemData(i) == wGroup) {
            CUserInput::Choose(page, ImportBasePg::IDC_AVAILABLE, i);
            return true;
        }
    }
    return false;
}

void AddGroup(CWnd& page, WORD wGroup)
{
    ASSERT_TRUE(ChooseGroup(page, wGroup)) << wGroup;
    CUserInput::Press(page, ImportBasePg::IDC_ADD);
}

// The shipped entries come with one default column: taken off first.
void RemoveShippedColumn(CWnd& page)
{
    CUserInput::Choose(page, ImportBasePg::IDC_SELECTED, 0);
    CUserInput::Press(page, ImportBasePg::IDC_REMOVE);
}

std::vector<DWORD> SelectedNIDs(CWnd& page)
{
    auto* pList = static_cast<CListBox*>(page.GetDlgItem(ImportBasePg::IDC_SELECTED));
    std::vector<DWORD> nids;
    for (int i = 0; i < pList->GetCount(); ++i)
        nids.push_back(static_cast<DWORD>(pList->GetItemData(i)));
    return nids;
}

std::vector<DWORD> ColumnNIDs(const CGenImportConfig& config)
{
    std::vector<DWORD> nids;
    for (int i = 0; i < config.m_Columns.GetSize(); ++i)
        nids.push_back(config.m_Columns.GetAt(i)->m_dwNID);
    return nids;
}

class ImportSheetsTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        projectPath = MakeProject("Imports.qpr");
    }

    CQuorixDoc* OpenProject()
    {
        if (!Start({projectPath.string()}))
            return nullptr;
        app->m_pMainWnd->m_hWnd->resize(1000, 700);
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        return pos != nullptr ? dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos)) : nullptr;
    }

    // Project > Setup Device Wizard on the Logger page: picks the entry on
    // the project's site, names it and presses Add; the sheet that opens
    // gets sheetAction. The wizard is left with Cancel (what was added
    // stays in the project).
    void AddOnLoggerPage(CQuorixDoc& doc, DWORD dwNID, const char* name,
                         const std::function<void(CWnd&)>& sheetAction)
    {
        responder.ExpectWindow([&](CWnd& window) {
            for (int i = 0; i < 2; ++i)
                CUserInput::Press(window, ID_WIZNEXT);
            CKiv2_ProjSetup_LoggerPg& page = static_cast<CKiv2_ProjSetupSht&>(window).m_loggerPg;
            ASSERT_EQ(static_cast<CPropertySheet&>(window).GetActivePage(), &page);
            projectmaptest::ClickSite(page, *doc.m_SiteArray.GetSiteAt(0));
            projectmaptest::PickDevice(page, dwNID);
            CUserInput::Type(page, ProjBasePg::IDC_NAME, name);
            CUserInput::Press(page, ProjBasePg::IDC_ADD);
            CUserInput::Press(window, IDCANCEL);
        });
        responder.ExpectWindow(sheetAction);
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    CTimeStampData LastStored(CQuorixDoc& doc, int nDataSrc, int nParm) const
    {
        return doc.GetStorage(nDataSrc)->FindParmLastLogData(projectPath.c_str(), *doc.GetDataSrc(nDataSrc), nParm);
    }

    fs::path projectPath;
};

// A CSV file import added on the Logger page: the refused Finish without
// a date column, then the date, a level and a temperature column; Project >
// Interrogate All imports the file's rows into the new source.
TEST_F(ImportSheetsTest, LoggerPageAddsAFileImportThatInterrogationReads)
{
    const fs::path csv = UsersFolder() / "lake.csv";
    {
        std::ofstream out(csv);
        out << "01/05/2026 10:00:00,1.5,11\n01/05/2026 11:00:00,2.5,12\n";
    }
    CQuorixDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr) << DiagText();
    std::vector<DWORD> shownNIDs;
    AddOnLoggerPage(*doc, kFileImportNID, "Lake file", [&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        RemoveShippedColumn(page);
        CUserInput::Type(page, ImportPg::IDC_AUTO_IMPORT_FILE, csv.c_str());
        AddGroup(page, kImportLevelGroup);
        CUserInput::Press(window, ID_WIZFINISH);
        AddGroup(page, kImportDateTimeGroup);
        AddGroup(page, kImportTempGroup);
        // The date first: Move Up twice.
        CUserInput::Choose(page, ImportBasePg::IDC_SELECTED, 1);
        CUserInput::Press(page, ImportBasePg::IDC_MOVE_UP);
        shownNIDs = SelectedNIDs(page);
        quorix_test::SaveScreenshot(window.m_hWnd, "ImportSheets-file-sheet.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Missing time/date parameter.");
    EXPECT_EQ(shownNIDs, (std::vector<DWORD>{MakeParmNID(1, 0), MakeParmNID(3, 0), MakeParmNID(18, 0)}));

    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    ASSERT_EQ(site.GetDevCount(), 1) << DiagText();
    CKiv_DevNode& node = *site.GetDev(0);
    EXPECT_EQ(node.GetName(), "Lake file");
    ASSERT_EQ(node.GetParmAddrCount(), 2) << "the date column is no parameter";
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc& source = *doc->GetDataSrc(0);
    EXPECT_FALSE(source.IsReprogramRequired());
    ASSERT_EQ(source.GetParmObjCount(), 2);
    const auto* pConfig = dynamic_cast<const CGenImportConfig*>(source.GetDevConfig());
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(ColumnNIDs(*pConfig), shownNIDs);
    EXPECT_EQ(pConfig->m_strAutoImportFile, csv.c_str());

    responder.ClearMessageBoxes();
    // Interrogate All is a user's import: it asks for the file.
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, kImportFileNameEdit, csv.c_str());
        CUserInput::Press(window, IDOK);
    });
    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    const CTime newest(2026, 1, 5, 11, 0, 0);
    EXPECT_EQ(LastStored(*doc, 0, 0).GetTime(), newest) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0, 0).GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0, 1).GetValue(), 12.0);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

} // namespace
