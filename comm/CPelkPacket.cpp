#include "comm/CPelkPacket.h"

#include <cstring>

void CPelkPacket::Init()
{
    m_request[POS_SYNC] = Sync;
    m_nRequestLength = 0;
    m_nResponseLength = 0;
    m_nTimeout = 0;
    m_bRefused = FALSE;
    m_nRefusedCount = 0;
}

BOOL CPelkPacket::SetArgs(const BYTE* pBytes, int nCount)
{
    // The count travels in one byte: a longer list would go out with its
    // count cut to the low 8 bits and its tail taken for the checksum.
    if (nCount < 0 || nCount > MaxArgs || (nCount > 0 && pBytes == nullptr)) {
        m_bRefused = TRUE;
        m_nRefusedCount = nCount;
        m_request[POS_COUNT] = 0;
        return FALSE;
    }
    m_request[POS_COUNT] = static_cast<BYTE>(nCount);
    if (nCount > 0)
        std::memcpy(&m_request[POS_ARGS], pBytes, static_cast<size_t>(nCount));
    return TRUE;
}

void CPelkPacket::Finalize()
{
    m_nRequestLength = HeaderSize + m_request[POS_COUNT];
    m_request[m_nRequestLength] = Checksum(&m_request[POS_DEST], m_nRequestLength - POS_DEST);
    ++m_nRequestLength;
}

BOOL CPelkPacket::VerifyRespChecksum() const
{
    if (m_nResponseLength < HeaderSize + 1)
        return FALSE;
    BYTE sum = 0;
    for (int i = POS_DEST; i < m_nResponseLength; ++i)
        sum = static_cast<BYTE>(sum + m_response[i]);
    return sum == 0 ? TRUE : FALSE;
}

BYTE CPelkPacket::GetRespArg(int nIndex) const
{
    if (nIndex < 0 || POS_ARGS + nIndex >= FrameSize)
        return 0;
    return m_response[POS_ARGS + nIndex];
}

BYTE CPelkPacket::Checksum(const BYTE* pBytes, int nCount)
{
    BYTE sum = 0;
    for (int i = 0; i < nCount; ++i)
        sum = static_cast<BYTE>(sum + pBytes[i]);
    return static_cast<BYTE>(0x100 - sum);
}
