// The project's database commands chosen from the running program's menu
// bar over the sample project, whose own SQLite database the program made
// through the ODBC driver when the project opened: Project > ODBC > Close
// Database, then Setup Database with the dialog's OK, sets the database up
// again over the tables it already has, and fills in device and parameter
// rows that had gone. Read back through the sqlite3 client.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "shell/CODBCSetupDlg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kDSN = "DSN=Sample1;";

class ProjectDatabaseMenuTest : public SampleProjectTest {
protected:
    fs::path Database() const { return UsersFolder() / "Sample1.ODBC" / "Sample1.db"; }

    std::string Query(const std::string& sql)
    {
        const CommandResult result = RunCommand({"sqlite3", Database().string(), sql}, 30000);
        EXPECT_TRUE(result.Succeeded()) << sql << ": " << result.Describe();
        return result.m_output;
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->GetMainFrame()->m_hWnd, nID); }

    // Close Database, answered yes.
    void CloseDatabase(CQuorixDoc& doc)
    {
        responder.AnswerMessageBox(IDYES);
        ASSERT_EQ(Choose(CQuorixDoc::kCmdOpenCloseDatabase), "");
        ASSERT_FALSE(doc.m_ODBC.IsOpen()) << DiagText();
    }

    // Setup Database: yes to overwriting the connection, then the dialog's
    // OK on the project's own data source.
    void SetUpDatabase(bool bScreenshot)
    {
        responder.AnswerMessageBox(IDYES);
        responder.ExpectWindow([bScreenshot](CWnd& window) {
            CUserInput::Type(window, CODBCSetupDlg::IDC_DSN, kDSN);
            CUserInput::Type(window, CODBCSetupDlg::IDC_CONNECT, kDSN);
            if (bScreenshot) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "odbc-setup-from-menu.png"));
            }
            CUserInput::Press(window, CODBCSetupDlg::IDC_OK);
        });
        ASSERT_EQ(Choose(CQuorixDoc::kCmdSetupDatabase), "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
};

TEST_F(ProjectDatabaseMenuTest, SetupDatabaseAfterCloseDatabaseSetsTheOpenedDatabaseUpAgain)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->m_ODBC.IsOpen()) << DiagText();
    const std::string devices = Query("SELECT _DevUniqueID || '|' || _Desc FROM _DevDir ORDER BY 1;");
    ASSERT_EQ(devices, "1|Inlet logger\n2|Outfall logger\n");
    const std::string parameters = Query("SELECT _DevUniqueID || '|' || _ParmNo || '|' || _ParmName FROM _DevDesc "
                                         "ORDER BY _DevUniqueID, _ParmNo;");
    ASSERT_FALSE(parameters.empty());

    // Over the tables and rows the project's opening made: each is there
    // already, and the rows stay as they were.
    ASSERT_NO_FATAL_FAILURE(CloseDatabase(*doc));
    ASSERT_NO_FATAL_FAILURE(SetUpDatabase(true));
    EXPECT_TRUE(doc->m_ODBC.IsOpen()) << DiagText();
    EXPECT_TRUE(Contains(DiagText(), "already exists")) << DiagText();
    EXPECT_EQ(Query("SELECT _DevUniqueID || '|' || _Desc FROM _DevDir ORDER BY 1;"), devices);

    // With the device and parameter rows gone, the set-up writes them again.
    ASSERT_NO_FATAL_FAILURE(CloseDatabase(*doc));
    Query("DELETE FROM _DevDir; DELETE FROM _DevDesc;");
    ASSERT_NO_FATAL_FAILURE(SetUpDatabase(false));
    EXPECT_TRUE(doc->m_ODBC.IsOpen()) << DiagText();
    EXPECT_EQ(Query("SELECT _DevUniqueID || '|' || _Desc FROM _DevDir ORDER BY 1;"), devices);
    EXPECT_EQ(Query("SELECT _DevUniqueID || '|' || _ParmNo || '|' || _ParmName FROM _DevDesc "
                    "ORDER BY _DevUniqueID, _ParmNo;"),
              parameters);
}

} // namespace
