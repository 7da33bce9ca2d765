#pragma once
// An 8-byte 1-Wire ROM id as it is shown: 16 upper-case hex digits, the
// last byte (the CRC) first and the family code last.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

CString FormatHexBytes(const BYTE* pEightBytes);
