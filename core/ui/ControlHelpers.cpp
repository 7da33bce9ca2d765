#include "core/ui/ControlHelpers.h"

#include "platform/ui/CComboBox.h"

int SetComboSelByItemData(CComboBox& combo, DWORD_PTR dwData)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) == dwData) {
            combo.SetCurSel(i);
            return 1;
        }
    }
    combo.SetCurSel(-1);
    return 0;
}

int SetListSelByItemData(CListBox& list, DWORD_PTR dwData)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetItemData(i) == dwData) {
            list.SetCurSel(i);
            return 1;
        }
    }
    list.SetCurSel(-1);
    return 0;
}
