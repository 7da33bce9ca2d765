#include "core/CMhtArchive.h"

#include "core/Base64.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using Headers = std::map<std::string, std::string>; // names in lower case

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits text into lines without their CR LF or LF ends.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Reads header lines from nLine up to the blank line that ends them;
// folded lines (starting with a blank) continue the header before them.
Headers ReadHeaders(const std::vector<std::string>& lines, size_t& nLine)
{
    Headers headers;
    std::string lastName;
    for (; nLine < lines.size(); ++nLine) {
        const std::string& line = lines[nLine];
        if (line.empty()) {
            ++nLine;
            break;
        }
        if ((line[0] == ' ' || line[0] == '\t') && !lastName.empty()) {
            headers[lastName] += " " + Trim(line);
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        lastName = Lower(Trim(line.substr(0, colon)));
        headers[lastName] = Trim(line.substr(colon + 1));
    }
    return headers;
}

std::string HeaderValue(const Headers& headers, const char* name)
{
    auto it = headers.find(name);
    return it != headers.end() ? it->second : std::string();
}

// The value before the first ';' of a header, in lower case.
std::string MainValue(const std::string& header)
{
    return Lower(Trim(header.substr(0, header.find(';'))));
}

// A parameter (name=value or name="value") of a header such as
// Content-Type.
std::string Parameter(const std::string& header, const std::string& name)
{
    size_t pos = header.find(';');
    while (pos != std::string::npos) {
        const size_t next = header.find(';', pos + 1);
        const std::string item = Trim(header.substr(pos + 1, next == std::string::npos ? next : next - pos - 1));
        const size_t equals = item.find('=');
        if (equals != std::string::npos && Lower(Trim(item.substr(0, equals))) == name) {
            std::string value = Trim(item.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
        pos = next;
    }
    return std::string();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(const std::vector<std::string>& lines, size_t first, size_t last)
{
    std::string out;
    for (size_t n = first; n < last; ++n) {
        const std::string& line = lines[n];
        bool softBreak = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '=') {
                out += line[i];
                continue;
            }
            if (i + 1 == line.size()) {
                softBreak = true; // "=" at the end joins the next line
                break;
            }
            const int high = i + 2 < line.size() ? HexDigit(line[i + 1]) : -1;
            const int low = i + 2 < line.size() ? HexDigit(line[i + 2]) : -1;
            if (high < 0 || low < 0) {
                out += '='; // not an escape: kept as written
                continue;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (!softBreak && n + 1 < last)
            out += '\n';
    }
    return out;
}

bool DecodeBody(const std::string& encoding, const std::vector<std::string>& lines, size_t first, size_t last,
                std::string& body)
{
    if (encoding == "quoted-printable") {
        body = DecodeQuotedPrintable(lines, first, last);
        return true;
    }
    std::string joined;
    for (size_t n = first; n < last; ++n) {
        joined += lines[n];
        if (n + 1 < last)
            joined += '\n';
    }
    if (encoding == "base64")
        return DecodeBase64(joined, body);
    body = std::move(joined); // 7bit, 8bit, binary: as written
    return true;
}

// FALSE when the part's body cannot be decoded.
bool MakePart(const Headers& headers, const std::vector<std::string>& lines, size_t first, size_t last,
              CMhtArchive::Part& part)
{
    part.contentType = MainValue(HeaderValue(headers, "content-type"));
    if (part.contentType.empty())
        part.contentType = "text/plain";
    part.location = HeaderValue(headers, "content-location");
    std::string id = HeaderValue(headers, "content-id");
    if (id.size() >= 2 && id.front() == '<' && id.back() == '>')
        id = id.substr(1, id.size() - 2);
    part.contentId = id;
    return DecodeBody(MainValue(HeaderValue(headers, "content-transfer-encoding")), lines, first, last, part.body);
}

std::string FileNameOf(const std::string& reference)
{
    const size_t slash = reference.find_last_of("/\\");
    return slash == std::string::npos ? reference : reference.substr(slash + 1);
}

} // namespace

BOOL CMhtArchive::Load(LPCTSTR path, CString& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error.Format("Cannot open the page '%s'.", path);
        return FALSE;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file.good() && !file.eof()) {
        error.Format("Cannot read the page '%s'.", path);
        return FALSE;
    }
    if (!Parse(bytes.str(), error)) {
        CString reason = error;
        error.Format("The page '%s' cannot be shown: %s", path, reason.GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL CMhtArchive::Parse(const std::string& bytes, CString& error)
{
    m_parts.clear();
    m_nHtmlPart = 0;
    const std::vector<std::string> lines = SplitLines(bytes);
    size_t nLine = 0;
    const Headers top = ReadHeaders(lines, nLine);
    const std::string contentType = HeaderValue(top, "content-type");
    std::vector<Part> parts;

    if (MainValue(contentType).rfind("multipart/", 0) != 0) {
        // A single-part archive: the message itself is the page.
        parts.emplace_back();
        if (!MakePart(top, lines, nLine, lines.size(), parts.back())) {
            error = "the page's base64 data is damaged.";
            return FALSE;
        }
    } else {
        const std::string boundary = Parameter(contentType, "boundary");
        if (boundary.empty()) {
            error = "the archive names no part boundary.";
            return FALSE;
        }
        const std::string delimiter = "--" + boundary;
        const std::string closing = delimiter + "--";
        size_t n = nLine;
        while (n < lines.size() && Trim(lines[n]) != delimiter)
            ++n;
        bool closed = false;
        while (n < lines.size() && !closed) {
            ++n; // past the delimiter
            const Headers headers = ReadHeaders(lines, n);
            const size_t first = n;
            while (n < lines.size() && Trim(lines[n]) != delimiter && Trim(lines[n]) != closing)
                ++n;
            parts.emplace_back();
            if (!MakePart(headers, lines, first, n, parts.back())) {
                error.Format("the base64 data of part %d is damaged.", static_cast<int>(parts.size()));
                return FALSE;
            }
            closed = n < lines.size() && Trim(lines[n]) == closing;
        }
        if (parts.empty()) {
            error = "the archive holds no parts.";
            return FALSE;
        }
    }

    auto html = std::find_if(parts.begin(), parts.end(), [](const Part& p) { return p.contentType == "text/html"; });
    if (html == parts.end()) {
        error = "the archive holds no HTML page.";
        return FALSE;
    }
    m_nHtmlPart = static_cast<size_t>(html - parts.begin());
    m_parts = std::move(parts);
    return TRUE;
}

const std::string& CMhtArchive::GetHtml() const
{
    static const std::string empty;
    return m_parts.empty() ? empty : m_parts[m_nHtmlPart].body;
}

const CMhtArchive::Part* CMhtArchive::FindPart(const std::string& reference) const
{
    if (reference.empty())
        return nullptr;
    if (Lower(reference.substr(0, 4)) == "cid:") {
        const std::string id = reference.substr(4);
        for (const Part& part : m_parts)
            if (part.contentId == id)
                return &part;
        return nullptr;
    }
    for (const Part& part : m_parts)
        if (!part.location.empty() && part.location == reference)
            return &part;
    const std::string name = FileNameOf(reference);
    for (const Part& part : m_parts)
        if (!part.location.empty() && FileNameOf(part.location) == name)
            return &part;
    return nullptr;
}
