#pragma once
// Fills the action-type combo boxes of the alarm dialogs.

class CComboBox;

// Empties the combo, then adds the ten action names of the action list in
// its order, each with its type code as item data. 0 when a combo call
// fails, else 1.
int FillAlarmActCombo(CComboBox& combo);
