#include "protocols/CPanaPacket.h"

#include "comm/CCommKorvane.h"
#include "comm/KorvaneSettings.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"

#include <algorithm>

namespace {

constexpr WORD kPanaCrcPolynomial = 0x8005;
constexpr DWORD kPanaWriteTimeoutMs = 1000;

int PanaReadLinkByte(CCommKorvane& link, DWORD nTimeoutMs)
{
    const BYTE* pGot = link.getBytes(1, std::max<DWORD>(1, nTimeoutMs));
    return pGot != nullptr ? pGot[0] : -1;
}

} // namespace

CPanaPacket::CPanaPacket()
{
    m_request.Allocate(RequestCapacity);
    m_reply.Allocate(ReplyCapacity);
}

CPanaPacket::~CPanaPacket() = default;

WORD CPanaPacket::CalcCrc16(const BYTE* pBytes, int nCount)
{
    WORD crc = 0;
    for (int i = 0; i < nCount; ++i) {
        crc = static_cast<WORD>(crc ^ (pBytes[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<WORD>((crc & 0x8000) != 0 ? (crc << 1) ^ kPanaCrcPolynomial : crc << 1);
    }
    return crc;
}

WORD CPanaPacket::CalcCrc16(const CCountedBuf& buf)
{
    return CalcCrc16(buf.GetBuffer(), buf.GetCount());
}

BOOL CPanaPacket::BuildPacket(const BYTE* pBody, int nCount)
{
    if (nCount < 0 || HeaderSize + nCount + CrcSize > m_request.GetCapacity())
        return FALSE;
    BYTE* pOut = m_request.GetBuffer();
    pOut[0] = m_bySequence++;
    pOut[1] = Address;
    std::copy(pBody, pBody + nCount, pOut + HeaderSize);
    const WORD crc = CalcCrc16(pOut, HeaderSize + nCount);
    pOut[HeaderSize + nCount] = static_cast<BYTE>(crc >> 8);
    pOut[HeaderSize + nCount + 1] = static_cast<BYTE>(crc & 0xFF);
    m_request.SetCount(HeaderSize + nCount + CrcSize);
    return TRUE;
}

std::vector<BYTE> CPanaPacket::FramedRequest() const
{
    std::vector<BYTE> wire{DLE, STX};
    const BYTE* pBytes = m_request.GetBuffer();
    for (int i = 0; i < m_request.GetCount(); ++i) {
        wire.push_back(pBytes[i]);
        if (pBytes[i] == DLE)
            wire.push_back(DLE);
    }
    wire.insert(wire.end(), {DLE, ETX});
    return wire;
}

BOOL CPanaPacket::SendPacket(CCommKorvane& link)
{
    const std::vector<BYTE> wire = FramedRequest();
    if (link.GetRelayAddr() >= 0 && GetKorvaneSettings().IsBuffer7310Cmd()) {
        link.SendPassThru(link.GetRelayAddr(), wire.data(), static_cast<int>(wire.size()), 0);
    } else {
        for (BYTE byte : wire)
            link.WriteChar(byte, kPanaWriteTimeoutMs);
    }
    GetDebugObj().DiagLine("Send: ");
    GetDebugObj().DiagHexDumpBuf(m_request);
    return TRUE;
}

BOOL CPanaPacket::WaitPacketStart(const ByteReader& read, DWORD nTimeoutMs)
{
    CTickTimer timer(nTimeoutMs);
    BOOL bAfterDle = FALSE;
    while (!timer.IsExpired()) {
        const int nByte = read(timer.GetRemaining());
        if (nByte < 0)
            continue;
        if (bAfterDle && nByte == STX)
            return TRUE;
        bAfterDle = nByte == DLE;
        if (bAfterDle)
            timer.Restart();
    }
    return FALSE;
}

BOOL CPanaPacket::RecvPacket(const ByteReader& read, DWORD nTimeoutMs)
{
    CDebugObj& debug = GetDebugObj();
    m_byLastError = ERR_NONE;
    m_reply.SetCount(0);
    if (!WaitPacketStart(read, nTimeoutMs)) {
        debug.DiagLine("Fail recv start packet.");
        m_byLastError = ERR_NO_START;
        return FALSE;
    }
    BYTE* pIn = m_reply.GetBuffer();
    int nCount = 0;
    BOOL bEnded = FALSE;
    BOOL bOverflow = FALSE;
    while (!bEnded) {
        int nByte = read(nTimeoutMs);
        if (nByte == DLE) {
            nByte = read(nTimeoutMs);
            bEnded = nByte == ETX;
        }
        if (nByte < 0) {
            debug.DiagLine("Timeout recv packet body.");
            m_byLastError = ERR_BODY_TIMEOUT;
            return FALSE;
        }
        if (bEnded)
            break;
        // A reply longer than the buffer is read to its end and dropped.
        if (nCount < m_reply.GetCapacity())
            pIn[nCount++] = static_cast<BYTE>(nByte);
        else
            bOverflow = TRUE;
    }
    m_reply.SetCount(nCount);
    if (bOverflow) {
        debug.DiagLine("Recv packet longer than its buffer.");
        m_byLastError = ERR_TOO_LONG;
        return FALSE;
    }
    if (nCount > 1) {
        debug.DiagLine("Recv: ");
        debug.DiagHexDumpBuf(m_reply);
    }
    if (nCount < CrcSize) {
        m_byLastError = ERR_SHORT;
        return FALSE;
    }
    const WORD got = static_cast<WORD>((pIn[nCount - 2] << 8) | pIn[nCount - 1]);
    m_reply.SetCount(nCount - CrcSize);
    if (got != CalcCrc16(m_reply)) {
        m_byLastError = ERR_CRC;
        return FALSE;
    }
    return TRUE;
}

BOOL CPanaPacket::WaitPacketStart(CCommKorvane& link, DWORD nTimeoutMs)
{
    return WaitPacketStart([&link](DWORD nMs) { return PanaReadLinkByte(link, nMs); }, nTimeoutMs);
}

BOOL CPanaPacket::RecvPacket(CCommKorvane& link, DWORD nTimeoutMs)
{
    link.ResetLine();
    return RecvPacket([&link](DWORD nMs) { return PanaReadLinkByte(link, nMs); }, nTimeoutMs);
}
