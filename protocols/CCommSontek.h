#pragma once
// The link of the SonTek Argonaut, ADV and SW current meters. It speaks the
// meter's ASCII command dialogue (a command per line, echoed, answered by
// text lines and a ">" prompt) and receives its two binary formats: sample
// records with an 8-bit sum (recorder reads and live polls) and
// length-prefixed file-transfer records with a 16-bit sum (whole recorder
// files). The meter may hang on the port, behind a modem or behind one of
// our loggers; the connection chain of the base decides.
//
// Every operation returns 1 for success and 0 for failure unless said
// otherwise; time-outs are in milliseconds.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CPtrArray.h"

#include <ctime>

class CDownloadProgress;
struct CParseToken;

class CFile;

// (0xA5 + the bytes) mod 256: the sum that closes a sample record.
BYTE SontekChecksum8(const BYTE* pBytes, int nCount);
// (0xA596 + the bytes) mod 65536: the sum that closes a file-transfer
// record.
WORD SontekChecksum16(const BYTE* pBytes, int nCount);

// The argument record of PollLogData.
struct SSontekPollArgs {
    CString m_strOutputPath;
    time_t m_time = 0;
    int m_nSamples = 0; // out: the samples written
};

class CCommSontek : public CCommKorvane {
    DECLARE_DYNAMIC(CCommSontek)
public:
    // The buffer one batch of sample records is read into.
    static constexpr int kSampleBlockBytes = 512;
    // The longest sample record a live poll may bring (its length is one
    // byte) and the shortest: sync, length and sum.
    static constexpr int kMaxSampleRecord = 255;
    static constexpr int kMinSampleRecord = 3;
    // The longest file-transfer record, and the longest a file copy takes.
    static constexpr int kMaxTransferRecord = 2512;
    static constexpr int kCopyRecordLimit = 2050;
    // The file descriptor that opens a file copy, and where in it the file
    // size stands (32 bits, least significant byte first).
    static constexpr int kFileDescriptorBytes = 28;
    static constexpr int kFileSizeOffset = 13;
    // Default batch size when the setting holds none.
    static constexpr int kDefaultUploadBatch = 6;

    explicit CCommSontek(void* pOwner = nullptr);
    ~CCommSontek() override;

    // The base record of the chain, each value raised to the SonTek
    // record where that one is larger.
    void LoadCommTiming() override;

    // ---- command dialogue
    int SendCmd(LPCTSTR command, DWORD nTimeoutMs);
    int WaitPrompt(DWORD nTimeoutMs);
    int WaitOK(DWORD nTimeoutMs);
    int SendCmdWaitPrompt(LPCTSTR command);
    // Wakes the meter into command mode with a break (local, through the
    // relay logger, or "+++" over a modem); the argument is ignored.
    int EnterCmdMode(int nIgnored = 0);

    // ---- settings
    int WrDateTime();
    int RdLogInterval(int& nSeconds);
    int RdAvgInterval(int& nSeconds);
    int WrLogInterval(long nSeconds);
    int WrAvgInterval(long nSeconds);
    int SetDataFormat(int nIndex);
    int SetOutputFormat(int nIndex);
    int SetBurstMode(int nIndex);
    int SetOutputMode(int nIndex);
    int SetStartTime(time_t startTime);
    int SaveSetup();
    int Deploy();
    int PowerOff();
    int FormatFlash();

    // ---- recorder
    int RdDirectory(CStringArray& files);
    // Asks for nCount records from sample nFirst on and reads every one of
    // them off the line; the leading records that fit in nCapacity bytes are
    // kept in the buffer and counted, the rest are dropped, so that the
    // caller asks for them again. 1 when every record arrived.
    int RdSampleBlock(int nFirst, int nCount, int& nRecords, int& nBytes, BYTE* pBuffer,
                      int nCapacity = kSampleBlockBytes);
    // Appends the file's samples after the last one taken (all of them for
    // another file) to the output; the resume point follows every batch
    // written, also when a later batch fails.
    int UploadFileSamples(CFile& output, LPCTSTR recorderFile, time_t ignored);
    // Every recorder file, newest first, into one output file; the count
    // out is the samples written to it, also when a file failed part way.
    int PollLogData(SSontekPollArgs& args);
    // One live sample record into a buffer of at least kMaxSampleRecord
    // bytes.
    int PollLastSamp(BYTE* pBuffer);

    // ---- file transfer
    int RxWord(WORD& word);
    // A record of at most nMaxLength bytes (and kMaxTransferRecord); its
    // payload, up to nMaxLength - 4 bytes, goes to the buffer.
    int rxRecord(BYTE* pBuffer, int& nPayload, int nMaxLength);
    int RecvFile(CFile& output, LPCTSTR recorderFile, BOOL bShowProgress);
    // The local file is replaced only by a whole copy: a copy that fails
    // leaves an earlier one as it was.
    int UploadFile(LPCTSTR localPath, LPCTSTR recorderFile, BOOL bShowProgress);

    // ---- options
    int RdCompassStatus();
    int RdCtdStatus();
    int RdFlowEnabled();
    int RdConfig(int& nBeams, int& bTempSensor);

    const CString& GetCurFile() const { return m_strCurFile; }
    int GetLastSample() const { return m_nLastSample; }

private:
    // The reply time of a command's echo, and of the prompt after it.
    static constexpr DWORD kCommandMs = 670;
    static constexpr DWORD kPromptMs = 995;

    // Bytes to the meter: straight onto the port, or behind a relay logger
    // in its buffered-send command, which writes them on its instrument
    // port.
    void SendText(LPCTSTR text);
    void SendChar(char c);

    int RdIntValue(LPCTSTR command, int& nValue);
    // The whole number a reply token holds, when it holds one an int can
    // carry; FALSE for any other text.
    static BOOL TokenToInt(const CParseToken& token, int& nValue);
    // "compass" and "ctd": the first token of the reply, without "ERROR".
    int RdOptionStatus(LPCTSTR command);
    // The reply line of an option query, copied; FALSE when none came.
    BOOL ReadOptionLine(CString& line);
    // SendCmd, and once more when that fails.
    int SendCmdTwice(LPCTSTR command, DWORD nTimeoutMs);
    // Takes up to nCount bytes into pDest, giving up once no byte came for
    // nGapMs after at least nFirstMs; a cancel by the user also stops it.
    // The number of bytes taken.
    int ReceiveBytes(BYTE* pDest, int nCount, DWORD nGapMs, DWORD nFirstMs = 0);
    // One sample record (sync, length, body, sum) into pRecord, which holds
    // kMaxSampleRecord bytes; its length, or 0 with the failure on the
    // diagnostic bar.
    int ReceiveSampleRecord(BYTE* pRecord, DWORD nGapMs);
    // The received sum matches the record's bytes; else says so.
    BOOL CheckSampleRecord(const BYTE* pRecord, int nLength);
    // Writes the bytes to the output file; FALSE when the file refused them.
    static BOOL AppendToOutput(CFile& output, const BYTE* pBytes, int nCount);
    // The body of RecvFile once the handshake has begun.
    int ReceiveFileRecords(CFile& output, CDownloadProgress* pProgress);

    CStringArray m_strings;
    CString m_strCurFile;
    int m_nLastSample = -1;
    // The samples the last UploadFileSamples wrote to its output file.
    int m_nSamplesWritten = 0;
};
