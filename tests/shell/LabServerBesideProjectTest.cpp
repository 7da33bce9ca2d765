// A laboratory server window opened beside the sample project, whose
// loggers answer on COM1: a new server takes the next free port and serves
// there, and a server set to the loggers' port is not started by itself but
// says why.

#include "LabServerFixture.h"
#include "SampleProjectFixture.h"

#include "modbusserver/ui/CServerDoc.h"
#include "modbusserver/ui/CServerView.h"

#include "platform/ui/CComboBox.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace {

class LabServerBesideProjectTest : public LabServerTest<SampleProjectTest> {
protected:
    void SetUp() override
    {
        LabServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // COM1 is the loggers'.
        ASSERT_NO_FATAL_FAILURE(PlugIn(2));
    }

    CServerDoc* ServerDoc() const { return OpenDoc(kServerTracefinder); }
    CServerView* OpenServerFromMenu() { return OpenFromMenu(kServerTracefinder); }
};

TEST_F(LabServerBesideProjectTest, ANewServerTakesTheFirstPortNoLoggerUses)
{
    ASSERT_NE(OpenSample(), nullptr);
    GetAppProfile().m_strDefaultThermoTracefinderXMLFolder = resultFolder.c_str();
    CServerView* pView = OpenServerFromMenu();
    ASSERT_NE(pView, nullptr);
    CServerDoc* pDoc = ServerDoc();
    // The automatic start took COM2, the first port no logger uses.
    ASSERT_TRUE(WaitFor([&] { return pDoc->GetServer().IsRunning() == 1; }))
        << ::testing::PrintToString(Messages()) << DiagText();
    EXPECT_EQ(pDoc->GetServer().GetPortInfo().GetPortIndex(), 1);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "lab-server-beside-project.png");
}

// The server was set up before the project was opened, on COM1; with the
// project open its automatic start leaves the loggers' line alone.
TEST_F(LabServerBesideProjectTest, AServerOnTheProjectsPortStaysStoppedAndSaysWhy)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    GetAppProfile().m_strDefaultThermoTracefinderXMLFolder = resultFolder.c_str();
    CServerView* pView = OpenServerFromMenu();
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(ServerDoc()->GetServer().GetPortInfo().GetPortIndex(), 0);
    ASSERT_TRUE(WaitFor([&] { return ServerDoc()->GetServer().IsRunning() == 1; }));
    CUserInput::Press(*pView, CServerView::IDC_RUN);
    ASSERT_EQ(ServerDoc()->GetServer().IsRunning(), 0);
    CUserInput::CloseWindow(*pView->GetParentFrame());
    ASSERT_TRUE(WaitFor([&] { return ServerDoc() == nullptr; }));

    auto* pProject = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(pProject, nullptr);
    responder.ClearMessageBoxes();
    pView = OpenServerFromMenu();
    ASSERT_NE(pView, nullptr);
    CServerDoc* pDoc = ServerDoc();
    ASSERT_EQ(pDoc->GetServer().GetPortInfo().GetPortIndex(), 0);
    ASSERT_TRUE(WaitFor([&] { return pDoc->GetAutoStartDelay() < 0; }));
    EXPECT_EQ(pDoc->GetServer().IsRunning(), 0);
    EXPECT_TRUE(ShowsMessage("its port COM1 is used by a device of the open project"))
        << ::testing::PrintToString(Messages());
}

} // namespace
