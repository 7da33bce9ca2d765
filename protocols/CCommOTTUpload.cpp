// The log transfers of the OTT link: the F1005 block transfer into memory
// or a file, and the F0001 K-record upload of a date window into a file.

#include "protocols/CCommOTT.h"

#include "core/ByteOrder.h"
#include "core/CBaseFile.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One flag for every OTT link: only one transfer runs at a time.
BOOL g_bOttTransferAbandoned = FALSE;

constexpr int kUploadTimingRetries = 0;
constexpr int kUploadTimingRetryPause = 1;
constexpr int kUploadTimingPauseAfterCmd = 2;
constexpr int kUploadTimingRxUnit = 4;

constexpr DWORD kUploadBlockUnits = 10;
constexpr DWORD kUploadRecordUnits = 35;
constexpr DWORD kUploadSilenceLimitMs = 2000;
constexpr DWORD kUploadReopenPauseMs = 1000;

// Type bytes of the instrument and the program's one-byte answers.
constexpr BYTE kOttBlockFollows = 0x01;
constexpr BYTE kOttBlockWithCrc = 0x02;
constexpr BYTE kOttTransferEnd = 0x04;
constexpr BYTE kOttRefused = '?';
constexpr char kOttAnswerAck = 0x06;
constexpr char kOttAnswerNak = 0x0F;
constexpr char kOttAnswerCancel = 0x12;

// The record buffer of the first hexadecimal-capable reply.
constexpr int kOttFirstReplyBufferBytes = 1024;
constexpr int kOttFirstReplyCapacity = 1020;
constexpr int kUploadK23Offset = 480;

// Failures that may point to line trouble also go to the log file.
void ottTransferFault(LPCTSTR text)
{
    GetLogFile().LogText(text);
    GetDebugObj().DiagText(text);
}

CString ottAnswerLabel(const CString& answer)
{
    if (answer.GetLength() == 1) {
        switch (answer.GetAt(0)) {
        case kOttAnswerAck:
            return "<ACK>";
        case kOttAnswerNak:
            return "<NAK>";
        case kOttAnswerCancel:
            return "<CAN>";
        default:
            break;
        }
    }
    CString shown(answer);
    shown.TrimRight("\r\n");
    return shown;
}

CString ottF1005Command(int nChannel, const CTime& start, const CTime& end)
{
    CString command;
    command.Format("F1005G%04dD%02d%02d%02d%02d%02d%02d\r", nChannel, start.GetDay(), start.GetMonth(),
                   start.GetYear() % 100, end.GetDay(), end.GetMonth(), end.GetYear() % 100);
    return command;
}

} // namespace

BOOL CCommOTT::IsTransferAbandoned()
{
    return g_bOttTransferAbandoned;
}

void CCommOTT::SetTransferAbandoned(BOOL bAbandoned)
{
    g_bOttTransferAbandoned = bAbandoned;
}

// ---------------------------------------------------------------- F1005 block transfer

BOOL CCommOTT::RdF1005ToBuffer(BYTE* pBuffer, LPCTSTR command)
{
    return RunF1005(pBuffer, nullptr, command);
}

BOOL CCommOTT::UploadLogData(CFile& file, LPCTSTR command)
{
    return RunF1005(nullptr, &file, command);
}

BOOL CCommOTT::RunF1005(BYTE* pBuffer, CFile* pFile, LPCTSTR command)
{
    CDebugObj& debug = GetDebugObj();
    if (!OpenConversation()) {
        debug.DiagLine("F1005: Can't establish conversation.  Retrying!");
        SleepWithMessages(kUploadReopenPauseMs);
        if (!OpenConversation()) {
            debug.DiagLine("F1005: Can't establish conversation.");
            SetTransferAbandoned(TRUE);
            return FALSE;
        }
    }
    debug.DiagLine(command);
    ResetProgressCancel();
    const DWORD nTimeout = kUploadBlockUnits * static_cast<DWORD>(std::max(1, GetTimingValue(kUploadTimingRxUnit)));
    const int nCapacity = pBuffer != nullptr ? GetLE16(pBuffer + 2) : 0;
    BYTE* pData = pBuffer != nullptr ? pBuffer + 4 : nullptr;
    int nBlocks = 0;
    int nStored = 0;
    CString answer(command);
    BOOL bFirstSend = TRUE;
    BOOL bOverflowCancel = FALSE;
    auto storeCount = [&]() {
        if (pBuffer != nullptr)
            PutLE16(pBuffer, nStored);
    };
    WaitPortSilent(nTimeout, kUploadSilenceLimitMs);
    for (;;) {
        // Until a block has come the instrument may have dropped the
        // conversation; a one-byte answer, though, belongs to a transfer
        // under way and must reach it as it is.
        const BOOL bSendsCommand = answer == command;
        if (pFile != nullptr && nBlocks == 0 && bSendsCommand && !OpenConversation()) {
            debug.DiagLine("F1005: Can't establish conversation.");
            SetTransferAbandoned(TRUE);
            return FALSE;
        }
        ClearRxBuffer();
        if (bFirstSend)
            SendTextNoAck(answer);
        else
            CCommKorvane::WriteStringNoWait(answer);
        bFirstSend = FALSE;
        PauseAfterCommand();
        ResetLine();
        const BYTE* got = getBytes(1, nTimeout);
        CString received;
        if (got != nullptr)
            received.Format(" %02d\n", got[0]);
        else
            received = "<NUL>\n";
        debug.StatusPrintf("SEND: %s   |   RECV: %s", static_cast<LPCTSTR>(ottAnswerLabel(answer)),
                           static_cast<LPCTSTR>(received));
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (got == nullptr) {
            debug.StatusMsgId(IDS_COMM_TIMEOUT);
            storeCount();
            return nBlocks > 0;
        }
        const BYTE type = got[0];
        if (pBuffer != nullptr && bOverflowCancel) {
            debug.StatusText("F1005:Communication buffer over flow.");
            storeCount();
            return FALSE;
        }
        if (type == kOttBlockFollows) {
            if (pBuffer != nullptr && !(nStored + 4 < nCapacity)) {
                ottTransferFault("F1005: buffer overflow.\r\n");
                answer = CString(&kOttAnswerCancel, 1);
                bOverflowCancel = TRUE;
                continue;
            }
            BYTE header[3] = {};
            if (ReadExact(header, 3, nTimeout) != 3) {
                debug.DiagText("F1005: fail at get str(3)\n");
                debug.StatusMsgId(IDS_COMM_TIMEOUT);
                storeCount();
                return nBlocks > 0;
            }
            const unsigned nLength = unsigned{GetBE16(header)};
            debug.DiagPrintf("Recv local blk %d remote blk %d len %u...\r\n", nBlocks, header[2], nLength);
            std::vector<BYTE> block(nLength + 2);
            if (ReadExact(block.data(), static_cast<int>(block.size()), nTimeout) != static_cast<int>(block.size())) {
                CString fault;
                fault.Format("F1005: fail recv blk %d.\r\n", nBlocks);
                ottTransferFault(fault);
                debug.StatusMsgId(IDS_COMM_TIMEOUT);
                storeCount();
                return nBlocks > 0;
            }
            // The block must leave room: one that exactly fills the buffer is
            // refused as well.
            if (pBuffer != nullptr && !(nStored + static_cast<int>(nLength) + 2 < nCapacity)) {
                ottTransferFault("F1005: overflow; long data block.\r\n");
                answer = CString(&kOttAnswerCancel, 1);
                bOverflowCancel = TRUE;
                continue;
            }
            if (!VerifyBlockSum16(block.data(), static_cast<int>(nLength))) {
                ottTransferFault("F1005: fail checksum.\r\n");
                answer = CString(&kOttAnswerNak, 1);
                continue;
            }
            if (pBuffer != nullptr) {
                std::memcpy(pData + nStored, block.data(), nLength);
                nStored += static_cast<int>(nLength);
            } else {
                try {
                    pFile->Write(block.data(), nLength);
                } catch (CFileException* e) {
                    e->Delete();
                    debug.DiagPrintf("F1005: fail writing blk %d to the file.\r\n", nBlocks);
                    return FALSE;
                }
            }
            ++nBlocks;
            answer = CString(&kOttAnswerAck, 1);
            continue;
        }
        if (type == kOttBlockWithCrc) {
            ottTransferFault("F1005: Unsupported CRC (02).\r\n");
            storeCount();
            return FALSE;
        }
        if (type == kOttTransferEnd) {
            storeCount();
            return TRUE;
        }
        if (type == kOttRefused) {
            ottTransferFault("F1005: Device returned '?'\r\n");
            storeCount();
            return FALSE;
        }
        // Noise: let it pass, then say the same again.
        WaitPortSilent(nTimeout, kUploadSilenceLimitMs);
    }
}

BOOL CCommOTT::RdLogDataToBuffer(BYTE* pBuffer, int nChannel, const CTime& start, const CTime& end)
{
    if (end < start)
        return FALSE;
    const CString command = ottF1005Command(nChannel, start, end);
    const int nRetries = GetTimingValue(kUploadTimingRetries);
    const int nTries = nRetries <= 0 ? 1 : 2 * nRetries;
    SetTransferAbandoned(FALSE);
    for (int nTry = 0; nTry < nTries && !IsUserCancelled(); ++nTry) {
        if (RdF1005ToBuffer(pBuffer, command))
            return TRUE;
        if (IsTransferAbandoned())
            break;
        if (!IsUserCancelled() && nTry + 1 < nTries) {
            GetDebugObj().DiagPrintf("Fail F1005 cmd: retry %d\r\n", nTry);
            SleepWithMessages(static_cast<DWORD>(std::max(0, GetTimingValue(kUploadTimingRetryPause))));
        }
    }
    return FALSE;
}

BOOL CCommOTT::RdLogDataToFile(LPCTSTR path, int nChannel, const CTime& start, const CTime& end)
{
    if (end < start)
        return FALSE;
    CDebugObj& debug = GetDebugObj();
    const CString command = ottF1005Command(nChannel, start, end);
    const int nRetries = GetTimingValue(kUploadTimingRetries);
    const int nTries = nRetries <= 0 ? 1 : 2 * nRetries;
    SetTransferAbandoned(FALSE);
    for (int nTry = 0; nTry < nTries && !IsUserCancelled(); ++nTry) {
        CBaseFile file(path);
        if (file.FileExists()) {
            try {
                CFile::Remove(path);
            } catch (CFileException* e) {
                e->Delete();
                debug.DiagPrintf("Unable to remove file: %s\r\n", path);
            }
        }
        if (!file.OpenFile(CBaseFile::OpenWrite, TRUE)) {
            debug.DiagPrintf("Unable to Open file: %s\r\n", path);
            return FALSE;
        }
        const BOOL bOk = UploadLogData(file, command);
        file.Close();
        if (bOk)
            return TRUE;
        if (IsTransferAbandoned())
            break;
        if (!IsUserCancelled() && nTry + 1 < nTries) {
            debug.DiagPrintf("Fail F1005 cmd: retry %d\r\n", nTry);
            SleepWithMessages(static_cast<DWORD>(std::max(0, GetTimingValue(kUploadTimingRetryPause))));
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------- F0001 K-record upload

// Reads the blocks of a K-record upload after the first reply: each block
// is a run of K records (and, in the hexadecimal form, runs of hex
// characters) closed by a K23 record whose sum covers the block.
class CCommOTT::CRecordBlockReader {
public:
    enum EBlock : int {
        BLOCK_DONE,      // a good block, more follow
        BLOCK_LAST,      // a good block with the end-of-data flag
        BLOCK_REPEAT,    // ask for the block again
        BLOCK_ABORT,     // the upload fails
        BLOCK_OVERFLOW,  // the block outgrew its buffer: the upload fails
    };

    CRecordBlockReader(CCommOTT& link, CBaseFile& file, BOOL bHex)
        : m_link(link)
        , m_file(file)
        , m_bHex(bHex)
        , m_nTimeout(kUploadRecordUnits * static_cast<DWORD>(std::max(1, link.GetTimingValue(kUploadTimingRxUnit))))
    {
    }

    // The block that starts with the 12 bytes already read.
    EBlock ReadBlock(const BYTE* pFirst)
    {
        m_block.clear();
        m_nSum = 0;
        BYTE record[kRecordLength + 1] = {};
        std::memcpy(record, pFirst, kRecordLength);
        for (;;) {
            const int step = TakeRecord(record);
            if (step != STEP_NEXT)
                return static_cast<EBlock>(step);
            const BYTE* got = m_link.getBytes(kRecordLength, m_nTimeout);
            if (got == nullptr) {
                CDebugObj& debug = GetDebugObj();
                debug.StatusMsgId(IDS_COMM_TIMEOUT);
                debug.DiagLineId(IDS_COMM_TIMEOUT);
                return BLOCK_ABORT;
            }
            std::memcpy(record, got, kRecordLength);
        }
    }

private:
    // One more than the block results: the record was taken, read the next.
    enum EStep : int { STEP_NEXT = BLOCK_OVERFLOW + 1 };

    BOOL Fits(int nBytes) const { return static_cast<int>(m_block.size()) + nBytes < kRecordBlockBytes; }

    void Add(const BYTE* pBytes, int nCount)
    {
        m_block.insert(m_block.end(), pBytes, pBytes + nCount);
        for (int i = 0; i < nCount; ++i)
            m_nSum += pBytes[i];
    }

    int Overflow()
    {
        GetDebugObj().DiagLine("F0001: buffer overflow.");
        return BLOCK_OVERFLOW;
    }

    int TakeRecord(BYTE* record)
    {
        CDebugObj& debug = GetDebugObj();
        if (m_bHex && std::isxdigit(record[0]) != 0)
            return TakeHexRun(record);
        if (record[0] != 'K') {
            if (m_bHex) {
                debug.DiagPrintf("Expecting 'K' or hex digit but recv %c[0x%02x]\r\n", record[0], record[0]);
                return BLOCK_REPEAT;
            }
            debug.DiagPrintf("Expecting K but recv %c\r\n", record[0]);
            return BLOCK_ABORT;
        }
        if (std::isdigit(record[1]) == 0 || std::isdigit(record[2]) == 0) {
            debug.DiagLine("F0001: error recv K no.");
            return BLOCK_ABORT;
        }
        const int nNumber = (record[1] - '0') * 10 + (record[2] - '0');
        if (nNumber == 23)
            return TakeK23(record);
        if (nNumber == 60)
            return TakeK60(record);
        if (!Fits(kRecordLength))
            return Overflow();
        Add(record, kRecordLength);
        return STEP_NEXT;
    }

    int TakeK23(const BYTE* record)
    {
        CDebugObj& debug = GetDebugObj();
        if (static_cast<int>(m_block.size()) + kRecordLength > kRecordBlockBytes)
            return Overflow();
        int nReceived = 0;
        if (std::sscanf(reinterpret_cast<const char*>(record), "K23 %6d", &nReceived) != 1) {
            debug.DiagLine("F0001: fail recv chksum.");
            return BLOCK_ABORT;
        }
        const BOOL bLast = record[kRecordLength - 1] == '1';
        const unsigned nExpected = m_nSum + kUploadK23Offset + (bLast ? 1 : 0);
        const BOOL bGood = nExpected == static_cast<unsigned>(nReceived);
        if (bGood) {
            m_block.insert(m_block.end(), record, record + kRecordLength);
            if (!WriteBlock())
                return BLOCK_ABORT;
        }
        if (m_bHex)
            ReadLineEnd();
        if (!bGood) {
            debug.DiagLine("F0001: chksum fail. Retry.");
            return BLOCK_REPEAT;
        }
        debug.DiagLine(bLast ? "Sucessfully recv K23 with EOD." : "Sucessfully recv K23 without EOD.");
        return bLast ? BLOCK_LAST : BLOCK_DONE;
    }

    int TakeK60(const BYTE* record)
    {
        CDebugObj& debug = GetDebugObj();
        // "K6010": the fourth and fifth characters.
        if (record[3] != '1' || record[4] != '0') {
            debug.DiagLine("F0001: error recv K6010 no.");
            return BLOCK_ABORT;
        }
        int nPayload = 0;
        if (std::sscanf(reinterpret_cast<const char*>(record), "K6010      %3d", &nPayload) != 1 || nPayload < 0) {
            debug.DiagLine("F0001: K6010 recv len error.");
            return BLOCK_ABORT;
        }
        if (!Fits(kRecordLength + nPayload))
            return Overflow();
        std::vector<BYTE> payload(static_cast<size_t>(nPayload));
        if (m_link.ReadExact(payload.data(), nPayload, m_nTimeout) != nPayload) {
            debug.DiagLine("F0001: Fail recv K6010 data.");
            return BLOCK_ABORT;
        }
        Add(record, kRecordLength);
        Add(payload.data(), nPayload);
        return STEP_NEXT;
    }

    // The 12 bytes begin a run of hex characters that ends at the next 'K';
    // that 'K' and its 11 bytes become the record taken next.
    int TakeHexRun(BYTE* record)
    {
        CDebugObj& debug = GetDebugObj();
        if (!Fits(kRecordLength))
            return Overflow();
        Add(record, kRecordLength);
        for (;;) {
            const BYTE* got = m_link.getBytes(1, m_nTimeout);
            if (got == nullptr) {
                debug.DiagText("Fail recving ASCII Hex\r\n");
                return BLOCK_REPEAT;
            }
            const BYTE byte = got[0];
            if (byte != 'K') {
                if (!Fits(1))
                    return Overflow();
                Add(&byte, 1);
                continue;
            }
            const BYTE* rest = m_link.getBytes(kRecordLength - 1, m_nTimeout);
            if (rest == nullptr) {
                debug.DiagText("Fail recving K after ASCII Hex\r\n");
                return BLOCK_REPEAT;
            }
            record[0] = 'K';
            std::memcpy(record + 1, rest, kRecordLength - 1);
            return TakeRecord(record);
        }
    }

    // The hexadecimal form closes each K23 with a carriage return; what
    // comes is only reported.
    void ReadLineEnd()
    {
        CDebugObj& debug = GetDebugObj();
        const BYTE* got = m_link.getBytes(1, m_nTimeout);
        if (got == nullptr)
            got = m_link.getBytes(1, m_nTimeout);
        if (got == nullptr)
            debug.DiagText("Fail recv '\\r'\r\n");
        else if (got[0] == '\r')
            debug.DiagText("Recv '\\r'\r\n");
        else
            debug.DiagPrintf("Expecting '\\r' but recv %c[0x%02x]\r\n", got[0], got[0]);
    }

    BOOL WriteBlock()
    {
        try {
            m_file.Write(m_block.data(), static_cast<UINT>(m_block.size()));
        } catch (CFileException* e) {
            e->Delete();
            GetDebugObj().DiagLine("F0001: fail writing the block to the file.");
            return FALSE;
        }
        return TRUE;
    }

    CCommOTT& m_link;
    CBaseFile& m_file;
    const BOOL m_bHex;
    const DWORD m_nTimeout;
    std::vector<BYTE> m_block;
    unsigned m_nSum = 0;
};

BOOL CCommOTT::UploadF0001ToFile(LPCTSTR path, int nChannel)
{
    return UploadRecordsToFile(path, nChannel, FALSE);
}

BOOL CCommOTT::UploadF0001HexToFile(LPCTSTR path, int nChannel)
{
    return UploadRecordsToFile(path, nChannel, TRUE);
}

BOOL CCommOTT::UploadRecordsToFile(LPCTSTR path, int nChannel, BOOL bHex)
{
    CDebugObj& debug = GetDebugObj();
    CBaseFile file(path);
    if (!file.OpenFile(CBaseFile::OpenWrite, TRUE))
        return FALSE;
    BOOL bComplete = FALSE;
    if (bHex) {
        std::vector<BYTE> first(kOttFirstReplyBufferBytes);
        PutLE16(first.data() + 2, kOttFirstReplyCapacity);
        if (!SendF0001Records(first.data(), nChannel)) {
            file.Close();
            return FALSE;
        }
        const int nStored = GetLE16(first.data());
        const CString text(reinterpret_cast<const char*>(first.data() + 4), nStored);
        if (!file.WriteString(text)) {
            file.Close();
            return FALSE;
        }
        bComplete = nStored > 0 && first[4 + nStored - 1] == '1';
    } else {
        CString reply;
        if (!SendF0001(reply, nChannel) || !file.WriteString(reply)) {
            file.Close();
            return FALSE;
        }
        bComplete = reply.Right(1) == "1";
    }
    CRecordBlockReader reader(*this, file, bHex);
    const DWORD nTimeout = kUploadRecordUnits * static_cast<DWORD>(std::max(1, GetTimingValue(kUploadTimingRxUnit)));
    const int nRetries = std::max(1, GetTimingValue(kUploadTimingRetries));
    int nRepeats = nRetries;
    BOOL bFailed = FALSE;
    while (!bComplete) {
        if (bFailed) {
            if (nRepeats == 0) {
                debug.DiagLine("F0001: retry exausted.");
                file.Close();
                return FALSE;
            }
            --nRepeats;
            debug.DiagLine("?");
            ClearRxBuffer();
            SendText("?\r");
        } else {
            debug.DiagLine("*");
            ClearRxBuffer();
            SendText("*\r");
        }
        PauseAfterCommand();
        ResetLine();
        const BYTE* got = getBytes(kRecordLength, nTimeout);
        if (got == nullptr) {
            bFailed = TRUE;
            continue;
        }
        BYTE first[kRecordLength];
        std::memcpy(first, got, kRecordLength);
        switch (reader.ReadBlock(first)) {
        case CRecordBlockReader::BLOCK_LAST:
            bComplete = TRUE;
            break;
        case CRecordBlockReader::BLOCK_DONE:
            bFailed = FALSE;
            nRepeats = nRetries;
            break;
        case CRecordBlockReader::BLOCK_REPEAT:
            bFailed = TRUE;
            break;
        case CRecordBlockReader::BLOCK_ABORT:
        case CRecordBlockReader::BLOCK_OVERFLOW:
            // An overflowing block is not written, and the data behind it
            // cannot be asked for: the upload fails with what came before.
            file.Close();
            return FALSE;
        }
    }
    file.Close();
    return TRUE;
}

BOOL CCommOTT::RunDatedSequence(LPCTSTR path, int nChannel, const CTime& start, const CTime& end, BOOL bHex)
{
    if (end < start)
        return FALSE;
    if (!SendF0014())
        return FALSE;
    SetInSequence(TRUE);
    const BOOL bOk = SendF0035() && SetDateWindow(start, end) && UploadRecordsToFile(path, nChannel, bHex);
    SetInSequence(FALSE);
    // The caller learns whether the whole window arrived; what did arrive
    // stays in the file either way.
    return bOk;
}

BOOL CCommOTT::RdDatedLogToFile(LPCTSTR path, int nChannel, const CTime& start, const CTime& end)
{
    return RunDatedSequence(path, nChannel, start, end, FALSE);
}

BOOL CCommOTT::RdDatedHexLogToFile(LPCTSTR path, int nChannel, const CTime& start, const CTime& end)
{
    return RunDatedSequence(path, nChannel, start, end, TRUE);
}
