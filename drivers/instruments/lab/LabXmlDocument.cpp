#include "drivers/instruments/lab/LabXmlDocument.h"

#include "drivers/instruments/lab/LabResultRegisters.h"

#include "core/FileOperations.h"

#include <algorithm>
#include <string>

namespace {

// Line and column (from 1) of a byte offset in the text.
void LineColumnOf(const std::string& text, std::ptrdiff_t offset, int& nLine, int& nColumn)
{
    nLine = 1;
    nColumn = 1;
    const std::size_t end = offset < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(offset), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++nLine;
            nColumn = 1;
        } else {
            ++nColumn;
        }
    }
}

void WriteParseError(const std::string& text, const pugi::xml_parse_result& result)
{
    int nLine = 0;
    int nColumn = 0;
    LineColumnOf(text, result.offset, nLine, nColumn);
    labresult::DiagLine("Parse error at line '%d' column '%d'.  Error code (%u): %s", nLine, nColumn,
                        static_cast<unsigned>(result.status), result.description());
}

// The parser's status for a file that was not read.
pugi::xml_parse_status UnreadStatus(RegularFileRead read)
{
    switch (read) {
    case REGULAR_FILE_TOO_LARGE: return pugi::status_out_of_memory;
    case REGULAR_FILE_READ_ERROR: return pugi::status_io_error;
    default: return pugi::status_file_not_found;
    }
}

}  // namespace

BOOL CLabXmlDocument::Load(LPCTSTR lpszPath)
{
    const char* path = lpszPath != nullptr ? lpszPath : "";
    std::string text;
    const RegularFileRead read = ReadRegularFile(path, kMaxFileBytes, text);
    if (read != REGULAR_FILE_READ) {
        if (read == REGULAR_FILE_NOT_REGULAR)
            labresult::DiagLine("'%s' is not a regular file.", path);
        pugi::xml_parse_result refused;
        refused.status = UnreadStatus(read);
        WriteParseError(text, refused);
        return FALSE;
    }
    const pugi::xml_parse_result result = m_doc.load_buffer(text.data(), text.size());
    if (!result) {
        WriteParseError(text, result);
        return FALSE;
    }
    return TRUE;
}

pugi::xml_node CLabXmlDocument::FindFromRoot(pugi::xml_node root, const char* name)
{
    if (!root)
        return {};
    if (std::string(root.name()) == name)
        return root;
    return FindElement(root, name);
}

pugi::xml_node CLabXmlDocument::FindElement(pugi::xml_node parent, const char* name)
{
    if (!parent)
        return {};
    if (pugi::xml_node child = parent.child(name))
        return child;
    return parent.find_node([name](pugi::xml_node node) {
        return node.type() == pugi::node_element && std::string(node.name()) == name;
    });
}

BOOL CLabXmlDocument::ElementText(pugi::xml_node element, CString& text)
{
    const pugi::xml_node first = element.first_child();
    if (!first || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
        return FALSE;
    text = first.value();
    return TRUE;
}
