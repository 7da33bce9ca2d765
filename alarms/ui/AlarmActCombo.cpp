#include "alarms/ui/AlarmActCombo.h"

#include "alarms/CAlarmAct.h"
#include "platform/ui/CComboBox.h"

int FillAlarmActCombo(CComboBox& combo)
{
    combo.ResetContent();
    for (int nRow = 0; nRow < kAlarmActTypeCount; ++nRow) {
        const int nIndex = combo.AddString(GetAlarmActName(nRow));
        if (nIndex == CB_ERR)
            return 0;
        if (combo.SetItemData(nIndex, static_cast<DWORD_PTR>(GetAlarmActCode(nRow))) == CB_ERR)
            return 0;
    }
    return 1;
}
