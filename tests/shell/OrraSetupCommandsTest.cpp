// The main frame's commands of the module and smart-sensor setup dialogs
// in the running program: each opens its dialog through the registered
// runner; the Pelk programming command opens the 7310 module's only while
// Shift is held; without a runner they say they are not available yet.

#include "QuorixAppFixture.h"

#include "shell/OrraSetupCommands.h"
#include "widgets/OrraSetupHooks.h"

#include <vector>

namespace {

std::vector<OrraSetupDialog>& OrraDialogsRun()
{
    static std::vector<OrraSetupDialog> run;
    return run;
}

INT_PTR RecordOrraDialog(OrraSetupDialog dialog, CWnd*)
{
    OrraDialogsRun().push_back(dialog);
    return IDOK;
}

class OrraSetupCommandsTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        app->SetSupervisorMode(TRUE);
        OrraDialogsRun().clear();
    }
    void TearDown() override
    {
        SetOrraSetupRunner(nullptr);
        QuorixAppTest::TearDown();
    }
    void Command(UINT nID) { app->GetMainFrame()->SendMessage(WM_COMMAND, nID, 0); }

};

TEST_F(OrraSetupCommandsTest, EachCommandOpensItsDialog)
{
    SetOrraSetupRunner(RecordOrraDialog);
    for (UINT nID : {kCmdOrra230Setup, kCmdOrra630Setup, kCmdOrra830Setup, kCmd7340RadioSetup})
        Command(nID);
    const std::vector<OrraSetupDialog> expected = {OrraSetupDialog::kOrra230, OrraSetupDialog::kOrra630,
                                                   OrraSetupDialog::kOrra830, OrraSetupDialog::k7340Radio};
    EXPECT_EQ(OrraDialogsRun(), expected);
    EXPECT_TRUE(Messages().empty());
}

// Without Shift the Pelk programming command stays the programming
// sheet's; with Shift it is the 7310 module's (the test cannot hold the
// key, so that choice is asked of the command table).
TEST_F(OrraSetupCommandsTest, PelkOpensThe7310DialogOnlyWithShift)
{
    SetOrraSetupRunner(RecordOrraDialog);
    CString caption;
    responder.ExpectWindow([&caption](CWnd& window) {
        window.GetWindowText(caption);
        window.SendMessage(WM_CLOSE);
    });
    Command(kCmdPelkProgramming);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, " Pelk Setup ");
    EXPECT_TRUE(OrraDialogsRun().empty());
    OrraSetupDialog dialog{};
    ASSERT_TRUE(FindOrraSetupDialog(kCmdPelkProgramming, TRUE, dialog));
    EXPECT_EQ(dialog, OrraSetupDialog::k7310Module);
}

TEST_F(OrraSetupCommandsTest, WithoutARunnerTheCommandsSayTheyAreNotAvailableYet)
{
    Command(kCmdOrra630Setup);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().front(), "The Orra630 setup dialog is not available yet in this version.");
}

} // namespace
