// The dialogs that pick one parameter or set a fixed list's units, driven
// as a user drives them: a device-library entry's parameters, the project's
// parameters in a list and in a tree of their devices, and the MAWS list
// with its check boxes and units.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "setup/CSel1ParmNIDDlg.h"
#include "setup/CSelActiveParmDlg.h"
#include "setup/CSelAddParmDlg.h"
#include "setup/CSelMAWSParmDlg.h"
#include "setup/ParmUnitButtons.h"
#include "platform/ui/CStdCtrls.h"
#include "tests/setup/SelectionDialogsTestSupport.h"

#include <memory>

namespace parm_pick_test {

using namespace selection_test;

class ParmPickDialogsTest : public SelectionDialogFixture {
protected:
    // Parameters of two devices, interleaved: North's, Dam's, North's.
    void MakeProjectParms()
    {
        const std::vector<WORD> groups = GroupsWithUnits(1, 3);
        ASSERT_EQ(groups.size(), 3u);
        north.SetName("North");
        dam.SetName("Dam");
        for (auto [pOwner, wGroup] : {std::pair{&north, groups[2]}, {&dam, groups[0]}, {&north, groups[1]}}) {
            auto pParm = std::make_unique<CParmObj>();
            pParm->SetOwner(pOwner);
            pParm->SetDevParmNID(NID(wGroup, 0));
            pParm->SetParmNID(NID(wGroup, 0));
            parms.push_back(pParm.get());
            owned.push_back(std::move(pParm));
        }
    }

    static CTreeCtrl& Tree(CWnd& window, int nID) { return *static_cast<CTreeCtrl*>(window.GetDlgItem(nID)); }

    static std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM hParent)
    {
        std::vector<CString> texts;
        for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
            texts.push_back(tree.GetItemText(h));
        return texts;
    }

    CBaseDataSrc north;
    CBaseDataSrc dam;
    std::vector<std::unique_ptr<CParmObj>> owned;
    std::vector<CParmObj*> parms;
};

TEST_F(ParmPickDialogsTest, ALibraryEntrysParametersAreListedByNameAndTheChosenNIDAnswered)
{
    const std::vector<WORD> groups = GroupsWithUnits(2, 3);
    ASSERT_EQ(groups.size(), 3u);
    CKiv_DevLibNode entry;
    entry.GetDefParmList().Add(new CKiv_DevParm(NID(groups[0], 1)));
    entry.GetDefParmList().Add(new CKiv_DevParm(NID(groups[1], 0)));
    entry.m_AltParmList.Add(new CKiv_DevParm(NID(groups[2], 1)));
    for (DWORD dwChosen : {NID(groups[1], 0), NID(groups[2], 1)}) {
        CSel1ParmNIDDlg dlg(entry);
        dlg.m_strDevice = "Sonde";
        const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
            std::vector<CString> names;
            for (const auto& parm : {entry.GetDefParmList().GetAt(0), entry.GetDefParmList().GetAt(1),
                                     entry.m_AltParmList.GetAt(0)})
                names.push_back(parm->GetParmName());
            std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
            EXPECT_EQ(ListItems(window, CSel1ParmNIDDlg::IDC_PARMS), names);
            EXPECT_EQ(Text(window, CSel1ParmNIDDlg::IDC_DEVICE), "Sonde");
            // Without a choice OK does nothing, nor do Enter and Escape.
            CUserInput::Press(window, CSel1ParmNIDDlg::IDC_OK);
            CUserInput::PressEnter(window);
            CUserInput::PressEscape(window);
            EXPECT_TRUE(window.IsWindowVisible());
            CKiv_DevParm chosen(dwChosen);
            CUserInput::Choose(window, CSel1ParmNIDDlg::IDC_PARMS,
                               IndexOf(window, CSel1ParmNIDDlg::IDC_PARMS, chosen.GetParmName()));
            CUserInput::Press(window, CSel1ParmNIDDlg::IDC_OK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(dlg.m_dwNID, dwChosen);
    }
}

TEST_F(ParmPickDialogsTest, AddParameterListsNameAndDeviceAndAnswersTheCallersIndex)
{
    MakeProjectParms();
    CSelAddParmDlg dlg(parms);
    const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
        auto& list = *static_cast<CListCtrl*>(window.GetDlgItem(CSelAddParmDlg::IDC_PARMS));
        ASSERT_EQ(list.GetItemCount(), 3);
        int nNorthRow = -1;
        for (int nRow = 0; nRow < 3; ++nRow) {
            const auto nIndex = static_cast<size_t>(list.GetItemData(nRow));
            EXPECT_EQ(list.GetItemText(nRow, 0), parms[nIndex]->GetNameUnit());
            EXPECT_EQ(list.GetItemText(nRow, 1), parms[nIndex]->GetOwner()->GetNameWithID());
            if (nRow > 0) {
                EXPECT_LE(list.GetItemText(nRow - 1, 0).Compare(list.GetItemText(nRow, 0)), 0) << "sorted by name";
            }
            if (nIndex == 2)
                nNorthRow = nRow;
        }
        CUserInput::Press(window, CSelAddParmDlg::IDC_OK);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid list selection."});
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Choose(window, CSelAddParmDlg::IDC_PARMS, nNorthRow);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "add-parameter.png"));
        CUserInput::Press(window, CSelAddParmDlg::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_nSelIndex, 2);
}

TEST_F(ParmPickDialogsTest, TheActiveParameterTreeRefusesADeviceAndAnswersAParameter)
{
    MakeProjectParms();
    CSelActiveParmDlg dlg(parms);
    const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
        CTreeCtrl& tree = Tree(window, CSelActiveParmDlg::IDC_TREE);
        EXPECT_EQ(Children(tree, TVI_ROOT), (std::vector<CString>{north.GetNameWithID(), dam.GetNameWithID()}));
        const HTREEITEM hNorth = tree.GetRootItem();
        EXPECT_EQ(Children(tree, hNorth),
                  (std::vector<CString>{parms[0]->GetNameUnit(), parms[2]->GetNameUnit()}));
        EXPECT_TRUE(tree.GetItemState(hNorth, TVIS_EXPANDED) & TVIS_EXPANDED);

        struct Step {
            HTREEITEM hItem;
            const char* message;
        };
        for (const Step& step : {Step{nullptr, "Invalid list selection."},
                                 Step{hNorth, CSelActiveParmDlg::kDeviceSelectedMessage}}) {
            responder.ClearMessageBoxes();
            tree.SelectItem(step.hItem);
            CUserInput::Press(window, CSelActiveParmDlg::IDC_OK);
            EXPECT_EQ(Messages(), std::vector<std::string>{step.message});
            EXPECT_TRUE(window.IsWindowVisible());
        }
        tree.SelectItem(tree.GetNextSiblingItem(tree.GetChildItem(hNorth)));
        CUserInput::Press(window, CSelActiveParmDlg::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_pParmObj, parms[2]);
}

TEST_F(ParmPickDialogsTest, TheMAWSListTakesBackTheUnitsAndTheCheckBoxes)
{
    const std::vector<WORD> groups = GroupsWithUnits(3, 3);
    ASSERT_EQ(groups.size(), 3u);
    CSelMAWSParmDlg dlg;
    dlg.m_NIDs.Add(NID(groups[0], 2));
    dlg.m_NIDs.Add(NID(groups[1], 0));
    dlg.m_NIDs.Add(NID(groups[2], 1));
    for (WORD wFlag : {1, 0, 1})
        dlg.m_Flags.Add(wFlag);
    dlg.m_strDevice = "Airport";
    const INT_PTR nResult = Run(dlg, [&](CWnd& window) {
        auto& tree = *static_cast<CParmTreeCtrl*>(window.GetDlgItem(CSelMAWSParmDlg::IDC_TREE));
        const HTREEITEM hRoot = tree.GetRootItem();
        EXPECT_EQ(tree.GetItemText(hRoot), "MAWS[0]");
        std::vector<HTREEITEM> items;
        for (HTREEITEM h = tree.GetChildItem(hRoot); h != nullptr; h = tree.GetNextSiblingItem(h))
            items.push_back(h);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(tree.GetItemText(items[1]), GetParmDB().GetGroupName(groups[1]));
        EXPECT_EQ((std::vector<BOOL>{tree.IsItemChecked(items[0]), tree.IsItemChecked(items[1]),
                                     tree.IsItemChecked(items[2])}),
                  (std::vector<BOOL>{TRUE, FALSE, TRUE}));
        // The first parameter is shown with its unit.
        EXPECT_EQ(tree.GetSelectedItem(), items[0]);
        auto* pUnit2 = static_cast<CButton*>(window.GetDlgItem(kParmUnitButtonIDs[2]));
        EXPECT_EQ(pUnit2->GetCheck(), BST_CHECKED);
        EXPECT_EQ(Text(window, kParmUnitButtonIDs[0]), GetParmDB().GetNIDItemName(NID(groups[0], 0)));
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "select-maws-parameters.png"));

        // A new unit for the first, stored as the selection moves on; a new
        // unit for the third, stored at OK; the second is checked.
        CUserInput::SetCheck(window, kParmUnitButtonIDs[1], BST_CHECKED);
        tree.SelectItem(items[2]);
        EXPECT_EQ(static_cast<CButton*>(window.GetDlgItem(kParmUnitButtonIDs[1]))->GetCheck(), BST_CHECKED);
        CUserInput::SetCheck(window, kParmUnitButtonIDs[0], BST_CHECKED);
        tree.SetItemCheck(items[1], TRUE);
        tree.SetItemCheck(items[2], FALSE);
        CUserInput::Press(window, CSelMAWSParmDlg::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dlg.m_NIDs.GetAt(0), NID(groups[0], 1));
    EXPECT_EQ(dlg.m_NIDs.GetAt(1), NID(groups[1], 0));
    EXPECT_EQ(dlg.m_NIDs.GetAt(2), NID(groups[2], 0));
    EXPECT_EQ((std::vector<WORD>{dlg.m_Flags.GetAt(0), dlg.m_Flags.GetAt(1), dlg.m_Flags.GetAt(2)}),
              (std::vector<WORD>{1, 1, 0}));
}

} // namespace parm_pick_test
