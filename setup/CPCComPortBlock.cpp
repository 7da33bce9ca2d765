#include "setup/CPCComPortBlock.h"

#include "comm/CCommPortInfo.h"
#include "comm/ComPortProbe.h"
#include "platform/ui/CComboBox.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"

namespace {

CComboBox* PortCombo(CWnd& page)
{
    return static_cast<CComboBox*>(page.GetDlgItem(CPCComPortBlock::IDC_PORT));
}

} // namespace

void CPCComPortBlock::FillPorts(CWnd& page)
{
    if (CComboBox* pCombo = PortCombo(page))
        FillComPortCombo(pCombo);
}

void CPCComPortBlock::Init(CWnd& page, CCommPortInfo& port, Defaults defaults, BOOL bExistingPort)
{
    if (!bExistingPort) {
        const CCommPortInfo& remembered = GetPersistProfile().m_PortInfo;
        (port.*defaults)(remembered.GetPortIndex());
        port.SetIPAddr(remembered.GetIPAddr());
        port.SetIPPort(remembered.GetIPPort());
    }
    port.SetMsgDlg(nullptr);
    SelectPort(page, port, bExistingPort);
    m_strPortDesc = port.GetDescription();
}

void CPCComPortBlock::SelectPort(CWnd& page, CCommPortInfo& port, BOOL bExistingPort)
{
    CComboBox* pCombo = PortCombo(page);
    if (pCombo == nullptr)
        return;
    const int nItem = FindComPortItem(pCombo, port.GetPortIndex());
    if (nItem >= 0) {
        pCombo->SetCurSel(nItem);
    } else if (bExistingPort) {
        // The sensor's own port stays even when it is busy or gone now.
        SelectComPortCombo(pCombo, port.GetPortIndex(), port.GetPortIndex());
    } else if (pCombo->GetCount() > 0) {
        pCombo->SetCurSel(0);
        port.SetPortIndex(static_cast<int>(pCombo->GetItemData(0)));
    }
}

void CPCComPortBlock::EditSettings(CWnd& page, CCommPortInfo& port)
{
    if (EditPortSettingsCopy(port, &page)) {
        if (CComboBox* pCombo = PortCombo(page))
            SelectComPortCombo(pCombo, port.GetPortIndex(), port.GetPortIndex());
    }
    m_strPortDesc = port.GetDescription();
}

void CPCComPortBlock::TakeSelectedPort(CWnd& page, CCommPortInfo& port)
{
    CComboBox* pCombo = PortCombo(page);
    const int nSel = pCombo != nullptr ? pCombo->GetCurSel() : -1;
    if (nSel < 0)
        return;
    const auto data = static_cast<int>(pCombo->GetItemData(nSel));
    if (data == -1)
        return;
    port.SetPortIndex(data);
    m_strPortDesc = port.GetDescription();
}
