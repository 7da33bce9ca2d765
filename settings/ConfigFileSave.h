#pragma once
// Saving an enciphered configuration file without ever leaving it half
// written: the content goes to a new file beside it, which then replaces the
// old one in one rename. A failure anywhere leaves the old file whole and
// gives a clear reason.

#include "core/CCryptoBaseFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

// Writes file's content with writeContent (which returns FALSE at its first
// failed write) into a temporary file beside path, then renames it over
// path. The file's own name is path again afterwards. A new file is made
// for its owner alone (SecretFiles.h). FALSE with strError set (and logged)
// on failure.
BOOL SaveConfigFileReplacing(CCryptoBaseFile& file, const CString& path, const std::function<BOOL()>& writeContent,
                             CString& strError);

// Whether a text variable line "key=\"text\"" reads back as text: no double
// quote, no line break, and short enough for the line the writer allows.
BOOL CanStoreConfigText(LPCTSTR key, LPCTSTR text, CString* pReason = nullptr);

// The "ProgVersion" value of the configuration files: the program's minor
// version in the high 16 bits, its major version in the low 16 bits.
int ConfigProgVersion();
