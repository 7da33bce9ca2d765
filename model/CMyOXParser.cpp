#include "model/CMyOXParser.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CFile.h"
#include "platform/win/WinUser.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

bool ReadWholeFile(LPCTSTR lpszPath, std::string& bytes)
{
    std::ifstream in(lpszPath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return false;
    bytes = text.str();
    return true;
}

} // namespace

CMyOXParser::CMyOXParser() = default;
CMyOXParser::~CMyOXParser() = default;

BOOL CMyOXParser::ParseFile(LPCTSTR lpszPath)
{
    std::string bytes;
    if (!ReadWholeFile(lpszPath, bytes)) {
        CString text;
        text.Format("Unable to open file '%s'.", lpszPath);
        GetLogFile().Log(text);
        GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return ParseBuffer(bytes);
}

BOOL CMyOXParser::Parse(LPCTSTR lpszText)
{
    return ParseBuffer(lpszText != nullptr ? std::string(lpszText) : std::string());
}

BOOL CMyOXParser::ParseFileWrapped(LPCTSTR lpszPath)
{
    std::string bytes;
    if (!ReadWholeFile(lpszPath, bytes))
        return FALSE;
    return ParseBuffer("<Korvane>\n" + bytes + "</Korvane>");
}

BOOL CMyOXParser::ParseBuffer(const std::string& text)
{
    m_source = text;
    m_doc.reset();
    const pugi::xml_parse_result result =
        m_doc.load_buffer(m_source.data(), m_source.size(), pugi::parse_default | pugi::parse_declaration);
    if (result)
        return TRUE;
    int nLine = 0;
    int nColumn = 0;
    ComputeLineColumn(result.offset, nLine, nColumn);
    ShowParseError(static_cast<UINT>(result.status), result.description(), nLine, nColumn);
    m_doc.reset();
    return FALSE;
}

void CMyOXParser::ComputeLineColumn(std::ptrdiff_t nOffset, int& nLine, int& nColumn) const
{
    nLine = 1;
    nColumn = 1;
    if (nOffset < 0)
        return;
    const size_t nEnd = std::min(static_cast<size_t>(nOffset), m_source.size());
    for (size_t i = 0; i < nEnd; ++i) {
        if (m_source[i] == '\n') {
            ++nLine;
            nColumn = 1;
        } else {
            ++nColumn;
        }
    }
}

int CMyOXParser::GetLineOf(COXObject object) const
{
    const std::ptrdiff_t nOffset = object.offset_debug();
    if (nOffset < 0)
        return 0;
    int nLine = 0;
    int nColumn = 0;
    ComputeLineColumn(nOffset, nLine, nColumn);
    return nLine;
}

int CMyOXParser::ShowParseError(UINT nCode, LPCTSTR lpszText, int nLine, int nColumn)
{
    CString text;
    text.Format("Parse error at line '%d' column '%d'.  Error code (%u): %s", nLine, nColumn, nCode, lpszText);
    GetLogFile().Log(text);
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

COXObject CMyOXParser::FindElement(COXObject parent, LPCTSTR lpszName)
{
    return parent.child(lpszName);
}

COXAttribute CMyOXParser::FindAttribute(COXObject element, LPCTSTR lpszName)
{
    return element.attribute(lpszName);
}

int CMyOXParser::GetKind(COXObject object)
{
    switch (object.type()) {
    case pugi::node_document: return OX_DOCUMENT;
    case pugi::node_element: return OX_ELEMENT;
    case pugi::node_pcdata: return OX_TEXT;
    case pugi::node_cdata: return OX_CDATA;
    case pugi::node_comment: return OX_COMMENT;
    case pugi::node_pi: return OX_PROCESSING;
    case pugi::node_declaration: return OX_DECLARATION;
    case pugi::node_doctype: return OX_DOCTYPE;
    default: return OX_NONE;
    }
}

CString CMyOXParser::GetName(COXObject element)
{
    return element.name();
}

int CMyOXParser::GetAttributeCount(COXObject element)
{
    int n = 0;
    for (COXAttribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        ++n;
    return n;
}

COXAttribute CMyOXParser::GetAttribute(COXObject element, int nIndex)
{
    COXAttribute attribute = element.first_attribute();
    for (int i = 0; attribute && i < nIndex; ++i)
        attribute = attribute.next_attribute();
    return nIndex < 0 ? COXAttribute() : attribute;
}

int CMyOXParser::GetChildCount(COXObject object)
{
    int n = 0;
    for (COXObject child = object.first_child(); child; child = child.next_sibling())
        ++n;
    return n;
}

COXObject CMyOXParser::GetChild(COXObject object, int nIndex)
{
    COXObject child = object.first_child();
    for (int i = 0; child && i < nIndex; ++i)
        child = child.next_sibling();
    return nIndex < 0 ? COXObject() : child;
}

BOOL CMyOXParser::IsAttributeName(COXAttribute attribute, LPCTSTR lpszName)
{
    return attribute && std::string_view(attribute.name()) == lpszName;
}

CString CMyOXParser::GetAttributeValue(COXAttribute attribute)
{
    return attribute.value();
}

CString CMyOXParser::GetText(COXObject object)
{
    if (object.type() == pugi::node_element || object.type() == pugi::node_document)
        return object.text().get();
    return object.value();
}

BOOL CMyOXParser::DeleteChild(COXObject parent, int nIndex)
{
    COXObject child = GetChild(parent, nIndex);
    if (!child)
        return FALSE;
    return parent.remove_child(child) ? TRUE : FALSE;
}

BOOL CMyOXParser::WriteFile(LPCTSTR lpszPath) const
{
    std::ostringstream out;
    m_doc.save(out, "\t", pugi::format_default);
    return ReplaceFileContent(lpszPath, out.str()) ? TRUE : FALSE;
}
