// The data-flag setup dialog (rules edited in place, three lines each,
// copied to every other parameter), the alarm setting dialog over the
// project's devices, and the project commands that open them: the setup
// state entered and left, the project saved only after OK.

#include "AlarmDialogTestSupport.h"

#include "alarms/ui/AlarmDialogs.h"
#include "alarms/ui/CAlarmSettingDlg2.h"
#include "alarms/ui/CKiv2_DefDataFlgDlg.h"
#include "alarms/ui/CKiv2_SetupQuorixDataFlgDlg.h"
#include "datasrc/CParmFlgArray.h"
#include "platform/ui/CComboBox.h"
#include "project/AlarmDialogHooks.h"
#include "project/CProjectServices.h"
#include "tests/datasrc/ParmFlgRule.h"
#include "tests/support/TreeMouse.h"

#include <filesystem>

namespace {

using alarmdlgtest::AlarmDialogTest;
using alarmdlgtest::ListLines;
using datasrctest::MakeFlagRule;
using FlagSetupDlg = CKiv2_SetupQuorixDataFlgDlg;

class DataFlagAndSettingDialogsTest : public AlarmDialogTest {};

TEST_F(DataFlagAndSettingDialogsTest, RulesAreListedInThreeLinesAndEditedInPlace)
{
    CBaseDataSrc* pInlet = AddDevice(alarmdlgtest::kPelkCode, "Inlet", TRUE, {Nid(1), Nid(2), Nid(3)});
    CParmFlgArray& flags = pInlet->GetParmObj(0)->GetDataFlags();
    flags.Add(MakeFlagRule(CParmFlg::CondLess, 0.5, 0, 1, CParmFlg::OptReplaceData, "LOW"));
    flags.Add(MakeFlagRule(CParmFlg::CondNone, 0, 0, 0));
    flags.Add(MakeFlagRule(CParmFlg::CondOutside, 10, 2, 2));
    pInlet->GetParmObj(2)->GetDataFlags().Add(MakeFlagRule(CParmFlg::CondEqual, 7, 0, 3)); // replaced by Copy
    FlagSetupDlg dlg(pInlet, &doc);
    std::vector<std::string> lines;
    bool bEditEnabledOnFifthLine = false;
    responder.ExpectWindow([&](CWnd& window) {
        lines = ListLines(window, FlagSetupDlg::IDC_FLAG_LIST);
        CUserInput::Choose(window, FlagSetupDlg::IDC_FLAG_LIST, 4); // the second rule's display line
        bEditEnabledOnFifthLine = window.GetDlgItem(FlagSetupDlg::IDC_EDIT)->IsWindowEnabled() != FALSE;
        CUserInput::Press(window, FlagSetupDlg::IDC_EDIT);
        CUserInput::Choose(window, FlagSetupDlg::IDC_FLAG_LIST, 0);
        CUserInput::Press(window, FlagSetupDlg::IDC_REMOVE); // No
        CUserInput::Choose(window, FlagSetupDlg::IDC_FLAG_LIST, 0);
        CUserInput::Press(window, FlagSetupDlg::IDC_REMOVE); // Yes: the first rule goes
        CUserInput::Press(window, FlagSetupDlg::IDC_COPY);   // Yes
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(IsOpen(window));
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "setup-quorix-data-flag.png"));
        CUserInput::Press(window, FlagSetupDlg::IDC_CLOSE);
    });
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Choose(window, CKiv2_DefDataFlgDlg::IDC_CONDITION, CParmFlg::CondGreater);
        CUserInput::Type(window, CKiv2_DefDataFlgDlg::IDC_VALUE_A, "30");
        CUserInput::Press(window, IDOK);
    });
    responder.AnswerMessageBox(IDNO);
    responder.AnswerMessageBox(IDYES);
    responder.AnswerMessageBox(IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "1. When data < 0.5, set 'Invalid' flag", "     Replace data with string 'LOW'", "",
                         "2. No condition", "", "",
                         "3. When data > 10.0 OR < 2.0, set 'Error' flag", "     Show data as is", ""}));
    EXPECT_TRUE(bEditEnabledOnFifthLine);
    ASSERT_EQ(flags.GetSize(), 2);
    EXPECT_EQ(flags.GetAt(0)->m_nCondition, CParmFlg::CondGreater);
    EXPECT_EQ(flags.GetAt(0)->m_dValA, 30.0);
    for (int nParm : {1, 2}) {
        const CParmFlgArray& copied = pInlet->GetParmObj(nParm)->GetDataFlags();
        ASSERT_EQ(copied.GetSize(), 2) << nParm;
        EXPECT_EQ(copied.GetAt(1)->m_nCondition, CParmFlg::CondOutside) << nParm;
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure you want to delete the selected flag?",
                                                    "Are you sure you want to delete the selected flag?",
                                                    "Are you sure you want to copy all data flags to other parameters."}));
}

TEST_F(DataFlagAndSettingDialogsTest, TheAlarmSettingDialogListsTheDevicesAndChangesNothing)
{
    RegisterAlarmDialogs();
    for (const char* name : {"Inlet", "Weir", "Outlet"})
        AddDevice(alarmdlgtest::kPelkCode, name, TRUE, {Nid(1)});
    AlarmsOf(*doc.GetDataSrc(0), 0).Add(HighAlarm(10));
    const CString before = AlarmsOf(*doc.GetDataSrc(0), 0).GetAt(0)->Describe();
    for (const int nEnd : {977, 1000}) {
        std::vector<std::string> devices;
        bool bSetEnabledBefore = true;
        bool bSetEnabledAfter = false;
        bool bStillOpen = false;
        responder.ExpectWindow([&](CWnd& window) {
            auto* pTree = static_cast<CTreeCtrl*>(window.GetDlgItem(CAlarmSettingDlg2::IDC_TREE));
            for (HTREEITEM h = pTree->GetRootItem(); h != nullptr; h = pTree->GetNextSiblingItem(h)) {
                devices.emplace_back(pTree->GetItemText(h).GetString());
                EXPECT_EQ(pTree->GetChildItem(h), nullptr);
            }
            bSetEnabledBefore = window.GetDlgItem(CAlarmSettingDlg2::IDC_HIGH_SET)->IsWindowEnabled() != FALSE;
            CUserInput::SetCheck(window, CAlarmSettingDlg2::IDC_HIGH_ENABLE, BST_CHECKED);
            bSetEnabledAfter = window.GetDlgItem(CAlarmSettingDlg2::IDC_HIGH_SET)->IsWindowEnabled() != FALSE;
            CUserInput::Type(window, CAlarmSettingDlg2::IDC_HIGH_SET, "99");
            CUserInput::Press(window, CAlarmSettingDlg2::IDC_HIGH_EDIT_ACTION); // nothing without a parameter
            CUserInput::PressEnter(window);
            bStillOpen = IsOpen(window);
            if (nEnd == 977) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "alarm-setting.png"));
            }
            CUserInput::Press(window, nEnd);
        });
        doc.OnCmdMsg(CQuorixDoc::kCmdAlarmSetting, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(devices, (std::vector<std::string>{"Inlet", "Weir", "Outlet"}));
        EXPECT_FALSE(bSetEnabledBefore);
        EXPECT_TRUE(bSetEnabledAfter);
        EXPECT_TRUE(bStillOpen);
        ASSERT_EQ(AlarmsOf(*doc.GetDataSrc(0), 0).GetSize(), 1);
        EXPECT_EQ(AlarmsOf(*doc.GetDataSrc(0), 0).GetAt(0)->Describe(), before);
        EXPECT_FALSE(doc.m_bSetup);
    }
    SetAlarmDialogHooks({});
}

// The setup commands enter the setup state, and a refusal leaves the
// dialog unopened.
TEST_F(DataFlagAndSettingDialogsTest, SetupCommandsRunOnlyInTheSetupState)
{
    struct CSupervisorOnly : CProjectServices {
        BOOL ConfirmSupervisor() override { return bSupervisor; }
        BOOL bSupervisor = FALSE;
    } services;
    SetProjectServices(&services);
    static int s_nRuns = 0;
    s_nRuns = 0;
    CAlarmDialogHooks hooks;
    hooks.runSetupQuorixAlarm = [](CQuorixDoc& d, CBaseDataSrc&) -> INT_PTR {
        ++s_nRuns;
        EXPECT_TRUE(d.m_bSetup);
        return IDCANCEL;
    };
    hooks.runSetupQuorixDataFlag = hooks.runSetupQuorixAlarm;
    SetAlarmDialogHooks(hooks);
    AddDevice(alarmdlgtest::kPelkCode, "Inlet", TRUE, {Nid(1)});
    doc.SelectDevice(0);
    struct Case {
        BOOL bSupervisor;
        int nRuns;
    };
    for (const Case& c : {Case{FALSE, 0}, Case{TRUE, 2}}) {
        s_nRuns = 0;
        services.bSupervisor = c.bSupervisor;
        doc.OnCmdMsg(CQuorixDoc::kCmdSetupQuorixAlarm, CN_COMMAND, nullptr, nullptr);
        doc.OnCmdMsg(CQuorixDoc::kCmdSetupQuorixDataFlag, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(s_nRuns, c.nRuns) << c.bSupervisor;
        EXPECT_FALSE(doc.m_bSetup);
    }
    SetAlarmDialogHooks({});
    SetProjectServices(nullptr);
}

} // namespace
