// The graph property dialog over a small project: the shown values follow
// the chosen parameter, and what the user changed goes into the parameter
// that was shown when another is chosen or the dialog closes.

#include "tests/widgets/SiteTreeTestSupport.h"

#include "datasrc/CGroupDataSrcArray.h"
#include "graphics/charts/ui/CGraphPropDlg.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

namespace {

class GraphPropDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<SiteTreeProject>();
        auto* group = new CGroupDataSrcObj;
        group->SetName("Lake");
        group->AddDataSrc(0, Doc().GetDataSrc(0));
        group->AddDataSrc(1, Doc().GetDataSrc(1));
        Doc().m_GroupArray.Add(group);
    }
    void TearDown() override
    {
        project.reset();
        ShellTest::TearDown();
    }

    CQuorixDoc& Doc() { return project->doc; }
    CDisplayProp& PropOf(int source, int parm) { return Doc().GetDataSrc(source)->GetParmObj(parm)->GetDisplayProp(); }

    static HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM item, DWORD data)
    {
        for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
            if (static_cast<DWORD>(tree.GetItemData(item)) == data)
                return item;
            if (HTREEITEM found = FindItem(tree, tree.GetChildItem(item), data))
                return found;
        }
        return nullptr;
    }
    static void Choose(CGraphPropDlg& dlg, int source, int parm)
    {
        const DWORD address = static_cast<DWORD>(source) << 16 | static_cast<DWORD>(parm);
        HTREEITEM item = FindItem(dlg.m_ParmTree, dlg.m_ParmTree.GetRootItem(), address);
        ASSERT_NE(item, nullptr);
        dlg.m_ParmTree.SelectItem(item);
    }
    static CString TextOf(CWnd& window, UINT nID)
    {
        CString text;
        window.GetDlgItem(static_cast<int>(nID))->GetWindowText(text);
        return text;
    }
    // The colour dialog answers with a colour.
    static CScriptedResponder::CommonDialogAction Pick(COLORREF color)
    {
        return [color](CCommonDialog& dialog) {
            static_cast<CColorDialog&>(dialog).SetCurrentColor(color);
            return IDOK;
        };
    }

    std::unique_ptr<SiteTreeProject> project;
    CScriptedResponder responder;
};

} // namespace

TEST_F(GraphPropDlgTest, ChoosingAnotherParameterStoresTheShownValuesIntoTheOneBefore)
{
    PropOf(0, 0).m_Graph.m_Color1.m_crText = 0x112233;
    PropOf(0, 0).m_Graph.m_nTraceWidth = 2;
    PropOf(0, 1).m_ValueAxis.m_nScale = 0;
    PropOf(0, 1).m_ValueAxis.m_dScaleMax = 55.5;
    PropOf(0, 1).m_ValueAxis.m_dwWord[1] = 0x00AA00;
    PropOf(0, 1).m_Graph.m_nTraceWidth = 3;
    CGraphPropDlg dlg(&Doc());
    dlg.m_strProject = "Lake project";
    responder.ExpectCommonDialog(Pick(0x0000FF));
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(TextOf(window, CGraphPropDlg::IDC_PROJECT_TEXT), "Lake project");
        Choose(dlg, 0, 0);
        EXPECT_EQ(dlg.m_TraceColorBtn.GetColor(), 0x112233u);
        EXPECT_EQ(TextOf(window, CGraphPropDlg::IDC_TRACE_WIDTH), "2");
        CUserInput::Press(window, CGraphPropDlg::IDC_TRACE_COLOR);
        EXPECT_EQ(dlg.m_TraceColorBtn.GetColor(), 0x0000FFu);
        CUserInput::Type(window, CGraphPropDlg::IDC_TRACE_WIDTH, "4");
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        EXPECT_TRUE(window.IsWindowVisible());

        // The second parameter shows its own settings, its grid colour
        // being its value axis's first tick colour.
        Choose(dlg, 0, 1);
        EXPECT_EQ(TextOf(window, CGraphPropDlg::IDC_TRACE_WIDTH), "3");
        EXPECT_EQ(TextOf(window, CGraphPropDlg::IDC_UPPER_LIMIT), "55.5");
        EXPECT_EQ(dlg.m_GridColorBtn.GetColor(), 0x00AA00u);
        EXPECT_EQ(PropOf(0, 0).m_Graph.m_Color1.m_crText, 0x0000FFu);
        EXPECT_EQ(PropOf(0, 0).m_ValueAxis.m_Font.m_Colors.m_crText, 0x0000FFu);
        EXPECT_EQ(PropOf(0, 0).m_Graph.m_nTraceWidth, 4);

        // A width outside 1 to 10 keeps the dialog open with the message.
        // The close box does the same as Close.
        CUserInput::Type(window, CGraphPropDlg::IDC_TRACE_WIDTH, "11");
        CUserInput::Press(window, CGraphPropDlg::IDC_CLOSE);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Type(window, CGraphPropDlg::IDC_TRACE_WIDTH, "1");
        CUserInput::SetCheck(window, CGraphPropDlg::IDC_AUTOSCALE, BST_CHECKED);
        CUserInput::Type(window, CGraphPropDlg::IDC_LOWER_LIMIT, "-3");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "graph-property-dialog.png"));
        CUserInput::CloseWindow(window);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    EXPECT_EQ(responder.MessageTexts().size(), 2u);
    // Closing by the close box stored what the second parameter showed, as
    // Close does.
    EXPECT_EQ(PropOf(0, 1).m_Graph.m_nTraceWidth, 1);
    EXPECT_EQ(PropOf(0, 1).m_ValueAxis.m_nScale, 1);
    EXPECT_EQ(PropOf(0, 1).m_ValueAxis.m_dScaleMin, -3.0);
    EXPECT_EQ(PropOf(0, 1).m_ValueAxis.m_dwWord[0], 0x00AA00u);
    // The third was never shown and keeps its own.
    EXPECT_EQ(PropOf(0, 2).m_ValueAxis.m_dScaleMin, CDisplayProp().m_ValueAxis.m_dScaleMin);
}

// Without a project the tree is empty and Close still ends the dialog.
TEST_F(GraphPropDlgTest, WithoutAProjectTheDialogShowsAnEmptyTree)
{
    CGraphPropDlg dlg(nullptr);
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(dlg.m_ParmTree.GetRootItem(), nullptr);
        CUserInput::Press(window, CGraphPropDlg::IDC_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_dwCurParm, CGraphPropDlg::kNoParm);
}
