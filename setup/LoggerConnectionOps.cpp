#include "setup/LoggerConnectionOps.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/ui/CSetModemDlg.h"
#include "platform/ui/CWnd.h"

#include <initializer_list>

namespace {

constexpr int kPortControls[] = {1029, 1019, 2422, 2464, 2472};
constexpr int IDC_HIDDEN_LABEL = 2465;
constexpr int IDC_CONNECTION_GROUP = 2421;
constexpr int IDC_ADDRESS_LABEL = 1277;

struct ConnectionLabels {
    const char* group;
    const char* address;
};

bool IsOneOfTypes(int nType, std::initializer_list<int> types)
{
    for (int t : types) {
        if (t == nType)
            return true;
    }
    return false;
}

ConnectionLabels LabelsOf(const CCommConnection& hop)
{
    const int t = hop.GetType();
    if (IsOneOfTypes(t, {4, 10, 11}))
        return {"RS485 Converter Connection", "7310-Pelk &Address"};
    if (IsOneOfTypes(t, {1, 8, 16, 17, 18, 19, 38, 39}))
        return {"Base Radio Connection", "7340-Pelk &Address"};
    if (hop.IsModem())
        return {"PC Modem Connection", IsOneOfTypes(t, {24, 25}) ? "7345-Pelk &Address" : "7320-Pelk &Address"};
    if (hop.IsTcp())
        return {"PC Connection", IsOneOfTypes(t, {26, 27}) ? "7335-Pelk &Address" : "7330-Pelk &Address"};
    if (hop.IsIridium())
        return {"PC Connection", "Pelk &Address"};
    return {"Direct PC Connection", "Pelk &Address"};
}

void ShowLabelItem(CWnd* pPage, int nID, bool bShow)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

} // namespace

void SetLoggerConnectionLabels(CWnd* pPage, const CCommConnection* pHop)
{
    if (pPage == nullptr || pHop == nullptr)
        return;
    const bool bPcPort = !pHop->IsTcp() && !pHop->IsIridium();
    for (int nID : kPortControls)
        ShowLabelItem(pPage, nID, bPcPort);
    ShowLabelItem(pPage, IDC_HIDDEN_LABEL, false);
    ShowLabelItem(pPage, IDC_CONNECTION_GROUP, true);
    const ConnectionLabels labels = LabelsOf(*pHop);
    pPage->SetDlgItemText(IDC_CONNECTION_GROUP, labels.group);
    pPage->SetDlgItemText(IDC_ADDRESS_LABEL, labels.address);
    // A TCP or satellite link has no PC-side group to show.
    if (!bPcPort)
        ShowLabelItem(pPage, IDC_CONNECTION_GROUP, false);
}

BOOL EditLoggerModemSettings(CWnd* pPage, CCommOption* pOption)
{
    CCommConnection* pHop = pOption != nullptr ? pOption->GetConnection(0) : nullptr;
    if (pHop == nullptr)
        return FALSE;
    CSetModemDlg dlg(pPage);
    dlg.m_strModemType = pOption->GetModemType();
    dlg.m_nDialMode = pOption->GetDialMode();
    dlg.m_nTimeoutSec = pOption->GetTimeout();
    dlg.m_strPhoneNo = pHop->GetNumber();
    if (dlg.DoModal() != IDOK)
        return FALSE;
    pOption->SetModemType(dlg.m_strModemType);
    pOption->SetDialMode(dlg.m_nDialMode);
    pOption->SetTimeout(dlg.m_nTimeoutSec);
    pHop->SetNumber(dlg.m_strPhoneNo);
    return TRUE;
}
