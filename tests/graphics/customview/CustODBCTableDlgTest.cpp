// The custom ODBC names dialog: names follow the tree's selection into the
// data sources and parameters, only "Close" closes, the prefix reaches the
// settings, and a screenshot.

#include "graphics/customview/CCustODBCTableDlg.h"

#include "platform/ui/ScriptedResponder.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include <QTreeWidget>

#include <memory>

namespace {

// "Inlet" [5] with Temp and Level, "Outlet" [7] with Flow.
class ODBCNamesProject {
public:
    ODBCNamesProject()
    {
        SetSettingsServices(&settings);
        AddDevice("Inlet", 5, {"Temp", "Level"});
        AddDevice("Outlet", 7, {"Flow"});
    }
    ~ODBCNamesProject() { SetSettingsServices(nullptr); }

    void AddDevice(const char* name, WORD id, std::initializer_list<const char*> parms)
    {
        auto* device = new CSiteTreeDataSrc(static_cast<int>(parms.size()), id, name);
        device->SetName(name);
        int i = 0;
        for (const char* parm : parms) {
            device->GetParmObj(i)->SetLongName(parm);
            device->GetParmObj(i)->SetLongUnit("u");
            ++i;
        }
        doc.m_DataSrcArray.Add(device);
    }
    CBaseDataSrc& DataSrc(int d) const { return *doc.GetDataSrc(d); }
    CParmObj& Parm(int d, int p) const { return *doc.GetDataSrc(d)->GetParmObj(p); }

    CSettingsSet settings;
    CQuorixDoc doc;
};

class CustODBCTableDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        project = std::make_unique<ODBCNamesProject>();
        dialog.m_pDoc = &project->doc;
    }
    void TearDown() override
    {
        project.reset();
        ShellTest::TearDown();
    }

    void Click(const char* text)
    {
        auto* widget = qobject_cast<QTreeWidget*>(dialog.m_ParmTree.m_hWnd);
        const auto found = widget->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text;
        const auto item = reinterpret_cast<HTREEITEM>(found.first());
        dialog.m_ParmTree.EnsureVisible(item);
        widget->scrollToItem(found.first(), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        TreeMouse(dialog.m_ParmTree).Click(TreeMouse(dialog.m_ParmTree).LabelOf(item));
        EXPECT_EQ(dialog.m_ParmTree.GetSelectedItem(), item) << text;
    }
    CString Text(int nID) const
    {
        CString text;
        dialog.GetDlgItemText(nID, text);
        return text;
    }
    BOOL Visible(int nID) const { return dialog.GetDlgItem(nID)->IsWindowVisible(); }
    BOOL Enabled(int nID) const { return dialog.GetDlgItem(nID)->IsWindowEnabled(); }

    std::unique_ptr<ODBCNamesProject> project;
    CCustODBCTableDlg dialog;
};

TEST_F(CustODBCTableDlgTest, NamesFollowTheSelectionIntoTheObjects)
{
    project->Parm(0, 1).SetCustomColumn(TRUE);
    project->Parm(0, 1).SetColumnName("LevelCol");
    CScriptedResponder responder;
    responder.ExpectWindow([&](CWnd& window) {
        // The first data source is chosen at the start.
        EXPECT_TRUE(Visible(CCustODBCTableDlg::IDC_TABLE_LABEL));
        EXPECT_FALSE(Visible(CCustODBCTableDlg::IDC_FIELD_LABEL));
        EXPECT_FALSE(Enabled(CCustODBCTableDlg::IDC_NAME));
        CUserInput::SetCheck(window, CCustODBCTableDlg::IDC_NAME_ENABLE, 1);
        EXPECT_TRUE(Enabled(CCustODBCTableDlg::IDC_NAME));
        CUserInput::Type(window, CCustODBCTableDlg::IDC_NAME, "InletReadings");

        // The table name is stored before the parameter's name is shown.
        Click("Level");
        EXPECT_TRUE(project->DataSrc(0).IsCustomTable());
        EXPECT_EQ(project->DataSrc(0).GetCustomTableName(), CString("InletReadings"));
        EXPECT_FALSE(Visible(CCustODBCTableDlg::IDC_TABLE_LABEL));
        EXPECT_TRUE(Visible(CCustODBCTableDlg::IDC_FIELD_LABEL));
        EXPECT_EQ(Text(CCustODBCTableDlg::IDC_NAME), CString("LevelCol"));
        EXPECT_TRUE(Enabled(CCustODBCTableDlg::IDC_NAME));

        // Turned off, the name stays with the parameter.
        CUserInput::Type(window, CCustODBCTableDlg::IDC_NAME, "Stage");
        CUserInput::SetCheck(window, CCustODBCTableDlg::IDC_NAME_ENABLE, 0);
        EXPECT_FALSE(Enabled(CCustODBCTableDlg::IDC_NAME));
        Click("Outlet");
        EXPECT_FALSE(project->Parm(0, 1).IsCustomColumn());
        EXPECT_EQ(project->Parm(0, 1).GetCustomColumnName(), CString("Stage"));
        EXPECT_TRUE(Visible(CCustODBCTableDlg::IDC_TABLE_LABEL));
        EXPECT_EQ(Text(CCustODBCTableDlg::IDC_NAME), CString(""));

        // Back to the first data source: its stored name is shown again.
        Click("Inlet");
        EXPECT_EQ(Text(CCustODBCTableDlg::IDC_NAME), CString("InletReadings"));
        EXPECT_TRUE(Enabled(CCustODBCTableDlg::IDC_NAME));
        CUserInput::Press(window, CCustODBCTableDlg::IDC_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The other objects were never touched.
    EXPECT_FALSE(project->DataSrc(1).IsCustomTable());
    EXPECT_FALSE(project->Parm(0, 0).IsCustomColumn());
    EXPECT_TRUE(project->Parm(0, 0).GetCustomColumnName().IsEmpty());
}

TEST_F(CustODBCTableDlgTest, OnlyCloseClosesAndStoresTheLastEditsAndThePrefix)
{
    struct SPrefixCase {
        int bStart = 0;
        const char* startPrefix = "";
        int bSet = 0;
        const char* typed = "";
    };
    const SPrefixCase cases[] = {
        {0, "", 1, "North"},
        {1, "North", 0, "North"},
        {1, "North", 1, ""},
    };
    for (const SPrefixCase& c : cases) {
        SCOPED_TRACE(c.typed);
        CAppProfile& profile = GetAppProfile();
        profile.m_bAddTableNamePrefix = c.bStart;
        profile.m_strTableNamePrefix = c.startPrefix;
        CCustODBCTableDlg run;
        run.m_pDoc = &project->doc;
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_EQ(run.IsDlgButtonChecked(CCustODBCTableDlg::IDC_PREFIX_ENABLE), static_cast<UINT>(c.bStart));
            EXPECT_EQ(run.GetDlgItem(CCustODBCTableDlg::IDC_PREFIX)->IsWindowEnabled(), c.bStart);
            CUserInput::SetCheck(window, CCustODBCTableDlg::IDC_PREFIX_ENABLE, c.bSet);
            EXPECT_EQ(run.GetDlgItem(CCustODBCTableDlg::IDC_PREFIX)->IsWindowEnabled(), c.bSet);
            if (c.bSet)
                CUserInput::Type(window, CCustODBCTableDlg::IDC_PREFIX, c.typed);
            CUserInput::SetCheck(window, CCustODBCTableDlg::IDC_NAME_ENABLE, 1);
            CUserInput::Type(window, CCustODBCTableDlg::IDC_NAME, "LastEdit");
            CUserInput::PressEnter(window);
            CUserInput::PressEscape(window);
            CUserInput::CloseWindow(window);
            QCoreApplication::processEvents();
            EXPECT_TRUE(window.IsWindowVisible());
            // Nothing is stored before the selection moves or the dialog closes.
            EXPECT_FALSE(project->DataSrc(0).IsCustomTable());
            CUserInput::Press(window, CCustODBCTableDlg::IDC_CLOSE);
        });
        EXPECT_EQ(run.DoModal(), IDOK);
        EXPECT_EQ(profile.m_bAddTableNamePrefix, c.bSet);
        EXPECT_EQ(profile.m_strTableNamePrefix, CString(c.typed));
        EXPECT_TRUE(project->DataSrc(0).IsCustomTable());
        EXPECT_EQ(project->DataSrc(0).GetCustomTableName(), CString("LastEdit"));
        project->DataSrc(0).SetCustomTable(FALSE, "");
    }
}

TEST_F(CustODBCTableDlgTest, Screenshot)
{
    CScriptedResponder responder;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::SetCheck(window, CCustODBCTableDlg::IDC_PREFIX_ENABLE, 1);
        CUserInput::Type(window, CCustODBCTableDlg::IDC_PREFIX, "North");
        Click("Flow");
        CUserInput::SetCheck(window, CCustODBCTableDlg::IDC_NAME_ENABLE, 1);
        CUserInput::Type(window, CCustODBCTableDlg::IDC_NAME, "OutletFlow");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "custom-odbc-table-dialog.png"));
        CUserInput::Press(window, CCustODBCTableDlg::IDC_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

} // namespace
