#pragma once
// Reading a page's edit as a number without the range messages of the
// data exchange: for change handlers that run while the user types.

#include "platform/ui/CWnd.h"

#include <cstdlib>

namespace hoistrel {

inline BOOL EditInt(CWnd& page, int nID, int& value)
{
    CString text;
    page.GetDlgItemText(nID, text);
    char* pEnd = nullptr;
    const long n = std::strtol(text.GetString(), &pEnd, 10);
    if (pEnd == text.GetString() || *pEnd != '\0' || n < -0x7FFFFFFFL || n > 0x7FFFFFFFL)
        return FALSE;
    value = static_cast<int>(n);
    return TRUE;
}

inline BOOL EditFloat(CWnd& page, int nID, float& value)
{
    CString text;
    page.GetDlgItemText(nID, text);
    char* pEnd = nullptr;
    const float f = std::strtof(text.GetString(), &pEnd);
    if (pEnd == text.GetString() || *pEnd != '\0')
        return FALSE;
    value = f;
    return TRUE;
}

} // namespace hoistrel
