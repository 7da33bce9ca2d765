#include "services/SendSMSHttpRequest.h"

#include "comm/InetTransfer.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "services/CURLEncode.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kStatusKey = "STATUSCODE=";
constexpr const char* kTimestampKey = "TIMESTAMP=";
// Each reply line is looked at and shown as this many characters.
constexpr std::size_t kMaxSmsLineChars = 128;
// A gateway reply is a few short lines; more than this is not kept.
constexpr std::size_t kMaxSmsReplyBytes = 65536;
// The pauses the sender makes between its steps, pumping messages.
constexpr DWORD kSmsStepPauseMs = 500;

inet::TransferLimits& SmsTransferLimits()
{
    static inet::TransferLimits limits;
    return limits;
}

// The reply as lines of at most kMaxSmsLineChars, each shown on the
// diagnostic output as it is taken.
class ReplyLines {
public:
    explicit ReplyLines(const CString& reply) : m_text(reply.GetString(), reply.GetLength()) {}

    bool Next(std::string& line)
    {
        if (m_pos >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string::npos)
            end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxSmsLineChars)
            line.resize(kMaxSmsLineChars);
        GetDebugObj().DiagLine(line.c_str());
        return true;
    }

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

// The code of a status line that begins with the key and a whole number;
// false for any other line.
bool ParseStatusLine(const std::string& line, long& code)
{
    if (line.rfind(kStatusKey, 0) != 0)
        return false;
    const char* digits = line.c_str() + std::char_traits<char>::length(kStatusKey);
    char* end = nullptr;
    errno = 0;
    code = std::strtol(digits, &end, 10);
    return end != digits && errno != ERANGE;
}

// The URL pattern with its first "%s" replaced by the phone numbers and its
// second by the text, "%%" by "%". Both values come escaped: a "+" of an
// international number would otherwise reach the gateway as a space. Any other "%" stays as it is: the
// pattern is a URL and may hold escapes of its own.
CString FillUrlPattern(const CString& pattern, const CString& phones, const CString& text)
{
    const std::string in = pattern.GetString();
    const std::string values[] = {phones.GetString(), text.GetString()};
    std::string out;
    int filled = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 1 < in.size() && in[i + 1] == 's' && filled < 2) {
            out += values[filled++];
            ++i;
        } else if (in[i] == '%' && i + 1 < in.size() && in[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += in[i];
        }
    }
    return CString(out.c_str());
}

} // namespace

BOOL InternetConnectIfAutodial()
{
    return TRUE;
}

BOOL InternetHangupIfAutodial()
{
    return TRUE;
}

BOOL ReadSMSGatewayReply(const CString& reply)
{
    ReplyLines lines(reply);
    std::string line;
    // The status line is the first that begins with the key: a key after
    // other text is a word of the gateway's, not its verdict.
    bool found = false;
    while (!found && lines.Next(line))
        found = line.rfind(kStatusKey, 0) == 0;
    if (!found)
        return FALSE;
    long code = -1;
    const BOOL bSent = ParseStatusLine(line, code) && code >= 0 && code < 400;
    while (line.find(kTimestampKey) == std::string::npos && lines.Next(line)) {
    }
    return bSent;
}

BOOL SendSMSHttpRequest(LPCTSTR phoneNumbers, LPCTSTR message)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagText("Connecting to the internet...");
    SleepWithMessages(kSmsStepPauseMs);
    if (!InternetConnectIfAutodial()) {
        debug.DiagLine("Fail connecting to the internet.");
        return FALSE;
    }
    const CURLEncode encoder;
    CString url = FillUrlPattern(GetAppProfile().m_strSMSURLFmt, encoder.EncodeString(phoneNumbers),
                                 encoder.EncodeString(message));
    url += CTime::GetCurrentTime().Format("&korvane=%D%H%M%S");

    debug.DiagText("Sending SMS http request...");
    SleepWithMessages(kSmsStepPauseMs);
    debug.DiagLine("Begin SMS http request...");
    std::string body;
    bool bReplyFull = false;
    const inet::HttpOutcome outcome = inet::HttpGet(
        url.GetString(),
        [&body, &bReplyFull](const char* data, std::size_t size) {
            body.append(data, std::min(size, kMaxSmsReplyBytes - body.size()));
            // The rest is left unread: a gateway that keeps sending would
            // otherwise hold the alarm for as long as it likes.
            bReplyFull = body.size() == kMaxSmsReplyBytes;
            return !bReplyFull;
        },
        {}, SmsTransferLimits());
    debug.DiagLine("End SMS http request...");

    BOOL bResult = FALSE;
    const bool bRead = outcome.status == inet::HttpStatus::Done ||
                       (outcome.status == inet::HttpStatus::Cancelled && bReplyFull);
    if (!bRead) {
        // The transfer's own words; they never hold the URL's query.
        const CString error = outcome.errorText.substr(0, 1024).c_str();
        debug.DiagLine(error);
        GetLogFile().Log(error + "\n");
        debug.DiagLine("Fail sending SMS http request.");
    } else {
        debug.DiagText("Waiting for response from the web.");
        SleepWithMessages(kSmsStepPauseMs);
        bResult = ReadSMSGatewayReply(CString(body.data(), static_cast<int>(body.size())));
    }
    InternetHangupIfAutodial();
    return bResult;
}

void SetSmsTransferLimits(const inet::TransferLimits& limits)
{
    SmsTransferLimits() = limits;
}
