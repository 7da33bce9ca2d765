#pragma once
// One request and its response in the maker's binary logger protocol, built
// on the stack for one exchange.
//
// Request:  '!' dst src seq cmd n arg[0..n-1] checksum
// Response: '!' dst src seq code n arg[0..n-1] checksum
// The checksum is the two's complement of the sum of every byte after the
// sync; a frame is good when those bytes and the checksum sum to 0 mod 256.

#include "platform/afx/AfxTypes.h"

// Outcome of the last exchange of a packet.
enum EPelkLastError : int {
    PELK_ERR_NONE = 0,
    PELK_ERR_NO_RESPONSE = 1,
    PELK_ERR_CHECKSUM = 2,
    PELK_ERR_NAK = 3,
    PELK_ERR_BAD_LENGTH = 4, // a reply of the wrong length (clock read)
    PELK_ERR_UNKNOWN_CODE = 5,
    // The arguments did not fit the frame; nothing was sent.
    PELK_ERR_REQUEST_TOO_LONG = 6,
};

class CPelkPacket {
public:
    static constexpr int FrameSize = 263;
    static constexpr int HeaderSize = 6; // sync to argument count
    static constexpr int MaxArgs = 255;
    static constexpr BYTE Sync = 0x21;   // '!'
    static constexpr BYTE Ack = 0x06;
    static constexpr BYTE Nak = 0x15;

    // Frame byte positions.
    enum : int { POS_SYNC = 0, POS_DEST = 1, POS_SRC = 2, POS_SEQ = 3, POS_CODE = 4, POS_COUNT = 5, POS_ARGS = 6 };

    CPelkPacket() { Init(); }

    // Starts a request: sync byte, lengths and time-out override 0. The last
    // error keeps its value until the next exchange.
    void Init();
    void SetCmd(BYTE code) { m_request[POS_CODE] = code; }
    // Sets the argument count and copies the bytes. More than 255 bytes (or a
    // negative count) do not fit the frame: FALSE, and the packet is marked
    // so that no exchange sends it.
    BOOL SetArgs(const BYTE* pBytes, int nCount);
    int GetArgLen() const { return m_request[POS_COUNT]; }
    int GetReqArgLen() const { return GetArgLen(); }
    // TRUE when SetArgs refused the arguments since the last Init.
    BOOL IsRequestRefused() const { return m_bRefused; }
    int GetRefusedCount() const { return m_nRefusedCount; }
    // Request length = 6 + argument count, then the checksum at that index.
    void Finalize();

    BOOL VerifyRespChecksum() const;
    BYTE GetRespCode() const { return m_response[POS_CODE]; }
    BOOL IsAck() const { return GetRespCode() == Ack ? TRUE : FALSE; }
    BOOL IsNak() const { return GetRespCode() == Nak ? TRUE : FALSE; }
    int GetRespArgLen() const { return m_response[POS_COUNT]; }
    BYTE GetRespArg(int nIndex) const;
    const BYTE* GetRespArgs() const { return &m_response[POS_ARGS]; }
    BYTE GetRespSource() const { return m_response[POS_SRC]; }

    int GetTimeout() const { return m_nTimeout; }
    void SetTimeout(int nTimeoutMs) { m_nTimeout = nTimeoutMs; }
    int GetLastError() const { return m_nLastError; }
    void SetLastError(int nError) { m_nLastError = nError; }

    int GetRequestLength() const { return m_nRequestLength; }
    int GetResponseLength() const { return m_nResponseLength; }
    void SetResponseLength(int nLength) { m_nResponseLength = nLength; }
    BYTE* GetRequest() { return m_request; }
    const BYTE* GetRequest() const { return m_request; }
    BYTE* GetResponse() { return m_response; }
    const BYTE* GetResponse() const { return m_response; }

    // The two's complement of the sum of nCount bytes.
    static BYTE Checksum(const BYTE* pBytes, int nCount);

private:
    int m_nRequestLength = 0;
    int m_nResponseLength = 0;
    BYTE m_request[FrameSize] = {};
    BYTE m_response[FrameSize] = {};
    int m_nTimeout = 0;
    int m_nLastError = PELK_ERR_NONE;
    BOOL m_bRefused = FALSE;
    int m_nRefusedCount = 0; // the argument count SetArgs refused
};
