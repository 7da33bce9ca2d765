// A laboratory server window opened beside the sample project, whose
// loggers answer on COM1: a new server takes the next free port and serves
// there, and a server set to the loggers' port is not started by itself but
// says why.

#include "SampleProjectFixture.h"

#include "modbusserver/ui/CServerDoc.h"
#include "modbusserver/ui/CServerView.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMenuWaitMs = 3000;

class LabServerBesideProjectTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        if (HasFatalFailure())
            return;
        AfxSetMessagePump(&pump);
        std::string error;
        ASSERT_TRUE(freePair.Start(error)) << error;
        freePort = std::make_unique<CScopedComPort>(2, freePair.EndA());
        // Keeps the pair alive while the port is closed (socat ends it
        // when the last holder of a terminal closes it).
        cableHolder = ::open(freePair.EndA().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(cableHolder, 0);
        resultFolder = home.Path() / "results";
        fs::create_directories(resultFolder);
    }

    void TearDown() override
    {
        if (CServerDoc* pDoc = ServerDoc())
            pDoc->GetServer().StopServing();
        EndApp();
        if (cableHolder >= 0)
            ::close(cableHolder);
        AfxSetMessagePump(nullptr);
        SampleProjectTest::TearDown();
    }

    CServerDoc* ServerDoc() const
    {
        CDocTemplate* pTemplate =
            app != nullptr ? app->GetTerminalTemplate(CMainFrame::kDocDorevor + kServerTracefinder) : nullptr;
        POSITION pos = pTemplate != nullptr ? pTemplate->GetFirstDocPosition() : nullptr;
        return pos != nullptr ? dynamic_cast<CServerDoc*>(pTemplate->GetNextDoc(pos)) : nullptr;
    }

    std::string Choose(UINT nID)
    {
        std::string chosen;
        quorix_test::WaitUntil(
            [&] {
                chosen = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID);
                return chosen.find("no item") == std::string::npos;
            },
            kMenuWaitMs);
        return chosen;
    }

    CServerView* OpenServerFromMenu()
    {
        EXPECT_EQ(Choose(ServerKind(kServerTracefinder).nOpenCommand), "");
        CServerDoc* pDoc = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (pDoc = ServerDoc()) != nullptr && pDoc->GetServerView() != nullptr; }));
        return pDoc != nullptr ? pDoc->GetServerView() : nullptr;
    }

    bool ShowsMessage(const std::string& text) const
    {
        for (const std::string& shown : Messages())
            if (shown.find(text) != std::string::npos)
                return true;
        return false;
    }

    CQtMessagePump pump;
    CPtyPair freePair;
    std::unique_ptr<CScopedComPort> freePort;
    int cableHolder = -1;
    fs::path resultFolder;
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
