#include "services/CURLEncode.h"

CString CURLEncode::EncodeString(LPCTSTR text) const
{
    return text ? CString(text) : CString();
}

BOOL CURLEncode::NeedsEscape(char)
{
    return FALSE;
}

CString CURLEncode::EscapeChar(char)
{
    return CString();
}
