#include "programming/r7/R7CmdArgs.h"

#include "programming/logger/PelkPacketText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace r7args {

namespace {

void PutLowFirst(std::vector<BYTE>& bytes, unsigned long value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

BOOL AllDigits(const std::string& text, int (*isDigit)(int))
{
    if (text.empty())
        return FALSE;
    for (char c : text)
        if (!isDigit(static_cast<unsigned char>(c)))
            return FALSE;
    return TRUE;
}

BOOL ParseHex(const std::string& token, std::vector<BYTE>& bytes)
{
    const std::string digits = token.substr(2);
    if (!AllDigits(digits, std::isxdigit) || digits.size() > 8)
        return FALSE;
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, 16);
    const size_t length = token.size();
    PutLowFirst(bytes, value, length <= 4 ? 1 : length <= 6 ? 2 : length <= 8 ? 3 : 4);
    return TRUE;
}

BOOL ParseFloat(const std::string& number, std::vector<BYTE>& bytes)
{
    if (number.empty())
        return FALSE;
    char* pEnd = nullptr;
    errno = 0;
    const float value = std::strtof(number.c_str(), &pEnd);
    if (*pEnd != '\0' || errno == ERANGE)
        return FALSE;
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutLowFirst(bytes, bits, 4);
    return TRUE;
}

BOOL ParseSized(const std::string& rest, std::vector<BYTE>& bytes)
{
    if (rest.size() < 2 || rest[0] < '1' || rest[0] > '3' || !AllDigits(rest.substr(1), std::isdigit))
        return FALSE;
    const int nBytes = rest[0] - '0';
    errno = 0;
    const unsigned long value = std::strtoul(rest.c_str() + 1, nullptr, 10);
    if (errno == ERANGE || value >= (1ul << (8 * nBytes)))
        return FALSE;
    PutLowFirst(bytes, value, nBytes);
    return TRUE;
}

BOOL ParseToken(const std::string& token, std::vector<BYTE>& bytes)
{
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
        return pelkpacket::AppendQuotedText(token.substr(1, token.size() - 2), bytes) ? TRUE : FALSE;
    if (token.rfind("0x", 0) == 0)
        return ParseHex(token, bytes);
    if (token.rfind("0f", 0) == 0)
        return ParseFloat(token.substr(2), bytes);
    if (token.rfind("0d", 0) == 0)
        return ParseSized(token.substr(2), bytes);
    if (token.size() == 3 && token[0] == '\'' && token[2] == '\'') {
        bytes.push_back(static_cast<BYTE>(token[1]));
        return TRUE;
    }
    if (token == "\\r" || token == "\\n") {
        bytes.push_back(token[1] == 'r' ? 13 : 10);
        return TRUE;
    }
    if (token.size() == 2 && token[0] == '^' && token[1] >= 'A' && token[1] <= '`') {
        bytes.push_back(static_cast<BYTE>(token[1] - 32));
        return TRUE;
    }
    if (!AllDigits(token, std::isdigit) || token.size() > 3)
        return FALSE;
    const unsigned long value = std::strtoul(token.c_str(), nullptr, 10);
    if (value > 0xFF)
        return FALSE;
    bytes.push_back(static_cast<BYTE>(value));
    return TRUE;
}

} // namespace

BOOL ParseArgs(const CString& text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    const std::string line = text.GetString();
    size_t pos = 0;
    while (pos < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[pos]))) {
            ++pos;
            continue;
        }
        size_t end = pos;
        if (line[pos] == '"') {
            // A quoted token runs to the closing quote that no backslash
            // escapes.
            for (end = pos + 1; end < line.size() && line[end] != '"'; ++end)
                if (line[end] == '\\')
                    ++end;
            if (end >= line.size())
                return FALSE;
            ++end;
        } else {
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
                ++end;
        }
        if (!ParseToken(line.substr(pos, end - pos), bytes))
            return FALSE;
        pos = end;
    }
    return TRUE;
}

} // namespace r7args
