#include "programming/adapter/Ax485CommandArg.h"

#include "programming/logger/PelkPacketText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void AppendLittleEndian(std::vector<BYTE>& bytes, unsigned long value, int nWidth)
{
    for (int i = 0; i < nWidth; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The blank-separated tokens; a token that starts with a double quote runs
// to the next one and is marked as quoted (its quotes taken off).
struct ArgToken {
    std::string text;
    bool bQuoted = false;
};

bool SplitTokens(const std::string& text, std::vector<ArgToken>& tokens)
{
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        ArgToken token;
        if (text[at] == '"') {
            // A backslash keeps the next character inside the quotes.
            size_t end = at + 1;
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' && end + 1 < text.size() ? 2 : 1;
            if (end >= text.size())
                return false;
            token.text = text.substr(at + 1, end - at - 1);
            token.bQuoted = true;
            at = end + 1;
        } else {
            const size_t end = text.find_first_of(" \t", at);
            token.text = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end;
        }
        tokens.push_back(token);
    }
    return true;
}

bool AppendToken(const std::string& token, std::vector<BYTE>& bytes)
{
    const size_t length = token.size();
    if (length == 0)
        return false;
    if (length >= 3 && token.compare(0, 2, "0x") == 0) {
        unsigned int value = 0;
        if (std::sscanf(token.c_str(), "0x%x", &value) != 1)
            return false;
        AppendLittleEndian(bytes, value, length <= 4 ? 1 : length <= 6 ? 2 : length <= 8 ? 3 : 4);
        return true;
    }
    if (length >= 3 && token.compare(0, 2, "0f") == 0) {
        float value = 0;
        if (std::sscanf(token.c_str(), "0f%f", &value) != 1)
            return false;
        unsigned int bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AppendLittleEndian(bytes, bits, 4);
        return true;
    }
    if (length >= 4 && token.compare(0, 2, "0d") == 0) {
        const int nWidth = token[2] - '0';
        int value = 0;
        if (nWidth < 1 || nWidth > 3 || std::sscanf(token.c_str() + 3, "%d", &value) != 1)
            return false;
        AppendLittleEndian(bytes, static_cast<unsigned int>(value), nWidth);
        return true;
    }
    if (length == 3 && token[0] == '\'' && token[2] == '\'') {
        bytes.push_back(static_cast<BYTE>(token[1]));
        return true;
    }
    if (token == "\\r" || token == "\\n") {
        bytes.push_back(token[1] == 'r' ? 13 : 10);
        return true;
    }
    if (length == 2 && token[0] == '^' && token[1] >= 'A' && token[1] <= '`') {
        bytes.push_back(static_cast<BYTE>(token[1] - 32));
        return true;
    }
    int value = 0;
    if (std::sscanf(token.c_str(), "%d", &value) != 1)
        return false;
    bytes.push_back(static_cast<BYTE>(value));
    return true;
}

} // namespace

BOOL ParseAx485CommandArg(const CString& text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    std::vector<ArgToken> tokens;
    if (!SplitTokens(text.GetString(), tokens))
        return FALSE;
    for (const ArgToken& token : tokens) {
        const bool bAppended =
            token.bQuoted ? pelkpacket::AppendQuotedText(token.text, bytes) : AppendToken(token.text, bytes);
        if (!bAppended)
            return FALSE;
    }
    return TRUE;
}
