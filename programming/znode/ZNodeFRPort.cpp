#include "programming/znode/ZNodeFRPort.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "comm/ComPortProbe.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace znodeport {

CString InitPort(CDialog& dlg, CCommPortInfo& portInfo, CCommOption& option)
{
    auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PC_PORT));
    FillComPortCombo(pCombo);
    option.SetSingleConnection(new CCommConnection(0));
    portInfo.SetDefaults19200(GetAppProfile().m_nLastAx485COMPort);
    const int nItem = FindComPortItem(pCombo, portInfo.GetPortIndex());
    if (nItem >= 0) {
        pCombo->SetCurSel(nItem);
    } else if (pCombo->GetCount() > 0) {
        pCombo->SetCurSel(0);
        portInfo.SetPortIndex(static_cast<int>(pCombo->GetItemData(0)));
    }
    return portInfo.GetDescription();
}

CString TakeSelectedPort(CDialog& dlg, CCommPortInfo& portInfo)
{
    auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PC_PORT));
    const int nItem = pCombo->GetCurSel();
    if (nItem >= 0)
        portInfo.SetPortIndex(static_cast<int>(pCombo->GetItemData(nItem)));
    return portInfo.GetDescription();
}

BOOL OpenLink(CCommOrra& link, CCommOption& option, const CCommPortInfo& portInfo)
{
    link.SetCommOption(&option);
    link.CopyPortInfo(portInfo);
    link.LoadCommTiming();
    return link.Open() ? TRUE : FALSE;
}

void RememberPort(const CCommPortInfo& portInfo)
{
    GetAppProfile().m_nLastAx485COMPort = portInfo.GetPortIndex();
}

} // namespace znodeport
