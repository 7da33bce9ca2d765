#pragma once
// The argument slots of the serial sensor pages: each of the first
// arguments of an entry's ArgList shown in a fixed label and value control.
// A list slot's value is the selection index of its list, any other slot's
// a number typed in the edit field.

#include "platform/afx/CString.h"

#include <span>

class CKiv_DevArgArray;
class CWnd;

struct SetupArgSlot {
    int nLabelID;
    int nValueID;
    bool bList;
    bool bShownWithoutDetail;
};

// How many of the slots the entry's arguments fill, from the first on.
int FilledArgSlots(std::span<const SetupArgSlot> slotTable, const CKiv_DevArgArray& args);

// Shows each filled slot's label and value, the value enabled only when
// the argument is editable, and hides the slots left over.
void LoadArgSlots(CWnd& page, std::span<const SetupArgSlot> slotTable, const CKiv_DevArgArray& args);

// Shows the first nFilled slots with details shown, or else only those
// shown without details.
void LayoutArgSlots(CWnd& page, std::span<const SetupArgSlot> slotTable, int nFilled, bool bDetail);

// The slot's value as the user left it; false when a number slot's text
// (given back in text) does not read as a number.
bool ReadArgSlot(const CWnd& page, const SetupArgSlot& slot, float& fValue, CString& text);

// An argument's label up to its first line break, for messages.
CString ArgLabelFirstLine(const CString& label);
