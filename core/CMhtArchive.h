#pragma once
// A web archive page (".mht", MIME "multipart/related"): one HTML page and
// the images and style sheets it uses, each a MIME part with its address
// (Content-Location) or id (Content-ID). Parts are decoded from base64 or
// quoted-printable as their Content-Transfer-Encoding says.
//
// A file that is not such an archive, that holds no HTML page or whose
// base64 data is damaged is refused with a message naming the problem;
// nothing of it is kept.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <string>
#include <vector>

class CMhtArchive {
public:
    struct Part {
        std::string contentType; // lower case, without parameters
        std::string location;    // Content-Location as written
        std::string contentId;   // Content-ID without its angle brackets
        std::string body;        // decoded bytes
    };

    // Reads and parses a file; FALSE with the reason in error.
    BOOL Load(LPCTSTR path, CString& error);
    // Parses the bytes of an archive; FALSE with the reason in error.
    BOOL Parse(const std::string& bytes, CString& error);

    // The page: the first text/html part; empty before a page was parsed.
    const std::string& GetHtml() const;
    // The part a reference of the page names: "cid:<id>", the part's
    // full address, or its file name alone. Null when none matches.
    const Part* FindPart(const std::string& reference) const;
    const std::vector<Part>& GetParts() const { return m_parts; }

private:
    std::vector<Part> m_parts;
    size_t m_nHtmlPart = 0;
};
