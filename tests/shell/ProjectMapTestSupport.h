#pragma once
// What the setup wizard's tests read of a page: a control's text and an
// item of the Project Map found by its label.

#include "platform/afx/CString.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CWnd.h"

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

} // namespace projectmaptest
