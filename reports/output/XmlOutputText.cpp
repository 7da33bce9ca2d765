#include "reports/output/XmlOutputText.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/TextEscape.h"
#include "core/TextHelpers.h"

CString CXmlOutputText::Make(const CString& text)
{
    int nChanged = 0;
    CString safe = MakeXml10Text(text, &nChanged);
    if (nChanged == 0)
        return safe;
    const std::string key(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    if (m_logged.insert(key).second) {
        CString line;
        line.Format("XML output: the text '%s' holds %d character(s) XML cannot hold; each is written as U+FFFD.",
                    EscapeNonPrintable(text).GetString(), nChanged);
        GetLogFile().Log(line);
        GetDebugObj().DiagLine(line);
    }
    return safe;
}
