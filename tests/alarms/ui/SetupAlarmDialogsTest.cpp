// The alarm setup dialog of a device with its copy dialogs, driven as a
// user would: edits stay in working copies until OK, Cancel leaves every
// alarm of the device as it was, one alarm is copied to checked
// parameters, whole lists to the matching parameters of other devices,
// and an alarm test leaves the alarm's state as it found it.

#include "AlarmDialogTestSupport.h"

#include "alarms/ui/CAlarmActDlg.h"
#include "alarms/ui/CCopyAlarmDlg.h"
#include "alarms/ui/CCopyMultiAlarmDlg.h"
#include "alarms/ui/CKiv2_DefAlarmDlg.h"
#include "alarms/ui/CKiv2_SetupQuorixAlarmDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "tests/support/TreeMouse.h"

namespace {

using alarmdlgtest::AlarmDialogTest;
using alarmdlgtest::ListLines;
using Dlg = CKiv2_SetupQuorixAlarmDlg;

class SetupAlarmDialogsTest : public AlarmDialogTest {
protected:
    static bool Enabled(CWnd& window, int nID) { return window.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    static void ClickParm(CWnd& window, int nParm)
    {
        auto* pTree = static_cast<CTreeCtrl*>(window.GetDlgItem(CParmRuleSetupDlg::IDC_PARM_TREE));
        HTREEITEM hItem = pTree->GetRootItem();
        for (int i = 0; i < nParm && hItem != nullptr; ++i)
            hItem = pTree->GetNextSiblingItem(hItem);
        ASSERT_NE(hItem, nullptr);
        TreeMouse(*pTree).Click(TreeMouse(*pTree).LabelOf(hItem));
    }
    // The definition dialog's user: a high alarm with an e-mail action.
    void ExpectHighEmailAlarm(const char* set, const char* reset, const char* address)
    {
        responder.ExpectWindow([=](CWnd& window) {
            CUserInput::Choose(window, CKiv2_DefAlarmDlg::IDC_TYPE, CAlarmObj::kHighThreshold);
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE1, set);
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_RESET_VALUE, reset);
            CUserInput::Press(window, CKiv2_DefAlarmDlg::IDC_EDIT_ACTION1);
            CUserInput::Press(window, IDOK);
        });
        responder.ExpectWindow([=](CWnd& window) {
            CUserInput::Choose(window, CAlarmActDlg::IDC_ACTION, FindAlarmActRow(CAlarmAct::kSendEmail));
            CUserInput::Type(window, CAlarmActDlg::IDC_ADDRESS, address);
            CUserInput::Type(window, CAlarmActDlg::IDC_MESSAGE, "%p is %f");
            CUserInput::Press(window, 977);
        });
    }
};

TEST_F(SetupAlarmDialogsTest, EditsReachTheDeviceOnlyOnOk)
{
    CBaseDataSrc* pInlet = AddDevice(alarmdlgtest::kPelkCode, "Inlet", TRUE, {Nid(1), Nid(2), Nid(3)});
    AlarmsOf(*pInlet, 1).Add(HighAlarm(10));
    const CString before = AlarmsOf(*pInlet, 1).GetAt(0)->Describe();

    for (const INT_PTR nEnd : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(nEnd == IDOK ? "OK" : "Cancel");
        Dlg dlg(pInlet, &doc);
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_TRUE(ListLines(window, Dlg::IDC_ALARM_LIST).empty());
            EXPECT_TRUE(Enabled(window, Dlg::IDC_ADD));
            EXPECT_TRUE(Enabled(window, Dlg::IDC_COPY_ALL));
            for (int nID : {Dlg::IDC_EDIT, Dlg::IDC_REMOVE, Dlg::IDC_COPY_ONE})
                EXPECT_FALSE(Enabled(window, nID)) << nID;
            CUserInput::Press(window, Dlg::IDC_ADD);
            EXPECT_EQ(ListLines(window, Dlg::IDC_ALARM_LIST),
                      std::vector<std::string>{"1. High threshold alarm: Set point = 25.0; reset point=20.0; enable"});
            EXPECT_EQ(AlarmsOf(*pInlet, 0).GetSize(), 0); // not yet
            // The second parameter's alarm: edited, then removed.
            ClickParm(window, 1);
            CUserInput::Choose(window, Dlg::IDC_ALARM_LIST, 0);
            for (int nID : {Dlg::IDC_EDIT, Dlg::IDC_REMOVE, Dlg::IDC_COPY_ONE})
                EXPECT_TRUE(Enabled(window, nID)) << nID;
            CUserInput::Press(window, Dlg::IDC_EDIT);
            EXPECT_EQ(ListLines(window, Dlg::IDC_ALARM_LIST),
                      std::vector<std::string>{"1. High threshold alarm: Set point = 12.0; reset point=11.0; enable"});
            CUserInput::Press(window, Dlg::IDC_REMOVE); // answered No
            CUserInput::Press(window, Dlg::IDC_REMOVE); // answered Yes
            EXPECT_TRUE(ListLines(window, Dlg::IDC_ALARM_LIST).empty());
            for (int nID : {Dlg::IDC_EDIT, Dlg::IDC_REMOVE, Dlg::IDC_COPY_ONE})
                EXPECT_FALSE(Enabled(window, nID)) << nID;
            ClickParm(window, 0);
            if (nEnd == IDOK) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "setup-quorix-alarm.png"));
            }
            CUserInput::Press(window, static_cast<int>(nEnd));
        });
        ExpectHighEmailAlarm("25", "20", "ops@plant.example");
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE1, "12");
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_RESET_VALUE, "11");
            CUserInput::Press(window, IDOK);
        });
        responder.AnswerMessageBox(IDNO);
        responder.AnswerMessageBox(IDYES);
        EXPECT_EQ(dlg.DoModal(), nEnd);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure you want to delete the selected alarm?",
                                                        "Are you sure you want to delete the selected alarm?"}));
        responder.ClearMessageBoxes();
        if (nEnd == IDCANCEL) {
            EXPECT_EQ(AlarmsOf(*pInlet, 0).GetSize(), 0);
            ASSERT_EQ(AlarmsOf(*pInlet, 1).GetSize(), 1);
            EXPECT_EQ(AlarmsOf(*pInlet, 1).GetAt(0)->Describe(), before);
        } else {
            ASSERT_EQ(AlarmsOf(*pInlet, 0).GetSize(), 1);
            const CAlarmObj& added = *AlarmsOf(*pInlet, 0).GetAt(0);
            EXPECT_EQ(added.GetCondType(), CAlarmObj::kHighThreshold);
            EXPECT_EQ(added.GetAction(0)->GetType(), CAlarmAct::kSendEmail);
            EXPECT_STREQ(added.GetAction(0)->GetAddresses().GetAt(0), "ops@plant.example");
            EXPECT_EQ(AlarmsOf(*pInlet, 1).GetSize(), 0);
        }
    }
}

TEST_F(SetupAlarmDialogsTest, ADeviceWithoutParametersOffersNothing)
{
    CBaseDataSrc* pEmpty = AddDevice(alarmdlgtest::kPelkCode, "Empty");
    Dlg dlg(pEmpty, &doc);
    responder.ExpectWindow([&](CWnd& window) {
        for (int nID : {Dlg::IDC_ADD, Dlg::IDC_COPY_ALL, Dlg::IDC_EDIT, Dlg::IDC_REMOVE, Dlg::IDC_COPY_ONE})
            EXPECT_FALSE(Enabled(window, nID)) << nID;
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(SetupAlarmDialogsTest, CopyOneAppendsToTheCheckedParametersOfTheWorkingSet)
{
    CBaseDataSrc* pInlet = AddDevice(alarmdlgtest::kPelkCode, "Inlet", TRUE, {Nid(1), Nid(2), Nid(3), Nid(4)});
    AlarmsOf(*pInlet, 0).Add(HighAlarm(10));
    AlarmsOf(*pInlet, 2).Add(HighAlarm(50));
    Dlg dlg(pInlet, &doc);
    std::vector<std::string> from;
    bool bOpenAfterEnter = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Choose(window, Dlg::IDC_ALARM_LIST, 0);
        CUserInput::Press(window, Dlg::IDC_COPY_ONE);
        // Copied into the working set only.
        EXPECT_EQ(AlarmsOf(*pInlet, 1).GetSize(), 0);
        CUserInput::Press(window, IDOK);
    });
    responder.ExpectWindow([&](CWnd& window) {
        from.emplace_back(Text(window, CCopyAlarmDlg::IDC_FROM).GetString());
        auto* pList = static_cast<CListCtrl*>(window.GetDlgItem(CCopyAlarmDlg::IDC_PARMS));
        ASSERT_EQ(pList->GetItemCount(), 3);
        CUserInput::Press(window, CCopyAlarmDlg::IDC_COPY); // nothing checked
        for (int i = 0; i < 3; ++i)
            pList->SetCheck(i);
        CUserInput::Press(window, CCopyAlarmDlg::IDC_COPY);
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        bOpenAfterEnter = IsOpen(window);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "copy-one-alarm.png"));
        CUserInput::Press(window, CCopyAlarmDlg::IDC_CLOSE);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOpenAfterEnter);
    EXPECT_EQ(from, std::vector<std::string>{"Temperature (u1)\nHigh threshold alarm: Set point = 10.0; reset point=9.0; enable"});
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"No parameter is selected.", "Successfully copied alarm to 3 parameters."}));
    const int expected[] = {1, 1, 2, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AlarmsOf(*pInlet, i).GetSize(), expected[i]) << i;
    EXPECT_EQ(AlarmsOf(*pInlet, 2).GetAt(1)->Describe(), AlarmsOf(*pInlet, 0).GetAt(0)->Describe());
}

TEST_F(SetupAlarmDialogsTest, CopyAllReplacesTheAlarmsOfMatchingParametersOnOtherDevices)
{
    CBaseDataSrc* pInlet = AddDevice(alarmdlgtest::kPelkCode, "Inlet", TRUE, {Nid(1), Nid(2), Nid(3)});
    CBaseDataSrc* pWeir = AddDevice(alarmdlgtest::kPelkCode, "Weir", TRUE, {Nid(2), Nid(1), Nid(1)});
    CBaseDataSrc* pOutlet = AddDevice(alarmdlgtest::kPelkCode, "Outlet", TRUE, {Nid(1), Nid(2)});
    CBaseDataSrc* pPond = AddDevice(alarmdlgtest::kPelkCode, "Pond", TRUE, {Nid(4)});
    pWeir->SetDeviceID(7);
    AlarmsOf(*pInlet, 0).Add(HighAlarm(10));
    AlarmsOf(*pInlet, 1).Add(HighAlarm(20));
    AlarmsOf(*pInlet, 1).Add(HighAlarm(30));
    AlarmsOf(*pWeir, 1).Add(HighAlarm(99)); // replaced, not merged
    Dlg dlg(pInlet, &doc);
    std::vector<std::string> rows;
    CString from;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Press(window, Dlg::IDC_COPY_ALL);
        CUserInput::Press(window, IDCANCEL);
    });
    responder.ExpectWindow([&](CWnd& window) {
        from = Text(window, CCopyMultiAlarmDlg::IDC_FROM);
        auto* pParms = static_cast<CListCtrl*>(window.GetDlgItem(CCopyMultiAlarmDlg::IDC_PARMS));
        auto* pTargets = static_cast<CListCtrl*>(window.GetDlgItem(CCopyMultiAlarmDlg::IDC_DATASRCS));
        for (int i = 0; i < pTargets->GetItemCount(); ++i)
            rows.emplace_back(pTargets->GetItemText(i, 0).GetString());
        pParms->SetCheck(0);
        pParms->SetCheck(1);
        CUserInput::Press(window, CCopyMultiAlarmDlg::IDC_COPY); // no device yet
        pTargets->SetCheck(0);
        pTargets->SetCheck(1);
        pTargets->SetCheck(2);
        CUserInput::Press(window, CCopyMultiAlarmDlg::IDC_COPY);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "copy-all-alarms.png"));
        CUserInput::Press(window, CCopyMultiAlarmDlg::IDC_CLOSE);
    });
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(from, CString("Lake.Inlet [") + std::to_string(pInlet->GetDeviceID()).c_str() + "]");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Lake.Weir [7]");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"No destination data source is selected.",
                                                    "Successfully copied alarm from 2 parameters to 4 data source."}));
    // Copied at once, whatever the setup dialog's end.
    EXPECT_EQ(AlarmsOf(*pWeir, 1).GetSize(), 1);
    EXPECT_EQ(AlarmsOf(*pWeir, 1).GetAt(0)->Describe(), AlarmsOf(*pInlet, 0).GetAt(0)->Describe());
    EXPECT_STREQ(AlarmsOf(*pWeir, 1).GetAt(0)->GetDeviceName(), "Weir");
    EXPECT_EQ(AlarmsOf(*pWeir, 2).GetSize(), 0); // only the first of the same id
    EXPECT_EQ(AlarmsOf(*pWeir, 0).GetSize(), 2);
    EXPECT_EQ(AlarmsOf(*pOutlet, 0).GetSize(), 1);
    EXPECT_EQ(AlarmsOf(*pOutlet, 1).GetSize(), 2);
    EXPECT_EQ(AlarmsOf(*pPond, 0).GetSize(), 0);
}

TEST_F(SetupAlarmDialogsTest, ATestWithoutAMainWindowOnlyReportsItsStartAndEnd)
{
    CBaseDataSrc* pInlet = AddDevice(alarmdlgtest::kPelkCode, "Inlet", TRUE, {Nid(1)});
    AlarmsOf(*pInlet, 0).Add(HighAlarm(10));
    Dlg dlg(pInlet, &doc);
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Press(window, Dlg::IDC_TEST); // no alarm chosen: nothing
        CUserInput::Choose(window, Dlg::IDC_ALARM_LIST, 0);
        shell.diag.clear();
        CUserInput::Press(window, Dlg::IDC_TEST);
        EXPECT_FALSE(dlg.GetWorkingSet()->GetAlarms(0)->GetAt(0)->IsActive());
        CUserInput::Press(window, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(shell.diag, "Testing alarm...\r\nFinish testing alarm.\r\n");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SetupAlarmDialogsTest, ACancelledDefinitionLeavesTheAlarmAsItWas)
{
    CBaseDataSrc* pInlet = AddDevice(alarmdlgtest::kPelkCode, "Inlet", TRUE, {Nid(1)});
    AlarmsOf(*pInlet, 0).Add(HighAlarm(10));
    const std::vector<std::string> before = {"1. High threshold alarm: Set point = 10.0; reset point=9.0; enable"};
    Dlg dlg(pInlet, &doc);
    std::vector<std::string> after;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Choose(window, Dlg::IDC_ALARM_LIST, 0);
        CUserInput::Press(window, Dlg::IDC_EDIT);
        after = ListLines(window, Dlg::IDC_ALARM_LIST);
        CUserInput::Press(window, IDOK);
    });
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE1, "5"); // refused: below its reset
        CUserInput::Press(window, IDOK);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Messages(), std::vector<std::string>{"'Set value' must be greater than 'reset value' for 'High threshold' alarm."});
    EXPECT_EQ(AlarmsOf(*pInlet, 0).GetAt(0)->GetCond().GetSetValue1(), 10.0);
}

} // namespace
