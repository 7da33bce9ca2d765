#include "core/TextEscape.h"

#include <cstring>

CString EscapeXmlText(LPCTSTR text)
{
    CString escaped;
    for (LPCTSTR p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        switch (*p) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += *p; break;
        }
    }
    return escaped;
}

CString QuoteCsvField(LPCTSTR text)
{
    CString quoted("\"");
    for (LPCTSTR p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '"')
            quoted += '"';
        quoted += *p;
    }
    quoted += '"';
    return quoted;
}

CString MakeCsvField(LPCTSTR text)
{
    const char* field = text != nullptr ? text : "";
    if (std::strpbrk(field, ",\"\r\n") == nullptr)
        return CString(field);
    return QuoteCsvField(field);
}
