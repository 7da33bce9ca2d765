#pragma once
// ZMODEM, sender and receiver.
//
// Frames: hex headers (ZPAD ZPAD ZDLE 'B', hex digits, CRC-16) for the
// receiver's answers and the session's start and end; binary headers
// (ZPAD ZDLE 'A' with CRC-16, or 'C' with CRC-32 when the receiver can check
// it) for file and data frames; data subpackets ended by ZDLE and ZCRCE,
// ZCRCG, ZCRCQ or ZCRCW and their CRC. ZDLE, DLE, XON and XOFF (with and
// without bit 7) are escaped as ZDLE and the byte XOR 0x40, so the line may
// use XON/XOFF flow control. The receiver asks for the data again from its
// own position (ZRPOS) after any damage; five CANs in a row end the
// session from either side.
//
// The receiver streams without a window (it can take data while writing
// the file); it takes files until the sender's ZFIN.

#include "comm/CXferEngine.h"

#include <string>
#include <vector>

class CZmodemEngine : public CXferEngine {
public:
    CZmodemEngine(CXferPort& port, CXferHooks& hooks);
    ~CZmodemEngine() override;

    // Sends one file: 1 (one file sent) or a transfer result code.
    int Send(const CString& fileName);
    // Receives files until the sender ends the session: the number of
    // files received, or a transfer result code.
    int Receive();

    // The frame types, in protocol order.
    enum EFrameType : BYTE {
        ZRQINIT = 0, ZRINIT, ZSINIT, ZACK, ZFILE, ZSKIP, ZNAK, ZABORT, ZFIN, ZRPOS,
        ZDATA, ZEOF, ZFERR, ZCRC, ZCHALLENGE, ZCOMPL, ZCAN, ZFREECNT, ZCOMMAND, ZSTDERR,
    };

private:
    struct SHeader {
        BYTE type = 0;
        BYTE data[4] = {};
        long long Position() const;
        void SetPosition(long long nPos);
    };

    // Header and subpacket reading.
    int ReadHeader(SHeader& header, DWORD nTimeoutMs);
    int ReadHexHeader(SHeader& header);
    int ReadBinaryHeader(SHeader& header, BOOL bCrc32);
    int ReadHexByte();
    int Read7(DWORD nTimeoutMs);
    int ReadEscaped(DWORD nTimeoutMs);
    int ReadSubpacket(std::vector<BYTE>& data, int& nFrameEnd);

    // Writing.
    void AppendEscaped(std::string& out, BYTE c);
    int SendHexHeader(BYTE type, const BYTE data[4]);
    int SendHexHeader(BYTE type, long long nPos);
    int SendBinaryHeader(BYTE type, const BYTE data[4]);
    int SendBinaryHeader(BYTE type, long long nPos);
    int SendSubpacket(const BYTE* data, int nCount, BYTE frameEnd);
    int SendRaw(const std::string& bytes);
    // Tells the peer to give up, then returns nResult.
    int Cancel(int nResult);

    // Sender steps.
    int WaitForReceiverInit();
    int SendFileHeader(CXferFile& file, long long& nStart);
    int SendFileData(CXferFile& file, long long nStart);
    int SendFrameFrom(CXferFile& file, long long& nPos, BOOL& bDone);
    int SyncAfterInterrupt(long long& nPos);
    int SendEndOfFile(CXferFile& file, long long& nPos, BOOL& bDone);
    void EndSession();
    // The CRC-32 of the whole file, for a receiver that asks for it.
    long long FileCrc(CXferFile& file);

    // Receiver steps.
    int WaitForFileOrEnd(std::vector<BYTE>& info, BOOL& bEnd);
    int ReceiveFile(const std::vector<BYTE>& info);
    int ReceiveData(CXferFile& file);
    int ReadFrameData(CXferFile& file, long long& nPos);
    int AnswerSenderEnd();
    int CountError(int nFailure);

    BOOL m_bTxCrc32 = FALSE;     // our binary headers and data use CRC-32
    BOOL m_bRxCrc32 = FALSE;     // the frame being read uses CRC-32
    BOOL m_bEscapeAll = FALSE;   // the receiver asked for every control byte escaped
    BYTE m_lastSent = 0;
    int m_nRxBufferSize = 0;     // the receiver's window; 0 streams without one
    int m_nConsecutiveErrors = 0;
    long long m_nLastSyncPos = -1;
    int m_nFiles = 0;
};

// CRC-32 (the reflected 0xEDB88320 one) of count bytes, finished.
DWORD ZmodemCrc32(const BYTE* bytes, int nCount);
