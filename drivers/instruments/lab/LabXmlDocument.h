#pragma once
// The XML side of the laboratory result readers: a result document parsed
// whole with pugixml (a size cap keeps a runaway file out), the parse
// error written as the readers' diagnostic line, and the two look-ups they
// share: an element found by name, and the text an element holds.
//
// Names compare case-sensitively. An element is looked for among the
// children of the node first and then, depth first, further below, so a
// result file that wraps its elements in one more level still reads.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <pugixml.hpp>

#include <cstddef>

class CLabXmlDocument {
public:
    static constexpr std::size_t kMaxFileBytes = 32 * 1024 * 1024;

    // Parses the file. On failure writes "Parse error at line '%d' column
    // '%d'.  Error code (%u): %s" as a diagnostic line and returns FALSE.
    BOOL Load(LPCTSTR lpszPath);

    pugi::xml_node Root() const { return m_doc.document_element(); }

    // The node itself when it has the name, else the first element below it
    // that does; an empty node when none has.
    static pugi::xml_node FindFromRoot(pugi::xml_node root, const char* name);
    // The first element below the node with the name; an empty node when
    // none has.
    static pugi::xml_node FindElement(pugi::xml_node parent, const char* name);
    // The element's text: its first child, which must be text. FALSE when
    // the element has no child or its first child is not text.
    static BOOL ElementText(pugi::xml_node element, CString& text);

private:
    pugi::xml_document m_doc;
};
