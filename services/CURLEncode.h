#pragma once
// Percent-escaping of the values that go into the bodies of form-encoded
// HTTP requests and into the SMS gateway's query: the web data service
// client escapes its account strings, device identifiers and whole XML
// documents with it, the SMS sender its message text.
//
// A byte passes unchanged only when it is a letter A-Z or a-z, a digit or
// one of ' ( ) * - . _ ; every other byte, a space included, becomes "%"
// and two upper-case hexadecimal digits. An already escaped text is escaped
// again.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CURLEncode {
public:
    CURLEncode() = default;
    virtual ~CURLEncode() = default;

    // The escaped form of text, up to its first NUL byte.
    CString EncodeString(LPCTSTR text) const;
    // TRUE when the byte may not stand as itself in an escaped text.
    static BOOL NeedsEscape(char ch);
    // "%" and the byte's value as two upper-case hexadecimal digits.
    static CString EscapeChar(char ch);
};
