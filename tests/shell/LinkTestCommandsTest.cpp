// The diagnostic link tests the main frame answers without a menu item, in
// the running program, against a simulated device on a pseudo-terminal
// reached as COM1. The logger tests show nothing either way and the Kalesto
// test tells its outcome; the simulator tells what reached the device.

#include "QuorixAppFixture.h"

#include "comm/CCommBase.h"
#include "shell/CMainFrame.h"
#include "tests/drivers/instruments/PC6TestFiles.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <memory>

namespace {

// One unattended log file in the sonde's directory.
const std::string kSondeLogRow = "1|03/01/24|08:00|03/05/24|16:30|15|SITE.DAT";

class LinkTestCommandsTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        responder.ClearMessageBoxes();
    }

    void StartLogger(const char* script, const std::vector<std::string>& args = {})
    {
        std::string path = QUORIX_SOURCE_DIR;
        path.append("/tests/sim/").append(script);
        std::string error;
        ASSERT_TRUE(sim.Start(path, args, error)) << error;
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

// The sonde test uploads the whole unattended log into the temporary
// folder, byte for byte, and reads it back without a word to the user.
TEST_F(LinkTestCommandsTest, TheSondeTestUploadsTheUnattendedLogIntoTheTemporaryFolder)
{
    const fs::path sent = UsersFolder() / "sonde.dat";
    pc6test::WritePC6File(sent.string(), pc6test::SeriesArgs(3, 40));
    StartLogger("sonde6000_sim.py", {"--upload-file", sent.string(), "--row", kSondeLogRow});
    Command(CMainFrame::ID_SONDE_UPLOAD_TEST);
    const fs::path received = home.Path() / "~tmp" / "~Y6data.pc6";
    ASSERT_TRUE(fs::exists(received)) << DiagText();
    EXPECT_EQ(ReadText(received), ReadText(sent));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Contains(DiagText(), "Unable to read sonde file")) << DiagText();
}

// Without a port to open the link tests end quietly.
TEST_F(LinkTestCommandsTest, TheTestsWithoutAPortShowNothing)
{
    CScopedComPort nowhere(1, (home.Path() / "no-such-port").string());
    for (UINT nID : {CMainFrame::ID_ORRA_COMM_TEST, CMainFrame::ID_SONDE_UPLOAD_TEST}) {
        Command(nID);
        EXPECT_TRUE(Messages().empty()) << nID;
    }
    EXPECT_FALSE(fs::exists(home.Path() / "~tmp" / "~Y6data.pc6"));
}

// The Kalesto test wakes the sensor, measures once, tells the outcome and
// gives the port back.
TEST_F(LinkTestCommandsTest, TheKalestoTestTellsAGoodMeasurement)
{
    StartLogger("kalesto_sim.py", {"--value", "300"});
    Command(CMainFrame::ID_KALESTO_TEST);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Send Measure command OK."});
    EXPECT_EQ(sim.CountEvents("MEASURE good"), 1);
    EXPECT_EQ(CCommBase::GetPortOwner(0), nullptr);
}

// A sensor that never answers fails the measurement after both wake cycles.
TEST_F(LinkTestCommandsTest, TheKalestoTestTellsAFailedMeasurement)
{
    StartLogger("kalesto_sim.py", {"--silent"});
    Command(CMainFrame::ID_KALESTO_TEST);
    EXPECT_EQ(Messages(), std::vector<std::string>{"FAIL Send Measure command."});
    EXPECT_TRUE(sim.HasEvent("CMD 75 00"));
    EXPECT_FALSE(sim.HasEvent("CMD 8a 00"));
    EXPECT_EQ(CCommBase::GetPortOwner(0), nullptr);
}

// Unlike the logger tests, the Kalesto test tells that the port did not
// open, and sends nothing.
TEST_F(LinkTestCommandsTest, TheKalestoTestTellsThatThePortDidNotOpen)
{
    CScopedComPort nowhere(1, (home.Path() / "no-such-port").string());
    Command(CMainFrame::ID_KALESTO_TEST);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to open COM1."});
}

} // namespace
