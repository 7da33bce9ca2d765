// Property sheets: page order and captions, activation, Apply, OK and
// Cancel; wizards: button states and page moves.

#include "UiTest.h"

#include "platform/ui/CPropertySheet.h"
#include "platform/ui/DDX.h"
#include "platform/ui/ScriptedResponder.h"

#include <QPushButton>
#include <QTabBar>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A page that writes down what the sheet asks of it.
class CLoggingPage : public CPropertyPageEx {
public:
    CLoggingPage(UINT nIDTemplate, const char* name, Log& log, UINT nIDCaption = 0)
        : CPropertyPageEx(nIDTemplate, nIDCaption), m_name(name), m_log(log)
    {
    }

    LRESULT nextTarget = 0;
    DWORD wizardButtons = 0;
    BOOL finishAllowed = TRUE;

    BOOL OnInitDialog() override
    {
        Note("init");
        return CPropertyPageEx::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        Note("set");
        if (GetSheet()->IsWizard())
            GetSheet()->SetWizardButtons(wizardButtons);
        return CPropertyPageEx::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Note("kill");
        return CPropertyPageEx::OnKillActive();
    }
    void OnOK() override { Note("ok"); }
    void OnCancel() override { Note("cancel"); }
    LRESULT OnWizardNext() override
    {
        Note("next");
        return nextTarget;
    }
    BOOL OnWizardFinish() override
    {
        Note("finish");
        return finishAllowed;
    }

protected:
    void Note(const char* what) { m_log.push_back(m_name + " " + what); }

    std::string m_name;
    Log& m_log;
};

// The retries page checks its one field.
class CRetriesPage : public CLoggingPage {
public:
    CRetriesPage(Log& log) : CLoggingPage(201, "retries", log, 40010) {}
    int m_retries = 3;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1102, m_retries);
        DDV_MinMaxInt(pDX, m_retries, 0, 9);
    }
    void OnRetriesChange() { SetModified(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRetriesPage, CLoggingPage)
    ON_EN_CHANGE(1102, OnRetriesChange)
END_MESSAGE_MAP()

QTabBar* TabsOf(CPropertySheet& sheet)
{
    return sheet.m_hWnd->findChild<QTabBar*>();
}

QPushButton* ButtonOf(CWnd& window, int nID)
{
    return qobject_cast<QPushButton*>(window.GetDlgItem(nID)->m_hWnd);
}

class PropertySheetTest : public UiTest {
protected:
    Log log;
    CLoggingPage general{200, "general", log};
    CRetriesPage retries{log};
    CLoggingPage alarms{202, "alarms", log};
};

TEST_F(PropertySheetTest, ShowsPagesInOrderWithTheirCaptionsAndAppliesOnlyVisitedPages)
{
    alarms.m_psp.dwFlags |= PSP_USETITLE;
    alarms.m_psp.pszTitle = " Alarm ";
    CPropertySheet sheet("Device Property");
    sheet.AddPage(&general);
    sheet.AddPage(&retries);
    sheet.AddPage(&alarms);

    CScriptedResponder responder;
    responder.ExpectWindow([this](CWnd& window) {
        auto& sheet = static_cast<CPropertySheet&>(window);
        QTabBar* tabs = TabsOf(sheet);
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(0), "General");
        EXPECT_EQ(tabs->tabText(1), " Advanced ");
        EXPECT_EQ(tabs->tabText(2), " Alarm ");
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(alarms.m_hWnd, nullptr);
        EXPECT_FALSE(ButtonOf(sheet, ID_APPLY_NOW)->isEnabled());

        tabs->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetActivePage(), &retries);
        CUserInput::Type(sheet, 1102, "5");
        EXPECT_TRUE(ButtonOf(sheet, ID_APPLY_NOW)->isEnabled());
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_FALSE(ButtonOf(sheet, ID_APPLY_NOW)->isEnabled());
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(retries.m_retries, 5);
    EXPECT_EQ(log, (Log{"general init", "general set", "general kill", "retries init", "retries set",
                        "retries kill", "general ok", "retries ok", "retries kill", "general ok", "retries ok"}));
}

TEST_F(PropertySheetTest, APageThatRefusesToLoseActivationKeepsTheSheetOnIt)
{
    CPropertySheet sheet("Device Property");
    sheet.AddPage(&general);
    sheet.AddPage(&retries);
    sheet.AddPage(&alarms);
    sheet.SetActivePage(1);

    CScriptedResponder responder;
    responder.ExpectWindow([this, &responder](CWnd& window) {
        auto& sheet = static_cast<CPropertySheet&>(window);
        CUserInput::Type(sheet, 1102, "12");
        TabsOf(sheet)->setCurrentIndex(2);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(TabsOf(sheet)->currentIndex(), 1);
        CUserInput::Press(sheet, IDOK);
        EXPECT_EQ(responder.MessageTexts(),
                  (std::vector<CString>{"Please enter an integer between 0 and 9.",
                                        "Please enter an integer between 0 and 9."}));
        CUserInput::PressEscape(sheet);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(alarms.m_hWnd, nullptr);
    // Cancel resets only the page that was opened.
    EXPECT_EQ(log.back(), "retries cancel");
    EXPECT_EQ(std::count(log.begin(), log.end(), "general cancel"), 0);
}

class WizardTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        device.wizardButtons = PSWIZB_NEXT;
        connection.wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
        port.wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
        summary.wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
        device.m_strHeaderTitle = "Choose the device";
        wizard.Construct(40011u);
        wizard.m_psh.dwFlags |= PSH_WIZARD97;
        for (CPropertyPage* page : {&device, &connection, &port, &summary})
            wizard.AddPage(page);
        wizard.SetWizardMode();
    }

    // Enabled and shown state of Back, Next and Finish.
    static std::string Buttons(CWnd& sheet)
    {
        std::string state;
        for (int nID : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH}) {
            QPushButton* button = ButtonOf(sheet, nID);
            state += !button->isVisible() ? '-' : button->isEnabled() ? 'E' : 'd';
        }
        return state;
    }

    Log log;
    CPropertySheetEx wizard;
    CLoggingPage device{300, "device", log};
    CLoggingPage connection{301, "connection", log};
    CLoggingPage port{302, "port", log};
    CLoggingPage summary{303, "summary", log};
};

TEST_F(WizardTest, ButtonStatesFollowThePagesAndFinishEndsTheSheet)
{
    connection.nextTarget = 303; // this connection needs no port settings
    CScriptedResponder responder;
    responder.ExpectWindow([this](CWnd& window) {
        EXPECT_EQ(window.m_hWnd->windowTitle(), "Device Setup");
        EXPECT_EQ(Buttons(window), "dE-");
        CUserInput::Press(window, ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActivePage(), &connection);
        EXPECT_EQ(Buttons(window), "EE-");
        CUserInput::Press(window, ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActivePage(), &summary);
        EXPECT_EQ(Buttons(window), "E-E");
        // Back goes to the page before in the sheet's order, not to the
        // page the user came from.
        CUserInput::Press(window, ID_WIZBACK);
        EXPECT_EQ(wizard.GetActivePage(), &port);
        wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_DISABLEDFINISH);
        EXPECT_EQ(Buttons(window), "E-d");
        connection.nextTarget = -1;
        CUserInput::Press(window, ID_WIZBACK);
        EXPECT_EQ(wizard.GetActivePage(), &connection);
        CUserInput::Press(window, ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActivePage(), &connection);
        connection.nextTarget = 0;
        CUserInput::Press(window, ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActivePage(), &port);
        CUserInput::Press(window, ID_WIZNEXT);
        summary.finishAllowed = FALSE;
        CUserInput::PressEnter(window);
        EXPECT_EQ(wizard.GetActivePage(), &summary);
        summary.finishAllowed = TRUE;
        CUserInput::PressEnter(window);
    });
    EXPECT_EQ(wizard.DoModal(), static_cast<INT_PTR>(ID_WIZFINISH));
    EXPECT_EQ(port.m_hWnd, nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "summary finish"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "port init"), 1);
}

TEST_F(WizardTest, FinishTextReplacesBackAndNextWithOneButton)
{
    CScriptedResponder responder;
    responder.ExpectWindow([this](CWnd& window) {
        wizard.SetFinishText("&OK");
        wizard.SetWizardButtons(PSWIZB_FINISH);
        EXPECT_EQ(Buttons(window), "--E");
        EXPECT_EQ(ButtonOf(window, ID_WIZFINISH)->text(), "&OK");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(wizard.DoModal(), static_cast<INT_PTR>(ID_WIZFINISH));
}

TEST_F(WizardTest, CancelAsksTheActivePageAndResetsOpenedPages)
{
    CScriptedResponder responder;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::CloseWindow(window);
    });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_EQ(std::count(log.begin(), log.end(), "device cancel"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "connection cancel"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "port cancel"), 0);
}

} // namespace
