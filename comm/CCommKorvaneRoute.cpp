// Route, release, break and wake-up operations of the connection chain. The
// logger commands here always go to the directly connected logger.

#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/KorvaneSettings.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/SleepWithMessages.h"

namespace {

constexpr DWORD kReleaseRetryPauseMs = 200;
constexpr DWORD kSilentQuietMs = 1500;
constexpr DWORD kSilentLimitMs = 5000;
constexpr DWORD kSilentBytePauseMs = 10;
constexpr int kBreakLengthMs = 300;
constexpr DWORD kPlusGapMs = 350;

} // namespace

BOOL CCommKorvane::OpenPortRoute(int nAddress, int nPort, BOOL bSecondHop, int nAddress2, int nPort2, BYTE /*extra*/)
{
    ReleasePort(FALSE);
    CPelkPacket packet;
    BYTE port = static_cast<BYTE>(nPort & 7);
    packet.SetCmd(PELK_CMD_OPENCOMMUX);
    packet.SetArgs(&port, 1);
    PrepPacket(packet, nAddress);
    if (!ExecCmd(packet))
        return FALSE;
    if (bSecondHop) {
        // The second logger hears its command through the first one; its
        // answer does not change the outcome.
        CPelkPacket inner;
        BYTE port2 = static_cast<BYTE>(nPort2 & 3);
        inner.SetCmd(PELK_CMD_OPENCOMMUX);
        inner.SetArgs(&port2, 1);
        PrepPacket(inner, nAddress2);
        if (SendPassThru(nAddress, inner.GetRequest(), inner.GetRequestLength(), 0))
            RecvPassThruResp(inner);
    }
    return TRUE;
}

BOOL CCommKorvane::ClosePortRoute(int nAddress)
{
    CPelkPacket packet;
    BYTE close = RouteCloseArg;
    packet.SetCmd(PELK_CMD_OPENCOMMUX);
    packet.SetArgs(&close, 1);
    PrepPacket(packet, nAddress);
    // The first copy may be swallowed by a routed instrument that is still
    // talking; the second one is acknowledged.
    WriteBuffer(packet.GetRequest(), packet.GetRequestLength(), 0);
    return ExecCmd(packet);
}

BOOL CCommKorvane::ReleasePort(BOOL bForce)
{
    CKorvaneSettings& settings = GetKorvaneSettings();
    if (!bForce && !settings.IsBroadcastCloseCmd())
        return TRUE;
    CPelkPacket packet;
    BYTE close = RouteCloseArg;
    packet.SetCmd(PELK_CMD_OPENCOMMUX);
    packet.SetArgs(&close, 1);
    PrepPacket(packet, 0);
    BOOL bReleased = ExecCmd(packet);
    if (!bReleased && !settings.IsReducePelkRetry()) {
        SleepWithMessages(kReleaseRetryPauseMs);
        bReleased = ExecCmd(packet);
    }
    if (bReleased) {
        GetDebugObj().DiagLine("Wait com port silent...");
        WaitPortSilent(kSilentQuietMs, kSilentLimitMs);
        ClearRxBuffer();
    }
    return bReleased;
}

void CCommKorvane::WaitPortSilent(DWORD nQuietMs, DWORD nLimitMs)
{
    CTickTimer timer(nLimitMs);
    while (!timer.IsExpired()) {
        if (getBytes(1, nQuietMs) == nullptr)
            return;
        if (SleepWithMessages(kSilentBytePauseMs) == 0)
            return;
    }
}

BOOL CCommKorvane::SendBreak(int nAddress)
{
    const CCommOption* pChain = GetCommOption();
    const int nHops = pChain != nullptr ? pChain->GetConnectionCount() : 0;
    const CCommConnection* pLast = nHops > 0 ? pChain->GetConnection(nHops - 1) : nullptr;
    const int nFirstType = nHops > 0 && pChain->GetConnection(0) != nullptr ? pChain->GetConnection(0)->GetType() : 0;
    if (nHops <= 1 && (nFirstType == CONN_DIRECT || nFirstType == CONN_ETHERNET || nFirstType == CONN_WIFI)) {
        GetDebugObj().DiagLine("Sending local break...");
        CCommBase::SendBreak(static_cast<DWORD>(kBreakLengthMs));
        return TRUE;
    }
    if (pLast != nullptr && pLast->GetType() == CONN_PELK_ROUTE) {
        GetDebugObj().DiagLine("Sending remote break...");
        SendRemoteBreak(kBreakLengthMs, nAddress);
        return TRUE;
    }
    GetDebugObj().DiagLine("Sending +++...");
    ClearRxBuffer();
    for (int i = 0; i < 3; ++i) {
        WriteCharNoWait('+');
        SleepWithMessages(kPlusGapMs);
    }
    WriteCharNoWait('\r');
    return TRUE;
}

BOOL CCommKorvane::SendRemoteBreak(int nLengthMs, int nAddress)
{
    CPelkPacket packet;
    BYTE units = static_cast<BYTE>(nLengthMs / 10);
    packet.SetCmd(PELK_CMD_REMOTE_BREAK);
    packet.SetArgs(&units, 1);
    PrepPacket(packet, nAddress);
    return ExecCmd(packet);
}

BOOL CCommKorvane::WakeupRoutedDevice(int nAddress)
{
    CPelkPacket packet;
    packet.SetCmd(PELK_CMD_WAKEUP);
    packet.SetArgs(nullptr, 0);
    PrepPacket(packet, nAddress);
    return ExecCmd(packet);
}
