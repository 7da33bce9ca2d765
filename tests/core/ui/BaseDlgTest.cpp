// The dialog base with its field checks, and the interval fields.

#include "CoreUiTest.h"

#include "core/ui/CBaseDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/DDX.h"
#include "platform/ui/ScriptedResponder.h"

#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int IDC_REAL = 101;
constexpr int IDC_COMBO = 102;
constexpr int IDC_LIST = 103;
constexpr int IDC_TREE = 104;
constexpr int IDC_INTERVAL = 105;
constexpr int IDC_PARMS = 106;

// A dialog whose OK button runs the check a test gives it.
class CFieldCheckDlg : public CBaseDlg {
public:
    CFieldCheckDlg() : CBaseDlg(30001) {}

    std::function<BOOL(CFieldCheckDlg&)> check = [](CFieldCheckDlg&) { return TRUE; };
    double m_dReal = 0.0;
    CString m_strInterval = "10";
    int reloads = 0;

    using CBaseDlg::GetComboSelData;
    using CBaseDlg::GetEditDouble;
    using CBaseDlg::GetListBoxSelData;
    using CBaseDlg::GetTreeSelData;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CBaseDlg::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_INTERVAL, m_strInterval);
        if (!pDX->m_bSaveAndValidate)
            ++reloads;
    }
    void OnGuardedOK()
    {
        if (check(*this))
            EndOK();
    }
    void OnGuardedCancel() { EndCancel(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFieldCheckDlg, CBaseDlg)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

template <class T>
T& Control(CWnd& window, int nID)
{
    return *static_cast<T*>(window.GetDlgItem(nID));
}

using BaseDlgTest = CoreUiTest;

TEST_F(BaseDlgTest, IntervalsReadAsNumbersInAUnitOrAsMinutesAndSeconds)
{
    struct Case {
        const char* text;
        int unit;
        BOOL rejectNegative;
        BOOL rejectZero;
        BOOL ok;
        LONG seconds; // the stored value; 77 when nothing is stored
        const char* message;
    };
    const Case cases[] = {
        {"90", IntervalMinutes, TRUE, TRUE, TRUE, 5400, nullptr},
        {"90", IntervalSeconds, TRUE, TRUE, TRUE, 90, nullptr},
        {"2", IntervalHours, TRUE, TRUE, TRUE, 7200, nullptr},
        {"1:30", IntervalHours, TRUE, TRUE, TRUE, 90, nullptr},
        {"1:2:3", IntervalSeconds, TRUE, TRUE, TRUE, 3723, nullptr},
        {" 15 ", IntervalMinutes, TRUE, TRUE, TRUE, 900, nullptr},
        // Parts are not range-checked.
        {"0:90", IntervalMinutes, TRUE, TRUE, TRUE, 90, nullptr},
        {"1:75:0", IntervalMinutes, TRUE, TRUE, TRUE, 8100, nullptr},
        {"-5", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {"1:2:3:4", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {"1.5", IntervalMinutes, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {"", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {"1:", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {":30", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {"1 5", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {"9999999999", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        {"700000:0:0", IntervalSeconds, TRUE, TRUE, FALSE, 77, "Invalid time input."},
        // A refused zero is stored all the same.
        {"0", IntervalMinutes, TRUE, TRUE, FALSE, 0, "Zero time input."},
        {"0:0", IntervalMinutes, TRUE, FALSE, TRUE, 0, nullptr},
    };
    for (const Case& c : cases) {
        CScriptedResponder responder;
        LONG seconds = 77;
        EXPECT_EQ(ParseIntervalText(seconds, c.text, nullptr, c.unit, TRUE, c.rejectNegative, c.rejectZero), c.ok)
            << "'" << c.text << "'";
        EXPECT_EQ(seconds, c.seconds) << "'" << c.text << "'";
        const std::vector<CString> expected = c.message ? std::vector<CString>{c.message} : std::vector<CString>{};
        EXPECT_EQ(responder.MessageTexts(), expected) << "'" << c.text << "'";

        // Without the message flag the same input fails quietly.
        CScriptedResponder quiet;
        ParseIntervalText(seconds, c.text, nullptr, c.unit, FALSE, c.rejectNegative, c.rejectZero);
        EXPECT_TRUE(quiet.MessageTexts().empty());
    }
}

TEST_F(BaseDlgTest, FormattedIntervalsReadBackToTheSameSeconds)
{
    struct Case {
        LONG seconds;
        int unit;
        const char* text;
    };
    const Case cases[] = {
        {0, IntervalMinutes, "0"},      {90, IntervalSeconds, "90"},     {3600, IntervalSeconds, "3600"},
        {300, IntervalMinutes, "5"},    {90, IntervalMinutes, "1:30"},   {5400, IntervalMinutes, "1:30:0"},
        {7200, IntervalHours, "2"},     {7230, IntervalHours, "2:0:30"}, {3723, IntervalHours, "1:2:3"},
        {60, IntervalHours, "1:0"},
    };
    for (const Case& c : cases) {
        const CString text = FormatIntervalText(c.seconds, c.unit);
        EXPECT_STREQ(text, c.text) << c.seconds << " in unit " << c.unit;
        LONG back = -1;
        EXPECT_TRUE(ParseIntervalText(back, text, nullptr, c.unit, FALSE, TRUE, FALSE));
        EXPECT_EQ(back, c.seconds) << c.text;
    }
}

TEST_F(BaseDlgTest, PhoneNumbersHoldDigitsDashesCommasAndOneBracketedPart)
{
    struct Case {
        const char* number;
        bool ok;
        const char* trimmed;
    };
    const Case cases[] = {
        {"555-1234", true, "555-1234"},
        {" (800)555-1234,,9 ", true, "(800)555-1234,,9"},
        {"9,,1(613)555", true, "9,,1(613)555"},
        {"555 1234", false, "555 1234"},
        {"800)555", false, "800)555"},
        {"+1-800", false, "+1-800"},
        {"   ", false, ""},
    };
    for (const Case& c : cases) {
        CScriptedResponder responder;
        CString number = c.number;
        EXPECT_EQ(CBaseDlg::CheckPhoneNumber(number, TRUE) != FALSE, c.ok) << c.number;
        EXPECT_STREQ(number, c.trimmed);
        EXPECT_EQ(responder.MessageTexts(),
                  c.ok ? std::vector<CString>{} : std::vector<CString>{"Invalid phone number."})
            << c.number;
    }
}

TEST_F(BaseDlgTest, OnlyTheDialogsOwnButtonsCloseIt)
{
    for (int button : {977, 1000}) {
        CScriptedResponder responder;
        CFieldCheckDlg dlg;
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

TEST_F(BaseDlgTest, ARealFieldThatDoesNotReadIsRefusedAndSelected)
{
    CScriptedResponder responder;
    CFieldCheckDlg dlg;
    dlg.check = [](CFieldCheckDlg& d) { return d.GetEditDouble(d.m_dReal, Control<CEdit>(d, IDC_REAL)); };
    responder.ExpectWindow([&dlg, &responder](CWnd& window) {
        CUserInput::Type(window, IDC_INTERVAL, "typed but not stored");
        CUserInput::Type(window, IDC_REAL, "abc");
        const int reloadsBefore = dlg.reloads;
        CUserInput::Press(window, 977);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Invalid real number input."});
        auto* edit = qobject_cast<QLineEdit*>(window.GetDlgItem(IDC_REAL)->m_hWnd);
        EXPECT_EQ(window.m_hWnd->focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), edit->text());
        // The controls were reloaded from the members.
        EXPECT_EQ(dlg.reloads, reloadsBefore + 1);
        EXPECT_STREQ(TextOf(window, IDC_INTERVAL), "10");

        CUserInput::Type(window, IDC_REAL, " 2.5e1xyz");
        CUserInput::Press(window, 977);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_dReal, 25.0);
}

TEST_F(BaseDlgTest, SelectionsWithoutUsableItemDataAreRefused)
{
    CFieldCheckDlg dlg;
    ASSERT_TRUE(dlg.Create(30001));
    auto& combo = Control<CComboBox>(dlg, IDC_COMBO);
    auto& list = Control<CListBox>(dlg, IDC_LIST);
    auto& tree = Control<CTreeCtrl>(dlg, IDC_TREE);
    for (DWORD_PTR data : {DWORD_PTR(7), DWORD_PTR(-1)}) {
        combo.SetItemData(combo.AddString(data == 7 ? "Seven" : "None"), data);
        list.SetItemData(list.AddString(data == 7 ? "Seven" : "None"), data);
        tree.SetItemData(tree.InsertItem(data == 7 ? "Seven" : "None"), data);
    }
    HTREEITEM none = tree.GetNextItem(tree.GetRootItem(), TVGN_NEXT);

    struct Case {
        const char* name;
        std::function<void()> select;
        std::function<BOOL(int&)> get;
        BOOL ok;
        int value;
    };
    DWORD_PTR listData = 0;
    const Case cases[] = {
        {"combo none", [&] { combo.SetCurSel(-1); }, [&](int& v) { return dlg.GetComboSelData(v, combo, TRUE); },
         FALSE, 99},
        {"combo -1", [&] { combo.SetCurSel(1); }, [&](int& v) { return dlg.GetComboSelData(v, combo, TRUE); }, FALSE,
         -1},
        {"combo 7", [&] { combo.SetCurSel(0); }, [&](int& v) { return dlg.GetComboSelData(v, combo, TRUE); }, TRUE, 7},
        {"list none", [&] { list.SetCurSel(-1); },
         [&](int& v) {
             BOOL ok = dlg.GetListBoxSelData(listData, list, TRUE);
             v = ok ? static_cast<int>(listData) : 99;
             return ok;
         },
         FALSE, 99},
        {"list -1", [&] { list.SetCurSel(1); },
         [&](int& v) {
             BOOL ok = dlg.GetListBoxSelData(listData, list, TRUE);
             v = static_cast<int>(listData);
             return ok;
         },
         FALSE, -1},
        {"list 7", [&] { list.SetCurSel(0); },
         [&](int& v) {
             BOOL ok = dlg.GetListBoxSelData(listData, list, TRUE);
             v = static_cast<int>(listData);
             return ok;
         },
         TRUE, 7},
        {"tree none", [&] { tree.SelectItem(nullptr); }, [&](int& v) { return dlg.GetTreeSelData(v, tree, TRUE); },
         FALSE, 99},
        // A tree item's -1 is the caller's business.
        {"tree -1", [&] { tree.SelectItem(none); }, [&](int& v) { return dlg.GetTreeSelData(v, tree, TRUE); }, TRUE,
         -1},
    };
    for (const Case& c : cases) {
        CScriptedResponder responder;
        c.select();
        int value = 99;
        EXPECT_EQ(c.get(value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(responder.MessageTexts(),
                  c.ok ? std::vector<CString>{} : std::vector<CString>{"Invalid list selection."})
            << c.name;
    }
    // Without the message flag a failure says nothing.
    CScriptedResponder responder;
    combo.SetCurSel(-1);
    int value = 0;
    EXPECT_FALSE(dlg.GetComboSelData(value, combo, FALSE));
    EXPECT_TRUE(responder.MessageTexts().empty());
    dlg.DestroyWindow();
}

TEST_F(BaseDlgTest, ParameterRowsCarryTheCallersIndex)
{
    CFieldCheckDlg dlg;
    ASSERT_TRUE(dlg.Create(30001));
    auto& list = Control<CListCtrl>(dlg, IDC_PARMS);
    list.InsertColumn(0, "Parameter");
    list.InsertColumn(1, "Source");
    EXPECT_EQ(CBaseDlg::InsertParmRow(list, 0, "Temperature (degC)", "Lake Logger [12]"), 0);
    EXPECT_EQ(CBaseDlg::InsertParmRow(list, 0, "Stage (m)", "River [3]"), 0);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_STREQ(list.GetItemText(0, 0), "Stage (m)");
    EXPECT_STREQ(list.GetItemText(1, 1), "Lake Logger [12]");
    EXPECT_EQ(list.GetItemData(0), 0u);
    dlg.DestroyWindow();
}

} // namespace
