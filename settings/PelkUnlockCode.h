#pragma once
// The service code that unlocks a Pelk logger's reset to manufacturer
// defaults on the logger programming sheet. Its built-in value can be
// replaced through the secrets file (key PelkUnlockCode, SecretsFile.h).
// The code is compared with SecretsEqual and never written to a log.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

const CString& GetPelkUnlockCode();
void SetPelkUnlockCode(LPCTSTR code);
LPCTSTR GetBuiltInPelkUnlockCode();

// TRUE when the typed text is the code, case and every character included.
BOOL IsPelkUnlockCode(const CString& typed);
