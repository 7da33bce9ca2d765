// The run mode's "Calibrate" dialog and time-limit panel, run through the
// scripted responder and a test owner: the names offered and the choice
// read back, the pickers each limit type shows, and the update message the
// panel sends only after its initialisation.

#include "tests/support/ShellTest.h"

#include "shell/CRunCalDlg.h"
#include "shell/CRunCtrlDlg.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

#include <QDateTimeEdit>
#include <QDir>

namespace {

// Counts the panel's update messages.
class CPanelOwner : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CRunCtrlDlg::WM_RUNCTRL_UPDATE) {
            ++updates;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int updates = 0;
};

// A panel whose From picker can be made to hold no valid time.
class CTestCtrlDlg : public CRunCtrlDlg {
public:
    using CRunCtrlDlg::CRunCtrlDlg;
    using CRunCtrlDlg::OnInitDialog;
    BOOL fromInvalid = FALSE;

protected:
    BOOL ReadPicker(const CDateTimeCtrl& picker, CTime& time) const override
    {
        if (fromInvalid && &picker == &const_cast<CTestCtrlDlg*>(this)->GetFromPicker())
            return FALSE;
        return CRunCtrlDlg::ReadPicker(picker, time);
    }
};

class RunPanelsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(owner.Create(nullptr, "Report", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        ShellTest::TearDown();
    }

    static bool Shown(CWnd& wnd) { return wnd.m_hWnd != nullptr && !wnd.m_hWnd->isHidden(); }

    CScriptedResponder responder;
    CPanelOwner owner;
};

const CTime kPeriod(2026, 3, 15, 0, 0, 0);
const CTime kFrom(2026, 1, 1, 8, 0, 0);
const CTime kTo(2026, 2, 1, 8, 0, 0);

} // namespace

TEST_F(RunPanelsTest, CalibrateOffersTheNamesAndReturnsTheChosenIndexAndValue)
{
    CRunCalDlg dlg(&owner);
    dlg.m_parmNames.Add("Temperature");
    dlg.m_parmNames.Add("pH");
    dlg.m_parmNames.Add("Conductivity");
    responder.ExpectWindow([](CWnd& window) {
        auto* combo = dynamic_cast<CComboBox*>(window.GetDlgItem(CRunCalDlg::IDC_PARAMETER));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetCount(), 3);
        EXPECT_EQ(combo->GetCurSel(), 0);
        CString value;
        window.GetDlgItem(CRunCalDlg::IDC_CAL_VALUE)->GetWindowText(value);
        EXPECT_EQ(atof(value), 0.0);
        quorix_test::SaveScreenshot(window.m_hWnd, "run-calibrate-dialog.png");
        CUserInput::Choose(window, CRunCalDlg::IDC_PARAMETER, 1);
        CUserInput::Type(window, CRunCalDlg::IDC_CAL_VALUE, "7.25");
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSelIndex, 1);
    EXPECT_DOUBLE_EQ(dlg.m_dCalValue, 7.25);
}

TEST_F(RunPanelsTest, CalibrateRefusesAValueThatIsNoNumberAndAnEmptyListLeavesTheIndex)
{
    CRunCalDlg dlg(&owner);
    dlg.m_nSelIndex = 5;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, CRunCalDlg::IDC_CAL_VALUE, "abc");
        CUserInput::Press(window, IDOK);
        EXPECT_FALSE(responder.MessageBoxes().empty()) << "the floating-point field's validation speaks";
        CUserInput::Type(window, CRunCalDlg::IDC_CAL_VALUE, "-1.5");
        CUserInput::Press(window, IDOK);
    });
    responder.AnswerMessageBox(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nSelIndex, 5);
    EXPECT_DOUBLE_EQ(dlg.m_dCalValue, -1.5);
}

TEST_F(RunPanelsTest, EachLimitTypeShowsItsPickersAndFormat)
{
    CRunCtrlDlg panel(&owner);
    panel.m_limit.m_nType = CReportTimeLimit::Day;
    panel.m_limit.m_tPeriod = kPeriod;
    panel.m_limit.m_tFrom = kFrom;
    panel.m_limit.m_tTo = kTo;
    ASSERT_TRUE(panel.Create(CRunCtrlDlg::IDD, &owner));
    ASSERT_TRUE(panel.IsInitialised());
    auto* period = qobject_cast<QDateTimeEdit*>(panel.GetPeriodPicker().m_hWnd);
    ASSERT_NE(period, nullptr);
    const QString dayFormat = period->displayFormat();

    struct Case {
        int nRadio;
        bool period;
        bool fromTo;
        const char* format; // null: the day format
    };
    const Case cases[] = {
        {CRunCtrlDlg::IDC_MONTH, true, false, "MMMM"}, {CRunCtrlDlg::IDC_FROM, false, true, "MMMM"},
        {CRunCtrlDlg::IDC_YEAR, true, false, "yyyy"},  {CRunCtrlDlg::IDC_ALL, false, false, "yyyy"},
        {CRunCtrlDlg::IDC_DAY, true, false, nullptr},
    };
    for (const Case& c : cases) {
        CUserInput::SetCheck(panel, c.nRadio, BST_CHECKED);
        EXPECT_EQ(Shown(panel.GetPeriodPicker()), c.period) << c.nRadio;
        EXPECT_EQ(Shown(panel.GetFromPicker()), c.fromTo) << c.nRadio;
        EXPECT_EQ(Shown(panel.GetToPicker()), c.fromTo) << c.nRadio;
        EXPECT_EQ(period->displayFormat(), c.format != nullptr ? QString(c.format) : dayFormat) << c.nRadio;
    }
    EXPECT_EQ(panel.m_limit.m_nType, CReportTimeLimit::Day);
    CUserInput::SetCheck(panel, CRunCtrlDlg::IDC_MONTH, BST_CHECKED);
    quorix_test::SaveScreenshot(panel.m_hWnd, "run-time-limit-panel-month.png");
    panel.DestroyWindow();
}

TEST_F(RunPanelsTest, UpdateStoresThePickersAndTellsTheOwnerOnlyAfterInitialisationAndWithValidTimes)
{
    CTestCtrlDlg panel(&owner);
    panel.m_limit.m_nType = CReportTimeLimit::FromTo;
    panel.m_limit.m_tPeriod = kPeriod;
    panel.m_limit.m_tFrom = kFrom;
    panel.m_limit.m_tTo = kTo;

    // Before the panel exists and is initialised, Update sends nothing.
    panel.OnUpdateLimit();
    EXPECT_EQ(owner.updates, 0);

    ASSERT_TRUE(panel.Create(CRunCtrlDlg::IDD, &owner));
    const CTime newTo(2026, 2, 20, 8, 0, 0);
    panel.GetToPicker().SetTime(&newTo);
    CUserInput::Press(panel, CRunCtrlDlg::IDC_UPDATE);
    EXPECT_EQ(owner.updates, 1);
    EXPECT_EQ(panel.m_limit.m_tTo.GetDay(), 20);
    EXPECT_EQ(panel.m_limit.m_nType, CReportTimeLimit::FromTo);

    // A picker without a valid time: the message, no update.
    panel.fromInvalid = TRUE;
    responder.AnswerMessageBox(IDOK);
    CUserInput::Press(panel, CRunCtrlDlg::IDC_UPDATE);
    EXPECT_EQ(owner.updates, 1);
    ASSERT_FALSE(responder.MessageTexts().empty());
    EXPECT_EQ(responder.MessageTexts().back(), "Invalid time.");

    // Return and Escape leave the panel open.
    panel.ShowWindow(SW_SHOW);
    ASSERT_FALSE(panel.m_hWnd->isHidden());
    CUserInput::PressEnter(panel);
    CUserInput::PressEscape(panel);
    ASSERT_NE(panel.m_hWnd, nullptr);
    EXPECT_FALSE(panel.m_hWnd->isHidden());
    panel.DestroyWindow();
}
