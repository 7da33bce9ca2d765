#pragma once
// Selecting a combo-box or list-box item by its item data.

#include "platform/afx/AfxTypes.h"

class CComboBox;
class CListBox;

// Selects the first item whose data equals the value and returns 1; when no
// item does, clears the selection and returns 0.
int SetComboSelByItemData(CComboBox& combo, DWORD_PTR dwData);
int SetListSelByItemData(CListBox& list, DWORD_PTR dwData);
