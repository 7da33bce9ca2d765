#pragma once
// The service codes that stand in for a logger's installed firmware version
// when its boot loader cannot tell it (the code update's override dialog).
// Each code selects a version from which the update then finds its image.
// The built-in codes can be replaced through the secrets file (keys
// CodeUpdateOverride1 to CodeUpdateOverride4, SecretsFile.h).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

constexpr int kCodeUpdateOverrideCount = 4;

// The code in use and the built-in one of slot 0 to 3.
const CString& GetCodeUpdateOverrideCode(int nSlot);
LPCTSTR GetBuiltInCodeUpdateOverrideCode(int nSlot);
void SetCodeUpdateOverrideCode(int nSlot, LPCTSTR code);

// The version a typed code stands for (exact, case-sensitive, untrimmed,
// compared in constant time); FALSE when the text matches no code.
BOOL FindCodeUpdateOverrideVersion(const CString& typed, DWORD& version);
