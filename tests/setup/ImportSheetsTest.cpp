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
#include "setup/CKiv2_SetupAquadoppImportPg.h"
#include "setup/CKiv2_SetupImportPg.h"
#include "setup/CKiv2_SetupODBCImportPg.h"
#include "project/CProjectServices.h"
#include "platform/db/OdbcDataSources.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/SharedTestDatabases.h"
#include "tests/support/TestDatabase.h"
#include "tests/widgets/SiteTreeTestSupport.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

namespace {

using ImportPg = CKiv2_SetupImportPg;
using ImportBasePg = CKiv2_SetupImportBasePg;
using ProjBasePg = CKiv2_ProjSetup_BasePg;

constexpr DWORD kFileImportNID = 0x001D0010;
constexpr DWORD kODBCImportNID = 0x001D0011;
constexpr DWORD kProfilerImportNID = 0x001D001B;
constexpr DWORD kWebDataImportNID = 0x001D001E;
constexpr int kWebDataUUIDEdit = 2938;
constexpr int kWebDataLoadParm = 2939;
using ProfilerPg = CKiv2_SetupAquadoppImportPg;
using ODBCPg = CKiv2_SetupODBCImportPg;
// The groups a time stamp can come from; any other group is data.
bool IsTimeGroup(WORD wGroup)
{
    return wGroup == 1 || wGroup == 2 || wGroup == 36;
}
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

// Adds the n-th data group still on offer (group 0 and the time groups
// passed over); its group, or 0 when there is none.
WORD AddDataGroup(CWnd& page, int n)
{
    auto* pList = static_cast<CListBox*>(page.GetDlgItem(ImportBasePg::IDC_AVAILABLE));
    for (int i = 0; i < pList->GetCount(); ++i) {
        const auto wGroup = static_cast<WORD>(pList->GetItemData(i));
        if (wGroup == 0 || IsTimeGroup(wGroup) || n-- > 0)
            continue;
        CUserInput::Choose(page, ImportBasePg::IDC_AVAILABLE, i);
        CUserInput::Press(page, ImportBasePg::IDC_ADD);
        return wGroup;
    }
    return 0;
}

// Chooses the table of that name in the drop-down; false when not listed.
bool ChooseTable(CWnd& page, const char* name)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(ODBCPg::IDC_TABLE));
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString text;
        pCombo->GetLBText(i, text);
        if (text == name) {
            CUserInput::Choose(page, ODBCPg::IDC_TABLE, i);
            return true;
        }
    }
    return false;
}

// The value of a key in a connect string.
std::string ConnectValue(const std::string& connect, const std::string& key)
{
    const size_t at = connect.find(key + "=");
    if (at == std::string::npos)
        return {};
    const size_t from = at + key.size() + 1;
    return connect.substr(from, connect.find(';', from) - from);
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

    // "..." on the ODBC page: the data source chooser picks the one data
    // source of the test's ODBC files.
    void ChooseDataSource(CWnd& page)
    {
        responder.ExpectWindow([](CWnd& chooser) {
            CUserInput::Choose(chooser, kSourceList, 0);
            CUserInput::Press(chooser, IDOK);
        });
        CUserInput::Press(page, ODBCPg::IDC_BROWSE);
    }

    CKiv2_SiteTreeCtrl& Tree() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        auto* panel = dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation));
        return panel->GetPanel().GetSiteTree();
    }

    // Clicks the first device of the first site and chooses Property.
    void PropertyOfFirstDevice()
    {
        HTREEITEM site = Tree().GetRootItem();
        ASSERT_NE(site, nullptr);
        Tree().Expand(site, TVE_EXPAND);
        HTREEITEM device = Tree().GetChildItem(site);
        ASSERT_NE(device, nullptr);
        Tree().EnsureVisible(device);
        TreeMouse(Tree()).Click(TreeMouse(Tree()).LabelOf(device));
        ASSERT_EQ(Tree().GetSelectedItem(), device);
        app->m_pMainWnd->SendMessage(WM_COMMAND, CKiv2_SiteTreeCtrl::ID_TREE_PROPERTY, 0);
    }

    // The data source chooser's list of sources.
    static constexpr int kSourceList = 30732;

    COdbcIniSandbox odbcFiles;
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

    // Saved and opened again, the project keeps the source as it was set up.
    ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
    EndApp();
    CQuorixDoc* reopened = OpenProject();
    ASSERT_NE(reopened, nullptr) << DiagText();
    ASSERT_EQ(reopened->GetDataSrcCount(), 1);
    const auto* pReread = dynamic_cast<const CGenImportConfig*>(reopened->GetDataSrc(0)->GetDevConfig());
    ASSERT_NE(pReread, nullptr);
    EXPECT_EQ(ColumnNIDs(*pReread), shownNIDs);
    EXPECT_EQ(pReread->m_strAutoImportFile, csv.c_str());
    ASSERT_EQ(reopened->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    EXPECT_EQ(reopened->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetName(), "Lake file");
    EXPECT_EQ(reopened->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetParmAddrCount(), 2);
}

// An ODBC table import added on the Logger page over an SQLite database
// made with sqlite3: a table without a timestamp column is named as such,
// the later of two timestamp columns is the table's time stamp, four
// parameters do not fit five columns, a data parameter on the text column
// is refused with its index, and "_None" there is accepted. Interrogate
// All then reads the table's rows.
TEST_F(ImportSheetsTest, LoggerPageAddsAnODBCTableImportThatInterrogationReads)
{
    ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
    std::unique_ptr<CTestDatabase> database = NewTestDatabase(TestDatabaseKind::Sqlite);
    ASSERT_TRUE(database->Start()) << database->Failure();
    const CommandResult made = database->Query(
        "CREATE TABLE \"Lake Readings\"(\"Sample Time\" TIMESTAMP, level REAL, temp REAL, cond REAL, note VARCHAR(20));"
        "INSERT INTO \"Lake Readings\" VALUES ('2026-01-05 10:00:00', 1.5, 11, 100, 'a');"
        "INSERT INTO \"Lake Readings\" VALUES ('2026-01-05 11:00:00', 2.5, 12, 200, 'b');"
        "CREATE TABLE \"Two Times\"(started TIMESTAMP, ended TIMESTAMP, level REAL);"
        "CREATE TABLE \"odd \"\"quoted\"\" name\"(v REAL);");
    ASSERT_TRUE(made.Succeeded()) << made.Describe();
    CString error;
    ASSERT_TRUE(RegisterSqliteDataSource("LakeSource", ConnectValue(database->ConnectString(), "Database").c_str(),
                                         error))
        << error.GetString();

    CQuorixDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr) << DiagText();
    int nTables = 0;
    int nTwoTimesStamp = -2;
    CString twoTimesColumns;
    CString shownConnection;
    AddOnLoggerPage(*doc, kODBCImportNID, "Lake table", [&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        auto& odbcPage = static_cast<ODBCPg&>(page);
        RemoveShippedColumn(page);
        ChooseDataSource(page);
        nTables = static_cast<CComboBox*>(page.GetDlgItem(ODBCPg::IDC_TABLE))->GetCount();
        page.GetDlgItemText(ODBCPg::IDC_CONNECTION, shownConnection);
        ASSERT_TRUE(ChooseTable(page, "odd \"quoted\" name"));
        ASSERT_TRUE(ChooseTable(page, "Two Times"));
        page.GetDlgItemText(ODBCPg::IDC_NUM_COLUMNS, twoTimesColumns);
        for (int i = 0; i < odbcPage.GetTables().GetSize(); ++i) {
            if (odbcPage.GetTables().GetAt(i)->m_strName == "Two Times")
                nTwoTimesStamp = odbcPage.GetTables().GetAt(i)->m_nTimeStampColumn;
        }
        ASSERT_TRUE(ChooseTable(page, "Lake Readings"));
        AddGroup(page, kImportDateTimeGroup);
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(AddDataGroup(page, 0), 0);
        CUserInput::Press(window, ID_WIZFINISH);
        ASSERT_NE(AddDataGroup(page, 0), 0);
        CUserInput::Press(window, ID_WIZFINISH);
        CUserInput::Choose(page, ImportBasePg::IDC_SELECTED, 4);
        CUserInput::Press(page, ImportBasePg::IDC_REMOVE);
        AddGroup(page, 0);
        quorix_test::SaveScreenshot(window.m_hWnd, "ImportSheets-odbc-sheet.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nTables, 3);
    EXPECT_EQ(twoTimesColumns, "3");
    EXPECT_EQ(nTwoTimesStamp, 1) << "the later timestamp column";
    EXPECT_TRUE(shownConnection.Find("DSN=LakeSource") >= 0) << shownConnection.GetString();
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(texts[0], "Table 'odd \"quoted\" name' does not have an 'SQL_TIMESTAMP' column.  Please select another table.");
    EXPECT_EQ(texts[1], "The number of selected parameters does not match the number of columns in table 'Lake Readings'.");
    EXPECT_EQ(texts[2], "Column '4' table 'Lake Readings' datatype is not importable.  Only SQL_REAL, SQL_FLOAT, "
                        "SQL_DOUBLE, SQL_INTEGER, SQL_TINYINT, SQL_SMALLINT, and SQL_BIT datatypes can be imported.");

    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    ASSERT_EQ(site.GetDevCount(), 1) << DiagText();
    ASSERT_EQ(site.GetDev(0)->GetParmAddrCount(), 3) << "the date and the skipped column are no parameters";
    const auto* pConfig = dynamic_cast<const CGenImportConfig*>(doc->GetDataSrc(0)->GetDevConfig());
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(pConfig->m_bODBCImport, 1);
    ASSERT_EQ(pConfig->m_Columns.GetSize(), 5);
    EXPECT_EQ(pConfig->m_Columns.GetAt(0)->m_strColumn, "Sample Time");
    EXPECT_EQ(pConfig->m_Columns.GetAt(4)->m_strColumn, "note");
    EXPECT_EQ(pConfig->m_Columns.GetAt(1)->m_strTable, "Lake Readings");

    responder.ClearMessageBoxes();
    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    EXPECT_EQ(LastStored(*doc, 0, 0).GetTime(), CTime(2026, 1, 5, 11, 0, 0)) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0, 0).GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0, 2).GetValue(), 200.0);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    database->Stop();
}

// A current-profiler import added on the Logger page: the number of cells
// lays out the columns (3 cells: 27 in header-then-cell order), a count
// beyond the profilers' limit is refused and keeps the map, magnitude and
// direction come only for one cell and only once (17 columns), and the
// source ends with one parameter per column.
TEST_F(ImportSheetsTest, LoggerPageAddsAProfilerImportLaidOutByItsCells)
{
    CQuorixDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr) << DiagText();
    std::vector<DWORD> threeCells;
    size_t nAfterRefusal = 0;
    std::vector<DWORD> oneCell;
    AddOnLoggerPage(*doc, kProfilerImportNID, "Bay profiler", [&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        EXPECT_FALSE(page.GetDlgItem(ImportBasePg::IDC_AVAILABLE)->IsWindowVisible());
        CUserInput::Type(page, ProfilerPg::IDC_CELLS, "3");
        threeCells = SelectedNIDs(page);
        CUserInput::Type(page, ProfilerPg::IDC_CELLS, "100000");
        nAfterRefusal = SelectedNIDs(page).size();
        CUserInput::Type(page, ProfilerPg::IDC_CELLS, "2");
        CUserInput::Press(page, ProfilerPg::IDC_MAGNITUDE_DIRECTION);
        CUserInput::Type(page, ProfilerPg::IDC_CELLS, "1");
        CUserInput::Press(page, ProfilerPg::IDC_MAGNITUDE_DIRECTION);
        CUserInput::Press(page, ProfilerPg::IDC_MAGNITUDE_DIRECTION);
        oneCell = SelectedNIDs(page);
        quorix_test::SaveScreenshot(window.m_hWnd, "ImportSheets-profiler-sheet.png");
        responder.AnswerMessageBox(IDYES); // no auto-import file: none wanted
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(threeCells.size(), 27u);
    const std::vector<DWORD> header = {MakeParmNID(1093, 0), MakeParmNID(1094, 0), MakeParmNID(35, 0),
                                       MakeParmNID(194, 0),  MakeParmNID(90, 0),   MakeParmNID(91, 0),
                                       MakeParmNID(92, 0),   MakeParmNID(60, 3),   MakeParmNID(3, 0)};
    const std::vector<DWORD> cell = {MakeParmNID(80, 5),   MakeParmNID(81, 5),   MakeParmNID(82, 5),
                                     MakeParmNID(1095, 0), MakeParmNID(1096, 0), MakeParmNID(1097, 0)};
    EXPECT_EQ(std::vector<DWORD>(threeCells.begin(), threeCells.begin() + 9), header);
    for (size_t c = 0; c < 3; ++c)
        EXPECT_EQ(std::vector<DWORD>(threeCells.begin() + 9 + 6 * c, threeCells.begin() + 15 + 6 * c), cell) << c;
    EXPECT_EQ(nAfterRefusal, 27u) << "a refused count keeps the map";
    ASSERT_EQ(oneCell.size(), 17u);
    EXPECT_EQ(oneCell[15], MakeParmNID(1109, 5));
    EXPECT_EQ(oneCell[16], MakeParmNID(698, 0));
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_EQ(texts.size(), 4u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(texts[0], "The number of cells must not exceed 128.");
    EXPECT_EQ(texts[1], "Magnitude and direction calculation only available on single integrated cell");
    EXPECT_EQ(texts[2], "Magnitude and direction have been added already.");
    EXPECT_EQ(texts[3], "Empty autoimport file name.  Do you want to disable autoimport?");

    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    ASSERT_EQ(site.GetDevCount(), 1) << DiagText();
    EXPECT_EQ(site.GetDev(0)->GetParmAddrCount(), 17);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    const auto* pConfig = dynamic_cast<const CGenImportConfig*>(doc->GetDataSrc(0)->GetDevConfig());
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(pConfig->m_nCells, 1);
    EXPECT_EQ(pConfig->m_nFileFormat, 6);
    EXPECT_EQ(ColumnNIDs(*pConfig), oneCell);
}

// A web-data import on the Logger page: "&Load Parm" with blanks asks for
// the UUID, "_None" stays on offer, a removed column's group comes back,
// and Finish wants a date. The accepted sheet adds nothing, and says so
// with the device's UUID.
TEST_F(ImportSheetsTest, LoggerPageSaysWhyAWebDataImportIsNotAdded)
{
    CQuorixDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr) << DiagText();
    bool bNoneStays = false;
    bool bGroupBack = false;
    AddOnLoggerPage(*doc, kWebDataImportNID, "Web gauge", [&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        RemoveShippedColumn(page);
        CUserInput::Type(page, kWebDataUUIDEdit, "   ");
        CUserInput::Press(page, kWebDataLoadParm);
        CUserInput::Type(page, kWebDataUUIDEdit, "  6f1c2a9e-3b7d-4c55-9e21-0a8b5d3c7f10 ");
        CUserInput::Press(page, kWebDataLoadParm);
        AddGroup(page, 0);
        AddGroup(page, 0);
        bNoneStays = ChooseGroup(page, 0);
        const WORD wData = AddDataGroup(page, 0);
        ASSERT_NE(wData, 0);
        EXPECT_FALSE(ChooseGroup(page, wData)) << "an added group leaves the list";
        CUserInput::Choose(page, ImportBasePg::IDC_SELECTED, 2);
        CUserInput::Press(page, ImportBasePg::IDC_REMOVE);
        bGroupBack = ChooseGroup(page, wData);
        AddGroup(page, wData);
        CUserInput::Press(window, ID_WIZFINISH);
        AddGroup(page, kImportDateTimeGroup);
        quorix_test::SaveScreenshot(window.m_hWnd, "ImportSheets-webdata-sheet.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_TRUE(bNoneStays);
    EXPECT_TRUE(bGroupBack);
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(texts[0], "Empty device UUID.");
    EXPECT_EQ(texts[1], "Missing time/date parameter.");
    EXPECT_EQ(texts[2], "The FloxwebLIVE import source of device '6f1c2a9e-3b7d-4c55-9e21-0a8b5d3c7f10' is not added: "
                        "this version of Quorix cannot read data from FloxwebLIVE.");
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 0);
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
}

// Project > Property on an ODBC import of a PostgreSQL table (made with
// psql): Cancel leaves the project file byte for byte; the sheet shows the
// stored connection but no tables, so Finish first asks for a table; with
// the table chosen again and its last column skipped, OK saves the new
// map and the source keeps one data parameter.
TEST_F(ImportSheetsTest, PropertyEditsAPostgreSQLTableImport)
{
    ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
    CTestDatabase& database = SharedTestDatabase(TestDatabaseKind::Postgres);
    ASSERT_TRUE(database.IsReady()) << database.Failure();
    const CommandResult made = database.Query(
        "DROP TABLE IF EXISTS \"River Levels\"; CREATE TABLE \"River Levels\"(at TIMESTAMP, stage REAL, flow DOUBLE "
        "PRECISION); INSERT INTO \"River Levels\" VALUES ('2026-01-05 10:00:00', 1.5, 20.25);");
    ASSERT_TRUE(made.Succeeded()) << made.Describe();
    const std::string connect = database.ConnectString();
    CString error;
    ASSERT_TRUE(RegisterPostgresDataSource("RiverSource", ConnectValue(connect, "Server").c_str(),
                                           ConnectValue(connect, "Port").c_str(),
                                           ConnectValue(connect, "Database").c_str(),
                                           ConnectValue(connect, "Uid").c_str(), error))
        << error.GetString();

    CQuorixDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr) << DiagText();
    WORD wStage = 0;
    WORD wFlow = 0;
    AddOnLoggerPage(*doc, kODBCImportNID, "River table", [&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        RemoveShippedColumn(page);
        ChooseDataSource(page);
        ASSERT_TRUE(ChooseTable(page, "River Levels"));
        AddGroup(page, kImportDateTimeGroup);
        wStage = AddDataGroup(page, 0);
        wFlow = AddDataGroup(page, 0);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(doc->GetDataSrcCount(), 1) << ::testing::PrintToString(Messages());
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 2);
    ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
    const std::string savedBefore = FileBytes(projectPath);

    // Cancel after taking a column off.
    responder.ExpectWindow([&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        CUserInput::Choose(page, ImportBasePg::IDC_SELECTED, 2);
        CUserInput::Press(page, ImportBasePg::IDC_REMOVE);
        CUserInput::Press(window, IDCANCEL);
    });
    ASSERT_NO_FATAL_FAILURE(PropertyOfFirstDevice());
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(FileBytes(projectPath), savedBefore) << "Cancel writes nothing";

    responder.ClearMessageBoxes();
    CString shownConnection;
    responder.ExpectWindow([&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        page.GetDlgItemText(ODBCPg::IDC_CONNECTION, shownConnection);
        CUserInput::Press(window, ID_WIZFINISH);
        ChooseDataSource(page);
        ASSERT_TRUE(ChooseTable(page, "River Levels"));
        CUserInput::Choose(page, ImportBasePg::IDC_SELECTED, 2);
        CUserInput::Press(page, ImportBasePg::IDC_REMOVE);
        AddGroup(page, 0);
        quorix_test::SaveScreenshot(window.m_hWnd, "ImportSheets-odbc-property.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_NO_FATAL_FAILURE(PropertyOfFirstDevice());
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(shownConnection.Find("DSN=RiverSource") >= 0) << shownConnection.GetString();
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Please select a table.");
    EXPECT_NE(FileBytes(projectPath), savedBefore) << "OK saves the project";
    const auto* pConfig = dynamic_cast<const CGenImportConfig*>(doc->GetDataSrc(0)->GetDevConfig());
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(ColumnNIDs(*pConfig), (std::vector<DWORD>{MakeParmNID(1, 0), MakeParmNID(wStage, 0), 0}));
    ASSERT_EQ(pConfig->m_Columns.GetSize(), 3);
    EXPECT_EQ(pConfig->m_Columns.GetAt(2)->m_strColumn, "flow");
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 1);
    (void)wFlow;
}

// The laboratory formats offer Load: it appends the compounds of the
// laboratory configuration in the Users folder (checked with xmllint
// first), in order; a configuration that is not XML gives the page's
// message and adds nothing. Cancel adds no source.
TEST_F(ImportSheetsTest, LoadAppendsTheLaboratoryCompoundsAndRefusesBrokenXml)
{
    const fs::path config = UsersFolder() / ImportPg::kLabConfigFile;
    {
        std::ofstream out(config);
        out << "<?xml version=\"1.0\"?>\n<DorevorDevice Version=\"1.0\" Date=\"2026/01/05\">\n<ParmList>\n"
               "<Parm Pos=\"0\" NID=\"0x01F40000\" CustName=\"Benzene\" />\n"
               "<Parm Pos=\"1\" NID=\"0x01F50000\" CustName=\"Toluene\" />\n"
               "<Parm Pos=\"2\" NID=\"0x01F60000\" CustName=\"Xylene\" />\n"
               "</ParmList>\n</DorevorDevice>\n";
    }
    ASSERT_EQ(std::system(("xmllint --noout '" + config.string() + "'").c_str()), 0);
    CQuorixDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr) << DiagText();
    bool bLoadHiddenForCSV = false;
    bool bDateEnabledForLab = true;
    std::vector<DWORD> loaded;
    size_t nAfterBroken = 0;
    AddOnLoggerPage(*doc, kFileImportNID, "Lab results", [&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        RemoveShippedColumn(page);
        bLoadHiddenForCSV = !page.GetDlgItem(ImportPg::IDC_LOAD)->IsWindowVisible();
        CUserInput::Choose(page, ImportPg::IDC_FORMAT, 3);
        bDateEnabledForLab = page.GetDlgItem(ImportPg::IDC_DATE_MDY)->IsWindowEnabled();
        CUserInput::Press(page, ImportPg::IDC_LOAD);
        loaded = SelectedNIDs(page);
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<DorevorDevice><ParmList><Parm Pos=\"0\"";
        CUserInput::Press(page, ImportPg::IDC_LOAD);
        nAfterBroken = SelectedNIDs(page).size();
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_TRUE(bLoadHiddenForCSV);
    EXPECT_FALSE(bDateEnabledForLab);
    EXPECT_EQ(loaded, (std::vector<DWORD>{0x01F40000, 0x01F50000, 0x01F60000}));
    EXPECT_EQ(nAfterBroken, 3u) << "a broken file adds nothing" << ::testing::PrintToString(Messages()) << DiagText();
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts.back(), CString("Fail loading parameters from file '") + config.c_str() + "'");
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 0);
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
}

// A data source chooser that answers a connect string of its own.
class CFixedSourceChooser : public CProjectServices {
public:
    explicit CFixedSourceChooser(std::string connect) : m_connect(std::move(connect)) {}
    BOOL ChooseODBCDataSource(CString& connect) override
    {
        connect = m_connect.c_str();
        return TRUE;
    }

private:
    std::string m_connect;
};

// A connection made without a data source name is not taken ("Unable to
// get ODBC connection string."), though its tables are listed; Finish then
// finds no connection. The password of the connection reaches neither the
// diagnostic output nor the page in clear.
TEST_F(ImportSheetsTest, AConnectionWithoutADataSourceNameIsNotTaken)
{
    ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
    std::unique_ptr<CTestDatabase> database = NewTestDatabase(TestDatabaseKind::Sqlite);
    ASSERT_TRUE(database->Start()) << database->Failure();
    ASSERT_TRUE(database->Query("CREATE TABLE gauge(at TIMESTAMP, level REAL);").Succeeded());
    CFixedSourceChooser chooser(database->ConnectString() + "PWD=hunter2;");
    CQuorixDoc* doc = OpenProject();
    ASSERT_NE(doc, nullptr) << DiagText();
    int nTables = 0;
    CString shownConnection;
    AddOnLoggerPage(*doc, kODBCImportNID, "Gauge table", [&](CWnd& window) {
        CWnd& page = ImportSheetPage(window);
        CProjectServices& shellServices = GetProjectServices();
        SetProjectServices(&chooser);
        CUserInput::Press(page, ODBCPg::IDC_BROWSE);
        SetProjectServices(&shellServices);
        nTables = static_cast<CComboBox*>(page.GetDlgItem(ODBCPg::IDC_TABLE))->GetCount();
        page.GetDlgItemText(ODBCPg::IDC_CONNECTION, shownConnection);
        ASSERT_TRUE(ChooseTable(page, "gauge"));
        RemoveShippedColumn(page);
        AddGroup(page, kImportDateTimeGroup);
        ASSERT_NE(AddDataGroup(page, 0), 0);
        CUserInput::Press(window, ID_WIZFINISH);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(nTables, 1);
    EXPECT_TRUE(shownConnection.IsEmpty()) << shownConnection.GetString();
    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(texts[0], "Unable to get ODBC connection string.");
    EXPECT_EQ(texts[1], "Empty ODBC connection.");
    EXPECT_FALSE(Contains(DiagText(), "hunter2")) << "the password stays out of the diagnostic output";
    EXPECT_TRUE(Contains(DiagText(), "PWD=****")) << "the connection is shown masked";
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
    database->Stop();
}

} // namespace
