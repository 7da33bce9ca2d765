#pragma once
// The parameter picker that the analog page's "···" button runs. The
// picker dialog lives in setup/, which builds on this library, so the
// program registers it at start-up; without one the button does nothing.

#include "platform/afx/AfxTypes.h"

#include <functional>

class CString;
class CWnd;

// Runs the picker for the device text with the current NID; TRUE and the
// chosen NID after OK.
using OlderParmPicker = std::function<BOOL(CWnd* pParent, const CString& device, DWORD& dwNID)>;

void SetOlderParmPicker(OlderParmPicker picker);
const OlderParmPicker& GetOlderParmPicker();
