#pragma once
// Reading numbers typed on the new-device wizard's pages.

#include "platform/afx/CString.h"

namespace newdevwiz {

// The whole text (blanks around it allowed) as a finite real number; FALSE
// for an empty text, trailing characters or a value out of range.
bool ParseNumber(const CString& text, double& value);

} // namespace newdevwiz
