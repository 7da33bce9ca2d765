#include "app/OlderPageParmPicker.h"

#include "programming/older/OlderParmPicker.h"
#include "setup/CSel1ParmDlg.h"

void RegisterOlderPageParmPicker()
{
    SetOlderParmPicker([](CWnd* pParent, const CString& device, DWORD& dwNID) -> BOOL {
        // Every group of the parameter library is on offer.
        CSel1ParmDlg dlg(0, pParent);
        dlg.m_strDevice = device;
        dlg.m_dwNID = dwNID;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        dwNID = dlg.m_dwNID;
        return TRUE;
    });
}
