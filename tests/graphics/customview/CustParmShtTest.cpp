// The "Setup Parameter" sheet: label and data-translation values follow the
// tree's selection into the parameter objects, the custom-text rule, the
// precision list, fields that are not numbers, the buttons, and
// screenshots.

#include "graphics/customview/CCustParmSht.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CSettingsSet.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TreeMouse.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

// "Inlet" [5] with "Inlet 1" and "Inlet 2", "Outlet" [7] with "Outlet 1".
class ParmSheetProject {
public:
    ParmSheetProject()
    {
        SetSettingsServices(&settings);
        doc.m_DataSrcArray.Add(new CSiteTreeDataSrc(2, 5, "Inlet"));
        doc.m_DataSrcArray.Add(new CSiteTreeDataSrc(1, 7, "Outlet"));
        doc.GetDataSrc(0)->SetName("Inlet");
        doc.GetDataSrc(1)->SetName("Outlet");
        for (int d = 0; d < 2; ++d) {
            for (int p = 0; p < doc.GetDataSrc(d)->GetParmObjCount(); ++p) {
                CParmObj& parm = *doc.GetDataSrc(d)->GetParmObj(p);
                parm.SetEnabled(TRUE);
                parm.SetShortName("S");
                parm.SetShortUnit("u");
                parm.SetCoefficients(0.0, 1.0);
            }
        }
    }
    ~ParmSheetProject() { SetSettingsServices(nullptr); }

    CParmObj& Parm(int d, int p) const { return *doc.GetDataSrc(d)->GetParmObj(p); }

    CSettingsSet settings;
    CQuorixDoc doc;
};

class CustParmShtTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<ParmSheetProject>();
    }
    void TearDown() override
    {
        project.reset();
        ShellTest::TearDown();
    }

    static void Click(CCustParmTreePg& page, const char* text)
    {
        auto* widget = qobject_cast<QTreeWidget*>(page.m_ParmTree.m_hWnd);
        ASSERT_NE(widget, nullptr);
        const auto found = widget->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text;
        const auto item = reinterpret_cast<HTREEITEM>(found.first());
        page.m_ParmTree.EnsureVisible(item);
        widget->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        TreeMouse(page.m_ParmTree).Click(TreeMouse(page.m_ParmTree).LabelOf(item));
        EXPECT_EQ(page.m_ParmTree.GetSelectedItem(), item) << text;
    }
    static CString Text(CWnd& page, int nID)
    {
        CString text;
        page.GetDlgItemText(nID, text);
        return text;
    }
    static BOOL Enabled(CWnd& page, int nID) { return page.GetDlgItem(nID)->IsWindowEnabled(); }

    // Opens the sheet on the project and runs the steps inside it.
    INT_PTR RunSheet(const std::function<void(CCustParmSht&, CWnd&)>& steps)
    {
        CCustParmSht sheet;
        sheet.SetDocument(&project->doc);
        CScriptedResponder run;
        run.ExpectWindow([&](CWnd& window) { steps(sheet, window); });
        const INT_PTR result = sheet.DoModal();
        EXPECT_EQ(run.PendingWindowActions(), 0);
        return result;
    }

    std::unique_ptr<ParmSheetProject> project;
};

using ParmLabelPg = CCustParmLabelPg;
using ParmCoeffPg = CCustParmCoeffPg;

TEST_F(CustParmShtTest, OnlyCloseIsShownAndTheTreeListsDataSourcesAndParameters)
{
    RunSheet([&](CCustParmSht& sheet, CWnd& window) {
        EXPECT_EQ(sheet.GetTitle(), CString("Setup Parameter"));
        EXPECT_FALSE(window.GetDlgItem(IDCANCEL)->IsWindowVisible());
        EXPECT_FALSE(window.GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
        EXPECT_EQ(Text(window, IDOK), CString("Close"));
        CParmTreeCtrl& tree = sheet.m_LabelPage.m_ParmTree;
        HTREEITEM hInlet = tree.GetRootItem();
        ASSERT_NE(hInlet, nullptr);
        EXPECT_EQ(tree.GetItemText(hInlet), CString("Inlet [5]"));
        EXPECT_EQ(static_cast<DWORD>(tree.GetItemData(hInlet)), 0xFFFFFFFFu);
        HTREEITEM hOutlet = tree.GetNextSiblingItem(hInlet);
        ASSERT_NE(hOutlet, nullptr);
        HTREEITEM hOutlet1 = tree.GetChildItem(hOutlet);
        EXPECT_EQ(tree.GetItemText(hOutlet1), CString("Outlet 1 (mg/L)"));
        EXPECT_EQ(static_cast<DWORD>(tree.GetItemData(hOutlet1)), (1u << 16) | 0u);
        // The first data source's first parameter is chosen at the start.
        EXPECT_EQ(sheet.m_LabelPage.m_pParm, &project->Parm(0, 0));
        EXPECT_EQ(Text(sheet.m_LabelPage, ParmLabelPg::IDC_LONG_NAME), CString("Inlet 1"));
        EXPECT_EQ(Text(sheet.m_LabelPage, ParmLabelPg::IDC_LONG_UNIT), CString("mg/L"));
        CUserInput::Press(window, IDOK);
    });
}

TEST_F(CustParmShtTest, LabelValuesReachTheParameterWhenTheSelectionMoves)
{
    RunSheet([&](CCustParmSht& sheet, CWnd& window) {
        CCustParmLabelPg& page = sheet.m_LabelPage;
        CUserInput::Type(page, ParmLabelPg::IDC_LONG_NAME, "Inlet temperature");
        CUserInput::Type(page, ParmLabelPg::IDC_SHORT_UNIT, "C");
        // Nothing reaches the parameter before the selection moves.
        EXPECT_EQ(project->Parm(0, 0).GetLongName(), CString("Inlet 1"));

        // A data-source node stores the parameter and leaves no parameter
        // being edited: both flags cleared and disabled.
        Click(page, "Outlet [7]");
        EXPECT_EQ(project->Parm(0, 0).GetLongName(), CString("Inlet temperature"));
        EXPECT_EQ(project->Parm(0, 0).GetShortUnit(), CString("C"));
        EXPECT_TRUE(project->Parm(0, 0).IsEnabled());
        EXPECT_TRUE(project->Parm(0, 0).IsCustomText());
        EXPECT_EQ(page.m_pParm, nullptr);
        for (int nID : {ParmLabelPg::IDC_CUSTOM_TEXT, ParmLabelPg::IDC_ENABLED}) {
            EXPECT_FALSE(Enabled(page, nID)) << nID;
            EXPECT_EQ(page.IsDlgButtonChecked(nID), 0u) << nID;
        }

        // The next parameter enables them again with its own values; the
        // cleared flags of the data-source node reach nobody.
        Click(page, "Outlet 1");
        EXPECT_TRUE(Enabled(page, ParmLabelPg::IDC_ENABLED));
        EXPECT_TRUE(Enabled(page, ParmLabelPg::IDC_CUSTOM_TEXT));
        EXPECT_EQ(page.IsDlgButtonChecked(ParmLabelPg::IDC_ENABLED), 1u);
        EXPECT_TRUE(project->Parm(0, 0).IsEnabled());

        // Switched off and closed: the last edit is stored by "Close".
        CUserInput::SetCheck(page, ParmLabelPg::IDC_ENABLED, 0);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_FALSE(project->Parm(1, 0).IsEnabled());
    EXPECT_TRUE(project->Parm(0, 1).IsEnabled());
    EXPECT_EQ(project->Parm(0, 1).GetLongName(), CString("Inlet 2"));
}

TEST_F(CustParmShtTest, CustomTextSwitchesTheFourEditsAndTheLibraryNames)
{
    struct SCustomCase {
        int bCustom = 0;
        BOOL bEditsEnabled = FALSE;
    };
    const SCustomCase cases[] = {{1, TRUE}, {0, FALSE}};
    for (const SCustomCase& c : cases) {
        SCOPED_TRACE(c.bCustom);
        // The parameter chosen at the start: without custom text the tree
        // shows it by its library name.
        project->Parm(0, 0).SetCustomText(c.bCustom);
        RunSheet([&](CCustParmSht& sheet, CWnd& window) {
            CCustParmLabelPg& page = sheet.m_LabelPage;
            EXPECT_EQ(page.m_pParm, &project->Parm(0, 0));
            EXPECT_EQ(page.IsDlgButtonChecked(ParmLabelPg::IDC_CUSTOM_TEXT), static_cast<UINT>(c.bCustom));
            for (int nID : {ParmLabelPg::IDC_LONG_NAME, ParmLabelPg::IDC_LONG_UNIT, ParmLabelPg::IDC_SHORT_NAME, ParmLabelPg::IDC_SHORT_UNIT})
                EXPECT_EQ(Enabled(page, nID), c.bEditsEnabled) << nID;
            const DWORD nid = project->Parm(0, 0).GetParmNID();
            const CString expected = c.bCustom ? CString("Inlet 1") : GetParmDB().GetNIDGroupName(nid);
            EXPECT_EQ(Text(page, ParmLabelPg::IDC_LONG_NAME), expected);
            // The box itself switches the edits.
            CUserInput::SetCheck(page, ParmLabelPg::IDC_CUSTOM_TEXT, c.bCustom ? 0 : 1);
            EXPECT_EQ(Enabled(page, ParmLabelPg::IDC_LONG_NAME), !c.bEditsEnabled);
            CUserInput::SetCheck(page, ParmLabelPg::IDC_CUSTOM_TEXT, c.bCustom);
            CUserInput::Press(window, IDOK);
        });
    }
}

TEST_F(CustParmShtTest, DataTranslationFollowsTheSelection)
{
    project->Parm(0, 0).SetPrecision(2);
    project->Parm(0, 1).SetPrecision(0);
    RunSheet([&](CCustParmSht& sheet, CWnd& window) {
        sheet.SetActivePage(&sheet.m_CoeffPage);
        CCustParmCoeffPg& page = sheet.m_CoeffPage;
        // Precision 2 shows "0.01"; "default" is never shown for a parameter.
        EXPECT_EQ(page.m_nPrecision, 3);
        EXPECT_EQ(Text(page, ParmCoeffPg::IDC_PRECISION), CString("0.01"));
        CUserInput::Type(page, ParmCoeffPg::IDC_OFFSET, "1.5");
        CUserInput::Type(page, ParmCoeffPg::IDC_SCALE, "2");
        CUserInput::SetCheck(page, ParmCoeffPg::IDC_CALIBRATE, 1);
        CUserInput::Choose(page, ParmCoeffPg::IDC_PRECISION, 5);

        // A data-source node changes nothing.
        Click(page, "Outlet [7]");
        EXPECT_EQ(page.m_pParm, &project->Parm(0, 0));
        double a = 0;
        double b = 0;
        project->Parm(0, 0).GetCoefficients(a, b);
        EXPECT_EQ(a, 0.0);

        Click(page, "Inlet 2");
        project->Parm(0, 0).GetCoefficients(a, b);
        EXPECT_EQ(a, 1.5);
        EXPECT_EQ(b, 2.0);
        EXPECT_TRUE(project->Parm(0, 0).CanCalibrate());
        EXPECT_EQ(project->Parm(0, 0).GetPrecision(), 4);
        EXPECT_EQ(Text(page, ParmCoeffPg::IDC_PRECISION), CString("0"));

        // "default" takes the library's precision of the display unit.
        CUserInput::Choose(page, ParmCoeffPg::IDC_PRECISION, ParmCoeffPg::kDefaultPrecision);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(project->Parm(0, 1).GetPrecision(), GetParmDB().GetPrecision(project->Parm(0, 1).GetParmNID()));
}

TEST_F(CustParmShtTest, TextThatIsNoNumberIsRefusedAndChangesNothing)
{
    struct SBadCase {
        int nField = 0;
        const char* text = "";
        bool bClose = false;
    };
    const SBadCase cases[] = {
        {ParmCoeffPg::IDC_OFFSET, "abc", false},
        {ParmCoeffPg::IDC_SCALE, "2,5x", false},
        {ParmCoeffPg::IDC_OFFSET, "", true},
        {ParmCoeffPg::IDC_SCALE, "1e", true},
    };
    for (const SBadCase& c : cases) {
        SCOPED_TRACE(c.text);
        project->Parm(0, 0).SetCoefficients(3.0, 4.0);
        CCustParmSht sheet;
        sheet.SetDocument(&project->doc);
        CScriptedResponder run;
        run.AnswerMessageBox(IDOK);
        run.ExpectWindow([&](CWnd& window) {
            sheet.SetActivePage(&sheet.m_CoeffPage);
            CCustParmCoeffPg& page = sheet.m_CoeffPage;
            CUserInput::Type(page, c.nField, c.text);
            if (c.bClose) {
                CUserInput::Press(window, IDOK);
                QCoreApplication::processEvents();
                EXPECT_TRUE(window.IsWindowVisible());
            } else {
                Click(page, "Inlet 2");
                EXPECT_EQ(page.m_pParm, &project->Parm(0, 0));
            }
            double a = 0;
            double b = 0;
            project->Parm(0, 0).GetCoefficients(a, b);
            EXPECT_EQ(a, 3.0);
            EXPECT_EQ(b, 4.0);
            CUserInput::Type(page, c.nField, "7");
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(run.MessageTexts(), std::vector<CString>{CString("Please enter a number.")});
        double a = 0;
        double b = 0;
        project->Parm(0, 0).GetCoefficients(a, b);
        EXPECT_EQ(c.nField == ParmCoeffPg::IDC_OFFSET ? a : b, 7.0);
    }
}

TEST_F(CustParmShtTest, TheCloseBoxKeepsTheLastEditOut)
{
    CCustParmSht sheet;
    sheet.SetDocument(&project->doc);
    CScriptedResponder run;
    run.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(sheet.m_LabelPage, ParmLabelPg::IDC_LONG_NAME, "Unsaved");
        CUserInput::CloseWindow(window);
    });
    EXPECT_NE(sheet.DoModal(), IDOK);
    EXPECT_EQ(project->Parm(0, 0).GetLongName(), CString("Inlet 1"));
}

TEST_F(CustParmShtTest, Screenshots)
{
    RunSheet([&](CCustParmSht& sheet, CWnd& window) {
        Click(sheet.m_LabelPage, "Inlet 2");
        CUserInput::Type(sheet.m_LabelPage, ParmLabelPg::IDC_LONG_NAME, "Inlet level");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "setup-parameter-label.png"));
        sheet.SetActivePage(&sheet.m_CoeffPage);
        CUserInput::Type(sheet.m_CoeffPage, ParmCoeffPg::IDC_OFFSET, "1.5");
        CUserInput::Type(sheet.m_CoeffPage, ParmCoeffPg::IDC_SCALE, "2");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "setup-parameter-translation.png"));
        CUserInput::Press(window, IDOK);
    });
}

} // namespace
