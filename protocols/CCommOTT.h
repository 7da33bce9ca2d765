#pragma once
// The link of the OTT instruments (precipitation gauges, loggers, level
// sensors). It speaks their ASCII command dialogue over whatever the
// device's connection chain opens (a port, a modem, an infrared adapter or
// a pass-through route through a logger) and keeps the OTT timing record
// on top of the logger's.
//
// The dialogue has three checksums: the K23 record that closes a K-record
// reply or command, the 16-bit block sum of the binary transfers and the
// two hexadecimal digits of an STX/ETX frame.
//
// Counted buffers (record replies, memory images, log reads) hold the
// number of data bytes in bytes 0-1 and their capacity in bytes 2-3, both
// 16-bit little-endian, and the data from byte 4.

#include "comm/CCommKorvane.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CFile;

class CCommOTT : public CCommKorvane {
    DECLARE_DYNCREATE(CCommOTT)
public:
    // Capacity of the memory image that F10010 delivers.
    static constexpr int kImageBytes = 16388;
    // Size of the block buffer of the K-record uploads.
    static constexpr int kRecordBlockBytes = 1024;
    // Length of a K record.
    static constexpr int kRecordLength = 12;

    explicit CCommOTT(void* pOwner = nullptr);
    ~CCommOTT() override;

    // The base record of the chain, each value raised to the OTT record
    // where that one is larger.
    void LoadCommTiming() override;

    // Set for the whole run of a dated upload sequence: its commands then
    // do not open the conversation again before each one.
    BOOL IsInSequence() const { return m_bInSequence; }
    void SetInSequence(BOOL bInSequence) { m_bInSequence = bInSequence; }

    // ---- conversation
    // Prepares an infrared adapter and wakes the device when the link
    // needs it, then initialises the conversation.
    BOOL OpenConversation();
    virtual BOOL WakeUp();
    virtual BOOL InitSession();
    BOOL IsSpanletLink() const;
    BOOL IsTwinportLink() const;

    // ---- sending, through the logger route when one is set
    BOOL SendText(LPCTSTR text);
    BOOL SendTextNoAck(LPCTSTR text);
    BOOL SendBytes(const BYTE* pBytes, int nCount, DWORD nTimeoutMs);
    BOOL SendBytesNoAck(const BYTE* pBytes, int nCount, DWORD nTimeoutMs);

    // ---- commands
    BOOL SendCmdGetLine(CString& reply, LPCTSTR command);
    BOOL SendF0000(CString& reply);
    BOOL SendContinue(CString& reply);
    // The station's whole configuration text, every part ending with its
    // K23 record.
    BOOL RdF0000Reply(CString& text);
    BOOL SendF0001(CString& reply, int nChannel);
    BOOL RdF0001First(CString& reply);
    BOOL SendF0014();
    BOOL SendF0035();
    BOOL SetF0010Date(const CTime& date);
    BOOL SetF0011Date(const CTime& date);
    BOOL SetDateWindow(const CTime& start, const CTime& end);
    BOOL SendF0003K18();
    BOOL SetClockF0023();
    BOOL SendF0001Records(BYTE* pBuffer, int nChannel);
    BOOL SendCmdGetRecords(BYTE* pBuffer, LPCTSTR command);

    // K23 checks: the received checksum number (0: refused); the flag
    // character goes to *pFlag when given.
    int CheckK23Line(const CString& reply, char* pFlag);
    int CheckK23Buffer(const BYTE* pBuffer, char* pFlag);

    BOOL RdF1000Block(BYTE* pBuffer, int nLength);
    BOOL RdF1000WithSum(BYTE* pBuffer, int nLength);
    BOOL SendF1003(const BYTE* pBytes, int nCount);
    BOOL WrF1003WithSum(BYTE* pBuffer, int nLength);
    BOOL RdF10010Image(BYTE* pBuffer);

    BOOL SendCmdGetStxEtx(CString& frame, LPCTSTR command);
    BOOL SendStxEtxCmd(CString& frame, LPCTSTR command);
    BOOL VerifyStxEtxChecksum(const CString& frame);
    BOOL SendP1(CString& frame);
    BOOL SendPD(CString& frame);
    BOOL SendPX(CString& frame);

    static WORD CalcChecksum16(const BYTE* pBytes, int nCount);
    BOOL VerifyChecksum16(const BYTE* pBytes, int nPosition);
    BOOL VerifyBlockSum16(const BYTE* pBytes, int nCount);

    // ---- log uploads
    // F1005 block transfer of the given command into a counted buffer, or
    // block by block into an open file.
    BOOL RdF1005ToBuffer(BYTE* pBuffer, LPCTSTR command);
    virtual BOOL UploadLogData(CFile& file, LPCTSTR command);
    BOOL RdLogDataToBuffer(BYTE* pBuffer, int nChannel, const CTime& start, const CTime& end);
    BOOL RdLogDataToFile(LPCTSTR path, int nChannel, const CTime& start, const CTime& end);
    BOOL UploadF0001ToFile(LPCTSTR path, int nChannel);
    BOOL UploadF0001HexToFile(LPCTSTR path, int nChannel);
    BOOL RdDatedLogToFile(LPCTSTR path, int nChannel, const CTime& start, const CTime& end);
    BOOL RdDatedHexLogToFile(LPCTSTR path, int nChannel, const CTime& start, const CTime& end);

    // Set by a block transfer that could not open the conversation again;
    // shared by every OTT link, cleared by the dated reads when they start.
    static BOOL IsTransferAbandoned();
    static void SetTransferAbandoned(BOOL bAbandoned);

private:
    // How one reply read ended.
    enum EReplyOutcome : int { REPLY_GOT = 0, REPLY_NONE = 1, REPLY_CANCELLED = 2 };
    class CRecordBlockReader;
    friend class CRecordBlockReader;

    // Timing values: retry count (at least 1), retry pause, the pause after
    // a command and the receive timeout unit.
    int RetryCount() const;
    // Tries of the wake-up and initialisation: the count times the factor,
    // one when no count is set.
    int ScaledTries(int nFactor) const;
    DWORD RetryPauseMs() const;
    void PauseAfterCommand(int nFactor = 1);
    DWORD RxUnit() const;
    BOOL UsesRelay() const;
    int FirstHopType() const;

    void WakeSpanletAdapter();
    void SetupTwinportAdapter();

    // The next CR-ended line; a line cut by the time-out is no reply, its
    // first bytes go to pPartial.
    BOOL ReadReplyLine(CString& line, DWORD nTimeoutMs, CString* pPartial);
    // nCount bytes into pBytes, each within the time-out; the count read.
    int ReadExact(BYTE* pBytes, int nCount, DWORD nTimeoutMs);
    void LogExchange(LPCTSTR sent, BOOL bGot, const CString& reply, const CString& partial, LPCTSTR noReply);
    // The line exchange of the generic command, of F0000 and of the
    // continuation: tries, re-initialisation and the texts of a cancel and a
    // time-out.
    EReplyOutcome ExchangeLine(CString& reply, LPCTSTR command, DWORD nTimeoutMs, BOOL bNoAck, int nTries);
    void RetryWithInit();
    BOOL SendStarCommand(LPCTSTR command, LPCTSTR name);
    BOOL SetDateCommand(LPCTSTR name, const CTime& date);
    // One try of the record reader: FALSE on a failed try; *pbFull when the
    // reply outgrew the caller's buffer.
    BOOL ReadRecordReply(BYTE* pBuffer, int nCapacity, int& nStored, BOOL& bDone, BOOL* pbFull);
    int ReadStxEtxFrame(CString& frame);

    // The F1005 transfer into a counted buffer (pFile null) or a file.
    BOOL RunF1005(BYTE* pBuffer, CFile* pFile, LPCTSTR command);
    BOOL UploadRecordsToFile(LPCTSTR path, int nChannel, BOOL bHex);
    BOOL RunDatedSequence(LPCTSTR path, int nChannel, const CTime& start, const CTime& end, BOOL bHex);

    BOOL m_bInSequence = FALSE;
};
