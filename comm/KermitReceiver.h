#pragma once
// The Kermit file receiver: the basic packet format (SOH, LEN, SEQ, TYPE,
// DATA, CHECK, end of line) with the one-character block check, control
// prefixing, eighth-bit prefixing when the sender asks for it, repeat
// counts and attribute packets (file size and date). It answers every
// packet with an ACK or a NAK and never sends files itself.
//
// It runs over a COM port and over a TCP link alike; its diagnostic lines
// go to the diagnostic output.

#include "comm/CXferEngine.h"

#include <ctime>

class CKermitReceiver : public CXferEngine {
public:
    // Largest packet the receiver takes (LEN counts SEQ through CHECK).
    static constexpr int MaxPacketLength = 94;

    CKermitReceiver(CXferPort& port, CXferHooks& hooks, DWORD nCharDelayMs);
    ~CKermitReceiver() override;

    // Receives files until the sender's break: the number of files
    // received, or a transfer result code.
    int Receive();

    // The block check of the characters from LEN to the end of DATA.
    static BYTE BlockCheck(const BYTE* bytes, int nCount);

private:
    enum class ERead { Packet, Timeout, Bad, Failed };
    enum class EState { WaitInit, WaitFile, WaitData, Done };

    struct SPacket {
        BYTE type = 0;
        int nSeq = 0;
        int nDataLen = 0;
        BYTE data[MaxPacketLength] = {};
    };

    // The link parameters each side states in its Send-Init.
    struct SParams {
        int nMaxLength = MaxPacketLength;
        int nTimeoutSec = 10;
        int nPadCount = 0;
        BYTE padChar = 0;
        BYTE eol = 13;
        BYTE ctlPrefix = '#';
        BYTE binPrefix = 0;    // 0: no eighth-bit prefixing
        BYTE repeatPrefix = 0; // 0: no repeat counts
    };

    ERead ReadPacket(SPacket& packet, int nTimeoutSec, int& nFailure);
    ERead ReadPacketBody(SPacket& packet, int& nFailure);
    int HandleWaitInit(ERead read, const SPacket& packet);
    int HandleWaitFile(ERead read, const SPacket& packet);
    int HandleWaitData(ERead read, const SPacket& packet);
    int HandleDuplicate(const char* line, const SPacket& packet, BOOL bInitAck);

    void TakeSenderParams(const SPacket& packet);
    int OpenReceivedFile(const SPacket& packet);
    int CloseReceivedFile(BOOL bDiscard);
    void ReadAttributes(const SPacket& packet);
    int DecodeToFile(const SPacket& packet);
    // Decodes the prefixed data of a packet; nothing is written.
    std::string DecodeText(const SPacket& packet) const;

    int SendPacket(BYTE type, int nSeq, const BYTE* data, int nDataLen);
    int SendBytesDelayed(const BYTE* bytes, int nCount);
    int WriteByteRetrying(BYTE byte);
    int SendAck();
    int SendInitAck(int nSeq);
    int SendNak();
    int Retry();
    int Fail(int nResult);
    int CancelCheck();

    DWORD m_nCharDelayMs;
    SParams m_sender;
    EState m_state = EState::WaitInit;
    long m_nPacket = 0;  // current packet number, counting up from 0
    int m_nRetries = 0;  // consecutive retries
    int m_nFiles = 0;
    std::unique_ptr<CXferFile> m_file;
    long long m_nFileSize = -1;
    std::time_t m_fileDate = 0;
};

// Seconds since 1970 of a Kermit attribute date ("yyyymmdd hh:mm:ss" or
// "yymmdd", local time), or 0 for none, a date before 1970 or a bad one.
std::time_t ParseKermitDate(const char* text);
