// The diagnostic link tests the main frame answers without a menu item, in
// the running program, against a simulated logger on a pseudo-terminal
// reached as COM1. They show nothing either way; the simulator tells what
// reached the device.

#include "QuorixAppFixture.h"

#include "shell/CMainFrame.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <memory>

namespace {

class LinkTestCommandsTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        responder.ClearMessageBoxes();
    }

    void StartLogger(const char* script)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + script, {}, error)) << error;
        com1 = std::make_unique<CScopedComPort>(1, sim.PtyPath());
    }

    void Command(UINT nID) { app->GetMainFrame()->SendMessage(WM_COMMAND, nID, 0); }

    CSimProcess sim;
    std::unique_ptr<CScopedComPort> com1;
};

// The Orra test reads the device id once, from whichever logger answers,
// and the port is free again afterwards: a second run reaches the logger
// too.
TEST_F(LinkTestCommandsTest, TheOrraTestReadsTheDeviceIdOnce)
{
    StartLogger("orra_sim.py");
    Command(CMainFrame::ID_ORRA_COMM_TEST);
    ASSERT_TRUE(sim.WaitEventCount("cmd=1 ", 1, 5000));
    EXPECT_EQ(sim.CountEvents("cmd=1 "), 1);
    Command(CMainFrame::ID_ORRA_COMM_TEST);
    EXPECT_TRUE(sim.WaitEventCount("cmd=1 ", 2, 5000));
    EXPECT_TRUE(Messages().empty());
}

// Without a port to open the test ends quietly.
TEST_F(LinkTestCommandsTest, TheOrraTestWithoutAPortShowsNothing)
{
    CScopedComPort nowhere(1, (home.Path() / "no-such-port").string());
    Command(CMainFrame::ID_ORRA_COMM_TEST);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
