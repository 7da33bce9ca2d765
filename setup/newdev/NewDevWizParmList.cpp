#include "setup/newdev/NewDevWizParmList.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CComboBox.h"
#include "setup/CSelParmDlg.h"

namespace newdevwiz {

namespace {

// The select-parameters dialog's mode that offers the library's groups.
constexpr int kLibraryGroups = 1;

} // namespace

void FillParmList(CListBox& list, const CDWordArray& nids)
{
    list.ResetContent();
    const CParmDB& parmDB = GetParmDB();
    for (int i = 0; i < nids.GetSize(); ++i) {
        if (list.AddString(parmDB.GetNIDLabel(nids.GetAt(i))) < 0)
            break;
    }
}

BOOL ChooseParms(CWnd& page, CDWordArray& nids)
{
    page.EnableWindow(FALSE);
    CSelParmDlg dlg(kLibraryGroups, &page);
    for (int i = 0; i < nids.GetSize(); ++i)
        dlg.m_SelNIDs.Add(nids.GetAt(i));
    const BOOL bChosen = dlg.DoModal() == IDOK;
    if (bChosen)
        nids.Copy(dlg.m_SelNIDs);
    page.EnableWindow(TRUE);
    return bChosen;
}

} // namespace newdevwiz
