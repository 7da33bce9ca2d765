#include "platform/win/IniDocument.h"

#include <algorithm>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t npos = std::string::npos;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::string KeyIndexName(size_t header, std::string_view key)
{
    return std::to_string(header) + '\n' + Lower(Trim(key));
}

} // namespace

CIniDocument CIniDocument::Parse(std::string_view text)
{
    CIniDocument document;
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
        document.m_byteOrderMark = kUtf8ByteOrderMark;
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        document.m_lines.push_back(ParseLine(std::string(line)));
    }
    document.Reindex();
    return document;
}

std::string CIniDocument::Serialize() const
{
    std::string text = m_byteOrderMark;
    for (const Line& line : m_lines) {
        text += line.text;
        text += "\r\n";
    }
    return text;
}

CIniDocument::Line CIniDocument::ParseLine(std::string text)
{
    Line line;
    line.text = std::move(text);
    std::string_view content = Trim(line.text);
    if (content.empty()) {
        line.kind = LineKind::Blank;
    } else if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (content.front() == '[') {
        line.kind = LineKind::Section;
        size_t close = content.find(']');
        line.name = Trim(content.substr(1, close == npos ? npos : close - 1));
    } else {
        line.kind = LineKind::Key;
        size_t equals = content.find('=');
        line.name = Trim(content.substr(0, equals));
        if (equals != npos) {
            line.value = Trim(content.substr(equals + 1));
        }
    }
    return line;
}

CIniDocument::Line CIniDocument::MakeSectionLine(std::string_view section)
{
    return ParseLine("[" + std::string(Trim(section)) + "]");
}

CIniDocument::Line CIniDocument::MakeKeyLine(std::string_view key, std::string_view value)
{
    Line line;
    line.kind = LineKind::Key;
    line.name = Trim(key);
    line.value = Trim(value);
    line.text = line.name + "=" + std::string(value);
    return line;
}

void CIniDocument::Reindex()
{
    m_sectionIndex.clear();
    m_keyIndex.clear();
    size_t header = npos;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section) {
            auto [position, added] = m_sectionIndex.emplace(Lower(line.name), i);
            // Keys of a repeated section are out of reach: the first wins.
            header = added ? i : npos;
        } else if (line.kind == LineKind::Key && header != npos) {
            m_keyIndex.emplace(KeyIndexName(header, line.name), i);
        }
    }
}

size_t CIniDocument::FindSection(std::string_view section) const
{
    auto found = m_sectionIndex.find(Lower(Trim(section)));
    return found == m_sectionIndex.end() ? npos : found->second;
}

size_t CIniDocument::SectionEnd(size_t header) const
{
    size_t end = header + 1;
    while (end < m_lines.size() && m_lines[end].kind != LineKind::Section) {
        ++end;
    }
    return end;
}

size_t CIniDocument::FindKey(size_t header, std::string_view key) const
{
    auto found = m_keyIndex.find(KeyIndexName(header, key));
    return found == m_keyIndex.end() ? npos : found->second;
}

const std::string* CIniDocument::FindValue(std::string_view section, std::string_view key) const
{
    size_t header = FindSection(section);
    if (header == npos) {
        return nullptr;
    }
    size_t line = FindKey(header, key);
    return line == npos ? nullptr : &m_lines[line].value;
}

bool CIniDocument::HasSection(std::string_view section) const
{
    return FindSection(section) != npos;
}

std::vector<std::string> CIniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind == LineKind::Section) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::vector<std::string> CIniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    size_t header = FindSection(section);
    if (header == npos) {
        return names;
    }
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key) {
            names.push_back(m_lines[i].name);
        }
    }
    return names;
}

std::vector<std::string> CIniDocument::SectionEntries(std::string_view section) const
{
    std::vector<std::string> entries;
    size_t header = FindSection(section);
    if (header == npos) {
        return entries;
    }
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        const Line& line = m_lines[i];
        if (line.kind != LineKind::Key) {
            continue;
        }
        bool hasEquals = Trim(line.text).find('=') != npos;
        entries.push_back(hasEquals ? line.name + "=" + line.value : line.name);
    }
    return entries;
}

void CIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    size_t header = FindSection(section);
    if (header == npos) {
        m_lines.push_back(MakeSectionLine(section));
        m_lines.push_back(MakeKeyLine(key, value));
        Reindex();
        return;
    }
    size_t existing = FindKey(header, key);
    if (existing != npos) {
        // Keep the spelling the file already uses for the key.
        m_lines[existing] = MakeKeyLine(m_lines[existing].name, value);
        return;
    }
    size_t insertAt = header + 1;
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key) {
            insertAt = i + 1;
        }
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), MakeKeyLine(key, value));
    Reindex();
}

bool CIniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    size_t header = FindSection(section);
    if (header == npos || FindKey(header, key) == npos) {
        return false;
    }
    std::string wanted = Lower(Trim(key));
    size_t end = SectionEnd(header);
    auto first = m_lines.begin() + static_cast<std::ptrdiff_t>(header + 1);
    auto last = m_lines.begin() + static_cast<std::ptrdiff_t>(end);
    m_lines.erase(std::remove_if(first, last,
                                 [&](const Line& line) {
                                     return line.kind == LineKind::Key && Lower(line.name) == wanted;
                                 }),
                  last);
    Reindex();
    return true;
}

bool CIniDocument::DeleteSection(std::string_view section)
{
    std::string wanted = Lower(Trim(section));
    bool removed = false;
    for (size_t i = 0; i < m_lines.size();) {
        if (m_lines[i].kind == LineKind::Section && Lower(m_lines[i].name) == wanted) {
            size_t end = SectionEnd(i);
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i),
                          m_lines.begin() + static_cast<std::ptrdiff_t>(end));
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed) {
        Reindex();
    }
    return removed;
}

void CIniDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& entries)
{
    size_t header = FindSection(section);
    if (header == npos) {
        m_lines.push_back(MakeSectionLine(section));
        header = m_lines.size() - 1;
    }
    size_t end = SectionEnd(header);
    // Blank lines that separate this section from the next stay.
    while (end > header + 1 && m_lines[end - 1].kind == LineKind::Blank) {
        --end;
    }
    std::vector<Line> replacement;
    for (const std::string& entry : entries) {
        replacement.push_back(ParseLine(entry));
    }
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header + 1),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(header + 1), replacement.begin(),
                   replacement.end());
    Reindex();
}
