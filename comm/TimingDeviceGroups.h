#pragma once
// The device groups of the communication timing table, by number: the
// names the "Communication Timing" dialog lists, and the filling of its
// combo box from a list of group numbers.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

constexpr int kTimingDeviceGroupCount = 17;

// The name of group 0 to 16; empty outside that range.
CString GetTimingDeviceName(int nGroup);

// Empties the combo box (any class with ResetContent, AddString and
// SetItemData), then adds the name of each group of the list, which ends
// with a negative number, with the group as item data; groups without a
// name are skipped. Stops at the first failure to add. Nothing happens
// without a combo or a list.
template <class TCombo>
void FillTimingDeviceCombo(TCombo* pCombo, const int* pGroups)
{
    if (pCombo == nullptr || pGroups == nullptr)
        return;
    pCombo->ResetContent();
    for (const int* pGroup = pGroups; *pGroup >= 0; ++pGroup) {
        const CString name = GetTimingDeviceName(*pGroup);
        if (name.IsEmpty())
            continue;
        const int nItem = pCombo->AddString(name);
        if (nItem < 0 || pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(*pGroup)) < 0)
            return;
    }
}
