#pragma once
// Free functions that go with the parameter library: compatibility of two
// parameter NIDs and the small text helpers other subsystems share.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// TRUE when two parameter NIDs stand for the same quantity in the same unit:
// equal NIDs; otherwise the low 8 bits of the unit indexes must agree and
// either both groups lie in the string-sensor range 200..263 or both stand
// in one equivalence list of the registered library.
BOOL IsCompatibleParmNID(DWORD dwNIDA, DWORD dwNIDB);

// A copy in which the micro sign becomes "u" and the superscripts three and
// two become "3" and "2", in their Latin-1 bytes (0xB5, 0xB3, 0xB2) and in
// their UTF-8 forms, for files read by systems that take ASCII names.
CString ToAsciiText(LPCTSTR lpszText);

// TRUE when every character is a hexadecimal digit, also for an empty text.
BOOL IsHexText(LPCTSTR lpszText);

// TRUE when the two texts are exactly equal.
BOOL IsSameText(LPCTSTR lpszA, LPCTSTR lpszB);
