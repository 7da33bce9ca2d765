#pragma once
// Attribute values of the program's XML files. Each parser takes the whole
// value: blanks around it are allowed, anything else after the number makes
// the value bad, so a typing slip never loads as a different number.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// A decimal integer with an optional sign, within int.
bool ParseOXInt(LPCTSTR lpszText, int& nValue);
// "0x" (lower-case x) and 1 to nMaxDigits hexadecimal digits.
bool ParseOXHex(LPCTSTR lpszText, int nMaxDigits, DWORD& dwValue);
// A decimal real number; never depends on the locale.
bool ParseOXFloat(LPCTSTR lpszText, float& fValue);
bool ParseOXDouble(LPCTSTR lpszText, double& fValue);
// "major.minor" as major * 100 + minor.
bool ParseOXVersion(LPCTSTR lpszText, int& nVersion);
// "yyyy/mm/dd" as a valid calendar date.
bool ParseOXDate(LPCTSTR lpszText, int& nYear, int& nMonth, int& nDay);
// "a.b.c.d", each part 0 to 255.
bool ParseOXIPv4(LPCTSTR lpszText);
// A lower-case copy (ASCII letters only).
CString LowerOX(LPCTSTR lpszText);
// Text with &, <, >, " and ' written as entities, for attribute values.
CString EscapeOXAttribute(LPCTSTR lpszText);
