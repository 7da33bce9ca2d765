#include "setup/SelectionDialogs.h"

#include "setup/CSelDeviceDlg.h"
#include "setup/CSelParmDlg.h"

namespace selection_dialogs {

// The group-list mode of a new device's selection: the library's groups.
constexpr int kLibraryGroups = 1;

} // namespace selection_dialogs

using namespace selection_dialogs;

int RunDeviceSelection(const CStringArray& names)
{
    CSelDeviceDlg dlg(names);
    if (dlg.DoModal() != IDOK)
        return -1;
    return dlg.m_nSelIndex;
}

BOOL RunNewDeviceParmSelection(CDWordArray& ids)
{
    CSelParmDlg dlg(kLibraryGroups);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    ids.Copy(dlg.m_SelNIDs);
    return TRUE;
}
