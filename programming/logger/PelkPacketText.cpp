#include "programming/logger/PelkPacketText.h"

#include "comm/CPelkPacket.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pelkpacket {

namespace {

constexpr int kMaxTokenChars = 128;
constexpr int kBytesPerLine = 16;

bool AllOf(const char* p, int (*test)(int))
{
    if (*p == '\0')
        return false;
    for (; *p != '\0'; ++p)
        if (!test(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

bool ParseDecimal(const char* p, long& value)
{
    char* pEnd = nullptr;
    value = std::strtol(p, &pEnd, 10);
    return pEnd != p && *pEnd == '\0';
}

// The tokens of the text: blank-separated words, or double-quoted texts
// (quoted = true) whose backslash escapes are kept for the caller.
struct Token {
    std::string text;
    bool quoted = false;
};

bool SplitTokens(const std::string& text, std::vector<Token>& tokens)
{
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        Token token;
        if (text[i] == '"') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"') {
                if (text[end] == '\\' && end + 1 < text.size())
                    ++end;
                ++end;
            }
            if (end >= text.size())
                return false;
            token.text = text.substr(i + 1, end - i - 1);
            token.quoted = true;
            i = end + 1;
        } else {
            const size_t end = text.find(' ', i);
            token.text = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        if (token.text.size() > static_cast<size_t>(kMaxTokenChars))
            return false;
        tokens.push_back(token);
    }
    return true;
}

} // namespace

CString HexBytes(const BYTE* pBytes, int nCount)
{
    CString text;
    for (int i = 0; i < nCount; ++i)
        text.AppendFormat("%02x ", static_cast<unsigned>(pBytes[i]));
    return text;
}

CString KeptFrameText(const BYTE* pKept)
{
    if (pKept == nullptr)
        return "<NULL>";
    if (pKept[0] == 0)
        return "<Empty>";
    return HexBytes(pKept + 1, pKept[0]);
}

BOOL ParseArgToken(const CString& token, DWORD& value, int& nBytes)
{
    nBytes = 1;
    const char* p = token.GetString();
    const int nLength = token.GetLength();
    if (nLength == 0)
        return FALSE;
    if (nLength > 2 && std::strncmp(p, "0x", 2) == 0) {
        if (!AllOf(p + 2, std::isxdigit) || nLength > 10)
            return FALSE;
        value = static_cast<DWORD>(std::strtoul(p + 2, nullptr, 16));
        nBytes = nLength <= 4 ? 1 : nLength <= 6 ? 2 : nLength <= 8 ? 3 : 4;
        return TRUE;
    }
    if (nLength > 2 && std::strncmp(p, "0f", 2) == 0) {
        char* pEnd = nullptr;
        const float fValue = std::strtof(p + 2, &pEnd);
        if (pEnd == p + 2 || *pEnd != '\0')
            return FALSE;
        std::memcpy(&value, &fValue, 4);
        nBytes = 4;
        return TRUE;
    }
    if (nLength > 3 && std::strncmp(p, "0d", 2) == 0) {
        if (p[2] < '1' || p[2] > '4')
            return FALSE;
        long nValue = 0;
        if (!ParseDecimal(p + 3, nValue))
            return FALSE;
        value = static_cast<DWORD>(nValue);
        nBytes = p[2] - '0';
        return TRUE;
    }
    if (nLength == 3 && p[0] == '\'' && p[2] == '\'') {
        value = static_cast<BYTE>(p[1]);
        return TRUE;
    }
    if (token == "\\r" || token == "\\n") {
        value = p[1] == 'r' ? 13 : 10;
        return TRUE;
    }
    if (nLength == 2 && p[0] == '^' && p[1] >= 'A' && p[1] <= '`') {
        value = static_cast<DWORD>(p[1] - 32);
        return TRUE;
    }
    long nValue = 0;
    if (!ParseDecimal(p, nValue))
        return FALSE;
    value = static_cast<DWORD>(nValue);
    return TRUE;
}

BOOL ParseArgBytes(const CString& text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CString trimmed = text;
    trimmed.Trim();
    std::vector<Token> tokens;
    if (!SplitTokens(trimmed.GetString(), tokens))
        return FALSE;
    for (const Token& token : tokens) {
        if (token.quoted) {
            if (!AppendQuotedText(token.text, bytes))
                return FALSE;
            continue;
        }
        DWORD value = 0;
        int nBytes = 1;
        if (!ParseArgToken(token.text.c_str(), value, nBytes))
            return FALSE;
        for (int i = 0; i < nBytes; ++i)
            bytes.push_back(static_cast<BYTE>((value >> (8 * i)) & 0xFF));
    }
    return bytes.size() <= static_cast<size_t>(CPelkPacket::MaxArgs) ? TRUE : FALSE;
}

CString ErrorText(const CPelkPacket& packet, BOOL bNakCodes)
{
    CString text;
    switch (packet.GetLastError()) {
    case 1:
        return "Fail sending CMD";
    case 2:
        return "Fail Checksum";
    case 3:
        if (bNakCodes && packet.GetRespArgLen() == 2) {
            const int nCode = packet.GetRespArg(0) | (packet.GetRespArg(1) << 8);
            text.Format("NAK: ECode = %d (0x%04x)", nCode, nCode);
            return text;
        }
        if (bNakCodes && packet.GetRespArgLen() == 4) {
            const int nCode = packet.GetRespArg(0) | (packet.GetRespArg(1) << 8);
            const int nCodeEx = packet.GetRespArg(2) | (packet.GetRespArg(3) << 8);
            text.Format("NAK: ECode = %d (0x%04x); ECodeEx = %d (0x%04x)", nCode, nCode, nCodeEx, nCodeEx);
            return text;
        }
        return "NAK";
    case 5:
        return "Unknown ECODE";
    default:
        return "???";
    }
}

CString CommandResult(const CPelkPacket& packet)
{
    CString text = packet.IsAck() ? "ACK:\r\n" : "???:\r\n";
    for (int i = 0; i < packet.GetRespArgLen(); ++i) {
        if (i > 0 && i % kBytesPerLine == 0)
            text += "\r\n";
        text.AppendFormat("%02x ", static_cast<unsigned>(packet.GetRespArg(i)));
    }
    return text;
}

CString SdiResult(const CPelkPacket& packet)
{
    CString text = packet.IsAck() ? "ACK:\r\n" : "???:\r\n";
    for (int i = 0; i < packet.GetRespArgLen(); ++i) {
        const BYTE byte = packet.GetRespArg(i);
        if (byte == '\r')
            text += "<CR>";
        else if (byte == '\n')
            text += "<LF>";
        else
            text.AppendFormat("%c", static_cast<char>(byte));
    }
    return text;
}

bool AppendQuotedText(const std::string& text, std::vector<BYTE>& bytes)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\\') {
            if (++i >= text.size())
                return false;
            ch = text[i] == 'n' ? '\n' : text[i] == 'r' ? '\r' : text[i];
        }
        bytes.push_back(static_cast<BYTE>(ch));
    }
    return true;
}

} // namespace pelkpacket
