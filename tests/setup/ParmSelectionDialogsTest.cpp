// The parameter selection dialogs driven as a user drives them: the list
// of parameters with Add and Remove, the SDI-12 address checks, the single
// parameter with its unit, and the dialogs that only their own buttons
// close.

#include "platform/ui/CStdCtrls.h"
#include "settings/CColorProp.h"
#include "setup/CSel1ParmDlg.h"
#include "setup/CSelParmDlg.h"
#include "tests/setup/SelectionDialogsTestSupport.h"
#include "widgets/CMyStatic.h"

namespace parm_selection_test {

using namespace selection_test;

using Dlg = CSelParmDlg;

class ParmSelectionDialogsTest : public SelectionDialogFixture {
protected:
    static CString GroupName(WORD wGroup) { return GetParmDB().GetGroupName(wGroup); }
    static CString Label(DWORD dwNID) { return GetParmDB().GetNIDLabel(dwNID); }

    // Chooses the group in the available list and the unit's button.
    static void ChooseGroupUnit(CWnd& window, WORD wGroup, int nUnit)
    {
        const int nIndex = IndexOf(window, Dlg::IDC_AVAILABLE, GroupName(wGroup));
        ASSERT_GE(nIndex, 0) << GroupName(wGroup).GetString();
        CUserInput::Choose(window, Dlg::IDC_AVAILABLE, nIndex);
        CUserInput::SetCheck(window, Dlg::kUnitButtonIDs[nUnit], BST_CHECKED);
    }
};

TEST_F(ParmSelectionDialogsTest, OpensWithTheCallersParametersAndOffersTheOtherGroups)
{
    const std::vector<WORD> groups = GroupsWithUnits(2, 2);
    ASSERT_EQ(groups.size(), 2u);
    Dlg dlg(1);
    dlg.m_SelNIDs.Add(NID(groups[0], 1));
    dlg.m_SelNIDs.Add(NID(0, 0));
    dlg.m_strDevice = "Lake logger";
    const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
        EXPECT_EQ(ListItems(window, Dlg::IDC_SELECTED),
                  (std::vector<CString>{Label(NID(groups[0], 1)), Label(NID(0, 0))}));
        const std::vector<CString> available = ListItems(window, Dlg::IDC_AVAILABLE);
        EXPECT_FALSE(Contains(available, GroupName(groups[0])));
        EXPECT_TRUE(Contains(available, GroupName(groups[1])));
        EXPECT_TRUE(Contains(available, GroupName(0))) << "group 0 stays on offer";
        EXPECT_TRUE(Enabled(window, Dlg::IDC_ADD));
        EXPECT_TRUE(Enabled(window, Dlg::IDC_REMOVE));
        EXPECT_EQ(Text(window, Dlg::IDC_DEVICE), "Lake logger");
        EXPECT_EQ(Text(window, Dlg::IDC_DEVICE_LABEL), "Device");
        EXPECT_TRUE(static_cast<CEdit*>(window.GetDlgItem(Dlg::IDC_DEVICE))->GetStyle() & ES_READONLY);
        for (int nID : {Dlg::IDC_AVAILABLE_LABEL, Dlg::IDC_SELECTED_LABEL, Dlg::IDC_DEVICE_LABEL}) {
            auto* pLabel = DYNAMIC_DOWNCAST(CMyStatic, window.GetDlgItem(nID));
            ASSERT_NE(pLabel, nullptr) << nID;
            EXPECT_EQ(pLabel->m_crBack, RGB(255, 255, 0));
            EXPECT_EQ(pLabel->m_crText, RGB(0, 0, 0));
            EXPECT_TRUE(pLabel->m_hWnd->font().bold());
        }
        // The first group's units are on the buttons, the rest hidden.
        const WORD wFirst = static_cast<WORD>(static_cast<CListBox*>(window.GetDlgItem(Dlg::IDC_AVAILABLE))->GetItemData(0));
        const int nUnits = std::min(GetParmDB().GetGroupItemCount(wFirst), Dlg::UnitButtonCount);
        for (int i = 0; i < Dlg::UnitButtonCount; ++i)
            EXPECT_EQ(Shown(window, Dlg::kUnitButtonIDs[i]), i < nUnits) << i;
        EXPECT_EQ(Text(window, Dlg::kUnitButtonIDs[0]), GetParmDB().GetNIDItemName(NID(wFirst, 0)));
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "select-parameters.png"));
        CUserInput::Press(window, Dlg::IDC_CANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

TEST_F(ParmSelectionDialogsTest, AddAndRemoveMoveParametersBetweenTheLists)
{
    const std::vector<WORD> groups = GroupsWithUnits(2, 1);
    ASSERT_EQ(groups.size(), 1u);
    const WORD wGroup = groups[0];
    Dlg dlg(1);
    const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
        ChooseGroupUnit(window, wGroup, 1);
        CUserInput::Press(window, Dlg::IDC_ADD);
        EXPECT_EQ(ListItems(window, Dlg::IDC_SELECTED), std::vector<CString>{Label(NID(wGroup, 1))});
        EXPECT_FALSE(Contains(ListItems(window, Dlg::IDC_AVAILABLE), GroupName(wGroup)));

        // Group 0 stays on offer and can be added twice.
        for (int nUnit : {0, 0}) {
            ChooseGroupUnit(window, 0, nUnit);
            CUserInput::Press(window, Dlg::IDC_ADD);
        }
        EXPECT_TRUE(Contains(ListItems(window, Dlg::IDC_AVAILABLE), GroupName(0)));
        EXPECT_EQ(ListItems(window, Dlg::IDC_SELECTED).size(), 3u);

        // Removing the last entry selects the new last one.
        CUserInput::Choose(window, Dlg::IDC_SELECTED, 2);
        CUserInput::Press(window, Dlg::IDC_REMOVE);
        auto* pSelected = static_cast<CListBox*>(window.GetDlgItem(Dlg::IDC_SELECTED));
        EXPECT_EQ(pSelected->GetCurSel(), 1);
        CUserInput::Press(window, Dlg::IDC_REMOVE);
        EXPECT_EQ(pSelected->GetCurSel(), 0);
        // Removing the only entry leaves no selection and Remove disabled;
        // its group is on offer again.
        CUserInput::Press(window, Dlg::IDC_REMOVE);
        EXPECT_EQ(pSelected->GetCount(), 0);
        EXPECT_EQ(pSelected->GetCurSel(), -1);
        EXPECT_FALSE(Enabled(window, Dlg::IDC_REMOVE));
        EXPECT_TRUE(Contains(ListItems(window, Dlg::IDC_AVAILABLE), GroupName(wGroup)));

        ChooseGroupUnit(window, wGroup, 1);
        CUserInput::Press(window, Dlg::IDC_ADD);
        ChooseGroupUnit(window, 0, 0);
        CUserInput::Press(window, Dlg::IDC_ADD);
        CUserInput::Press(window, Dlg::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    ASSERT_EQ(dlg.m_SelNIDs.GetSize(), 2);
    EXPECT_EQ(dlg.m_SelNIDs.GetAt(0), NID(wGroup, 1));
    EXPECT_EQ(dlg.m_SelNIDs.GetAt(1), NID(0, 0));
}

TEST_F(ParmSelectionDialogsTest, AGroupRemovedBackIntoAnEmptyListCanBeAddedAgainAtOnce)
{
    const std::vector<WORD> groups = GroupsWithUnits(1, 1);
    ASSERT_EQ(groups.size(), 1u);
    Dlg dlg(Dlg::kCallerGroups);
    dlg.m_GroupList.Add(groups[0]);
    const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
        EXPECT_EQ(ListItems(window, Dlg::IDC_AVAILABLE), std::vector<CString>{GroupName(groups[0])});
        CUserInput::Press(window, Dlg::IDC_ADD);
        EXPECT_TRUE(ListItems(window, Dlg::IDC_AVAILABLE).empty());
        EXPECT_FALSE(Enabled(window, Dlg::IDC_ADD));
        EXPECT_FALSE(Shown(window, Dlg::kUnitButtonIDs[0]));
        CUserInput::Press(window, Dlg::IDC_REMOVE);
        // The group is back and selected: Add takes it without another click.
        EXPECT_EQ(ListItems(window, Dlg::IDC_AVAILABLE), std::vector<CString>{GroupName(groups[0])});
        EXPECT_TRUE(Enabled(window, Dlg::IDC_ADD));
        CUserInput::Press(window, Dlg::IDC_ADD);
        CUserInput::Press(window, Dlg::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    ASSERT_EQ(dlg.m_SelNIDs.GetSize(), 1);
    EXPECT_EQ(dlg.m_SelNIDs.GetAt(0), NID(groups[0], 0));
}

TEST_F(ParmSelectionDialogsTest, TheSDI12AddressAndTheListAreCheckedOnOK)
{
    const std::vector<WORD> groups = GroupsWithUnits(1, 1);
    ASSERT_EQ(groups.size(), 1u);
    struct Case {
        const char* address;
        bool bWithParm;
        const char* message; // null: accepted
        const char* storedAddress;
    };
    const Case cases[] = {
        {"A", true, nullptr, "A"},
        {" 7 ", true, nullptr, "7"},
        {"", true, Dlg::kInvalidAddressMessage, nullptr},
        {"12", true, Dlg::kInvalidAddressMessage, nullptr},
        {"3", false, Dlg::kEmptyListMessage, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("address '") + c.address + "'");
        responder.ClearMessageBoxes();
        Dlg dlg(1);
        dlg.m_bSDI12 = 1;
        if (c.bWithParm)
            dlg.m_SelNIDs.Add(NID(groups[0], 0));
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            EXPECT_EQ(Text(window, Dlg::IDC_DEVICE_LABEL), "SDI-12 Address");
            EXPECT_FALSE(static_cast<CEdit*>(window.GetDlgItem(Dlg::IDC_DEVICE))->GetStyle() & ES_READONLY);
            CUserInput::Type(window, Dlg::IDC_DEVICE, c.address);
            CUserInput::Press(window, Dlg::IDC_OK);
            if (c.message == nullptr)
                return;
            EXPECT_TRUE(window.IsWindowVisible()) << "a refusal keeps the dialog open";
            EXPECT_EQ(Text(window, Dlg::IDC_DEVICE), c.address) << "what the user typed stays";
            CUserInput::Press(window, Dlg::IDC_CANCEL);
        });
        if (c.message == nullptr) {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_EQ(dlg.m_strDevice, c.storedAddress);
            EXPECT_TRUE(Messages().empty());
        } else {
            EXPECT_EQ(nResult, IDCANCEL);
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        }
    }
}

TEST_F(ParmSelectionDialogsTest, OneParameterOpensOnTheCallersGroupAndUnit)
{
    const std::vector<WORD> groups = GroupsWithUnits(3, 2);
    ASSERT_EQ(groups.size(), 2u);
    struct Case {
        const char* name;
        DWORD dwCallerNID;
        DWORD dwShownNID; // the group and unit the dialog opens on
        WORD wChosenGroup; // 0xFFFF: the user changes nothing
        int nChosenUnit;
        DWORD dwResult;
    };
    const Case cases[] = {
        {"unchanged", NID(groups[1], 2), NID(groups[1], 2), 0xFFFF, 0, NID(groups[1], 2)},
        {"another unit", NID(groups[1], 2), NID(groups[1], 2), groups[1], 1, NID(groups[1], 1)},
        {"another group", NID(groups[1], 2), NID(groups[1], 2), groups[0], 2, NID(groups[0], 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSel1ParmDlg dlg(1);
        dlg.m_dwNID = c.dwCallerNID;
        dlg.m_strDevice = "Outfall";
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            auto* pList = static_cast<CListBox*>(window.GetDlgItem(CSel1ParmDlg::IDC_AVAILABLE));
            ASSERT_GE(pList->GetCurSel(), 0);
            EXPECT_EQ(pList->GetItemData(pList->GetCurSel()), c.dwShownNID >> 16);
            auto* pUnit = static_cast<CButton*>(window.GetDlgItem(CSel1ParmDlg::kUnitButtonIDs[c.dwShownNID & 0xFFFF]));
            EXPECT_EQ(pUnit->GetCheck(), BST_CHECKED);
            EXPECT_EQ(Text(window, CSel1ParmDlg::IDC_UNITS_LABEL), "Units");
            if (c.wChosenGroup != 0xFFFF) {
                if (c.wChosenGroup != c.dwShownNID >> 16)
                    CUserInput::Choose(window, CSel1ParmDlg::IDC_AVAILABLE,
                                       IndexOf(window, CSel1ParmDlg::IDC_AVAILABLE, GroupName(c.wChosenGroup)));
                CUserInput::SetCheck(window, CSel1ParmDlg::kUnitButtonIDs[c.nChosenUnit], BST_CHECKED);
            }
            if (std::string(c.name) == "unchanged") {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "select-parameter.png"));
            }
            CUserInput::Press(window, CSel1ParmDlg::IDC_OK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(dlg.m_dwNID, c.dwResult);
    }
}

TEST_F(ParmSelectionDialogsTest, EnterAndEscapeLeaveTheDialogsOpen)
{
    struct Case {
        const char* name;
        std::function<INT_PTR(CScriptedResponder::WindowAction)> run;
    };
    const Case cases[] = {
        {"parameters", [this](auto action) { Dlg dlg(1); return Run(dlg, std::move(action)); }},
        {"one parameter", [this](auto action) { CSel1ParmDlg dlg(1); return Run(dlg, std::move(action)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const INT_PTR nResult = c.run([](CWnd& window) {
            CUserInput::PressEnter(window);
            CUserInput::PressEscape(window);
            CUserInput::CloseWindow(window);
            EXPECT_TRUE(window.IsWindowVisible());
            CUserInput::Press(window, Dlg::IDC_CANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
    }
}

} // namespace parm_selection_test
