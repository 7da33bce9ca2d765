// The new-device wizard's pages whose user picks parameters, played as a
// user would: the manual parameter and file import pages with the
// select-parameters dialog, the generic 4-20 mA page, and the unit
// selection page after the Summary page (the tree of the
// parameters the device reported, ticking them off, choosing units, and
// what Next writes back into the creation context).

#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/setup/newdev/NewDevWizPageTestSupport.h"
#include "tests/support/TreeMouse.h"

#include "core/ImportDefinition.h"
#include "model/CParmDB.h"
#include "setup/CSel1ParmDlg.h"
#include "setup/CSelParmDlg.h"
#include "model/ParmLibServices.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace newdevwiz_test {
namespace {

using UnitPg = CNewDevWizSontekUnitPg;
using sensor_sheet_test::CShippedParmLib;

constexpr DWORD kArgonautSW = 0x10484;
constexpr DWORD kYSI6500 = 0x10281;

struct ContextParm {
    DWORD dwNID;
    int bSelected;
};

class ParmPagesTest : public NewDevWizPageFixture {
protected:
    void SetUp() override
    {
        NewDevWizPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        shell.debugObj.SetEnabled(1);
        ASSERT_TRUE(CShippedParmLib::Loaded());
        groups = GroupsWithUnits(3, 3);
        ASSERT_EQ(groups.size(), 3U);
    }

    // Runs the generic 4-20 mA page on channel 3 with what the script
    // types, and expects Next to keep the page.
    void NextKeepsTheGeneric420maPage(CNewDevWizSheet& sheet, const std::function<void(CWnd& page)>& type)
    {
        RunPage(sheet, sheet.m_gen420maPg, 0x10700, [&](CWnd& sh, CWnd& pg) {
            CUserInput::Choose(pg, CNewDevWizGen420maPg::IDC_CHANNEL, 3);
            type(pg);
            EXPECT_FALSE(PressNext(sh, pg));
        });
    }

    // Puts the parameters a created device would have reported into the
    // sheet's context.
    static void Report(CNewDevWizSheet& sheet, const std::vector<ContextParm>& parms)
    {
        for (const ContextParm& parm : parms) {
            auto* pProp = new CParmProp;
            pProp->m_dwNID = parm.dwNID;
            pProp->m_bSelected = parm.bSelected;
            sheet.GetParmProps().Add(pProp);
        }
    }

    static std::vector<ContextParm> Context(CNewDevWizSheet& sheet)
    {
        std::vector<ContextParm> parms;
        CParmPropPtrArray& props = sheet.GetParmProps();
        for (int i = 0; i < props.GetSize(); ++i)
            parms.push_back({props.GetAt(i)->m_dwNID, props.GetAt(i)->m_bSelected});
        return parms;
    }

    static DWORD NID(WORD wGroup, int nUnit) { return sensor_sheet_test::NID(wGroup, nUnit); }

    // The tree's parameter items, in order.
    static std::vector<HTREEITEM> ParmItems(CParmTreeCtrl& tree)
    {
        std::vector<HTREEITEM> items;
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h != nullptr; h = tree.GetNextSiblingItem(h))
            items.push_back(h);
        return items;
    }

    static void ClickLabel(CParmTreeCtrl& tree, HTREEITEM hItem)
    {
        tree.EnsureVisible(hItem);
        TreeMouse(tree).Click(TreeMouse(tree).LabelOf(hItem));
    }

    static void ClickBox(CParmTreeCtrl& tree, HTREEITEM hItem)
    {
        tree.EnsureVisible(hItem);
        const CPoint box = TreeMouse(tree).CheckBoxOf(hItem);
        ASSERT_GE(box.x, 0);
        TreeMouse(tree).Click(box);
    }

    // The captions of the unit buttons shown, in order.
    static std::vector<CString> ShownUnits(CWnd& page)
    {
        std::vector<CString> units;
        for (int nID : UnitPg::kUnitButtonIDs) {
            if (page.GetDlgItem(nID)->IsWindowVisible())
                units.push_back(Text(page, nID));
        }
        return units;
    }

    static std::vector<CString> LibraryUnits(WORD wGroup)
    {
        std::vector<CString> units;
        const int nCount = std::min(GetParmDB().GetGroupItemCount(wGroup), UnitPg::UnitButtonCount);
        for (int i = 0; i < nCount; ++i)
            units.push_back(GetParmDB().GetNIDItemName(NID(wGroup, i)));
        return units;
    }

    // Groups of measured values (no dates or times) with at least nUnits
    // units.
    static std::vector<WORD> GroupsWithUnits(int nUnits, size_t nWanted)
    {
        CWordArray all;
        GetParmDB().GetGroupIDList(all);
        std::vector<WORD> found;
        for (int i = 0; i < all.GetSize() && found.size() < nWanted; ++i) {
            const WORD wGroup = all.GetAt(i);
            if (wGroup != 0 && wGroup != 1 && wGroup != 2 && wGroup != 36 &&
                GetParmDB().GetGroupItemCount(wGroup) >= nUnits)
                found.push_back(wGroup);
        }
        return found;
    }

    // Adds the group's unit in the select-parameters dialog.
    static void AddParm(CWnd& dlg, DWORD dwNID)
    {
        const CString name = GetParmDB().GetGroupName(static_cast<WORD>(dwNID >> 16));
        const std::vector<CString> available = ListItems(dlg, CSelParmDlg::IDC_AVAILABLE);
        const auto it = std::find(available.begin(), available.end(), name);
        ASSERT_NE(it, available.end()) << name.GetString();
        CUserInput::Choose(dlg, CSelParmDlg::IDC_AVAILABLE, static_cast<int>(it - available.begin()));
        CUserInput::SetCheck(dlg, CSelParmDlg::kUnitButtonIDs[dwNID & 0xFFFF], BST_CHECKED);
        CUserInput::Press(dlg, CSelParmDlg::IDC_ADD);
    }

    static std::vector<CString> Labels(const std::vector<DWORD>& nids)
    {
        std::vector<CString> labels;
        for (DWORD dwNID : nids)
            labels.push_back(GetParmDB().GetNIDLabel(dwNID));
        return labels;
    }

    CShippedParmLib parmLib;
    std::vector<WORD> groups;
};

TEST_F(ParmPagesTest, UnitPageShowsTheReportedParametersWithTheirChecksAndUnits)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Report(sheet, {{NID(groups[0], 2), 1}, {NID(groups[1], 0), 0}, {NID(groups[2], 1), 1}});
    RunPage(sheet, sheet.m_sontekUnitPg, kArgonautSW, [&](CWnd& sh, CWnd& page) {
        CParmTreeCtrl& tree = sheet.m_sontekUnitPg.GetParmTree();
        EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Argonaut");
        const std::vector<HTREEITEM> items = ParmItems(tree);
        ASSERT_EQ(items.size(), 3U);
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tree.GetItemText(items[i]), GetParmDB().GetNIDGroupName(NID(groups[i], 0)));
            EXPECT_EQ(static_cast<DWORD>(tree.GetItemData(items[i])), i);
        }
        EXPECT_TRUE(tree.IsItemChecked(items[0]));
        EXPECT_FALSE(tree.IsItemChecked(items[1]));
        EXPECT_TRUE(tree.IsItemChecked(items[2]));
        // The first parameter is shown with its own unit chosen.
        EXPECT_EQ(tree.GetSelectedItem(), items[0]);
        EXPECT_EQ(ShownUnits(page), LibraryUnits(groups[0]));
        EXPECT_EQ(page.IsDlgButtonChecked(UnitPg::kUnitButtonIDs[2]), BST_CHECKED);
        ClickLabel(tree, items[2]);
        EXPECT_EQ(ShownUnits(page), LibraryUnits(groups[2]));
        EXPECT_EQ(page.IsDlgButtonChecked(UnitPg::kUnitButtonIDs[1]), BST_CHECKED);
        quorix_test::SaveScreenshot(sh.m_hWnd, "NewDevWizSontekUnitPg.png");
    });
}

TEST_F(ParmPagesTest, UnitPageNextWritesTheChecksAndTheChosenUnitsBack)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Report(sheet, {{NID(groups[0], 0), 1}, {NID(groups[1], 0), 1}, {NID(groups[2], 0), 0}});
    RunPage(sheet, sheet.m_sontekUnitPg, kArgonautSW, [&](CWnd& sh, CWnd& page) {
        CParmTreeCtrl& tree = sheet.m_sontekUnitPg.GetParmTree();
        const std::vector<HTREEITEM> items = ParmItems(tree);
        ASSERT_EQ(items.size(), 3U);
        // Unit of the first parameter, then another parameter: the first
        // keeps its unit when the selection moves on.
        CUserInput::SetCheck(page, UnitPg::kUnitButtonIDs[1], BST_CHECKED);
        ClickBox(tree, items[1]);
        ClickBox(tree, items[2]);
        ClickLabel(tree, items[1]);
        // The unit chosen last counts without another click in the tree.
        CUserInput::SetCheck(page, UnitPg::kUnitButtonIDs[2], BST_CHECKED);
        ASSERT_TRUE(PressNext(sh, page));
    });
    EXPECT_TRUE(responder.MessageTexts().empty());
    const std::vector<ContextParm> parms = Context(sheet);
    ASSERT_EQ(parms.size(), 3U);
    EXPECT_EQ(parms[0].dwNID, NID(groups[0], 1));
    EXPECT_EQ(parms[0].bSelected, 1);
    EXPECT_EQ(parms[1].dwNID, NID(groups[1], 2));
    EXPECT_EQ(parms[1].bSelected, 0);
    EXPECT_EQ(parms[2].dwNID, NID(groups[2], 0));
    EXPECT_EQ(parms[2].bSelected, 1);
}

TEST_F(ParmPagesTest, UnitPageKeepsAUnitNoButtonShows)
{
    // A unit past the sixteen buttons leaves none of them chosen; passing
    // over the parameter must not turn its unit into nothing.
    const DWORD dwFarUnit = NID(groups[0], UnitPg::UnitButtonCount + 4);
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Report(sheet, {{dwFarUnit, 1}, {NID(groups[1], 1), 1}});
    RunPage(sheet, sheet.m_sontekUnitPg, kArgonautSW, [&](CWnd& sh, CWnd& page) {
        CParmTreeCtrl& tree = sheet.m_sontekUnitPg.GetParmTree();
        ClickLabel(tree, ParmItems(tree)[1]);
        ClickLabel(tree, tree.GetRootItem());
        EXPECT_TRUE(ShownUnits(page).empty()) << "the device has no units";
        ASSERT_TRUE(PressNext(sh, page));
    });
    const std::vector<ContextParm> parms = Context(sheet);
    ASSERT_EQ(parms.size(), 2U);
    EXPECT_EQ(parms[0].dwNID, dwFarUnit);
    EXPECT_EQ(parms[1].dwNID, NID(groups[1], 1));
}

TEST_F(ParmPagesTest, UnitPageWithAContextListOfAnotherSizeKeepsThePageAndIsNotWritten)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Report(sheet, {{NID(groups[0], 0), 1}, {NID(groups[1], 0), 1}});
    RunPage(sheet, sheet.m_sontekUnitPg, kArgonautSW, [&](CWnd& sh, CWnd& page) {
        CParmTreeCtrl& tree = sheet.m_sontekUnitPg.GetParmTree();
        ClickBox(tree, ParmItems(tree)[0]);
        Report(sheet, {{NID(groups[2], 0), 1}});
        EXPECT_FALSE(PressNext(sh, page));
    });
    EXPECT_TRUE(shell.DiagHas("Bad parameter array size."));
    const std::vector<ContextParm> parms = Context(sheet);
    ASSERT_EQ(parms.size(), 3U);
    EXPECT_EQ(parms[0].bSelected, 1) << "nothing written";
}

// ---- Manual parameters

using ManPg = CNewDevWizManParmPg;

TEST_F(ParmPagesTest, ManualParmPageStoresTheChosenParametersAndInterval)
{
    const std::vector<DWORD> chosen = {NID(groups[1], 2), NID(groups[0], 1)};
    CNewDevWizSheet sheet(nullptr, "Wizard");
    ManPg& page = sheet.m_manParmPg;
    RunPage(sheet, page, kYSI6500, [&](CWnd& sh, CWnd& pg) {
        EXPECT_EQ(Text(pg, ManPg::IDC_LOG_INTERVAL), "30");
        responder.ExpectWindow([&](CWnd& dlg) {
            EXPECT_FALSE(pg.IsWindowEnabled()) << "the page waits for the dialog";
            for (DWORD dwNID : chosen)
                AddParm(dlg, dwNID);
            CUserInput::Press(dlg, CSelParmDlg::IDC_OK);
        });
        CUserInput::Press(pg, ManPg::IDC_ADD_REMOVE);
        EXPECT_TRUE(pg.IsWindowEnabled());
        EXPECT_EQ(ListItems(pg, ManPg::IDC_PARM_LIST), Labels(chosen));
        // Cancel leaves the list as it is.
        responder.ExpectWindow([&](CWnd& dlg) {
            CUserInput::Press(dlg, CSelParmDlg::IDC_REMOVE);
            CUserInput::Press(dlg, CSelParmDlg::IDC_CANCEL);
        });
        CUserInput::Press(pg, ManPg::IDC_ADD_REMOVE);
        EXPECT_EQ(ListItems(pg, ManPg::IDC_PARM_LIST), Labels(chosen));
        CUserInput::Type(pg, ManPg::IDC_LOG_INTERVAL, "15");
        quorix_test::SaveScreenshot(sh.m_hWnd, "NewDevWizManParmPg.png");
        EXPECT_TRUE(PressNext(sh, pg));
    });
    EXPECT_TRUE(responder.MessageTexts().empty());
    EXPECT_EQ(std::vector<DWORD>(page.GetConfig().m_NIDs.GetData(),
                                 page.GetConfig().m_NIDs.GetData() + page.GetConfig().m_NIDs.GetSize()),
              chosen);
    EXPECT_EQ(page.GetConfig().m_nLogInterval, 900);
}

TEST_F(ParmPagesTest, ManualParmPageRefusesAnEmptyList)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    ManPg& page = sheet.m_manParmPg;
    RunPage(sheet, page, kYSI6500, [&](CWnd& sh, CWnd& pg) {
        CUserInput::Type(pg, ManPg::IDC_LOG_INTERVAL, "45");
        EXPECT_FALSE(PressNext(sh, pg));
    });
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Empty parameter list."}));
    EXPECT_EQ(page.GetConfig().m_nLogInterval, 1800) << "nothing written";
}

// ---- File import

using ImportPg = CNewDevWizImportPg;
constexpr DWORD kImport = 0x10703;

// A date column and a time column of a plain file.
constexpr DWORD kDateNID = 0x10000;
constexpr DWORD kTimeNID = 0x20000;

void SetColumns(CGenImportConfig& config, const std::vector<DWORD>& nids)
{
    for (DWORD dwNID : nids) {
        auto* pColumn = new CImportParm;
        pColumn->m_dwNID = dwNID;
        config.m_Columns.Add(pColumn);
    }
}

std::vector<DWORD> ColumnNIDs(const CGenImportConfig& config)
{
    std::vector<DWORD> nids;
    for (int i = 0; i < config.m_Columns.GetSize(); ++i)
        nids.push_back(config.m_Columns.GetAt(i)->m_dwNID);
    return nids;
}

TEST_F(ParmPagesTest, ImportPageStoresTheColumnsLayoutsAndFile)
{
    const std::vector<DWORD> chosen = {NID(groups[0], 1), kTimeNID};
    CNewDevWizSheet sheet(nullptr, "Wizard");
    ImportPg& page = sheet.m_importPg;
    RunPage(sheet, page, kImport, [&](CWnd& sh, CWnd& pg) {
        EXPECT_EQ(page.GetAutoImportEdit().GetDialogTitle(), "Auto Import File");
        EXPECT_EQ(page.GetAutoImportEdit().GetDefaultExtension(), "csv");
        responder.ExpectWindow([&](CWnd& dlg) {
            for (DWORD dwNID : chosen)
                AddParm(dlg, dwNID);
            CUserInput::Press(dlg, CSelParmDlg::IDC_OK);
        });
        CUserInput::Press(pg, ImportPg::IDC_EDIT_COLUMNS);
        EXPECT_EQ(ListItems(pg, ImportPg::IDC_PARM_LIST), Labels(chosen));
        CUserInput::SetCheck(pg, 2391, BST_CHECKED); // d/m/y
        CUserInput::SetCheck(pg, 2394, BST_CHECKED); // h
        CUserInput::SetCheck(pg, ImportPg::IDC_HOUR_FORMAT, BST_CHECKED); // AM/PM
        CUserInput::SetCheck(pg, 2396, BST_CHECKED); // Delete file
        CUserInput::Type(pg, ImportPg::IDC_AUTO_IMPORT_FILE, "/data/lake.csv");
        quorix_test::SaveScreenshot(sh.m_hWnd, "NewDevWizImportPg.png");
        EXPECT_TRUE(PressNext(sh, pg));
    });
    EXPECT_TRUE(responder.MessageTexts().empty());
    const CGenImportConfig& config = page.GetConfig();
    EXPECT_EQ(ColumnNIDs(config), chosen);
    EXPECT_EQ(config.m_nDateLayout, 1);
    EXPECT_EQ(config.m_nTimeLayout, 2);
    EXPECT_EQ(config.m_nHourFormat, 0);
    EXPECT_EQ(config.m_nAfterImportAction, 1);
    EXPECT_EQ(config.m_strAutoImportFile, "/data/lake.csv");
    EXPECT_EQ(config.m_nFileFormat, ImportPg::kFormatPlain);
}

struct ImportCase {
    const char* name;
    std::vector<DWORD> columns;
    bool bCSIArray;
    const char* file;
    int answer; // to the question about an empty file name, when asked
    std::vector<CString> messages;
    int nFileFormat; // 0: the page stays
};

TEST_F(ParmPagesTest, ImportPageWantsTheColumnsThatTimeARecord)
{
    constexpr DWORD kDay = ImportPg::kNIDDay, kYear = ImportPg::kNIDYear, kHHMM = ImportPg::kNIDHourMinute,
                    kArrayNo = ImportPg::kNIDArrayNo;
    const DWORD dwValue = NID(groups[0], 0);
    const CString question = "Empty autoimport file name.  Do you want to disable autoimport?";
    const ImportCase cases[] = {
        {"no column", {}, false, "a.csv", IDYES, {"Empty parameter list."}, 0},
        {"array file without hhmm", {kDay, kYear, dwValue}, true, "a.csv", IDYES, {"Missing hhmm parameter."}, 0},
        {"array file without year and hhmm", {kDay, dwValue}, true, "a.csv", IDYES, {"Missing year parameter."}, 0},
        {"array file without day", {kYear, kHHMM, kArrayNo}, true, "a.csv", IDYES, {"Missing day parameter."}, 0},
        {"array file without array number", {kDay, kYear, kHHMM}, true, "a.csv", IDYES,
         {"Missing CSI array no parameter."}, 0},
        {"array file", {kArrayNo, kDay, kYear, kHHMM, dwValue}, true, "a.csv", IDYES, {}, ImportPg::kFormatCSIArray},
        {"plain file without date or time", {dwValue}, false, "a.csv", IDYES, {"No time or date in parameter list."}, 0},
        {"plain file with a date", {kDateNID, dwValue}, false, "a.csv", IDYES, {}, ImportPg::kFormatPlain},
        {"no file name, kept", {kTimeNID, dwValue}, false, "", IDNO, {question}, 0},
        {"no file name, auto import off", {kTimeNID, dwValue}, false, "", IDYES, {question}, ImportPg::kFormatPlain},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        ImportPg& page = sheet.m_importPg;
        SetColumns(page.GetConfig(), c.columns);
        page.GetConfig().m_nFileFormat = 0;
        page.GetConfig().m_strAutoImportFile = "before.csv";
        bool bLeft = false;
        RunPage(sheet, page, kImport, [&](CWnd& sh, CWnd& pg) {
            EXPECT_EQ(ListItems(pg, ImportPg::IDC_PARM_LIST).size(), c.columns.size());
            CUserInput::SetCheck(pg, ImportPg::IDC_CSI_ARRAY, c.bCSIArray ? BST_CHECKED : BST_UNCHECKED);
            CUserInput::Type(pg, ImportPg::IDC_AUTO_IMPORT_FILE, c.file);
            if (c.file[0] == '\0')
                responder.AnswerMessageBox(c.answer);
            bLeft = PressNext(sh, pg);
        });
        EXPECT_EQ(responder.MessageTexts(), c.messages);
        EXPECT_EQ(bLeft, c.nFileFormat != 0);
        EXPECT_EQ(page.GetConfig().m_nFileFormat, c.nFileFormat);
        EXPECT_EQ(page.GetConfig().m_strAutoImportFile, c.nFileFormat != 0 ? CString(c.file) : CString("before.csv"));
    }
}

TEST_F(ParmPagesTest, ImportPageFilterSetsTheColumnsConditions)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    ImportPg& page = sheet.m_importPg;
    SetColumns(page.GetConfig(), {kTimeNID, NID(groups[0], 0)});
    for (const int nAnswer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(nAnswer);
        RunPage(sheet, page, kImport, [&](CWnd&, CWnd& pg) {
            responder.ExpectWindow([&](CWnd& dlg) {
                CUserInput::Choose(dlg, 1021, 1);
                CUserInput::SetCheck(dlg, 2551, BST_CHECKED); // less than
                CUserInput::Type(dlg, 2554, "-5");
                CUserInput::Press(dlg, nAnswer);
            });
            CUserInput::Press(pg, ImportPg::IDC_FILTER);
        });
        const CImportParm& column = *page.GetConfig().m_Columns.GetAt(1);
        EXPECT_EQ(column.m_nFilterFlags, nAnswer == IDOK ? 1 << CImportColumn::FilterLessThan : 0);
        EXPECT_DOUBLE_EQ(column.m_dLowerLimit, nAnswer == IDOK ? -5.0 : 0.0);
        EXPECT_EQ(page.GetConfig().m_Columns.GetAt(0)->m_nFilterFlags, 0);
    }
}

// ---- Generic 4-20 mA

using Gen420Pg = CNewDevWizGen420maPg;
constexpr DWORD kGeneric420ma = 0x10700;

TEST_F(ParmPagesTest, Generic420maPageStoresTheChannel)
{
    const DWORD dwNID = NID(groups[1], 1);
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Gen420Pg& page = sheet.m_gen420maPg;
    RunPage(sheet, page, kGeneric420ma, [&](CWnd& sh, CWnd& pg) {
        EXPECT_EQ(Text(pg, Gen420Pg::IDC_RESISTOR), "56");
        EXPECT_EQ(Text(pg, Gen420Pg::IDC_LOG_INTERVAL), "30");
        EXPECT_EQ(ComboItems(pg, Gen420Pg::IDC_CHANNEL).size(), 24U);
        responder.ExpectWindow([&](CWnd& dlg) {
            const CString name = GetParmDB().GetGroupName(groups[1]);
            const std::vector<CString> available = ListItems(dlg, CSel1ParmDlg::IDC_AVAILABLE);
            const auto it = std::find(available.begin(), available.end(), name);
            ASSERT_NE(it, available.end());
            CUserInput::Choose(dlg, CSel1ParmDlg::IDC_AVAILABLE, static_cast<int>(it - available.begin()));
            CUserInput::SetCheck(dlg, CSel1ParmDlg::kUnitButtonIDs[1], BST_CHECKED);
            CUserInput::Press(dlg, CSel1ParmDlg::IDC_OK);
        });
        CUserInput::Press(pg, Gen420Pg::IDC_PICK_PARM);
        EXPECT_EQ(Text(pg, Gen420Pg::IDC_PARM_LABEL), GetParmDB().GetNIDLabel(dwNID));
        CUserInput::Choose(pg, Gen420Pg::IDC_CHANNEL, 5);
        CUserInput::Type(pg, Gen420Pg::IDC_RESISTOR, "650");
        CUserInput::Type(pg, Gen420Pg::IDC_LOW_VALUE, "-2.5");
        CUserInput::Type(pg, Gen420Pg::IDC_HIGH_VALUE, "40");
        CUserInput::Type(pg, Gen420Pg::IDC_LOG_INTERVAL, "10");
        quorix_test::SaveScreenshot(sh.m_hWnd, "NewDevWizGen420maPg.png");
        EXPECT_TRUE(PressNext(sh, pg));
    });
    EXPECT_TRUE(responder.MessageTexts().empty());
    const C420maConfig& channel = page.GetChannel();
    EXPECT_EQ(channel.GetParmNID(), dwNID);
    EXPECT_EQ(channel.GetChannel(), 5);
    EXPECT_DOUBLE_EQ(channel.m_Scaling.dWorking, 650.0);
    EXPECT_DOUBLE_EQ(channel.m_Scaling.dOutLow, -2.5);
    EXPECT_DOUBLE_EQ(channel.m_Scaling.dOutHigh, 40.0);
    EXPECT_EQ(page.GetConfig().GetLogInterval(), 600U);
}

TEST_F(ParmPagesTest, Generic420maPageRefusesASenseResistorOutOfRangeOrNotANumber)
{
    for (const char* resistor : {"650.5", "0.5", "abc", "120 ohm", ""}) {
        SCOPED_TRACE(resistor);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        Gen420Pg& page = sheet.m_gen420maPg;
        const double dResistorBefore = page.GetChannel().m_Scaling.dWorking;
        const double dHighBefore = page.GetChannel().m_Scaling.dOutHigh;
        NextKeepsTheGeneric420maPage(sheet, [&](CWnd& pg) {
            CUserInput::Type(pg, Gen420Pg::IDC_HIGH_VALUE, "40");
            CUserInput::Type(pg, Gen420Pg::IDC_LOG_INTERVAL, "10");
            CUserInput::Type(pg, Gen420Pg::IDC_RESISTOR, resistor);
        });
        EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Invalid sense resistor value."}));
        EXPECT_DOUBLE_EQ(page.GetChannel().m_Scaling.dWorking, dResistorBefore);
        EXPECT_EQ(page.GetChannel().GetChannel(), 0) << "nothing written";
        EXPECT_DOUBLE_EQ(page.GetChannel().m_Scaling.dOutHigh, dHighBefore);
        EXPECT_EQ(page.GetConfig().GetLogInterval(), 1800U);
    }
}

// What the channel and its list cannot hold is refused at Next in a box
// named after the field, and nothing is written: the two values go to the
// logger as 32-bit floats, the interval is kept in seconds.
TEST_F(ParmPagesTest, Generic420maPageRefusesNumbersItsChannelCannotHold)
{
    struct Case {
        int nID;
        const char* text;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {Gen420Pg::IDC_HIGH_VALUE, "1e39", "Please enter a number.", "20 mA Value"},
        {Gen420Pg::IDC_LOW_VALUE, "-1e39", "Please enter a number.", "4 mA Value"},
        {Gen420Pg::IDC_LOG_INTERVAL, "99999999", "Please enter an integer between 0 and 35791394.",
         "Log Interval (min)"},
        {Gen420Pg::IDC_LOG_INTERVAL, "-5", "Please enter an integer between 0 and 35791394.", "Log Interval (min)"},
        {Gen420Pg::IDC_LOG_INTERVAL, "99999999999", "Please enter an integer.", "Log Interval (min)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        Gen420Pg& page = sheet.m_gen420maPg;
        const double dLowBefore = page.GetChannel().m_Scaling.dOutLow;
        const double dHighBefore = page.GetChannel().m_Scaling.dOutHigh;
        NextKeepsTheGeneric420maPage(sheet, [&](CWnd& pg) { CUserInput::Type(pg, c.nID, c.text); });
        ASSERT_EQ(responder.MessageBoxes().size(), 1u);
        EXPECT_EQ(responder.MessageBoxes()[0].text, c.message);
        EXPECT_EQ(responder.MessageBoxes()[0].caption, c.caption);
        EXPECT_DOUBLE_EQ(page.GetChannel().m_Scaling.dOutLow, dLowBefore);
        EXPECT_DOUBLE_EQ(page.GetChannel().m_Scaling.dOutHigh, dHighBefore);
        EXPECT_EQ(page.GetConfig().GetLogInterval(), 1800U);
    }
}

} // namespace
} // namespace newdevwiz_test
