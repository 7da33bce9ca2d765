#include "comm/CCommATIPartCounter.h"

#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kLineTimeoutMs = 1100;
// The two reply forms, by the length of the text after "=": the eight
// counts alone, or the channel first.
constexpr size_t kCountsOnlyLength = 41;
constexpr size_t kWithChannelLength = 44;

bool IsAllOf(const std::string& token, int (*pred)(int))
{
    if (token.empty())
        return false;
    for (unsigned char ch : token) {
        if (!pred(ch))
            return false;
    }
    return true;
}

} // namespace

BOOL CCommATIPartCounter::SendCmd(CString& reply, int nChannel)
{
    CString command;
    command.Format("S%02d", nChannel);
    ResetProgressCancel();
    CDebugObj& debug = GetDebugObj();
    for (int attempt = 0; attempt < m_nTries; ++attempt) {
        ClearRxBuffer();
        WriteStringNoWait(command);
        ResetLine();
        const char* line = getLine(kLineTimeoutMs, FALSE);
        debug.DebugStatusPrintf("SEND: %s   |   RECV: %s", command.GetString(), line != nullptr ? line : "");
        if (line != nullptr) {
            reply = line;
            return TRUE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        SleepWithMessages(static_cast<DWORD>(m_nRetryPauseMs));
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

BOOL CCommATIPartCounter::ParseCounts(CDWordArray& counts, const CString& reply, int nChannel)
{
    const std::string text(reply.GetString());
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return FALSE;
    const std::string rest = text.substr(equals + 1);
    if (rest.size() != kCountsOnlyLength && rest.size() != kWithChannelLength)
        return FALSE;
    std::istringstream stream(rest);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;)
        tokens.push_back(token);
    size_t next = 0;
    if (rest.size() == kWithChannelLength) {
        // The channel comes back as it was sent: in decimal. Reading it as
        // hexadecimal would refuse every channel from 10 on.
        if (tokens.empty() || !IsAllOf(tokens[0], isdigit) || std::atoi(tokens[0].c_str()) != nChannel)
            return FALSE;
        next = 1;
    }
    counts.RemoveAll();
    for (int i = 0; i < CountsPerReply; ++i, ++next) {
        if (next >= tokens.size() || !IsAllOf(tokens[next], isxdigit))
            return FALSE;
        counts.Add(static_cast<DWORD>(std::strtoul(tokens[next].c_str(), nullptr, 16)));
    }
    return TRUE;
}

BOOL CCommATIPartCounter::ReadCounts(CDWordArray& counts, int nChannel)
{
    CWaitCursor wait;
    CString reply;
    if (!SendCmd(reply, nChannel))
        return FALSE;
    if (!ParseCounts(counts, reply, nChannel)) {
        GetDebugObj().StatusPrintf("%s", "Fail parsing parameter IDs.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommATIPartCounter::IsPresent()
{
    CWaitCursor wait;
    CString reply;
    return SendCmd(reply, 0);
}
