// The site tree's Property command on a logger of the sample project opens
// the logger communication sheet on copies of the logger's settings: Test
// Connection reaches the simulated logger on COM1, Cancel leaves the
// project file byte for byte, and OK writes the settings back, after which
// the logger still answers.

#include "tests/shell/SampleProjectFixture.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "setup/CKiv2_SetupLoggerPg.h"
#include "shell/CNavigatorBar.h"
#include "tests/setup/ConnectionTestDialog.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using Pg = CKiv2_SetupLoggerPg;
// The address the simulated inlet logger answers at.
constexpr const char* kInletAddress = "5";

class LoggerPropertySheetTest : public SampleProjectTest {
protected:
    CKiv2_SiteTreeCtrl& Tree() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        auto* panel = dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation));
        return panel->GetPanel().GetSiteTree();
    }

    // Clicks the first logger of the first site in the tree and chooses
    // the tree's Property command.
    void PropertyOfFirstLogger()
    {
        HTREEITEM site = Tree().GetRootItem();
        ASSERT_NE(site, nullptr);
        Tree().Expand(site, TVE_EXPAND);
        HTREEITEM logger = Tree().GetChildItem(site);
        ASSERT_NE(logger, nullptr);
        Tree().EnsureVisible(logger);
        TreeMouse(Tree()).Click(TreeMouse(Tree()).LabelOf(logger));
        ASSERT_EQ(Tree().GetSelectedItem(), logger);
        app->m_pMainWnd->SendMessage(WM_COMMAND, CKiv2_SiteTreeCtrl::ID_TREE_PROPERTY, 0);
    }

    // The nested connection test: waits for its result and closes it.
    void ExpectConnectionTest(CString& result)
    {
        responder.ExpectWindow(ConnectionTestDialog(result, "LoggerProperty-test-connection.png"));
    }
};

TEST_F(LoggerPropertySheetTest, CancelLeavesTheProjectFileAndOKKeepsTheLoggerAnswering)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const std::string fileBefore = ReadWholeFile(ProjectPath());
    const CCommOption& nodeChain = doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetCommOption();
    ASSERT_GE(nodeChain.GetConnectionCount(), 1);
    const int nAddress = nodeChain.GetConnection(0)->GetPortNo();

    // Cancel after typing and testing: the test used the typed settings,
    // the project keeps its own (its first hop as the node holds it).
    CString shownAddress;
    CString result;
    CString header;
    responder.ExpectWindow([&](CWnd& window) {
        sheet_test::Page(window).GetDlgItemText(Pg::IDC_ADDRESS_LABEL, header);
        sheet_test::Page(window).GetDlgItemText(Pg::IDC_LOGGER_ADDR, shownAddress);
        quorix_test::SaveScreenshot(window.m_hWnd, "LoggerProperty-sheet.png");
        CUserInput::Type(sheet_test::Page(window), Pg::IDC_LOGGER_ADDR, kInletAddress);
        CUserInput::Press(sheet_test::Page(window), Pg::IDC_TEST);
        CUserInput::Type(sheet_test::Page(window), Pg::IDC_LOGGER_ADDR, "77");
        CUserInput::SetCheck(sheet_test::Page(window), Pg::IDC_CASCADE, BST_CHECKED);
        CUserInput::Press(window, IDCANCEL);
    });
    ExpectConnectionTest(result);
    PropertyOfFirstLogger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(shownAddress, std::to_string(nAddress).c_str());
    EXPECT_EQ(result, "Test passed!") << DiagText();
    EXPECT_EQ(ReadWholeFile(ProjectPath()), fileBefore) << "Cancel saved the project";
    EXPECT_EQ(nodeChain.GetConnectionCount(), 1);
    EXPECT_EQ(nodeChain.GetConnection(0)->GetPortNo(), nAddress);

    // OK with the logger's address: written back and saved, and the logger
    // still answers an interrogation.
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(sheet_test::Page(window), Pg::IDC_LOGGER_ADDR, kInletAddress);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    PropertyOfFirstLogger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(responder.MessageTexts().empty()) << responder.MessageTexts().front().GetString();
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetCommOption().GetConnectionCount(), 1);
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetCommOption().GetConnection(0)->GetPortNo(), 5);
    EXPECT_NE(ReadWholeFile(ProjectPath()), fileBefore) << "OK saved the project";
    EXPECT_EQ(doc->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
}

// The sample's logger is wired at address 5, where its data source and the
// simulator talk: the sheet shows that address, and OK on the unchanged
// sheet readdresses nothing, so the logger still answers.
TEST_F(LoggerPropertySheetTest, UnchangedOKKeepsTheLoggersAddress)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& node = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    const int nDataSrc = node.GetDataSrcIdx();
    CString shownAddress;
    responder.ExpectWindow([&](CWnd& window) {
        sheet_test::Page(window).GetDlgItemText(Pg::IDC_LOGGER_ADDR, shownAddress);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    PropertyOfFirstLogger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(shownAddress, kInletAddress);
    ASSERT_GE(node.GetCommOption().GetConnectionCount(), 1);
    EXPECT_EQ(node.GetCommOption().GetConnection(0)->GetPortNo(), 5);
    EXPECT_EQ(doc->GetDataSrc(nDataSrc)->GetParmSrc()->GetDevAddr(), 5u);
    EXPECT_EQ(doc->InterrogateDevice(nDataSrc, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
}

} // namespace
