// The ODBC Setup dialog and the data source chooser, driven as a user
// would through the scripted responder, on SQLite data sources of a
// sandboxed ODBC configuration.

#include "tests/support/ShellTest.h"

#include "datasrc/CODBCDBase.h"
#include "platform/db/OdbcDataSources.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CODBCSetupDlg.h"
#include "shell/CODBCSourceDlg.h"
#include "shell/CShellProjectServices.h"

#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/SharedTestDatabases.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>

#include <filesystem>
#include <string>

namespace {

class ODBCSetupDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(sandbox.IsReady()) << sandbox.Failure();
        folder = MakeTempFolder("quorix-odbc-setup");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        ShellTest::TearDown();
    }
    std::string DatabaseFile(const char* name) const { return folder + "/" + name + ".db"; }
    void RegisterSqlite(const char* name)
    {
        CString error;
        ASSERT_TRUE(RegisterSqliteDataSource(name, DatabaseFile(name).c_str(), error)) << error.GetString();
    }
    // Runs the dialog with the action and returns whether it ended with OK.
    BOOL RunSetup(const CScriptedResponder::WindowAction& action, BOOL& bPreview)
    {
        responder.ExpectWindow(action);
        CODBCSetupDlg dialog(db);
        const BOOL bOk = dialog.DoModal() == IDOK;
        bPreview = dialog.m_bPreview;
        return bOk;
    }
    static CString Text(CWnd& window, int nID)
    {
        CString text;
        window.GetDlgItemText(nID, text);
        return text;
    }
    static BOOL Enabled(CWnd& window, int nID) { return window.GetDlgItem(nID)->IsWindowEnabled(); }

    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    COdbcIniSandbox sandbox;
    CScriptedResponder responder;
    CODBCDBase db;
    std::string folder;
};

TEST_F(ODBCSetupDlgTest, StartShowsTheSettingsAndEnableGovernsTheControls)
{
    CODBCConfig& config = db.GetConfig();
    config.SetDSN("DSN=Water;");
    config.SetConnect("DSN=Water;UID=lab;");
    config.SetDBType(CODBCConfig::DBMySQL);
    BOOL bPreview = FALSE;
    const BOOL bOk = RunSetup(
        [](CWnd& window) {
            auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(CODBCSetupDlg::IDC_DBTYPE));
            std::vector<std::string> names;
            for (int i = 0; i < pCombo->GetCount(); ++i) {
                CString name;
                pCombo->GetLBText(i, name);
                names.push_back(name.GetString());
            }
            EXPECT_EQ(names, (std::vector<std::string>{"_Other", "Access", "Excel", "MySQL", "Oracle", "SQL 2000"}));
            CString chosen;
            pCombo->GetLBText(pCombo->GetCurSel(), chosen);
            EXPECT_STREQ(chosen, "MySQL");
            EXPECT_STREQ(Text(window, CODBCSetupDlg::IDC_DSN), "DSN=Water;");
            EXPECT_STREQ(Text(window, CODBCSetupDlg::IDC_CONNECT), "DSN=Water;UID=lab;");
            for (int nID : {CODBCSetupDlg::IDC_DBTYPE, CODBCSetupDlg::IDC_NEW, CODBCSetupDlg::IDC_PREVIEW,
                            CODBCSetupDlg::IDC_TEST})
                EXPECT_FALSE(Enabled(window, nID)) << nID;
            EXPECT_TRUE(Enabled(window, CODBCSetupDlg::IDC_DSN));
            CUserInput::SetCheck(window, CODBCSetupDlg::IDC_ENABLE, BST_CHECKED);
            for (int nID : {CODBCSetupDlg::IDC_DBTYPE, CODBCSetupDlg::IDC_NEW, CODBCSetupDlg::IDC_PREVIEW,
                            CODBCSetupDlg::IDC_TEST})
                EXPECT_TRUE(Enabled(window, nID)) << nID;
            EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "odbc-setup-dialog.png"));
            CUserInput::Press(window, IDCANCEL);
        },
        bPreview);
    EXPECT_FALSE(bOk);
    EXPECT_FALSE(config.GetEnabled());
}

TEST_F(ODBCSetupDlgTest, OkInsistsOnAConnectionOnlyWhilePostingIsEnabled)
{
    CODBCConfig& config = db.GetConfig();
    config.SetDSN("DSN=Old;");
    config.SetConnect("DSN=Old;");
    BOOL bPreview = FALSE;
    // Enabled with an empty connect string: refused, the dialog stays.
    EXPECT_TRUE(RunSetup(
        [](CWnd& window) {
            CUserInput::SetCheck(window, CODBCSetupDlg::IDC_ENABLE, BST_CHECKED);
            CUserInput::Type(window, CODBCSetupDlg::IDC_CONNECT, "");
            CUserInput::Press(window, CODBCSetupDlg::IDC_OK);
            EXPECT_TRUE(window.IsWindowVisible());
            CUserInput::Type(window, CODBCSetupDlg::IDC_DSN, "DSN=New;");
            CUserInput::Type(window, CODBCSetupDlg::IDC_CONNECT, "DSN=New;UID=x;");
            CUserInput::SetCheck(window, CODBCSetupDlg::IDC_PREVIEW, BST_CHECKED);
            CUserInput::Press(window, CODBCSetupDlg::IDC_OK);
        },
        bPreview));
    ASSERT_EQ(responder.MessageTexts(), std::vector<CString>{"No ODBC connection defined."});
    EXPECT_TRUE(config.GetEnabled());
    EXPECT_STREQ(config.GetDSN(), "DSN=New;");
    EXPECT_STREQ(config.GetConnect(), "DSN=New;UID=x;");
    EXPECT_EQ(config.GetDBType(), CODBCConfig::DBOther);
    EXPECT_TRUE(bPreview);

    // Enable cleared: only that is stored.
    EXPECT_TRUE(RunSetup(
        [](CWnd& window) {
            CUserInput::SetCheck(window, CODBCSetupDlg::IDC_ENABLE, BST_UNCHECKED);
            CUserInput::Type(window, CODBCSetupDlg::IDC_DSN, "DSN=Ignored;");
            CUserInput::Press(window, CODBCSetupDlg::IDC_OK);
        },
        bPreview));
    EXPECT_FALSE(config.GetEnabled());
    EXPECT_STREQ(config.GetDSN(), "DSN=New;");
}

TEST_F(ODBCSetupDlgTest, TestConnectionTellsTheOutcomeAndLeavesAClosedConnectionClosed)
{
    RegisterSqlite("QuorixSetupTest");
    struct Case {
        const char* connect;
        const char* shown;
    };
    const Case cases[] = {
        {"DSN=QuorixSetupTest;", "Successfully open ODBC connection."},
        {"DSN=NoSuchSource;", "Fail to open ODBC connection."},
        {"Driver=/no/such/driver.so;", "Fail to open ODBC connection."},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        BOOL bPreview = FALSE;
        RunSetup(
            [&c](CWnd& window) {
                CUserInput::SetCheck(window, CODBCSetupDlg::IDC_ENABLE, BST_CHECKED);
                CUserInput::Type(window, CODBCSetupDlg::IDC_CONNECT, c.connect);
                CUserInput::Press(window, CODBCSetupDlg::IDC_TEST);
                CUserInput::Press(window, IDCANCEL);
            },
            bPreview);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.shown}) << c.connect;
        EXPECT_FALSE(db.IsOpen()) << c.connect;
    }
}

TEST_F(ODBCSetupDlgTest, NewAddsASqliteSourceInTheChooserAndTakesItsConnectString)
{
    const std::string file = DatabaseFile("Chosen");
    CODBCSetupDlg dialog(db);
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::SetCheck(window, CODBCSetupDlg::IDC_ENABLE, BST_CHECKED);
        CUserInput::Press(window, CODBCSetupDlg::IDC_NEW);
        EXPECT_STREQ(Text(window, CODBCSetupDlg::IDC_DSN), "DSN=QuorixChosen;");
        EXPECT_EQ(std::string(Text(window, CODBCSetupDlg::IDC_CONNECT)).rfind("DSN=QuorixChosen;", 0), 0u);
        CUserInput::Press(window, CODBCSetupDlg::IDC_OK);
    });
    responder.ExpectWindow([&](CWnd& chooser) {
        // A name that would break the connect string is refused.
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_NAME, "Bad;Name");
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_DATABASE, file.c_str());
        CUserInput::Press(chooser, CODBCSourceDlg::IDC_ADD);
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_NAME, "QuorixChosen");
        CUserInput::Press(chooser, CODBCSourceDlg::IDC_ADD);
        auto* pList = static_cast<CListBox*>(chooser.GetDlgItem(CODBCSourceDlg::IDC_SOURCES));
        EXPECT_GE(pList->GetCurSel(), 0);
        EXPECT_TRUE(quorix_test::SaveScreenshot(chooser.m_hWnd, "odbc-source-chooser.png"));
        CUserInput::Press(chooser, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_TRUE(UserDataSourceExists("QuorixChosen"));
    EXPECT_STREQ(GetUserDataSourceAttribute("QuorixChosen", "Database"), file.c_str());
    EXPECT_FALSE(UserDataSourceExists("Bad;Name"));
    EXPECT_STREQ(db.GetConfig().GetDSN(), "DSN=QuorixChosen;");
    EXPECT_FALSE(db.IsOpen()) << "New... closes what it opened";
}

TEST_F(ODBCSetupDlgTest, TheChooserListsTheSourcesAndCancelGivesNothing)
{
    RegisterSqlite("QuorixListed");
    responder.ExpectWindow([](CWnd& chooser) {
        auto* pList = static_cast<CListBox*>(chooser.GetDlgItem(CODBCSourceDlg::IDC_SOURCES));
        bool bFound = false;
        for (int i = 0; i < pList->GetCount(); ++i) {
            CString text;
            pList->GetText(i, text);
            bFound = bFound || std::string(text).rfind("QuorixListed (", 0) == 0;
        }
        EXPECT_TRUE(bFound);
        // OK without a choice asks for one.
        CUserInput::Press(chooser, IDOK);
        EXPECT_TRUE(chooser.IsWindowVisible());
        CUserInput::Press(chooser, IDCANCEL);
    });
    CString connect = "unchanged";
    EXPECT_FALSE(GetShellProjectServices().ChooseODBCDataSource(connect));
    EXPECT_STREQ(connect, "unchanged");
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Choose a data source."});
}

// An element of a DSN-less connect string ("Port=5432;" gives 5432).
std::string ConnectElement(const std::string& connect, const std::string& key)
{
    const size_t at = connect.find(key + "=");
    if (at == std::string::npos)
        return {};
    const size_t begin = at + key.size() + 1;
    return connect.substr(begin, connect.find(';', begin) - begin);
}

TEST_F(ODBCSetupDlgTest, TheChooserAddsAPostgresSourceThatOpens)
{
    CTestDatabase& server = SharedTestDatabase(TestDatabaseKind::Postgres);
    ASSERT_TRUE(server.IsReady()) << server.Failure();
    const std::string connect = server.ConnectString();
    responder.ExpectWindow([&](CWnd& chooser) {
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_NAME, "QuorixServer");
        CUserInput::Choose(chooser, CODBCSourceDlg::IDC_KIND, CODBCSourceDlg::kPostgresServer);
        EXPECT_TRUE(Enabled(chooser, CODBCSourceDlg::IDC_USER));
        EXPECT_FALSE(Enabled(chooser, CODBCSourceDlg::IDC_BROWSE));
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_DATABASE, ConnectElement(connect, "Database").c_str());
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_SERVER, ConnectElement(connect, "Server").c_str());
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_PORT, ConnectElement(connect, "Port").c_str());
        CUserInput::Type(chooser, CODBCSourceDlg::IDC_USER, ConnectElement(connect, "Uid").c_str());
        CUserInput::Press(chooser, CODBCSourceDlg::IDC_ADD);
        CUserInput::Press(chooser, IDOK);
    });
    CString chosen;
    ASSERT_TRUE(GetShellProjectServices().ChooseODBCDataSource(chosen)) << ::testing::PrintToString(
        responder.MessageTexts());
    EXPECT_STREQ(chosen, "DSN=QuorixServer;");
    ASSERT_TRUE(db.OpenEx(chosen, CDatabase::noOdbcDialog));
    EXPECT_STREQ(db.GetDBMSName(), "PostgreSQL");
    db.Close();
}

TEST_F(ODBCSetupDlgTest, SourceNamesThatWouldBreakAConnectStringAreRefused)
{
    struct Case {
        const char* name;
        BOOL bValid;
    };
    const Case cases[] = {
        {"Water", TRUE},  {"Lake_2 North", TRUE}, {"", FALSE},  {"a;b", FALSE},   {"a=b", FALSE},
        {"[a]", FALSE},   {"a{b}", FALSE},        {"a\nb", FALSE}, {"x234567890123456789012345678901234", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CODBCSourceDlg::IsValidSourceName(c.name), c.bValid) << c.name;
}

} // namespace
