#pragma once
// Small text helpers shared by the readers, the settings and the dialogs.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// C escapes: \" \' \? \\ stand for themselves; \a \b \f \n \r \t \v are the
// control characters; a backslash before any other character is dropped and
// the character kept; a backslash at the very end is dropped.
CString UnescapeCString(const CString& text);

// Text from outside made fit for one line of a log: every byte outside
// 0x20..0x7E becomes "\xHH" (two upper-case hex digits) and a backslash
// "\\", so the text can neither end the line nor pass for an escape.
CString EscapeNonPrintable(const CString& text);

// Every character that is not a letter, a digit or "_" becomes "_"; the
// length stays.
CString MakeIdentifier(const CString& text);

// The name with its trailing number increased by one ("Pump9" -> "Pump10",
// "007" -> "8"), or with " 1" appended when it ends in no digit.
CString MakeNextName(const CString& name);

// 0 to 15 for a hexadecimal digit of either case; other characters give
// meaningless values and are not rejected.
int HexDigitValue(char ch);
// 0 to 15 for a hexadecimal digit of either case, -1 for any other
// character: for text from a device, where a damaged digit must not pass.
int ParseHexDigit(char ch);
BYTE HexPairToByte(char high, char low);

BYTE RotateLeft8(BYTE value, int count);
BYTE RotateRight8(BYTE value, int count);

// Replaces text by the string-table text of id (empty when the id is unknown).
void LoadStringInto(CString& text, UINT id);
