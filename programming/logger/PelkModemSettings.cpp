#include "programming/logger/PelkModemSettings.h"

#include "comm/CCommOption.h"
#include "comm/ui/CSetModemDlg.h"

BOOL EditModemSettings(CWnd* pParent, CCommOption& option, CString& strNumber)
{
    CSetModemDlg dlg(pParent);
    dlg.m_nDialMode = option.GetDialMode();
    dlg.m_nTimeoutSec = option.GetTimeout();
    dlg.m_strModemType = option.GetModemType();
    dlg.m_strPhoneNo = strNumber;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    option.SetModemType(dlg.m_strModemType);
    option.SetDialMode(dlg.m_nDialMode);
    option.SetTimeout(dlg.m_nTimeoutSec);
    strNumber = dlg.m_strPhoneNo;
    return TRUE;
}
