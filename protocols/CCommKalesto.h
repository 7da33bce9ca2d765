#pragma once
// The link of the OTT Kalesto radar level sensor. The sensor does not speak
// the OTT text dialogue: each command is two bytes answered by a two-byte
// code, and a measurement ends with a 26-byte reply guarded by an XOR of
// 16-bit words.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "protocols/CCommOTT.h"

class CCommKalesto : public CCommOTT {
    DECLARE_DYNCREATE(CCommKalesto)
public:
    // Bytes of a measurement reply; a buffer given to KalestoMeasure holds
    // at least this many.
    static constexpr int ReplyLength = 26;
    // Bytes of a command and of its answer code.
    static constexpr int PairLength = 2;

    explicit CCommKalesto(void* pOwner = nullptr);
    ~CCommKalesto() override;

    // Sends the command pair until the expected pair comes back or the time
    // limit passes. TRUE on the expected pair; FALSE on a failed write, a
    // cancel by the user, a quit request or the time limit.
    BOOL SendKalestoCmd(const BYTE* pCommand, const BYTE* pExpected, DWORD nTimeoutMs);
    BOOL KalestoWake();
    BOOL SendKalestoCmd3A();
    // Wakes the sensor, triggers a measurement and reads its reply into
    // pBuffer (ReplyLength bytes). TRUE on a reply of exactly ReplyLength
    // bytes that passes the XOR check.
    BOOL KalestoMeasure(BYTE* pBuffer);
    // One measurement; on success values holds one element, the measured
    // value as a 32-bit float stored bit for bit. Untouched on failure.
    BOOL RdKalestoValue(CDWordArray& values);
    // TRUE when the XOR of nCount 16-bit words, high byte first, is zero.
    static BOOL CheckKalestoXor(const BYTE* pWords, int nCount);

private:
    // One measure command and the reply after it.
    BOOL MeasureOnce(BYTE* pBuffer);
    // Reads single bytes until the line stays quiet or one more than
    // ReplyLength came; the number read, of which the first ReplyLength are
    // kept.
    int ReadReply(BYTE* pBuffer);
};
