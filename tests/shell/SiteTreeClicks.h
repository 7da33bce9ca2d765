#pragma once
// The navigation panel's site tree of the running program, driven with the
// mouse: an item chosen by its label, then a command of the tree's menu.

#include "ProjectMapTestSupport.h"

#include "platform/ui/CWnd.h"
#include "shell/CMainFrame.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/TreeMouse.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <gtest/gtest.h>

#include <functional>

namespace sitetreeclicks {

inline CKiv2_SiteTreeCtrl& SiteTree(CWnd& mainWnd)
{
    auto& frame = dynamic_cast<CMainFrame&>(mainWnd);
    return dynamic_cast<CNavigatorBar&>(*frame.GetPanel(CMainFrame::kPanelNavigation)).GetPanel().GetSiteTree();
}

// Opens every item of the tree.
inline void ExpandAll(CKiv2_SiteTreeCtrl& tree)
{
    std::function<void(HTREEITEM)> expand = [&](HTREEITEM hFirst) {
        for (HTREEITEM hItem = hFirst; hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
            tree.Expand(hItem, TVE_EXPAND);
            expand(tree.GetChildItem(hItem));
        }
    };
    expand(tree.GetRootItem());
}

// Clicks the item, scrolled into view.
inline void ClickItem(CKiv2_SiteTreeCtrl& tree, HTREEITEM hItem)
{
    ASSERT_NE(hItem, nullptr);
    tree.EnsureVisible(hItem);
    TreeMouse(tree).Click(TreeMouse(tree).LabelOf(hItem));
    ASSERT_EQ(tree.GetSelectedItem(), hItem);
}

// Clicks the item of the label, every item opened, and chooses the tree's
// command.
inline void ChooseOnItem(CWnd& mainWnd, const CString& label, UINT nCommand)
{
    CKiv2_SiteTreeCtrl& tree = SiteTree(mainWnd);
    ExpandAll(tree);
    HTREEITEM hItem = projectmaptest::FindItem(tree, tree.GetRootItem(), label);
    ASSERT_NE(hItem, nullptr) << label.GetString();
    ASSERT_NO_FATAL_FAILURE(ClickItem(tree, hItem));
    mainWnd.SendMessage(WM_COMMAND, nCommand, 0);
}

} // namespace sitetreeclicks
