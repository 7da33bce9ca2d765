#pragma once
// What the setup wizard's tests read of a page and do on it: a control's
// text, an item of the Project Map found by its label or by its device,
// clicks on the map, and a catalogue entry picked.

#include "tests/widgets/SiteTreeTestSupport.h"

#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "platform/afx/CString.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "setup/CKiv2_ProjSetup_BasePg.h"
#include "setup/CKiv2_SetupLoggerPg.h"

#include <gtest/gtest.h>

namespace projectmaptest {

inline CString Text(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

// The first item, depth first from hFirst and its siblings, whose label is
// the text.
inline HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM hFirst, const CString& text)
{
    for (HTREEITEM hItem = hFirst; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        if (tree.GetItemText(hItem) == text)
            return hItem;
        if (HTREEITEM hFound = FindItem(tree, tree.GetChildItem(hItem), text))
            return hFound;
    }
    return nullptr;
}

// Clicks the Project Map item of a site, or of a device of the document.
inline void ClickSite(CKiv2_ProjSetup_BasePg& page, const CKiv2_SiteObj& site)
{
    CKiv2_SiteTreeCtrl& tree = page.GetSiteTree();
    HTREEITEM hItem = FindItem(tree, tree.GetRootItem(), site.GetName());
    ASSERT_NE(hItem, nullptr) << site.GetName().GetString();
    tree.EnsureVisible(hItem);
    TreeMouse(tree).Click(TreeMouse(tree).LabelOf(hItem));
}

// The Project Map item of a primary device of the document.
inline HTREEITEM FindDeviceItem(CKiv2_SiteTreeCtrl& tree, HTREEITEM hFirst, const CQuorixDoc& doc,
                                const CKiv_DevNode& node)
{
    for (HTREEITEM hItem = hFirst; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
        const CKiv2_SiteTreeAddr* pAddr = tree.GetAddrOfItem(hItem);
        if (pAddr != nullptr && pAddr->IsDeviceItemAddr()) {
            const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
            if (pSite != nullptr && pSite->GetDev(pAddr->m_nDevIdx) == &node)
                return hItem;
        }
        if (HTREEITEM hFound = FindDeviceItem(tree, tree.GetChildItem(hItem), doc, node))
            return hFound;
    }
    return nullptr;
}

inline void ClickDevice(CKiv2_ProjSetup_BasePg& page, const CQuorixDoc& doc, const CKiv_DevNode& node)
{
    CKiv2_SiteTreeCtrl& tree = page.GetSiteTree();
    HTREEITEM hItem = FindDeviceItem(tree, tree.GetRootItem(), doc, node);
    ASSERT_NE(hItem, nullptr) << node.GetDisplayName().GetString();
    tree.EnsureVisible(hItem);
    TreeMouse(tree).Click(TreeMouse(tree).LabelOf(hItem));
    ASSERT_EQ(tree.GetSelectedItem(), hItem) << tree.GetItemText(hItem).GetString();
}

// Picks a catalogue entry: its maker in the combo, then its list item.
inline void PickDevice(CKiv2_ProjSetup_BasePg& page, DWORD dwNID)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(CKiv2_ProjSetup_BasePg::IDC_MFG));
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (static_cast<DWORD>(pCombo->GetItemData(i)) == (dwNID >> 16)) {
            CUserInput::Choose(page, CKiv2_ProjSetup_BasePg::IDC_MFG, i);
            break;
        }
    }
    auto* pList = static_cast<CListCtrl*>(page.GetDlgItem(CKiv2_ProjSetup_BasePg::IDC_DEVICES));
    for (int i = 0; i < pList->GetItemCount(); ++i)
        pList->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int i = 0; i < pList->GetItemCount(); ++i) {
        const auto* pEntry = reinterpret_cast<const CKiv_DevLibNode*>(pList->GetItemData(i));
        if (pEntry != nullptr && pEntry->GetDevNID() == dwNID) {
            pList->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return;
        }
    }
    ADD_FAILURE() << "no catalogue entry " << std::hex << dwNID;
}

// Chooses COM3 as the sheet's PC port.
inline void ChooseCom3(CWnd& page)
{
    auto* pPorts = static_cast<CComboBox*>(page.GetDlgItem(CKiv2_SetupLoggerPg::IDC_PC_PORT));
    for (int i = 0; i < pPorts->GetCount(); ++i) {
        if (pPorts->GetItemData(i) == 2)
            CUserInput::Choose(page, CKiv2_SetupLoggerPg::IDC_PC_PORT, i);
    }
}

} // namespace projectmaptest
