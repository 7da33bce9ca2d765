#include "protocols/ui/CCommSetupEditor.h"

#include "protocols/ui/CCommSetupDlg.h"

BOOL CCommSetupEditor::EditPortSettings(CCommPortInfo& portInfo, CWnd* pParentWnd)
{
    CCommSetupDlg dlg(pParentWnd);
    dlg.m_PortInfo.Copy(portInfo);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    portInfo.Copy(dlg.m_PortInfo);
    return TRUE;
}
