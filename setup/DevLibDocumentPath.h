#pragma once
// The files and web pages the device library names for a device (its
// thumbnail, manual, data sheet, application note). Library entries are
// outside input: a local name must stay a file inside the DEVLIB folder and
// a web link must be an http or https address before anything is opened.

#include "platform/afx/CString.h"

// The full path of a name inside the DEVLIB folder ('\' read as '/'); empty
// when the name is absolute, climbs out of the folder (also through a link)
// or is empty.
CString DevLibFilePath(const CString& name);

// TRUE when the address is an http or https link without blanks or
// control characters.
BOOL IsWebDocumentAddress(const CString& address);

// Hand a checked DEVLIB file or a web link to the desktop's document
// opener (never run as a program). FALSE after telling the user why.
BOOL OpenDevLibDocument(const CString& path);
BOOL OpenDevLibWebDocument(const CString& address);
