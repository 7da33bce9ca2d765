// Escape and the close box in every dialog the menu bar opens, each sent
// to the dialog as Qt delivers them.

#include "MenuDialogWalk.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

using namespace menudialogs;

class MenuDialogKeysTest : public MenuDialogWalkTest {
protected:
    void CheckKeys(std::span<const MenuDialogCase> cases, bool bWithProject = true)
    {
        if (bWithProject)
            ASSERT_NE(OpenSample(), nullptr) << DiagText();
        else
            ASSERT_TRUE(Start({"/nodoc"}));
        for (const MenuDialogCase& c : cases) {
            SCOPED_TRACE(c.what);
            std::string caption;
            EXPECT_EQ(ClosedBy(c, [](CWnd& window) { CUserInput::PressEscape(window); }, caption),
                      c.keys == Keys::Cancel)
                << "Escape in \"" << caption << "\"";
            EXPECT_EQ(ClosedBy(c, [](CWnd& window) { CUserInput::CloseWindow(window); }, caption),
                      c.keys != Keys::Ignored)
                << "the close box of \"" << caption << "\"";
            responder.ClearMessageBoxes();
        }
    }
};

} // namespace

TEST_F(MenuDialogKeysTest, EscapeAndTheCloseBoxCancelUnlessTheDialogGuardsItself)
{
    CheckKeys(kProjectMenus);
}

TEST_F(MenuDialogKeysTest, EscapeAndTheCloseBoxInTheToolDialogs)
{
    CheckKeys(kToolMenus);
}

TEST_F(MenuDialogKeysTest, EscapeAndTheCloseBoxWithoutAProject)
{
    CheckKeys(kNoProjectMenus, false);
}
