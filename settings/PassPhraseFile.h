#pragma once
// The enciphered files' pass phrases as a setting. [General] PassPhraseFile
// names a text file that holds them, one phrase per line in the order
// opening tries them (blank lines are skipped); a relative path is taken
// from the program folder. Left empty, the built-in list applies,
// so files written by earlier builds stay readable.
//
// The file holds key material: it must be a regular file that only its
// owner may read or write, and neither its content nor any phrase is ever
// logged or shown. A file that cannot be used leaves the built-in list in
// place, with the reason.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// The phrases of the file at path; FALSE, with the reason in strError and
// phrases untouched, when it cannot be used.
BOOL ReadPassPhraseFile(const CString& path, std::vector<CString>& phrases, CString& strError);

// Makes the setting's phrases the ones CCryptoBaseFile uses: those of the
// named file, or the built-in list for an empty setting. FALSE, with the
// built-in list in force and the reason in strError, when the file cannot be
// used.
BOOL ApplyPassPhraseSetting(const CString& setting, CString& strError);
