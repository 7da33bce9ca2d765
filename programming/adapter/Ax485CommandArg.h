#pragma once
// The argument of a command typed on the adapter's Modbus command page,
// turned into bytes. Blank-separated tokens, appended in order:
//
//   "text"    its characters; \n \r \\ and \<c> give 10, 13, \ and c
//   0x<hex>   1 to 4 bytes by its length (3-4, 5-6, 7-8, more characters)
//   0f<real>  an IEEE single, 4 bytes
//   0d<w><n>  the decimal n in w (1 to 3) bytes
//   'c'       the character
//   \r \n     13, 10
//   ^c        c's code minus 32 (c from A to `)
//   <n>       a decimal number, 1 byte
//
// Values wider than a byte are appended least significant byte first; bits
// beyond the width are dropped.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// FALSE when a token is not one of the forms above; the bytes are then
// incomplete and not to be used.
BOOL ParseAx485CommandArg(const CString& text, std::vector<BYTE>& bytes);
