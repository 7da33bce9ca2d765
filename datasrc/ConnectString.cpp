#include "datasrc/ConnectString.h"

namespace {

constexpr LPCTSTR kMask = "****";

bool IsSecretKey(CString key)
{
    key.Trim();
    return key.CompareNoCase("PWD") == 0 || key.CompareNoCase("Password") == 0;
}

// The end of the value that starts at nStart: the ";" that ends it or the
// end of the text. A braced value runs to its closing brace.
int ValueEnd(const CString& text, int nStart)
{
    int i = nStart;
    while (i < text.GetLength() && text[i] == ' ')
        ++i;
    if (i < text.GetLength() && text[i] == '{') {
        for (++i; i < text.GetLength(); ++i) {
            if (text[i] != '}')
                continue;
            if (i + 1 < text.GetLength() && text[i + 1] == '}')
                ++i; // "}}" is a brace inside the value
            else
                break;
        }
    }
    const int nSemicolon = text.Find(';', i);
    return nSemicolon < 0 ? text.GetLength() : nSemicolon;
}

// One element of a connect string: its whole text with the ";" that ends
// it, and for a "key=value" element its key and value as written.
struct CConnectElement {
    CString text;
    bool bHasValue = false;
    CString key;
    CString value;
    bool bEndsWithSemicolon = false;
};

template <typename Visit>
void ForEachConnectElement(const CString& connect, Visit visit)
{
    int nPos = 0;
    while (nPos < connect.GetLength()) {
        const int nEquals = connect.Find('=', nPos);
        const int nSemicolon = connect.Find(';', nPos);
        CConnectElement element;
        if (nEquals < 0 || (nSemicolon >= 0 && nSemicolon < nEquals)) {
            // An element without a value ("ODBC;").
            const int nEnd = nSemicolon < 0 ? connect.GetLength() : nSemicolon + 1;
            element.text = connect.Mid(nPos, nEnd - nPos);
            visit(element);
            nPos = nEnd;
            continue;
        }
        const int nEnd = ValueEnd(connect, nEquals + 1);
        const int nNext = nEnd < connect.GetLength() ? nEnd + 1 : nEnd;
        element.text = connect.Mid(nPos, nNext - nPos);
        element.bHasValue = true;
        element.key = connect.Mid(nPos, nEquals - nPos);
        element.value = connect.Mid(nEquals + 1, nEnd - nEquals - 1);
        element.bEndsWithSemicolon = nEnd < connect.GetLength();
        visit(element);
        nPos = nNext;
    }
}

} // namespace

CString MaskConnectSecrets(const CString& connect)
{
    CString out;
    ForEachConnectElement(connect, [&out](const CConnectElement& element) {
        if (!element.bHasValue || !IsSecretKey(element.key)) {
            out += element.text;
            return;
        }
        out += element.key + "=" + kMask;
        if (element.bEndsWithSemicolon)
            out += ';';
    });
    return out;
}

CString WithoutMaskedConnectSecrets(const CString& connect)
{
    CString out;
    ForEachConnectElement(connect, [&out](const CConnectElement& element) {
        CString value = element.value;
        value.Trim();
        if (!element.bHasValue || !IsSecretKey(element.key) || value != kMask)
            out += element.text;
    });
    return out;
}

BOOL IsolateDSN(const CString& connect, CString& dsnPart, CString& connectPart)
{
    dsnPart = connect;
    const int nDSN = connect.Find("DSN");
    // Drivers complete a connect string made without a data source with an
    // empty "DSN=;": it names no source to connect to again.
    if (nDSN < 0 || connect.Mid(nDSN, 5) == "DSN=;")
        return FALSE;
    dsnPart = connect.Mid(nDSN);
    connectPart = dsnPart;
    const int nSemicolon = dsnPart.Find(';');
    if (nSemicolon < 0)
        return FALSE;
    dsnPart = dsnPart.Left(nSemicolon + 1);
    return TRUE;
}
