#pragma once
// The names of the error codes that a Pelk logger returns in a NAK.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The code that ends the table ("UNKNOWN ERROR").
constexpr WORD kPelkErrorTerminator = 0xFFFF;

// The name of a logger error code, taken as a 16-bit unsigned value;
// "UNKNOWN ERROR" for a code the table does not hold.
CString GetPelkErrorName(int nCode);
