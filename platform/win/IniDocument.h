#pragma once
// One INI file held as its lines, with the lookup and edit rules of the
// Windows profile functions.
//
// Every line of the file is kept as written, so an edit changes only the
// lines it must: comments, blank lines and the order of sections and keys
// survive. Rules:
//   - section and key names compare without regard to (ASCII) case, and the
//     first matching section, and the first matching key in it, wins;
//   - blanks and tabs around names and values are not part of them;
//   - a line starting with ';' is a comment; a line inside a section
//     without '=' is a key with an empty value;
//   - lines before the first section header belong to no section.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CIniDocument {
public:
    // Parses text with LF or CR LF line ends (a leading UTF-8 byte-order
    // mark is kept aside and written back).
    static CIniDocument Parse(std::string_view text);

    // The file text: every line followed by CR LF.
    std::string Serialize() const;

    // The value of key in section, trimmed but with any quotes kept; null
    // when the section or the key is missing.
    const std::string* FindValue(std::string_view section, std::string_view key) const;

    bool HasSection(std::string_view section) const;

    // Every section header's name, in file order.
    std::vector<std::string> SectionNames() const;

    // The key names of the first matching section, in file order.
    std::vector<std::string> KeyNames(std::string_view section) const;

    // The first matching section's keys as "key=value" (a key line without
    // '=' as the bare key), in file order.
    std::vector<std::string> SectionEntries(std::string_view section) const;

    // Replaces the value of an existing key in place, or adds the key at the
    // end of its section, or adds the section with the key at the end of the
    // document. The value is stored verbatim.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // Removes every line of key in the first matching section. False when
    // there was nothing to remove.
    bool DeleteKey(std::string_view section, std::string_view key);

    // Removes every section of that name with all its lines. False when
    // there was none.
    bool DeleteSection(std::string_view section);

    // Makes entries (lines "key=value") the whole content of the section,
    // adding the section at the end when missing. Comments and blank lines
    // inside the old section go with its keys.
    void ReplaceSection(std::string_view section, const std::vector<std::string>& entries);

private:
    enum class LineKind { Blank, Comment, Section, Key };

    struct Line {
        std::string text;
        LineKind kind = LineKind::Blank;
        std::string name;  // section or key name
        std::string value; // key value
    };

    static Line ParseLine(std::string text);
    static Line MakeSectionLine(std::string_view section);
    static Line MakeKeyLine(std::string_view key, std::string_view value);

    // Index of the first header of section, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section whose header is at header.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;
    void Reindex();

    std::string m_byteOrderMark;
    std::vector<Line> m_lines;
    // Lower-cased section name -> index of its first header line.
    std::unordered_map<std::string, size_t> m_sectionIndex;
    // Header index and lower-cased key -> index of the key's first line.
    std::unordered_map<std::string, size_t> m_keyIndex;
};
