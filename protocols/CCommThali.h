#pragma once
// The link of the OTT Thalimedes water-level logger. It speaks the OTT
// dialogue of CCommOTT and differs in three steps only: the wake-up (any
// reply byte but "?" means awake), the conversation's initialisation (a
// line beginning with "*", anywhere in the line behind the Twinport
// adapter, and cancellable) and the block transfer of a log read, whose
// device answers each command or acknowledgement with one control byte:
//
//   0x01  a data block follows: length (16-bit big-endian), the device's
//         block number, the data and their 16-bit sum (big-endian)
//   0x02  a block with a CRC check, which this link does not read
//   0x04  end of transfer
//   "?"   the device refuses, with up to two bytes of reason
//   other nothing for the PC: wait for a quiet line, send again
//
// The PC answers a good block with ACK (0x06), a bad one with NAK (0x0F).

#include "platform/afx/AfxTypes.h"
#include "protocols/CCommOTT.h"

#include <vector>

class CCommThali : public CCommOTT {
    DECLARE_DYNCREATE(CCommThali)
public:
    static constexpr BYTE kBlockFollows = 0x01;
    static constexpr BYTE kCrcBlockFollows = 0x02;
    static constexpr BYTE kTransferEnd = 0x04;
    static constexpr BYTE kAck = 0x06;
    static constexpr BYTE kNak = 0x0F;
    static constexpr BYTE kCan = 0x12;
    static constexpr BYTE kRefused = '?';

    explicit CCommThali(void* pOwner = nullptr);
    ~CCommThali() override;

    // The OTT record, then the Thalimedes record, each value the larger.
    void LoadCommTiming() override;

    BOOL WakeUp() override;
    BOOL InitSession() override;
    // The block transfer of the command; every good block's data go to the
    // file. After some good blocks a time-out or a lost block still counts
    // as success; a refusal, a CRC block or a lost conversation never do.
    BOOL UploadLogData(CFile& file, LPCTSTR command) override;

private:
    // How many tries a conversation step gets: the retry count times the
    // factor, at least one.
    int ConversationTries(int nFactor) const;
    // Sends the first command of a step the way the link sends commands,
    // or the current one straight away.
    BOOL SendTransferCommand(const std::vector<BYTE>& command, BOOL bFirst);
    // "SEND: ... | RECV: ..." of one transfer step.
    void ShowTransferStep(const std::vector<BYTE>& command, const BYTE* pReply);
    // The rest of a 0x01 block; the result of the step: 1 read (good or
    // bad, see bGood), 0 when its bytes did not come.
    BOOL ReceiveBlock(CFile& file, int nBlocks, BOOL& bGood);
    // nCount bytes into data, each gap within the time-out, however large
    // the line buffer is.
    BOOL ReadThaliBytes(std::vector<BYTE>& data, int nCount, DWORD nTimeoutMs);
    // The device's "?" reply and the two bytes of reason after it.
    void ReportRefusal();
    DWORD BlockByteTimeout() const;
    void WaitQuietLine();
};
