// Texts of the client/server message protocol.

#include "project/ClientServerProtocol.h"

#include "project/CServerDataBoard.h"

#include "core/CTimeStampData.h"
#include "core/FloatBits.h"
#include "platform/afx/Utf16Text.h"

#include <cstdio>
#include <cstring>

namespace clientserver {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUnit(std::vector<char>& out, unsigned nUnit)
{
    out.push_back(static_cast<char>(nUnit & 0xFF));
    out.push_back(static_cast<char>(nUnit >> 8));
}

// The next character of UTF-8 text at i (advanced); a byte that starts no
// well-formed sequence is U+FFFD and one byte long.
char32_t NextUtf8(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int nMore = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        nMore = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        nMore = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        nMore = 3;
        c = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<std::size_t>(nMore) >= text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= nMore; ++k) {
        if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[nMore] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(nMore) + 1;
    return c;
}

bool ScanHexField(const std::string& field, DWORD& value)
{
    unsigned int scanned = 0;
    if (std::sscanf(field.c_str(), "0x%08X", &scanned) != 1)
        return false;
    value = scanned;
    return true;
}

} // namespace

bool IsUtf16Body(const char* body, std::size_t nLength)
{
    return nLength >= 2 && static_cast<unsigned char>(body[0]) == 0xFF && static_cast<unsigned char>(body[1]) == 0xFE;
}

std::string BodyToText(const char* body, std::size_t nLength)
{
    if (!IsUtf16Body(body, nLength)) {
        const void* pNul = std::memchr(body, 0, nLength);
        return std::string(body, pNul != nullptr ? static_cast<const char*>(pNul) - body : nLength);
    }
    // The text runs from after the byte-order mark to its first zero unit;
    // an odd last byte is no unit and is dropped.
    std::size_t nEnd = 2;
    while (nEnd + 1 < nLength && (body[nEnd] != 0 || body[nEnd + 1] != 0))
        nEnd += 2;
    return Utf16LeToUtf8(body + 2, nEnd - 2);
}

std::vector<char> TextToBody(const std::string& text, bool bUtf16)
{
    std::vector<char> body;
    if (!bUtf16) {
        body.assign(text.begin(), text.end());
        body.push_back('\0');
        return body;
    }
    body.reserve(2 * text.size() + 4);
    body.push_back(static_cast<char>(0xFF));
    body.push_back(static_cast<char>(0xFE));
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextUtf8(text, i);
        if (c >= 0x10000) {
            AppendUnit(body, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnit(body, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            AppendUnit(body, static_cast<unsigned>(c));
        }
    }
    AppendUnit(body, 0);
    return body;
}

RequestAnswer AnswerRequest(const std::string& request, std::string& tagOut)
{
    RequestAnswer answer;
    tagOut = request.substr(0, kTagLength);
    const std::string command = request.size() > kTagLength ? request.substr(kTagLength) : std::string();
    if (command.empty())
        return answer;
    if (command == "QUIT") {
        answer.bQuit = true;
        return answer;
    }
    answer.bReply = true;
    if (command == "PING") {
        answer.strReply = "OK:" + command;
        return answer;
    }
    if (command.compare(0, 5, "DATA ") != 0) {
        answer.strReply = "BAD CMD: " + command;
        return answer;
    }
    unsigned int nDevType = 0;
    int nDeviceID = 0;
    if (std::sscanf(command.c_str(), "DATA FROM DEVTYPE=0x%08X;UNIQUEID=%d", &nDevType, &nDeviceID) != 2) {
        answer.strReply = "ERR:BAD ARG:" + command;
        return answer;
    }
    answer.strReply = CServerDataBoard::Get().Answer(nDevType, nDeviceID);
    return answer;
}

std::string FormatDataText(const std::vector<CTimeStampData>& samples)
{
    char field[48];
    std::snprintf(field, sizeof(field), "NUMPARM=%d", static_cast<int>(samples.size()));
    std::string text = field;
    for (const CTimeStampData& sample : samples) {
        std::snprintf(field, sizeof(field), ";0x%08X;0x%08X;0x%08X", static_cast<unsigned>(sample.GetTime().GetTime()),
                      static_cast<unsigned>(sample.GetStatus()),
                      static_cast<unsigned>(BitsOfFloat(static_cast<float>(sample.GetValue()))));
        text += field;
    }
    return text + "\r\n";
}

int ParseDataReply(const std::string& reply, CTimeStampData* pSamples, int nCapacity, int& nCount)
{
    if (reply.compare(0, 3, "OK:") != 0)
        return kReplyNotOK;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = reply.find(';', start);
        fields.push_back(reply.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (std::sscanf(fields[0].c_str(), "OK:NUMPARM=%d", &nCount) != 1 || nCount < 0)
        return kReplyNotOK;
    if (nCount > nCapacity)
        return kReplyTooMany;
    for (int i = 0; i < nCount; ++i) {
        const std::size_t first = 1 + 3 * static_cast<std::size_t>(i);
        DWORD time = 0;
        DWORD status = 0;
        DWORD value = 0;
        if (first + 2 >= fields.size() || !ScanHexField(fields[first], time) || !ScanHexField(fields[first + 1], status) ||
            !ScanHexField(fields[first + 2], value))
            return kReplyBadField;
        CTimeStampData& sample = pSamples[i];
        sample.SetValue(static_cast<double>(FloatOfBits(value)));
        sample.SetTime(CTime(static_cast<__time64_t>(static_cast<LONG>(time))));
        sample.SetStatus(status);
    }
    return kReplyOK;
}

} // namespace clientserver
