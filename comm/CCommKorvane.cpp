#include "comm/CCommKorvane.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/KorvaneSettings.h"
#include "comm/PelkErrors.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/SleepWithMessages.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CCommKorvane, CCommCellModem)

namespace {

// The receiver checks for a byte at least this often while a reply is
// awaited.
constexpr DWORD kReplyPollMs = 10;

} // namespace

CCommKorvane::CCommKorvane(void* pOwner)
    : CCommCellModem(pOwner)
    , m_nHostAddress(GetKorvaneSettings().GetHostAddress())
{
    m_packet.Init();
}

CCommKorvane::~CCommKorvane() = default;

// ---------------------------------------------------------------- transaction

void CCommKorvane::PrepPacket(CPelkPacket& packet, int nDestination)
{
    BYTE* request = packet.GetRequest();
    request[CPelkPacket::POS_DEST] = static_cast<BYTE>(nDestination);
    request[CPelkPacket::POS_SRC] = static_cast<BYTE>(m_nHostAddress);
    request[CPelkPacket::POS_SEQ] = m_nSequence++;
    packet.Finalize();
}

BOOL CCommKorvane::CheckRequest(CPelkPacket& packet)
{
    if (!packet.IsRequestRefused())
        return TRUE;
    GetDebugObj().DiagPrintf("Command %u refused: %d argument bytes do not fit the frame (at most %d).\r\n",
                       static_cast<unsigned>(packet.GetRequest()[CPelkPacket::POS_CODE]), packet.GetRefusedCount(),
                       CPelkPacket::MaxArgs);
    packet.SetLastError(PELK_ERR_REQUEST_TOO_LONG);
    return FALSE;
}

DWORD CCommKorvane::StartTimeout(const CPelkPacket& packet) const
{
    int nTimeout = packet.GetTimeout() != 0 ? packet.GetTimeout() : m_timing.GetValue(CCommTiming::RESPONSE_START_TIMEOUT);
    return nTimeout > 0 ? static_cast<DWORD>(nTimeout) : 1;
}

DWORD CCommKorvane::CharTimeout() const
{
    int nTimeout = m_timing.GetValue(CCommTiming::RX_CHAR_TIMEOUT);
    return nTimeout > 0 ? static_cast<DWORD>(nTimeout) : 1;
}

BOOL CCommKorvane::WaitForReplyByte(CTickTimer& timer)
{
    DWORD nLeft = timer.GetRemaining();
    if (nLeft == 0)
        return TRUE;
    return WaitRxByte(std::min(kReplyPollMs, nLeft)) >= 0 ? TRUE : FALSE;
}

int CCommKorvane::GetPacketTries() const
{
    return m_nPacketTries > 0 ? m_nPacketTries : GetKorvaneSettings().GetNumPelkTries();
}

BOOL CCommKorvane::SendPacket(CPelkPacket& packet)
{
    const int nTries = GetPacketTries();
    ResetProgressCancel();
    BOOL bReceived = FALSE;
    for (int nTry = 0; nTry < nTries && !bReceived; ++nTry) {
        // Only a failed try can have left a reply on its way.
        if (nTry == 0)
            ClearRxBuffer();
        else
            DrainRxUntilQuiet();
        WriteBuffer(packet.GetRequest(), packet.GetRequestLength(), 0);
        ResetLine();
        bReceived = RecvResponse(packet);
        if (bReceived || nTry == nTries - 1)
            break;
        // A cancel, or a device that hung up: another try cannot be answered.
        if (IsUserCancelled() || IsLinkLost())
            break;
        GetDebugObj().DiagLine("RETRY!");
        if (SleepWithMessages(static_cast<DWORD>(std::max(0, m_timing.GetValue(CCommTiming::RETRY_PAUSE)))) == 0)
            break;
    }
    return bReceived;
}

BOOL CCommKorvane::RecvResponse(CPelkPacket& packet)
{
    const DWORD nCharTimeout = CharTimeout();
    const BYTE host = packet.GetRequest()[CPelkPacket::POS_SRC];
    const BYTE sent = packet.GetRequest()[CPelkPacket::POS_SEQ];
    BYTE* response = packet.GetResponse();
    CTickTimer timer(StartTimeout(packet));
    int nStage = 1;
    for (;;) {
        const BYTE* got = getBytesNoWait(1);
        if (got == nullptr) {
            if (timer.IsExpired())
                return FALSE;
            // A cancel in the progress window ends the reception.
            if (IsUserCancelled())
                return FALSE;
            if (!WaitForReplyByte(timer))
                return FALSE;
            continue;
        }
        const BYTE byte = got[0];
        switch (nStage) {
        case 1:
            if (byte != CPelkPacket::Sync)
                continue;
            response[CPelkPacket::POS_SYNC] = byte;
            break;
        case 2:
            if (byte != host) {
                GetDebugObj().DiagPrintf("Unmatched ADDR: host %u;rcv %u\r\n", static_cast<unsigned>(host),
                                   static_cast<unsigned>(byte));
                nStage = 1;
                continue;
            }
            response[CPelkPacket::POS_DEST] = byte;
            break;
        case 3:
            response[CPelkPacket::POS_SRC] = byte;
            break;
        case 4:
            if (byte != static_cast<BYTE>(sent + 1)) {
                GetDebugObj().DiagPrintf("Unmatched SEQ: snd %u;rcv %u\r\n", static_cast<unsigned>(sent),
                                   static_cast<unsigned>(byte));
                nStage = 1;
                continue;
            }
            response[CPelkPacket::POS_SEQ] = byte;
            break;
        case 5:
            response[CPelkPacket::POS_CODE] = byte;
            break;
        case 6: {
            response[CPelkPacket::POS_COUNT] = byte;
            const int nRest = byte + 1;
            const BYTE* rest = getBytes(nRest, nCharTimeout);
            if (rest == nullptr)
                return FALSE;
            std::copy(rest, rest + nRest, &response[CPelkPacket::POS_ARGS]);
            packet.SetResponseLength(byte + CPelkPacket::HeaderSize + 1);
            return TRUE;
        }
        default:
            return FALSE;
        }
        ++nStage;
        timer.Start(nCharTimeout);
    }
}

BOOL CCommKorvane::ExecCmd(CPelkPacket& packet)
{
    if (!CheckRequest(packet))
        return FALSE;
    packet.SetLastError(PELK_ERR_NONE);
    GetDebugObj().DiagPrintf("%d:", static_cast<int>(packet.GetRequest()[CPelkPacket::POS_DEST]));
    if (!SendPacket(packet)) {
        GetDebugObj().DiagLine("Fail sending CMD");
        packet.SetLastError(PELK_ERR_NO_RESPONSE);
        return FALSE;
    }
    if (!packet.VerifyRespChecksum()) {
        GetDebugObj().DiagLine("Fail Checksum");
        packet.SetLastError(PELK_ERR_CHECKSUM);
        return FALSE;
    }
    if (packet.IsAck()) {
        GetDebugObj().DiagLine("ACK");
        return TRUE;
    }
    if (packet.IsNak()) {
        GetDebugObj().DiagLine("NAK");
        packet.SetLastError(PELK_ERR_NAK);
        return FALSE;
    }
    GetDebugObj().DiagLine("Unknown ECODE");
    packet.SetLastError(PELK_ERR_UNKNOWN_CODE);
    return FALSE;
}

BOOL CCommKorvane::SendCmdNoAck(CPelkPacket& packet)
{
    if (!CheckRequest(packet))
        return FALSE;
    packet.SetLastError(PELK_ERR_NONE);
    ClearRxBuffer();
    WriteBuffer(packet.GetRequest(), packet.GetRequestLength(), 0);
    GetDebugObj().DiagPrintf("%d: [UNACK]\r\n", static_cast<int>(packet.GetRequest()[CPelkPacket::POS_DEST]));
    return TRUE;
}

BOOL CCommKorvane::Transact(CPelkPacket& packet)
{
    if (!CheckRequest(packet))
        return FALSE;
    if (!HasRouteHop())
        return ExecCmd(packet);
    // The whole inner frame travels as the pass-through's arguments.
    if (packet.GetRequestLength() > CPelkPacket::MaxArgs) {
        GetDebugObj().DiagPrintf("Command %u refused: a %d-byte frame does not fit a pass-through (at most %d).\r\n",
                           static_cast<unsigned>(packet.GetRequest()[CPelkPacket::POS_CODE]),
                           packet.GetRequestLength(), CPelkPacket::MaxArgs);
        packet.SetLastError(PELK_ERR_REQUEST_TOO_LONG);
        return FALSE;
    }
    if (m_nRelayAddr < 0) {
        GetDebugObj().DiagLine("No relay logger is open for the route.");
        packet.SetLastError(PELK_ERR_NO_RESPONSE);
        return FALSE;
    }
    if (!SendPassThru(m_nRelayAddr, packet.GetRequest(), packet.GetRequestLength(), packet.GetTimeout())
        || IsUserCancelled()) {
        packet.SetLastError(PELK_ERR_NO_RESPONSE);
        return FALSE;
    }
    return RecvPassThruResp(packet);
}

BOOL CCommKorvane::SendPassThru(int nRelayAddress, const BYTE* pFrame, int nLength, int nTimeoutMs)
{
    CPelkPacket relay;
    const BOOL bUnacknowledged = GetKorvaneSettings().IsUseUnACKBuffer7310Cmd();
    relay.SetCmd(bUnacknowledged ? PELK_CMD_PASSTHRU_UNACK : PELK_CMD_PASSTHRU_ACK);
    relay.SetArgs(pFrame, nLength);
    if (nTimeoutMs > 0)
        relay.SetTimeout(nTimeoutMs);
    PrepPacket(relay, nRelayAddress);
    return bUnacknowledged ? SendCmdNoAck(relay) : ExecCmd(relay);
}

BOOL CCommKorvane::RecvPassThruBody(CPelkPacket& packet)
{
    const DWORD nStartTimeout = StartTimeout(packet);
    ResetLine();
    CTickTimer timer(nStartTimeout);
    for (;;) {
        const BYTE* got = getBytesNoWait(1);
        if (got != nullptr) {
            if (got[0] == CPelkPacket::Sync)
                break;
            continue;
        }
        if (IsUserCancelled())
            return FALSE;
        if (timer.IsExpired()) {
            GetDebugObj().DiagPrintf("Timeout on %ld msec\r\n", static_cast<long>(nStartTimeout));
            return FALSE;
        }
        if (!WaitForReplyByte(timer))
            return FALSE;
    }
    GetDebugObj().DiagLine("Got delimiter");
    BYTE* response = packet.GetResponse();
    response[CPelkPacket::POS_SYNC] = CPelkPacket::Sync;
    const BYTE* header = getBytes(CPelkPacket::HeaderSize - 1, CharTimeout());
    if (header == nullptr)
        return FALSE;
    std::copy(header, header + CPelkPacket::HeaderSize - 1, &response[CPelkPacket::POS_DEST]);
    GetDebugObj().DiagLine("Got resp upto arg size");
    const int nCount = response[CPelkPacket::POS_COUNT];
    GetDebugObj().DiagPrintf("RecvRespArgSize=%d\r\n", nCount);
    const BYTE* rest = getBytes(nCount + 1, CharTimeout());
    if (rest == nullptr)
        return FALSE;
    std::copy(rest, rest + nCount + 1, &response[CPelkPacket::POS_ARGS]);
    GetDebugObj().DiagLine("Got arg");
    packet.SetResponseLength(nCount + CPelkPacket::HeaderSize + 1);
    return TRUE;
}

BOOL CCommKorvane::RecvPassThruResp(CPelkPacket& packet)
{
    packet.SetLastError(PELK_ERR_NONE);
    if (!RecvPassThruBody(packet)) {
        GetDebugObj().DiagLine("Fail RECV pass thru resp");
        packet.SetLastError(PELK_ERR_NO_RESPONSE);
        return FALSE;
    }
    if (!packet.VerifyRespChecksum()) {
        GetDebugObj().DiagLine("Fail passthru Checksum");
        packet.SetLastError(PELK_ERR_CHECKSUM);
        return FALSE;
    }
    if (packet.IsAck()) {
        GetDebugObj().DiagLine("Passthru ACK");
        return TRUE;
    }
    if (packet.IsNak()) {
        GetDebugObj().DiagLine("Passthru NAK");
        packet.SetLastError(PELK_ERR_NAK);
        return FALSE;
    }
    GetDebugObj().DiagLine("Passthru Unknown ECODE");
    packet.SetLastError(PELK_ERR_UNKNOWN_CODE);
    return FALSE;
}

BOOL CCommKorvane::SendBufferedBytes(int nRelayAddress, const BYTE* pBytes, int nCount)
{
    CPelkPacket packet;
    packet.SetCmd(PELK_CMD_SNDBUF);
    packet.SetArgs(pBytes, nCount);
    PrepPacket(packet, nRelayAddress);
    return SendCmdNoAck(packet);
}

BOOL CCommKorvane::SendPassThruNoAck(int nRelayAddress, const BYTE* pBytes, int nCount)
{
    return SendBufferedBytes(nRelayAddress, pBytes, nCount);
}

BOOL CCommKorvane::HasRouteHop() const
{
    const CCommOption* pChain = GetCommOption();
    if (pChain == nullptr)
        return FALSE;
    for (int i = 0;; ++i) {
        const CCommConnection* pHop = pChain->GetConnection(i);
        if (pHop == nullptr)
            return FALSE;
        if (pHop->GetType() == CONN_PELK_ROUTE)
            return TRUE;
    }
}

BOOL CCommKorvane::IsStopRequested()
{
    if (GetStatusWnd() == nullptr)
        return FALSE;
    return IsUserStopped();
}

CString CCommKorvane::GetNakErrorText(const CPelkPacket& packet) const
{
    if (packet.GetRespCode() != CPelkPacket::Nak || packet.GetRespArgLen() <= 1)
        return "Pelk respond is not NAK or no error code returned.";
    return GetPelkErrorName(packet.GetRespArg(0) | (packet.GetRespArg(1) << 8));
}

const BYTE* CCommKorvane::getBytesNoWait(int nCount)
{
    if (m_bHeldByte) {
        m_bHeldByte = FALSE;
        if (AppendToLine(m_heldByte))
            --nCount;
    }
    return CCommModem::getBytesNoWait(nCount);
}

void CCommKorvane::SetHeldByte(BYTE byte)
{
    m_heldByte = byte;
    m_bHeldByte = TRUE;
}

// ---------------------------------------------------------------- timing

void CCommKorvane::LoadCommTiming()
{
    LoadCommTimingFor(0, 0);
}

void CCommKorvane::LoadCommTimingFor(int nDevice, int nMode)
{
    CKorvaneSettings& settings = GetKorvaneSettings();
    const CCommOption* pChain = GetCommOption();
    CString description;
    // Copy mode: the last hop that times replies gives the record. A hop
    // whose record sets no reply time-out (the logger route's record is all
    // zeros) cannot replace it: a relayed reply would be given 1 ms. Such a
    // hop only raises the record to its own values.
    CCommTiming linkRecord;
    CCommTiming untimedHops;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        untimedHops.SetValue(i, 0);
    BOOL bAnyHop = FALSE;
    BOOL bTimedHop = FALSE;
    BOOL bUntimedHop = FALSE;
    const int nHops = pChain != nullptr ? pChain->GetConnectionCount() : 0;
    for (int i = 0; i < nHops; ++i) {
        const CCommConnection* pHop = pChain->GetConnection(i);
        if (pHop == nullptr)
            continue;
        const int nType = pHop->GetType();
        if (nType < 0 || nType >= NumConnTypes) {
            GetDebugObj().DiagPrintf("Invalid commopt ID: '%d'\r\n", nType);
            continue;
        }
        const int nNormal = NormalizeConnType(nType);
        description.AppendFormat("%d-%d,", nType, nNormal);
        if (nDevice < 0 || nDevice >= CCommTimingTable::NumDevices)
            continue;
        const CCommTiming record = settings.GetTimingRecord(nDevice, nNormal);
        const CCommTiming* pRecord = &record;
        bAnyHop = TRUE;
        if (nMode != 0) {
            m_timing.Max(*pRecord);
        } else if (pRecord->GetValue(CCommTiming::RESPONSE_START_TIMEOUT) > 0) {
            linkRecord.Copy(*pRecord);
            bTimedHop = TRUE;
        } else {
            untimedHops.Max(*pRecord);
            bUntimedHop = TRUE;
        }
    }
    if (nMode == 0 && bAnyHop) {
        if (!bTimedHop) {
            linkRecord.Copy(settings.GetTimingRecord(nDevice, CONN_DIRECT));
        }
        if (bUntimedHop) {
            linkRecord.Max(untimedHops);
            GetDebugObj().DiagLine("A route hop times no reply of its own: the link's timing is kept.");
        }
        m_timing.Copy(linkRecord);
    }
    if (settings.IsLogDiagnosticTiming() || settings.GetTimingLogCount() != 0) {
        GetDebugObj().DiagPrintf("[Dev=%d;Conn=%s]: Retry(n,ms)=%ld,%ld; PauseAfterCmd(ms)=%ld; TxCharSpace(ms) =%ld; "
                           "RxCharTimeout(ms)=%ld; Var5=%ld; Var6=%ld; Var7=%ld\r\n",
                           nDevice, description.GetString(), static_cast<long>(m_timing.GetValue(0)),
                           static_cast<long>(m_timing.GetValue(1)), static_cast<long>(m_timing.GetValue(2)),
                           static_cast<long>(m_timing.GetValue(3)), static_cast<long>(m_timing.GetValue(4)),
                           static_cast<long>(m_timing.GetValue(5)), static_cast<long>(m_timing.GetValue(6)),
                           static_cast<long>(m_timing.GetValue(7)));
        if (settings.GetTimingLogCount() != 0)
            settings.SetTimingLogCount(settings.GetTimingLogCount() - 1);
    }
}

void CCommKorvane::SetCommTiming(const int* pPairs, int nCount)
{
    if (pPairs == nullptr)
        return;
    for (int i = 0; i + 1 < nCount; i += 2)
        m_timing.SetValue(pPairs[i], pPairs[i + 1]);
}

void CCommKorvane::ApplyHW4Timing()
{
    CKorvaneSettings& settings = GetKorvaneSettings();
    m_timing.SetValue(CCommTiming::RESPONSE_START_TIMEOUT, settings.GetDefaultHW4PauseAfterCmdMs());
    m_timing.SetValue(CCommTiming::TX_CHAR_SPACING, settings.GetDefaultHW4PauseBetweenTxCharMs());
    m_timing.SetValue(CCommTiming::RX_CHAR_TIMEOUT, settings.GetDefaultHW4RxCharTimeoutMs());
}

void CCommKorvane::TxCharPause()
{
    const int nSpace = m_timing.GetValue(CCommTiming::TX_CHAR_SPACING);
    if (nSpace > 0)
        SleepWithMessages(static_cast<DWORD>(nSpace));
}

int CCommKorvane::GetTxCharSpace() const
{
    const CCommOption* pChain = GetCommOption();
    if (pChain == nullptr)
        return 0;
    for (int i = pChain->GetConnectionCount() - 1; i >= 0; --i) {
        const CCommConnection* pHop = pChain->GetConnection(i);
        if (pHop != nullptr && pHop->GetType() == CONN_PELK_ROUTE)
            return m_timing.GetValue(CCommTiming::TX_CHAR_SPACING);
    }
    return 0;
}

int CCommKorvane::WriteChar(BYTE byte, DWORD nTimeoutMs)
{
    int result = CCommCellModem::WriteChar(byte, nTimeoutMs);
    TxCharPause();
    return result;
}

int CCommKorvane::WriteCharNoWait(BYTE byte)
{
    int result = CCommCellModem::WriteCharNoWait(byte);
    TxCharPause();
    return result;
}

int CCommKorvane::WriteString(LPCTSTR text, DWORD nTimeoutMs)
{
    for (const char* pos = text != nullptr ? text : ""; *pos != '\0'; ++pos) {
        if (WriteChar(static_cast<BYTE>(*pos), nTimeoutMs) != 0) {
            GetDebugObj().DiagLine(GetCommErrorText(GetLastResult()));
            break;
        }
    }
    return GetLastResult();
}

int CCommKorvane::WriteStringNoWait(LPCTSTR text)
{
    for (const char* pos = text != nullptr ? text : ""; *pos != '\0'; ++pos) {
        if (WriteCharNoWait(static_cast<BYTE>(*pos)) != 0) {
            GetDebugObj().DiagLine(GetCommErrorText(GetLastResult()));
            break;
        }
    }
    return GetLastResult();
}

int CCommKorvane::WriteBuffer(const BYTE* pBytes, int nCount, DWORD nTimeoutMs)
{
    if (pBytes == nullptr || nCount <= 0)
        return CCommCellModem::WriteBuffer(pBytes, nCount, nTimeoutMs);
    // A TCP link carries no character timing: the frame goes in one write,
    // one segment with the socket's no-delay, not a packet per byte. Serial
    // lines keep the paced byte loop.
    if (GetLinkMode() == LINK_TCP) {
        if (CCommCellModem::WriteBuffer(pBytes, nCount, EffectiveTimeout(nTimeoutMs)) != 0)
            GetDebugObj().DiagLine(GetCommErrorText(GetLastResult()));
        return GetLastResult();
    }
    for (int i = 0; i < nCount; ++i) {
        if (WriteChar(pBytes[i], nTimeoutMs) != 0) {
            GetDebugObj().DiagLine(GetCommErrorText(GetLastResult()));
            break;
        }
    }
    return GetLastResult();
}

// ---------------------------------------------------------------- chain link

void CCommKorvane::SetCommOption(CCommOption* pOption)
{
    GetPortInfo().SetCommOption(pOption);
}

CCommOption* CCommKorvane::GetCommOption() const
{
    return GetPortInfo().GetCommOption();
}
