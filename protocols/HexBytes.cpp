#include "protocols/HexBytes.h"

CString FormatHexBytes(const BYTE* pEightBytes)
{
    CString text;
    if (pEightBytes == nullptr)
        return text;
    for (int i = 7; i >= 0; --i) {
        CString byte;
        byte.Format("%02X", pEightBytes[i]);
        text += byte;
    }
    return text;
}
