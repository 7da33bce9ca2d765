#pragma once
// The connection kinds a device type may be reached through, as the device
// pages and the new-device wizard offer them in their connection combo, and
// the selection of a combo item by its item data.

#include "platform/afx/AfxTypes.h"

class CComboBox;

// The kinds offered for a device type, in the order shown, ending with -1.
// bAllKinds gives the short list that does not depend on the type.
const int* GetConnectionKinds(DWORD dwDevType, BOOL bAllKinds, BOOL bAdvanced);

// Fills the combo with the long names of the kinds the device type allows
// under the current AdvanceInterface setting, each item's data its kind.
// The combo is disabled for the one device type that has no choice to make.
BOOL FillConnectionKindCombo(CComboBox* pCombo, DWORD dwDevType, BOOL bAllKinds);

// Selects the first item whose data equals the value; FALSE, with the
// selection left as it was, when there is none.
BOOL SelectComboItemByData(CComboBox* pCombo, DWORD_PTR dwData);
