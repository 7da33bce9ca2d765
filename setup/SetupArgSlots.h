#pragma once
// The argument slots of the serial sensor pages: each of the first
// arguments of an entry's ArgList shown in a fixed label and value control.
// A list slot's value is the selection index of its list, any other slot's
// a number typed in the edit field.

#include "platform/afx/CString.h"

#include <span>

class CKiv_DevArg;
class CKiv_DevArgArray;
class CDialog;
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
// (given back in text) is not wholly a number a 32-bit float can hold:
// letters after the digits, a blank field, "nan", "inf" and values past
// the float's range are all refused, as the logger keeps a float.
bool ReadArgSlot(const CWnd& page, const SetupArgSlot& slot, float& fValue, CString& text);

// Says that the slot's text is refused, in a box captioned with the
// argument's name, and puts the focus back on the slot.
void RefuseArgSlot(CDialog& page, const SetupArgSlot& slot, const CKiv_DevArg& arg, const CString& text);

// An argument's label up to its first line break, for messages.
CString ArgLabelFirstLine(const CString& label);
