#pragma once
// The tag list file of the NDBC/GLOS XML outputs (System/_ndbcxmltag.txt):
// the element names and depth values offered for a report's parameters.
// "[ParameterTag]", "[DepthTag]" and "[DepthValue]" lines start the lists
// their lines fill; a section of another name (or case) fills none. Blank
// lines and ";" comments are skipped. A line longer than kLineLength is
// left out whole, rather than coming back in pieces as choices.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CNDBCXMLTagFile {
public:
    enum Result { READ, MISSING, UNREADABLE };
    // A line of the file holds at most this many characters.
    static constexpr int kLineLength = 127;

    // Reads the file's lists, in file order; the old lists go first.
    Result Read(LPCTSTR path);

    std::vector<CString> m_ParmTags;
    std::vector<CString> m_DepthTags;
    std::vector<CString> m_DepthValues;
    // The first line left out for its length; 0 when none was.
    LONG m_nLongLine = 0;
};
