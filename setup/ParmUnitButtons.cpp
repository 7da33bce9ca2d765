#include "setup/ParmUnitButtons.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CWnd.h"

#include <algorithm>

void HideParmUnitButtons(CWnd& dialog)
{
    for (int nID : kParmUnitButtonIDs)
        if (CWnd* pButton = dialog.GetDlgItem(nID))
            pButton->ShowWindow(SW_HIDE);
}

void ShowParmUnitButtons(CWnd& dialog, WORD wGroup, int nCount)
{
    HideParmUnitButtons(dialog);
    const CParmDB& parmDB = GetParmDB();
    nCount = std::min(nCount, kParmUnitButtonCount);
    for (int i = 0; i < nCount; ++i) {
        CWnd* pButton = dialog.GetDlgItem(kParmUnitButtonIDs[i]);
        if (pButton == nullptr)
            continue;
        pButton->SetWindowText(parmDB.GetNIDItemName(MakeParmNID(wGroup, i)));
        pButton->ShowWindow(SW_SHOW);
    }
}
