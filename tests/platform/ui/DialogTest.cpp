// Dialogs from template data: building, data exchange and validation,
// closing keys, the modal run through the responder, a screenshot.

#include "UiTest.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/DDX.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr UINT IDD_STATION = 100;
constexpr UINT IDD_GUARDED = 101;
constexpr int IDC_NAME = 1001;
constexpr int IDC_INTERVAL = 1002;
constexpr int IDC_GAIN = 1003;
constexpr int IDC_ENABLED = 1004;
constexpr int IDC_MODE_OFF = 1005;
constexpr int IDC_MODE_SLOW = 1006;
constexpr int IDC_PORT = 1008;
constexpr int IDC_CHANNEL = 1009;
constexpr int IDC_GAIN_LABEL = 1010;
constexpr int IDC_MODE_GROUP = 1011;

class CStationDlg : public CDialog {
public:
    CStationDlg() : CDialog(IDD_STATION) {}

    CString m_name = "Lake";
    int m_interval = 60;
    double m_gain = 1.5;
    int m_enabled = 1;
    int m_mode = 1;
    int m_port = 2;
    int m_channel = 0;
    CEdit m_nameEdit;
    std::vector<std::string> changes;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_NAME, m_nameEdit);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_INTERVAL, m_interval);
        DDV_MinMaxInt(pDX, m_interval, 5, 3600);
        DDX_Text(pDX, IDC_GAIN, m_gain);
        DDV_MinMaxDouble(pDX, m_gain, 0.0, 10.0);
        DDX_Check(pDX, IDC_ENABLED, m_enabled);
        DDX_Radio(pDX, IDC_MODE_OFF, m_mode);
        DDX_CBIndex(pDX, IDC_PORT, m_port);
        DDX_LBIndex(pDX, IDC_CHANNEL, m_channel);
    }

    void OnNameChange() { changes.push_back("name"); }
    void OnEnabledClicked() { changes.push_back("enabled"); }
    void OnPortChange() { changes.push_back("port"); }
    void OnChannelChange() { changes.push_back("channel"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStationDlg, CDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
    ON_BN_CLICKED(IDC_ENABLED, OnEnabledClicked)
    ON_CBN_SELCHANGE(IDC_PORT, OnPortChange)
    ON_LBN_SELCHANGE(IDC_CHANNEL, OnChannelChange)
END_MESSAGE_MAP()

// A dialog that only its own buttons may close, as the program's guarded
// dialogs are built.
class CGuardedDlg : public CDialog {
public:
    CGuardedDlg() : CDialog(IDD_GUARDED) {}
    // The close box presses Cancel (1000) instead of being ignored.
    void LetCloseBoxCancel() { SetCloseBoxButton(1000); }

protected:
    void OnOK() override {}
    void OnCancel() override {}
    void OnGuardedOK() { CDialog::OnOK(); }
    void OnGuardedCancel() { CDialog::OnCancel(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGuardedDlg, CDialog)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

// A dialog whose OK button takes itself away when clicked, through the
// temporary object GetDlgItem gives for it.
class CSelfRemovingOkDlg : public CDialog {
public:
    CSelfRemovingOkDlg() : CDialog(IDD_STATION) {}

protected:
    void OnOK() override { GetDlgItem(IDOK)->DestroyWindow(); }
};

CString TextOf(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

using DialogTest = UiTest;

TEST_F(DialogTest, LoadsMembersIntoControlsAndSavesTheUsersChanges)
{
    CScriptedResponder responder;
    CStationDlg dlg;
    responder.ExpectWindow([](CWnd& window) {
        auto& station = static_cast<CStationDlg&>(window);
        EXPECT_STREQ(TextOf(window, IDC_NAME), "Lake");
        EXPECT_STREQ(TextOf(window, IDC_INTERVAL), "60");
        EXPECT_STREQ(TextOf(window, IDC_GAIN), "1.5");
        EXPECT_EQ(window.IsDlgButtonChecked(IDC_ENABLED), 1u);
        EXPECT_EQ(window.GetCheckedRadioButton(IDC_MODE_OFF, 1007), IDC_MODE_SLOW);
        EXPECT_STREQ(TextOf(window, IDC_PORT), "COM3");
        EXPECT_EQ(static_cast<CListBox*>(window.GetDlgItem(IDC_CHANNEL))->GetCurSel(), 0);
        // As in Win32, setting an edit's text notifies EN_CHANGE; selections
        // made by the program do not notify.
        EXPECT_EQ(station.changes, std::vector<std::string>{"name"});
        EXPECT_EQ(window.GetDlgItem(IDC_NAME), &station.m_nameEdit);

        CUserInput::Type(window, IDC_NAME, "River");
        CUserInput::Type(window, IDC_INTERVAL, " 900 ");
        CUserInput::Type(window, IDC_GAIN, "2.25");
        CUserInput::SetCheck(window, IDC_ENABLED, BST_UNCHECKED);
        CUserInput::SetCheck(window, 1007, BST_CHECKED);
        CUserInput::Choose(window, IDC_PORT, 0);
        CUserInput::Choose(window, IDC_CHANNEL, 2);
        CUserInput::Press(window, IDOK);
    });

    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_name, "River");
    EXPECT_EQ(dlg.m_interval, 900);
    EXPECT_DOUBLE_EQ(dlg.m_gain, 2.25);
    EXPECT_EQ(dlg.m_enabled, 0);
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_EQ(dlg.m_port, 0);
    EXPECT_EQ(dlg.m_channel, 2);
    EXPECT_EQ(dlg.changes, (std::vector<std::string>{"name", "name", "enabled", "port", "channel"}));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_nameEdit.m_hWnd, nullptr);
    EXPECT_TRUE(responder.MessageBoxes().empty());
}

// The labels of the station dialog's fields, without their mnemonics and
// colons.
CString FieldLabel(int nID)
{
    switch (nID) {
    case IDC_NAME:
        return "Name";
    case IDC_INTERVAL:
        return "Interval (s)";
    case IDC_GAIN:
        return "Gain";
    default:
        return "";
    }
}

TEST_F(DialogTest, RefusesBadFieldsWithTheStandardPromptAndStaysOpen)
{
    struct Case {
        int nID;
        const char* input;
        const char* prompt;
    };
    const Case cases[] = {
        {IDC_INTERVAL, "abc", "Please enter an integer."},
        {IDC_INTERVAL, "", "Please enter an integer."},
        {IDC_INTERVAL, "12x", "Please enter an integer."},
        {IDC_INTERVAL, "4", "Please enter an integer between 5 and 3600."},
        {IDC_INTERVAL, "99999999999", "Please enter an integer."},
        {IDC_GAIN, "1,5", "Please enter a number."},
        {IDC_GAIN, "10.5", "Please enter a number between 0 and 10."},
        // Read as numbers by the C library, but no value a member can keep:
        // not a number would pass every range check.
        {IDC_GAIN, "nan", "Please enter a number."},
        {IDC_GAIN, "-inf", "Please enter a number."},
        {IDC_GAIN, "1e400", "Please enter a number."},
        {IDC_NAME, "Waterworks", "Please enter no more than 8 characters."},
    };
    for (const Case& c : cases) {
        CScriptedResponder responder;
        CStationDlg dlg;
        responder.ExpectWindow([&c, &responder](CWnd& window) {
            // The name field is limited while loading, so only pasted or
            // program-set text can be too long.
            if (c.nID == IDC_NAME)
                static_cast<QLineEdit*>(window.GetDlgItem(IDC_NAME)->m_hWnd)->setMaxLength(32767);
            CUserInput::Type(window, c.nID, c.input);
            CUserInput::Press(window, IDOK);
            ASSERT_EQ(responder.MessageTexts(), std::vector<CString>{c.prompt}) << c.input;
            // The box's caption names the refused field by its label.
            EXPECT_EQ(responder.MessageBoxes().front().caption, FieldLabel(c.nID)) << c.input;
            EXPECT_TRUE(window.IsWindowVisible()) << c.input;
            QWidget* focus = window.m_hWnd->focusWidget();
            EXPECT_EQ(focus, window.GetDlgItem(c.nID)->m_hWnd) << c.input;
            auto* edit = qobject_cast<QLineEdit*>(focus);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->selectedText(), edit->text()) << c.input;
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.input;
    }
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeOrCloseBoxCancel)
{
    struct Case {
        const char* name;
        std::function<void(CWnd&)> act;
        INT_PTR result;
    };
    const Case cases[] = {
        {"enter", [](CWnd& window) { CUserInput::PressEnter(window); }, IDOK},
        {"escape", [](CWnd& window) { CUserInput::PressEscape(window); }, IDCANCEL},
        {"close box", [](CWnd& window) { CUserInput::CloseWindow(window); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        CScriptedResponder responder;
        CStationDlg dlg;
        responder.ExpectWindow(c.act);
        EXPECT_EQ(dlg.DoModal(), c.result) << c.name;
    }
}

TEST_F(DialogTest, GuardedDialogClosesOnlyThroughItsOwnButtons)
{
    for (int button : {977, 1000}) {
        CScriptedResponder responder;
        CGuardedDlg dlg;
        responder.ExpectWindow([button](CWnd& window) {
            CUserInput::PressEscape(window);
            CUserInput::PressEnter(window);
            CUserInput::CloseWindow(window);
            EXPECT_TRUE(window.IsWindowVisible());
            CUserInput::Press(window, button);
        });
        EXPECT_EQ(dlg.DoModal(), button == 977 ? IDOK : IDCANCEL);
    }
}

TEST_F(DialogTest, GuardedDialogsCloseBoxPressesItsButtonUnlessTheButtonIsDisabled)
{
    CScriptedResponder responder;
    CGuardedDlg dlg;
    dlg.LetCloseBoxCancel();
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::PressEscape(window);
        EXPECT_TRUE(window.IsWindowVisible()) << "Escape stays ignored";
        window.GetDlgItem(1000)->EnableWindow(FALSE);
        CUserInput::CloseWindow(window);
        EXPECT_FALSE(static_cast<CDialog&>(window).HasEnded()) << "the close box with its button disabled";
        window.GetDlgItem(1000)->EnableWindow(TRUE);
        CUserInput::CloseWindow(window);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, ModalWindowsNobodyExpectedFailInsteadOfWaiting)
{
    {
        CScriptedResponder responder;
        CStationDlg dlg;
        EXPECT_THROW(dlg.DoModal(), std::logic_error);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
    {
        CScriptedResponder responder;
        CStationDlg dlg;
        responder.ExpectWindow([](CWnd&) {});
        EXPECT_THROW(dlg.DoModal(), std::logic_error);
    }
    CStationDlg dlg;
    EXPECT_THROW(dlg.DoModal(), std::logic_error);
}

TEST_F(DialogTest, MissingTemplateFailsTheModalRun)
{
    CScriptedResponder responder;
    CDialog dlg(4242);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
}

TEST_F(DialogTest, ModelessDialogShowsHidesAndDestroys)
{
    CStationDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_STATION));
    EXPECT_FALSE(dlg.IsWindowVisible()); // the template is not "visible"
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.SetDlgItemInt(IDC_INTERVAL, static_cast<UINT>(-15));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(dlg.GetDlgItemInt(IDC_INTERVAL, &ok)), -15);
    EXPECT_TRUE(ok);
    dlg.SetDlgItemText(IDC_INTERVAL, "7 days");
    dlg.GetDlgItemInt(IDC_INTERVAL, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.GetDlgItem(IDC_INTERVAL), nullptr);
}

// Controls the dialog keeps no object for are reached through temporary
// objects of the layer. Such an object stays readable (with no window) until
// the event loop runs again, however its window was destroyed, and the
// objects of the controls inside it let go of their windows too.
TEST_F(DialogTest, ControlsDestroyedThroughTheirTemporaryObjectsLetGoCleanly)
{
    struct Case {
        const char* how;
        int nID;
        void (*destroy)(CWnd& control);
    };
    const Case cases[] = {
        {"static", IDC_GAIN_LABEL, [](CWnd& control) { EXPECT_TRUE(control.DestroyWindow()); }},
        {"edit", IDC_INTERVAL, [](CWnd& control) { EXPECT_TRUE(control.DestroyWindow()); }},
        {"list box", IDC_CHANNEL, [](CWnd& control) { EXPECT_TRUE(control.DestroyWindow()); }},
        {"group with radios", IDC_MODE_GROUP, [](CWnd& control) { EXPECT_TRUE(control.DestroyWindow()); }},
        {"combo closed by message", IDC_PORT, [](CWnd& control) { control.SendMessage(WM_CLOSE); }},
        {"button removed by its own click", IDOK, [](CWnd& control) { control.SendMessage(BM_CLICK); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        CSelfRemovingOkDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_STATION));
        CWnd* control = dlg.GetDlgItem(test.nID);
        CWnd* radio = dlg.GetDlgItem(IDC_MODE_SLOW);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(radio, nullptr);

        test.destroy(*control);
        EXPECT_EQ(control->m_hWnd, nullptr);
        EXPECT_FALSE(control->DestroyWindow()); // nothing is left to destroy
        EXPECT_EQ(dlg.GetDlgItem(test.nID), nullptr);
        EXPECT_EQ(radio->m_hWnd != nullptr, test.nID != IDC_MODE_GROUP);
        EXPECT_NE(dlg.GetDlgItem(IDC_NAME), nullptr);
        EXPECT_TRUE(dlg.DestroyWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DialogTest, ComboAndListBoxKeepItemDataAndSortedOrder)
{
    CStationDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_STATION));
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_CHANNEL));
    EXPECT_EQ(list->AddString("Delta"), 3);
    EXPECT_EQ(list->SetItemData(3, 0xBEEF), 0);
    EXPECT_EQ(list->GetItemData(3), 0xBEEFu);
    EXPECT_EQ(list->FindString(0, "g"), 2);
    EXPECT_EQ(list->FindStringExact(-1, "beta"), 1);
    EXPECT_EQ(list->FindString(2, "A"), 0); // the search wraps around
    EXPECT_EQ(list->SetCurSel(7), LB_ERR);

    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_SORT | WS_VISIBLE, CRect(0, 0, 0, 0), &dlg, 2000));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    for (const char* name : {"Salinity", "pH", "Depth"})
        combo.SetItemData(combo.AddString(name), static_cast<DWORD_PTR>(name[0]));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CString first;
    combo.GetLBText(0, first);
    EXPECT_STREQ(first, "Depth");
    EXPECT_EQ(combo.GetItemData(1), static_cast<DWORD_PTR>('p'));
    EXPECT_EQ(combo.SelectString(-1, "sal"), 2);
    EXPECT_EQ(dlg.GetDlgItem(2000), &combo);
}

TEST_F(DialogTest, ScreenshotOfATemplateDialogIsSavedForPeopleToLookAt)
{
    CStationDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_STATION));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "dialog-station-settings.png"));
    const QImage saved(quorix_test::ScreenshotPath("dialog-station-settings.png"));
    // The template asks for at least 220 x 140 dialog units.
    const QSize least = afxui::DialogUnitsToPixels(dlg.m_hWnd, 220, 140);
    EXPECT_GE(saved.width(), least.width());
    EXPECT_GE(saved.height(), least.height());
    dlg.DestroyWindow();
}

// The readers that forms checking a typed text themselves share with the
// number fields: the whole text or nothing.
TEST(NumberFieldReaders, TakeTheWholeTextOrNothing)
{
    const struct {
        const char* text;
        bool bReal;
        double dReal;
        bool bPort;
        long long nPort;
    } cases[] = {
        {" 502 ", true, 502.0, true, 502},  {"1", true, 1.0, true, 1},          {"65535", true, 65535.0, true, 65535},
        {"0", true, 0.0, false, 0},         {"65536", true, 65536.0, false, 0}, {"-5", true, -5.0, false, 0},
        {"12abc", false, 0, false, 0},      {"abc", false, 0, false, 0},        {"", false, 0, false, 0},
        {"   ", false, 0, false, 0},        {"nan", false, 0, false, 0},        {"inf", false, 0, false, 0},
        {"1e400", false, 0, false, 0},      {"1e29", true, 1e29, false, 0},     {"0x10", true, 16.0, false, 0},
        {"2.5", true, 2.5, false, 0},       {"99999999999999999999", true, 1e20, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double dValue = -1.0;
        EXPECT_EQ(AfxParseReal(c.text, dValue), c.bReal);
        EXPECT_EQ(dValue, c.bReal ? c.dReal : -1.0);
        long long nValue = -1;
        EXPECT_EQ(AfxParseInteger(c.text, 1, 65535, nValue), c.bPort);
        EXPECT_EQ(nValue, c.bPort ? c.nPort : -1);
    }
}

} // namespace
