#pragma once
// The parameter list that the manual parameter page and the file import
// page share: a list box of parameter labels and the select-parameters
// dialog that edits the NIDs behind it.

#include "platform/afx/CPtrArray.h"

class CListBox;
class CWnd;

namespace newdevwiz {

// Lists the NIDs' labels; stops at the first item the list refuses.
void FillParmList(CListBox& list, const CDWordArray& nids);

// Lets the user edit the NIDs in the select-parameters dialog over the
// library's groups; the page is disabled while the dialog is open. TRUE,
// with nids replaced by the chosen list, on OK.
BOOL ChooseParms(CWnd& page, CDWordArray& nids);

} // namespace newdevwiz
