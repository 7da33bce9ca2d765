#pragma once
// Reading numbers typed on the new-device wizard's pages.

#include "platform/afx/CString.h"

class CDataExchange;

namespace newdevwiz {

// The most minutes an interval field takes: the configurations keep the
// interval in seconds, in 32 bits, and cannot hold a negative one.
constexpr int kMaxIntervalMinutes = 0x7FFFFFFF / 60;

// Refuses, with the standard range prompt, minutes the configuration's
// seconds cannot hold.
void DDV_IntervalMinutes(CDataExchange* pDX, int nMinutes);

// The whole text (blanks around it allowed) as a finite real number; FALSE
// for an empty text, trailing characters or a value out of range.
bool ParseNumber(const CString& text, double& value);

} // namespace newdevwiz
