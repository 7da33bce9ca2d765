#pragma once
// Texts of ODBC connect strings: "KEY=value;" elements, where a value may
// be braced ({...}, a "}}" inside standing for "}") to hold ";" or "=".

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The connect string with the value of every PWD and Password element
// (any case) written as "****": the form to show or log.
CString MaskConnectSecrets(const CString& connect);

// The connect string without the PWD and Password elements whose value is
// the mask: a copy masked for others (a packed project) knows no password,
// and the mask sent as one would only be refused by the server, or count
// as a failed log-in there. Other elements stay as written.
CString WithoutMaskedConnectSecrets(const CString& connect);

// The data source element of a connect string: dsnPart becomes the text
// from "DSN" (as written, case-sensitive) up to and including the first
// ";" after it, and connectPart the text from "DSN" to the end. FALSE when
// there is no "DSN" or only the empty "DSN=;" that drivers add to a
// connect string made without a data source (dsnPart then holds the whole
// string), or no ";" after it.
BOOL IsolateDSN(const CString& connect, CString& dsnPart, CString& connectPart);
