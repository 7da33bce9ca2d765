#pragma once
// The argument text of the R7 sheet's Modbus command page turned into
// bytes. Tokens are separated by blanks; a double-quoted token gives its
// characters ("\\" a backslash, "\n" a line feed, "\r" a carriage return,
// a backslash before anything else that character). Any other token is a
// number, low byte first:
//   0x<hex>        1 byte for a token of up to 4 characters, 2 up to 6,
//                  3 up to 8, else 4 (at most 8 digits)
//   0f<number>     the 4 bytes of the single-precision float
//   0d<n><decimal> n (1, 2 or 3) bytes of the decimal number
//   'c'            the character
//   \r \n          13 and 10
//   ^c             for c from 'A' to '`': c - 32
//   <decimal>      1 byte (0 to 255)

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

namespace r7args {

// FALSE for any token that is none of the above; bytes then holds what the
// tokens before it gave.
BOOL ParseArgs(const CString& text, std::vector<BYTE>& bytes);

} // namespace r7args
