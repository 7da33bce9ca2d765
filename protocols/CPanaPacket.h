#pragma once
// One request and one reply of a Panametrics DF868 flow meter's packet
// protocol. On the wire a packet is DLE STX, the sequence byte, the address
// byte, the body, a CRC-16 (high byte first) and DLE ETX; every data byte
// 0x10 inside goes twice. The CRC is CRC-16/UMTS (polynomial 0x8005, start
// 0, most significant bit first, no reflection, no final XOR) over the
// sequence, address and body bytes.
//
// The request buffer holds 514 bytes and the reply buffer 1026; a request
// that would not fit is refused and a reply longer than its buffer is
// dropped, so nothing is ever written or read past either.

#include "core/CCountedBuf.h"
#include "platform/afx/AfxTypes.h"

#include <functional>
#include <vector>

class CCommKorvane;

class CPanaPacket {
public:
    static constexpr BYTE DLE = 0x10;
    static constexpr BYTE STX = 0x02;
    static constexpr BYTE ETX = 0x03;
    static constexpr BYTE Address = 1;
    static constexpr int RequestCapacity = 514;
    static constexpr int ReplyCapacity = 1026;
    // Sequence and address before the body, CRC after it.
    static constexpr int HeaderSize = 2;
    static constexpr int CrcSize = 2;

    enum EError : BYTE {
        ERR_NONE = 0,
        ERR_NO_START = 1,
        ERR_BODY_TIMEOUT = 2,
        ERR_SHORT = 3,
        ERR_CRC = 4,
        // More bytes than the reply buffer holds came before DLE ETX.
        ERR_TOO_LONG = 5,
    };

    // A byte of the link within the time-out, or -1.
    using ByteReader = std::function<int(DWORD nTimeoutMs)>;

    CPanaPacket();
    virtual ~CPanaPacket();

    CPanaPacket(const CPanaPacket&) = delete;
    CPanaPacket& operator=(const CPanaPacket&) = delete;

    // Sequence, address, body and CRC into the request buffer; the sequence
    // then moves on (wrapping after 255). FALSE, with nothing built, for a
    // body the buffer cannot hold.
    BOOL BuildPacket(const BYTE* pBody, int nCount);
    static WORD CalcCrc16(const CCountedBuf& buf);
    static WORD CalcCrc16(const BYTE* pBytes, int nCount);

    // The built request as it goes on the wire.
    std::vector<BYTE> FramedRequest() const;
    // Writes the framed request a byte at a time (or hands it to the relay
    // logger when the meter sits behind one); always TRUE.
    BOOL SendPacket(CCommKorvane& link);

    BOOL WaitPacketStart(CCommKorvane& link, DWORD nTimeoutMs);
    BOOL RecvPacket(CCommKorvane& link, DWORD nTimeoutMs);
    // The same over any byte source: TRUE when DLE STX came, then a whole
    // packet up to DLE ETX whose CRC matches. The reply buffer then holds
    // the packet without its CRC.
    BOOL WaitPacketStart(const ByteReader& read, DWORD nTimeoutMs);
    BOOL RecvPacket(const ByteReader& read, DWORD nTimeoutMs);

    BYTE GetSequence() const { return m_bySequence; }
    BYTE GetLastError() const { return m_byLastError; }
    const CCountedBuf& GetRequest() const { return m_request; }
    const CCountedBuf& GetReply() const { return m_reply; }
    const BYTE* GetReplyBytes() const { return m_reply.GetBuffer(); }
    int GetReplyCount() const { return m_reply.GetCount(); }

private:
    BYTE m_bySequence = 0;
    BYTE m_byLastError = ERR_NONE;
    CCountedBuf m_request;
    CCountedBuf m_reply;
};
