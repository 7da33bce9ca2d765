// The supervisor password dialogs and the rules of supervisor mode.

#include "SettingsUiTest.h"

#include "settings/ui/CSupervisorPwdDlg.h"
#include "platform/ui/ScriptedResponder.h"

#include <QLineEdit>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<CString>;

class SupervisorPwdTest : public SettingsUiTest {
protected:
    static QLineEdit* Edit(CWnd& window, int nID) { return qobject_cast<QLineEdit*>(window.GetDlgItem(nID)->m_hWnd); }

    // The edit has the focus with all its text selected.
    static void ExpectRetryAt(CWnd& window, int nID)
    {
        QLineEdit* edit = Edit(window, nID);
        EXPECT_EQ(window.m_hWnd->focusWidget(), edit) << nID;
        EXPECT_EQ(edit->selectedText(), edit->text()) << nID;
        EXPECT_TRUE(window.IsWindowVisible());
    }
};

TEST_F(SupervisorPwdTest, EntryComparesExactlyAndCanBeRetried)
{
    CScriptedResponder responder;
    CEnterSupervisorPwdDlg dlg("Secret 7");
    responder.ExpectWindow([&responder](CWnd& window) {
        QLineEdit* edit = Edit(window, 1727);
        EXPECT_EQ(window.m_hWnd->focusWidget(), edit);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // Esc and the close box leave it open.
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        for (const char* wrong : {"secret 7", "Secret 7 ", " Secret 7", ""}) {
            responder.ClearMessageBoxes();
            CUserInput::Type(window, 1727, wrong);
            CUserInput::PressEnter(window);
            EXPECT_EQ(responder.MessageTexts(), Texts{"Incorrect password."}) << "'" << wrong << "'";
            ExpectRetryAt(window, 1727);
        }
        CUserInput::Type(window, 1727, "Secret 7");
        CUserInput::PressEnter(window);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strPassword, "Secret 7");

    CEnterSupervisorPwdDlg cancelled("Secret 7");
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, 1000); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST_F(SupervisorPwdTest, ChangeChecksTheCurrentPasswordBeforeTheConfirmation)
{
    struct Attempt {
        const char* current;
        const char* fresh;
        const char* confirm;
        const char* message; // nullptr: accepted
        int focus;
    };
    const Attempt attempts[] = {
        {"SECRET", "new one", "other", "Incorrect password.", 1727},
        {"Secret", "new one", "new one ", "Please reconfirm the new password.", 1734},
        {"Secret", "new one", "new one", nullptr, 0},
    };
    CScriptedResponder responder;
    CChangeSupervisorPwdDlg dlg("Secret");
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(window.m_hWnd->focusWidget(), Edit(window, 1727));
        for (int nID : {1727, 1731, 1734})
            EXPECT_EQ(Edit(window, nID)->echoMode(), QLineEdit::Password) << nID;
        CUserInput::PressEscape(window);
        for (const Attempt& a : attempts) {
            responder.ClearMessageBoxes();
            CUserInput::Type(window, 1727, a.current);
            CUserInput::Type(window, 1731, a.fresh);
            CUserInput::Type(window, 1734, a.confirm);
            CUserInput::Press(window, 977);
            if (a.message == nullptr)
                return;
            EXPECT_EQ(responder.MessageTexts(), Texts{a.message});
            ExpectRetryAt(window, a.focus);
        }
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strNewPassword, "new one");

    // An empty new password is a choice too: no password from then on.
    CChangeSupervisorPwdDlg clearing("new one");
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, 1727, "new one");
        CUserInput::Press(window, 977);
    });
    EXPECT_EQ(clearing.DoModal(), IDOK);
    EXPECT_STREQ(clearing.m_strNewPassword, "");
}

TEST_F(SupervisorPwdTest, AnEmptyPasswordAsksNobody)
{
    CScriptedResponder responder; // any dialog shown would be a fault
    CSupervisorAccess access(settings->appCfg);
    EXPECT_TRUE(access.CheckSupervisor(nullptr));
    EXPECT_TRUE(access.CheckSupervisorOrRefuse(nullptr));
    EXPECT_FALSE(access.IsSupervisorMode());
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(SupervisorPwdTest, TheOneOffCheckLetsOneCommandThroughAndTheModeLetsEveryOne)
{
    ASSERT_TRUE(settings->appCfg.SetSupervisorPassword("Secret"));
    CScriptedResponder responder;
    CSupervisorAccess access(settings->appCfg);
    auto typeAndOk = [](const char* password) {
        return [password](CWnd& window) {
            CUserInput::Type(window, 1727, password);
            CUserInput::Press(window, 977);
        };
    };
    auto cancel = [](CWnd& window) { CUserInput::Press(window, 1000); };

    responder.ExpectWindow(typeAndOk("Secret"));
    EXPECT_TRUE(access.CheckSupervisor(nullptr));
    EXPECT_FALSE(access.IsSupervisorMode());
    // The next guarded command asks again; a cancelled check is refused.
    responder.ExpectWindow(cancel);
    EXPECT_FALSE(access.CheckSupervisorOrRefuse(nullptr));
    EXPECT_EQ(responder.MessageTexts(),
              Texts{"This operation requires supervisor mode.  Please select \"Supervisor Mode\" from the "
                    "\"System\" menu."});

    responder.ExpectWindow(cancel);
    access.ToggleSupervisorMode(nullptr);
    EXPECT_FALSE(access.IsSupervisorMode());
    responder.ExpectWindow(typeAndOk("Secret"));
    access.ToggleSupervisorMode(nullptr);
    EXPECT_TRUE(access.IsSupervisorMode());
    EXPECT_TRUE(access.CheckSupervisor(nullptr)); // no dialog
    access.ToggleSupervisorMode(nullptr);         // off, no dialog
    EXPECT_FALSE(access.IsSupervisorMode());
    EXPECT_EQ(responder.PendingWindowActions(), 0);
}

TEST_F(SupervisorPwdTest, ANewPasswordReachesTheConfigurationOnlyAfterOk)
{
    ASSERT_TRUE(settings->appCfg.SetSupervisorPassword("Secret"));
    CScriptedResponder responder;
    CSupervisorAccess access(settings->appCfg);
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, 1727, "Secret");
        CUserInput::Type(window, 1731, "Fresh");
        CUserInput::Type(window, 1734, "Fresh");
        CUserInput::Press(window, 1000);
    });
    EXPECT_FALSE(access.ChangePassword(nullptr));
    EXPECT_STREQ(settings->appCfg.GetSupervisorPassword(), "Secret");

    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, 1727, "Secret");
        CUserInput::Type(window, 1731, "Fresh");
        CUserInput::Type(window, 1734, "Fresh");
        CUserInput::Press(window, 977);
    });
    EXPECT_TRUE(access.ChangePassword(nullptr));
    EXPECT_STREQ(settings->appCfg.GetSupervisorPassword(), "Fresh");
}

} // namespace
