#pragma once
// The string table behind CString::LoadString. The window layer installs a
// resolver that reads the program's resource strings; below it no table
// exists, so every lookup fails until one is installed.

#include "platform/afx/AfxTypes.h"

#include <functional>
#include <optional>
#include <string>

class CString;

// Returns the text of a string id, or nothing when the id is unknown.
using AfxStringResolver = std::function<std::optional<std::string>(UINT nID)>;

// Installs the resolver (an empty function removes it). Safe to call while
// other threads load strings.
void AfxSetStringResolver(AfxStringResolver resolver);

// The text of a string id through the installed resolver.
std::optional<std::string> AfxResolveString(UINT nID);

// Loads string nIDS and replaces "%1" (and "%2") with the given texts. The
// string is emptied when the id is unknown.
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);

// Replaces "%1" ... "%9" in a format text with the given strings; a
// placeholder without a string stays as written.
void AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, const LPCTSTR* rglpsz, int nString);
