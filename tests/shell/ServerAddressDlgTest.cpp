// The Server Address dialog that the Client command shows: the address
// comes back on OK and is left alone on Cancel.

#include "tests/support/ShellTest.h"

#include "platform/ui/ScriptedResponder.h"
#include "shell/CServerAddressDlg.h"
#include "shell/CShellProjectServices.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>

namespace {

using ServerAddressDlgTest = ShellTest;

TEST_F(ServerAddressDlgTest, OkGivesTheTypedAddressAndCancelKeepsTheOldOne)
{
    struct Case {
        int button;
        BOOL result;
        const char* address;
    };
    const Case cases[] = {{IDOK, TRUE, "10.1.2.3"}, {IDCANCEL, FALSE, "lakehost"}};
    for (const Case& c : cases) {
        CScriptedResponder responder;
        responder.ExpectWindow([&c](CWnd& window) {
            CString shown;
            window.GetDlgItemText(2291, shown);
            EXPECT_STREQ(shown, "lakehost");
            CUserInput::Type(window, 2291, "10.1.2.3");
            CUserInput::Press(window, c.button);
        });
        CString address = "lakehost";
        EXPECT_EQ(GetShellProjectServices().AskServerAddress(address), c.result);
        EXPECT_STREQ(address, c.address);
    }
}

TEST_F(ServerAddressDlgTest, Screenshot)
{
    CServerAddressDlg dlg;
    dlg.m_strAddress = "192.168.10.20";
    ASSERT_TRUE(dlg.Create(CServerAddressDlg::IDD));
    dlg.UpdateData(FALSE);
    dlg.ShowWindow(SW_SHOW);
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption, "Server Address");
    EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "server-address-dialog.png"));
    dlg.DestroyWindow();
}

} // namespace
