#include "protocols/CCommKeywordClient.h"

#include "comm/CCommQuorix.h"
#include "comm/CCommTiming.h"
#include "comm/CCommTimingTable.h"
#include "comm/XferCodes.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

IMPLEMENT_DYNAMIC(CCommKeywordClient, CCommKorvane)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kKeywordTimingMaximum = 1;
constexpr int kIdentityKey = CCommQuorix::CMD_ID;
// The peer's accepting reply holds this; what follows "OK: " is the text.
constexpr LPCTSTR kAcceptedMark = "OK:";
constexpr int kAcceptedPrefixLength = 4;
// A reply still arriving at the quiet time-out may run this much longer;
// a peer that trickles bytes without ending its line cannot hold the wait.
constexpr DWORD kReplyAllowanceMs = 3000;
constexpr DWORD kPollSliceMs = 50;
// A run of CAN bytes: XMODEM senders give up on two in a row; more of them
// survive a byte lost on the line.
constexpr BYTE kCan = 0x18;
constexpr int kCancelCount = 8;
constexpr DWORD kCancelWriteMs = 1000;
constexpr BYTE kCarriageReturn = 0x0D;
// A sender of this program drains its line until it has been quiet for
// half a second after a cancel; the client waits for twice that.
constexpr DWORD kPeerSettleQuietMs = 1000;
constexpr DWORD kPeerSettleLimitMs = 5000;

BOOL IsSeparator(char c)
{
    return c == '\\' || c == '/' ? TRUE : FALSE;
}

} // namespace

CCommKeywordClient::CCommKeywordClient(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommKeywordClient::~CCommKeywordClient()
{
    // The link goes with the object, however many opens are outstanding.
    while (IsOpen() && Close() != 0) {
    }
}

void CCommKeywordClient::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_SENTEX, kKeywordTimingMaximum);
}

DWORD CCommKeywordClient::ReplyTimeoutMs() const
{
    return static_cast<DWORD>(std::max(GetTimingValue(CCommTiming::LONG_TIMEOUT_1), 0));
}

const char* CCommKeywordClient::ReadReplyLine(DWORD nTimeoutMs)
{
    // The quiet time-out starts again with every byte, as a reply that is
    // still arriving is not late; the overall limit keeps a peer that
    // trickles bytes without ending its line from holding the wait.
    CTickTimer quiet(nTimeoutMs);
    CTickTimer overall(nTimeoutMs + kReplyAllowanceMs);
    const char* line = getLineNoWait();
    while (line == nullptr && !quiet.IsExpired() && !overall.IsExpired()) {
        if (IsUserCancelled())
            return nullptr;
        const int nBefore = GetLineLength();
        if (WaitRxByte(std::min(kPollSliceMs, quiet.GetRemaining())) < 0)
            return nullptr;
        line = getLineNoWait();
        if (GetLineLength() != nBefore)
            quiet.Restart();
    }
    if (line != nullptr) {
        if (static_cast<int>(std::strlen(line)) < LineBufferSize)
            return line;
        // The line buffer filled before the line ended: the rest of that
        // line is no reply of its own and must not answer the next request.
        m_partial = line;
        DropRestOfLine(quiet, overall);
        return m_partial;
    }
    if (GetLineLength() == 0)
        return nullptr;
    GetDebugObj().DiagPrintf("***getLine(): partial timeout on '%ldms'.\r\n", static_cast<long>(nTimeoutMs));
    m_partial = CString(GetLineBuffer(), GetLineLength());
    ResetLine();
    return m_partial;
}

void CCommKeywordClient::DropRestOfLine(CTickTimer& quiet, CTickTimer& overall)
{
    while (!quiet.IsExpired() && !overall.IsExpired() && !IsUserCancelled()) {
        const int nBefore = GetLineLength();
        if (WaitRxByte(std::min(kPollSliceMs, quiet.GetRemaining())) < 0)
            break;
        const char* piece = getLineNoWait();
        if (piece != nullptr && static_cast<int>(std::strlen(piece)) < LineBufferSize)
            break;
        if (piece != nullptr || GetLineLength() != nBefore)
            quiet.Restart();
    }
    ResetLine();
}

int CCommKeywordClient::Request(int nKey, CString& reply)
{
    CDebugObj& debug = GetDebugObj();
    const LPCTSTR keyword = LookupRemoteCommand(nKey);
    if (keyword == nullptr) {
        debug.DiagLine("Cmd missing from table.");
        return REQUEST_NO_KEYWORD;
    }
    ClearRxBuffer();
    ResetLine();
    CString request = keyword;
    request += "\r";
    WriteStringNoWait(request);
    const char* line = ReadReplyLine(ReplyTimeoutMs());
    debug.DiagPrintf("Sending: '%s<cr>'\r\n", keyword);
    if (line == nullptr)
        return REQUEST_NO_REPLY;
    reply = line;
    return REQUEST_REPLY;
}

BOOL CCommKeywordClient::IsAccepted(const CString& reply)
{
    return reply.Find(kAcceptedMark) >= 0 && reply.GetLength() < LineBufferSize ? TRUE : FALSE;
}

BOOL CCommKeywordClient::RdIdentity(CString& id)
{
    CDebugObj& debug = GetDebugObj();
    CString reply;
    const int nResult = Request(kIdentityKey, reply);
    if (nResult == REQUEST_NO_KEYWORD)
        return FALSE;
    if (nResult == REQUEST_NO_REPLY) {
        debug.DiagLine("Timeout!");
        return FALSE;
    }
    debug.DiagLine(reply);
    if (!IsAccepted(reply)) {
        debug.DiagLine("Unrecognized response.");
        return FALSE;
    }
    id = reply.Mid(std::min(kAcceptedPrefixLength, reply.GetLength()));
    return TRUE;
}

BOOL CCommKeywordClient::RequestUpload(int nKey, LPCTSTR timeoutText, CString& reply)
{
    CDebugObj& debug = GetDebugObj();
    const int nResult = Request(nKey, reply);
    if (nResult == REQUEST_NO_KEYWORD)
        return FALSE;
    if (nResult == REQUEST_NO_REPLY) {
        debug.DiagLine(timeoutText);
        return FALSE;
    }
    if (!IsAccepted(reply)) {
        debug.DiagLine(reply);
        return FALSE;
    }
    return TRUE;
}

int CCommKeywordClient::ReceiveFile(LPCTSTR localPath)
{
    const int nResult = XmodemRecvFile(localPath, FALSE);
    // A transfer that failed on the line ended with a run of CAN bytes,
    // which the peer reads as the start of its next command line.
    if (nResult != 1 && nResult != XFER_NOT_AVAILABLE)
        EndPeerLine();
    return nResult;
}

void CCommKeywordClient::CancelSender()
{
    const BYTE cancel[kCancelCount] = {kCan, kCan, kCan, kCan, kCan, kCan, kCan, kCan};
    WriteBuffer(cancel, kCancelCount, kCancelWriteMs);
    EndPeerLine();
}

void CCommKeywordClient::EndPeerLine()
{
    // A cancelled sender drops what it reads until its line has been quiet
    // for a while: a request sent before that would be lost. So the client
    // stays silent (dropping what the peer still sends) until the line is
    // quiet, then ends the line of stray bytes the peer may hold; the peer
    // takes it as an unknown or empty line and answers nothing.
    CTickTimer quiet(kPeerSettleQuietMs);
    CTickTimer limit(kPeerSettleLimitMs);
    while (!quiet.IsExpired() && !limit.IsExpired() && !IsUserCancelled()) {
        const int nWaiting = WaitRxByte(std::min(kPollSliceMs, quiet.GetRemaining()));
        if (nWaiting < 0)
            break;
        if (nWaiting > 0) {
            ClearRxBuffer();
            quiet.Restart();
        }
    }
    ResetLine();
    WriteCharNoWait(kCarriageReturn);
}

BOOL CCommKeywordClient::PlainRemoteFileName(const CString& remotePath, CString& name)
{
    // Peers on Windows name the file with backslashes, peers here with
    // slashes: the name is what follows the last of either.
    const std::string path = remotePath.GetString();
    const auto last = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    const std::string plain(last.base(), path.end());
    const bool bDriveRelative = plain.size() >= 2 && std::isalpha(static_cast<unsigned char>(plain[0])) && plain[1] == ':';
    if (plain.empty() || plain == "." || plain == ".." || bDriveRelative)
        return FALSE;
    name = plain.c_str();
    return TRUE;
}
