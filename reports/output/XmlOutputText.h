#pragma once
// User texts on their way into an XML output file. Station ids, tag values,
// sensor names and the like come from settings and devices and may hold
// bytes XML 1.0 cannot carry (control characters, text in another code
// page); written as they stand they would make the whole file unreadable.
// Each such character becomes U+FFFD and the changed text is logged once
// per file, so the owner can mend it at its source.

#include "platform/afx/CString.h"

#include <set>
#include <string>

class CXmlOutputText {
public:
    // The text fit for XML 1.0 (see MakeXml10Text).
    CString Make(const CString& text);

private:
    std::set<std::string> m_logged;
};
