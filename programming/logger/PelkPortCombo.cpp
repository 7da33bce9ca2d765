#include "programming/logger/PelkPortCombo.h"

#include "comm/CCommPortInfo.h"
#include "comm/ComPortProbe.h"
#include "platform/ui/CComboBox.h"
#include "settings/ui/PortSettingsEditor.h"

void SelectLinkPort(CComboBox* pCombo, CCommPortInfo& info)
{
    const int nItem = FindComPortItem(pCombo, info.GetPortIndex());
    if (nItem >= 0) {
        pCombo->SetCurSel(nItem);
    } else if (pCombo->GetCount() > 0) {
        pCombo->SetCurSel(0);
        info.SetPortIndex(static_cast<int>(pCombo->GetItemData(0)));
    }
}

BOOL TakeChosenPort(CComboBox* pCombo, CCommPortInfo& info)
{
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0 || static_cast<int>(pCombo->GetItemData(nItem)) == -1)
        return FALSE;
    info.SetPortIndex(static_cast<int>(pCombo->GetItemData(nItem)));
    return TRUE;
}

void EditLinkPortSettings(CWnd* pParent, CComboBox* pCombo, CCommPortInfo& info)
{
    if (EditPortSettingsCopy(info, pParent))
        SelectComPortCombo(pCombo, info.GetPortIndex(), 0);
}
