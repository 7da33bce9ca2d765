// The dialogs the menu bar opens, on the sample project, and what Escape
// and the close box do in each: in most dialogs they act as Cancel; the
// dialogs that must not be left by accident (a running upload, unsaved
// marks) ignore both and close only through their
// own buttons.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "platform/ui/CDialog.h"
#include "shell/CDataMarkingDlg.h"
#include "shell/CDataSrcGroupDlg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Keys { Cancel, Ignored };

struct MenuDialogCase {
    const char* what;
    UINT nCommand;
    Keys keys;
    // The dialog's own button that closes it when the keys are ignored.
    int nOwnCloseButton;
};

// In the order of the menu bar.
const MenuDialogCase kCases[] = {
    {"Project > Setup Site", 36268, Keys::Ignored, CDataSrcGroupDlg::IDC_CANCEL_BUTTON},
    {"Project > Data Marking", 36380, Keys::Ignored, CDataMarkingDlg::IDC_CLOSE},
    {"Project > Add Field Note", 36310, Keys::Ignored, 1000},
};

class MenuDialogKeysTest : public SampleProjectTest {
protected:
    // Chooses the command and, once its dialog is up, does what act does;
    // whether act closed the dialog is the result. A dialog left open is
    // closed through its own button.
    bool ClosedBy(const MenuDialogCase& c, const std::function<void(CWnd&)>& act, std::string& caption)
    {
        bool closed = false;
        responder.ExpectWindow([&](CWnd& window) {
            auto& dialog = static_cast<CDialog&>(window);
            CString text;
            dialog.GetWindowText(text);
            caption = text.GetString();
            act(window);
            closed = dialog.HasEnded() != FALSE;
            if (!closed)
                CUserInput::Press(window, c.nOwnCloseButton);
        });
        const std::string failure = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, c.nCommand);
        EXPECT_EQ(failure, "") << c.what;
        EXPECT_EQ(responder.PendingWindowActions(), 0) << c.what << ": no dialog came up";
        return closed;
    }
};

} // namespace

TEST_F(MenuDialogKeysTest, EscapeAndTheCloseBoxCancelUnlessTheDialogGuardsItself)
{
    ASSERT_NE(OpenSample(), nullptr) << DiagText();
    for (const MenuDialogCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const bool bCancels = c.keys == Keys::Cancel;
        std::string caption;
        EXPECT_EQ(ClosedBy(c, [](CWnd& window) { CUserInput::PressEscape(window); }, caption), bCancels)
            << "Escape in \"" << caption << "\"";
        EXPECT_EQ(ClosedBy(c, [](CWnd& window) { CUserInput::CloseWindow(window); }, caption), bCancels)
            << "the close box of \"" << caption << "\"";
        responder.ClearMessageBoxes();
    }
}
