#pragma once
// The sixteen unit radio buttons of the parameter dialogs: one radio group
// whose value is the unit's index within its parameter group. The buttons
// of a group's units show the unit names; the others are hidden.

#include "platform/afx/AfxTypes.h"

class CWnd;

constexpr int kParmUnitButtonCount = 16;
// 981 is the selected-parameter list of the same dialogs, so the buttons
// skip it.
constexpr int kParmUnitButtonIDs[kParmUnitButtonCount] = {980, 982, 983, 984, 985, 986, 987, 988,
                                                          989, 990, 991, 992, 993, 994, 995, 996};

// Hides every button, then captions and shows the first nCount (at most
// sixteen) with the unit names of the group.
void ShowParmUnitButtons(CWnd& dialog, WORD wGroup, int nCount);
void HideParmUnitButtons(CWnd& dialog);
