// Log polling: the records a Pelk logger or an Orra sensor logged since a
// given time, copied unchanged into a raw file that the driver parses.

#include "comm/CCommOrra.h"
#include "comm/CIridium.h"
#include "comm/CLoggerLogLayout.h"
#include "comm/LoggedValueScaling.h"
#include "comm/LoggerWallClock.h"
#include "comm/OrraSettings.h"
#include "comm/CProgressDisplay.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr BYTE CMD_UPLOADLOGRAIN = 38;
constexpr BYTE CMD_MOVEUPLOADPTR = 141;
constexpr int kMinUploadTimeoutMs = 3050;
constexpr DWORD kRetryWaitMs = 2000;
constexpr int kUploadRetries = 2;
constexpr int kOutOfOrderLimit = 60;
constexpr int kOrraEmptyBlockAllowance = 5;
constexpr int kRecordTimeSize = 4;
constexpr int kLastOrraKind = 19;

long RecordTime(const BYTE* pRecord)
{
    return static_cast<int32_t>(static_cast<DWORD>(pRecord[0]) | (static_cast<DWORD>(pRecord[1]) << 8)
                                | (static_cast<DWORD>(pRecord[2]) << 16) | (static_cast<DWORD>(pRecord[3]) << 24));
}

// Where an upload starts is kept on the logger's own clock: wall-clock
// seconds whose fields, broken down as UTC, are the logger's time of day.
// A start kept as a local CTime would not survive a change to daylight
// saving on a logger left on standard time: fields inside the skipped hour
// are no local time, so building a CTime from them moves them an hour on,
// and the records of that hour would never be asked for.
constexpr long kNoLoggerTime = -1;

// The caller's start time on the logger's clock: its local fields read as
// UTC. kNoLoggerTime when the time cannot be broken down.
long LoggerSecondsOf(const CTime& time)
{
    struct tm fields {};
    if (time.GetLocalTm(&fields) == nullptr)
        return kNoLoggerTime;
    fields.tm_isdst = 0;
    const time_t seconds = timegm(&fields);
    if (seconds < 0 || seconds > INT32_MAX)
        return kNoLoggerTime;
    return static_cast<long>(seconds);
}

// The start an out-of-order record moves the upload on to: the logger has
// logged one record per interval of real time, so the interval is counted
// in real seconds and read back on the logger's clock. Counted on the clock
// itself it would run an hour too far when the clocks go back, past
// records never asked for. A start inside the repeated hour reads as its
// first pass (records reach it in log order); an interval later may then
// read earlier on the clock, and the start stays where it is rather than
// ask for records already taken.
long AdvancedLoggerStart(long nStart, int nSeconds)
{
    CTime real;
    if (!LoggerStampToLocalTime(nStart, real))
        return nStart + nSeconds;
    const long nAdvanced = LoggerSecondsOf(real + CTimeSpan(nSeconds));
    if (nAdvanced == kNoLoggerTime)
        return nStart + nSeconds;
    return std::max(nStart, nAdvanced);
}

// The raw file: created or truncated, every accepted record written through
// to the disk before the next block is asked for, so that an interrupted
// poll keeps what it read.
class CRawLogFile {
public:
    bool Open(LPCTSTR path)
    {
        m_pFile = std::fopen(path, "wb");
        return m_pFile != nullptr;
    }
    bool Append(const BYTE* pRecord, int nSize)
    {
        if (!m_pFile || std::fwrite(pRecord, 1, static_cast<size_t>(nSize), m_pFile) != static_cast<size_t>(nSize)) {
            m_bFailed = true;
            return false;
        }
        return true;
    }
    bool Flush()
    {
        if (!m_pFile || std::fflush(m_pFile) != 0)
            m_bFailed = true;
        return !m_bFailed;
    }
    // TRUE when every record reached the disk.
    bool Close()
    {
        if (!m_pFile)
            return false;
        bool bGood = !m_bFailed && std::fflush(m_pFile) == 0 && fsync(fileno(m_pFile)) == 0;
        bGood = std::fclose(m_pFile) == 0 && bGood;
        m_pFile = nullptr;
        return bGood;
    }
    ~CRawLogFile()
    {
        if (m_pFile)
            std::fclose(m_pFile);
    }

private:
    std::FILE* m_pFile = nullptr;
    bool m_bFailed = false;
};

// Where a record goes after its time check.
enum class RecordOutcome { Written, Dropped, Skipped };

// The time checks every poll makes on each record: newer ones are appended,
// repeated and older ones dropped with their message.
class CRecordSequencer {
public:
    // nStart: the upload's start on the logger's clock, moved on as records
    // are accepted or skipped.
    CRecordSequencer(CRawLogFile& file, long& nStart, CProgressDisplay* pDisplay)
        : m_file(file)
        , m_nStart(nStart)
        , m_pDisplay(pDisplay)
    {
    }

    // fetch runs for a newer record before it is written; a false result
    // drops the record.
    template <class Fetch>
    RecordOutcome Accept(const BYTE* pRecord, int nSize, int nOutOfOrderAdvanceSec, bool bSeparateDuplicate, Fetch fetch)
    {
        const long nTime = RecordTime(pRecord);
        CTime local;
        if (!LoggerStampToLocalTime(nTime, local))
            return RecordOutcome::Skipped;
        if (nTime > m_nLastTime) {
            m_nStart = nTime;
            if (m_pDisplay)
                m_pDisplay->SetMsg(1, local.Format("%x %X"));
            m_nLastTime = nTime;
            if (!fetch(nTime))
                return RecordOutcome::Dropped;
            if (!m_file.Append(pRecord, nSize))
                return RecordOutcome::Dropped;
            ++m_nWritten;
            return RecordOutcome::Written;
        }
        if (nTime == m_nLastTime && bSeparateDuplicate) {
            GetDebugObj().DiagLine("Duplicate sample.");
            return RecordOutcome::Dropped;
        }
        GetDebugObj().DiagLine("Sample out of order.");
        m_nStart = AdvancedLoggerStart(m_nStart, nOutOfOrderAdvanceSec);
        ++m_nOutOfOrder;
        return RecordOutcome::Dropped;
    }

    int Written() const { return m_nWritten; }
    int OutOfOrder() const { return m_nOutOfOrder; }

private:
    CRawLogFile& m_file;
    long& m_nStart;
    CProgressDisplay* m_pDisplay;
    long m_nLastTime = 0;
    int m_nWritten = 0;
    int m_nOutOfOrder = 0;
};

int OrraRecordSize(int nKind, const std::vector<DWORD>* pNIDs)
{
    const int nParms = pNIDs ? static_cast<int>(pNIDs->size()) : 0;
    switch (nKind) {
    case 0:
        return kRecordTimeSize + (pNIDs ? ValueSizesOfList(*pNIDs) : 0);
    case 1:
        return 6;
    case 2:
        return 10;
    case 3:
        return 6;
    case 4:
        return 2 * nParms + 3;
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------- requests

BOOL CCommOrra::RequestLogBlock(CPelkPacket& packet, int nAddress, const long* pLoggerStart, int nTimeoutMs)
{
    if (pLoggerStart == nullptr)
        return RunCommand(packet, CMD_UPLOADLOGRAIN, nullptr, 0, nAddress, nTimeoutMs);
    if (*pLoggerStart < 0)
        return FALSE;
    const time_t start = *pLoggerStart;
    struct tm fields {};
    if (gmtime_r(&start, &fields) == nullptr)
        return FALSE;
    const BYTE args[6] = {
        static_cast<BYTE>((fields.tm_year + 1900) % 100), static_cast<BYTE>(fields.tm_mon + 1),
        static_cast<BYTE>(fields.tm_mday), static_cast<BYTE>(fields.tm_hour), static_cast<BYTE>(fields.tm_min),
        static_cast<BYTE>(fields.tm_sec)};
    return RunCommand(packet, CMD_UPLOADLOGRAIN, args, 6, nAddress, nTimeoutMs);
}

BOOL CCommOrra::MoveUploadPointer(int nAddress)
{
    // The pointer moves once per acknowledged command: a repeated command
    // whose first acknowledgement was lost would skip a block.
    CPacketTriesScope singleTry(*this, 1);
    CPelkPacket packet;
    return RunCommand(packet, CMD_MOVEUPLOADPTR, nullptr, 0, nAddress);
}

// ---------------------------------------------------------------- Pelk loggers

int CCommOrra::pollPelkLogData(LPCTSTR rawFile, LPCTSTR burstBase, int nAddress, CTime startTime,
                               const CLoggerLogLayout& layout)
{
    const bool bRdiMode = layout.HasRDIWorkhorse();
    const bool bBurstMode = layout.HasWaveGauge() && !GetOrraSettings().IsCalculateWaveInPelk();
    const int nRecordSize = LoggerDataSize(layout) + kRecordTimeSize;
    CRawLogFile file;
    if (!file.Open(rawFile)) {
        GetDebugObj().DiagPrintf("Fail to open intermediate file '%s'.\r\n", rawFile);
        return 0;
    }
    const int nTimeout = std::max(GetTimingValue(7), kMinUploadTimeoutMs);
    long nStart = LoggerSecondsOf(startTime);
    CRecordSequencer sequencer(file, nStart, GetStatusWnd());
    int nWritten = 0;
    int nRetriesLeft = kUploadRetries;
    bool bFirst = true;
    bool bResendTime = false;
    bool bLastHadArgs = false;
    bool bDone = false;
    bool bFailed = false;
    const bool bAlwaysTime = GetOrraSettings().IsPelkUploadAlwaysSendTime() != FALSE;

    auto fetch = [&](long nTime) {
        if (bRdiMode) {
            CProgressDisplay* pDisplay = GetStatusWnd();
            const CString old = pDisplay ? pDisplay->GetMsgText(2) : CString();
            if (pDisplay)
                pDisplay->SetMsg(2, old + "RDI WH PD0 Binary data");
            const int nResult = UploadRDIData(burstBase, nTime, nAddress);
            if (pDisplay)
                pDisplay->SetMsg(2, old);
            if (nResult != 0)
                GetDebugObj().DiagLine("Fail uploading RDI WH PD0 binary data.");
            return nResult == 0;
        }
        if (bBurstMode) {
            CProgressDisplay* pDisplay = GetStatusWnd();
            const CString old = pDisplay ? pDisplay->GetMsgText(2) : CString();
            if (pDisplay)
                pDisplay->SetMsg(2, old + "Burst data");
            const int nResult = UploadBurstData(burstBase, nTime, nAddress);
            if (pDisplay)
                pDisplay->SetMsg(2, old);
            if (nResult != 0)
                GetDebugObj().DiagLine("Fail uploading wave gauge burst data.");
            return nResult == 0;
        }
        return true;
    };

    while (!bDone && !(bFailed && nRetriesLeft <= 0) && !IsUserCancelled() && !IsStopRequested()) {
        CPelkPacket packet;
        BOOL bOk;
        if (bFirst || bResendTime || bAlwaysTime) {
            bFirst = bResendTime = false;
            bLastHadArgs = true;
            bOk = RequestLogBlock(packet, nAddress, &nStart, nTimeout);
        } else {
            if (!bLastHadArgs && !MoveUploadPointer(nAddress)) {
                GetDebugObj().DiagLine("Failed to move upload ptr.");
                bResendTime = true;
                continue;
            }
            bLastHadArgs = false;
            bOk = RequestLogBlock(packet, nAddress, nullptr, nTimeout);
        }
        if (!bOk) {
            bFailed = true;
            // A logger that hung up cannot answer a retry.
            if (IsUserCancelled() || nRetriesLeft <= 0 || IsLinkLost()) {
                nRetriesLeft = 0;
                break;
            }
            SleepWithMessages(kRetryWaitMs);
            --nRetriesLeft;
            bResendTime = true;
            continue;
        }
        bFailed = false;
        nRetriesLeft = kUploadRetries;
        const int nLength = packet.GetRespArgLen();
        if (nLength == 0) {
            GetDebugObj().DiagLine("No more data.");
            GetOrraSettings().SetAcquireResult(COrraSettings::AcquireNoMoreData);
            bDone = true;
            break;
        }
        if (nLength % nRecordSize != 0) {
            GetDebugObj().DiagLine("Buffer size does not match.");
            if (sequencer.Written() == 0)
                nWritten = -1;
            bFailed = true;
            nRetriesLeft = 0;
            break;
        }
        const int nBefore = sequencer.Written();
        for (int nOffset = 0; nOffset < nLength; nOffset += nRecordSize) {
            if (IsUserCancelled() || IsStopRequested())
                break;
            sequencer.Accept(packet.GetRespArgs() + nOffset, nRecordSize, layout.nLogIntervalSec, true, fetch);
        }
        file.Flush();
        ++nStart;
        if (sequencer.Written() == nBefore && sequencer.OutOfOrder() > kOutOfOrderLimit) {
            bFailed = true;
            nRetriesLeft = 0;
        }
    }
    file.Close();
    return nWritten < 0 && sequencer.Written() == 0 ? -1 : sequencer.Written();
}

// ---------------------------------------------------------------- satellite messages

int CCommOrra::PollPelkLogDataPOP3(LPCTSTR rawFile, int /*nAddress*/, CTime startTime, const CLoggerLogLayout& layout)
{
    const int nRecordSize = LoggerDataSize(layout) + kRecordTimeSize;
    CCommOption* pChain = GetCommOption();
    CCommConnection* pHop = pChain ? pChain->GetConnection(0) : nullptr;
    const CString imei = pHop ? pHop->GetNumber() : CString();
    if (imei.IsEmpty()) {
        GetDebugObj().DiagLine("Empty IMEI.");
        return 0;
    }
    std::unique_ptr<CIridium> ownMailbox;
    CSatelliteMailbox* pMailbox = m_pMailbox;
    if (pMailbox == nullptr) {
        ownMailbox = std::make_unique<CIridium>();
        pMailbox = ownMailbox.get();
    }
    int nCount = 0;
    if (!pMailbox->OpenMailbox(nCount))
        return 0;
    if (nCount == 0) {
        GetDebugObj().DiagLine("No message.");
        GetOrraSettings().SetAcquireResult(COrraSettings::AcquireNoMoreData);
        pMailbox->CloseMailbox(FALSE);
        return 0;
    }
    CRawLogFile file;
    if (!file.Open(rawFile)) {
        GetDebugObj().DiagPrintf("Fail to open intermediate file '%s'.\r\n", rawFile);
        pMailbox->CloseMailbox(FALSE);
        return 0;
    }
    long nStart = LoggerSecondsOf(startTime);
    CRecordSequencer sequencer(file, nStart, GetStatusWnd());
    auto noFetch = [](long) { return true; };
    bool bEnd = false;
    bool bError = false;
    int nWritten = 0;
    std::vector<int> handedOn;
    while (!bEnd && !bError && !IsUserCancelled() && !IsStopRequested()) {
        CString msgFile;
        int nMsgNo = 0;
        if (!pMailbox->ReadNextMsg(msgFile, nMsgNo, imei, layout.strProjectName)) {
            if (pMailbox->IsMailboxExhausted()) {
                GetDebugObj().DiagLine("No more message.");
                GetOrraSettings().SetAcquireResult(COrraSettings::AcquireNoMoreData);
                bEnd = true;
            } else {
                GetDebugObj().DiagLine("Fail reading next message.");
                bError = true;
            }
            continue;
        }
        std::FILE* pMsg = std::fopen(msgFile, "rb");
        if (pMsg == nullptr) {
            GetDebugObj().DiagPrintf("Fail openned SBD message file: '%s'\r\n", static_cast<LPCTSTR>(msgFile));
            bError = true;
            continue;
        }
        std::fseek(pMsg, 0, SEEK_END);
        const long nLength = std::ftell(pMsg);
        std::fseek(pMsg, 0, SEEK_SET);
        if (nLength <= 0) {
            GetDebugObj().DiagPrintf("Zero size SBD message file: '%s'\r\n", static_cast<LPCTSTR>(msgFile));
            GetOrraSettings().SetAcquireResult(COrraSettings::AcquireNoMoreData);
            std::fclose(pMsg);
            bError = true;
            continue;
        }
        if (nLength % nRecordSize != 0) {
            GetDebugObj().DiagPrintf("Bad SBD message file size: '%s', Filesize=%d, expect multiple of %d\r\n",
                               static_cast<LPCTSTR>(msgFile), static_cast<int>(nLength), nRecordSize);
            if (sequencer.Written() == 0)
                nWritten = -1;
            std::fclose(pMsg);
            bError = true;
            continue;
        }
        const int nBefore = sequencer.Written();
        const int nRecords = static_cast<int>(nLength / nRecordSize);
        std::vector<BYTE> record(static_cast<size_t>(nRecordSize));
        bool bWhole = true;
        for (int i = 0; i < nRecords; ++i) {
            if (std::fread(record.data(), 1, record.size(), pMsg) != record.size()) {
                GetDebugObj().DiagPrintf("Fail reading record %d from SBD message file: '%s'\r\n", i,
                                   static_cast<LPCTSTR>(msgFile));
                bWhole = false;
                bError = true;
                break;
            }
            sequencer.Accept(record.data(), nRecordSize, layout.nLogIntervalSec, true, noFetch);
        }
        std::fclose(pMsg);
        if (!file.Flush())
            bWhole = false;
        ++nStart;
        if (sequencer.Written() == nBefore && sequencer.OutOfOrder() > kOutOfOrderLimit)
            bError = true;
        // Only a message every record of which was read and reached the raw
        // file may go; the rest stay in the mailbox for the next poll.
        if (bWhole)
            handedOn.push_back(nMsgNo);
    }
    const bool bStored = file.Close();
    // Deletion happens when the mailbox closes, so it waits until the raw
    // file holding the records is safely on the disk.
    if (bStored) {
        for (int nMsgNo : handedOn)
            pMailbox->FlagMessageForDeletion(nMsgNo);
    }
    pMailbox->CloseMailbox(bStored ? TRUE : FALSE);
    return nWritten < 0 && sequencer.Written() == 0 ? -1 : sequencer.Written();
}

// ---------------------------------------------------------------- Orra sensors

int CCommOrra::PollOrraLogData(LPCTSTR rawFile, int nAddress, CTime startTime, int nKind, int nSkipSec,
                               const std::vector<DWORD>* pNIDs)
{
    if (nKind < 0 || nKind > kLastOrraKind) {
        GetDebugObj().DiagLine("Bad dev number in PollOrraLogData.");
        return 0;
    }
    const int nRecordSize = OrraRecordSize(nKind, pNIDs);
    if (nRecordSize <= 0) {
        // The sensor kinds above 4 have no record layout: nothing can be cut
        // out of their log.
        GetDebugObj().DiagPrintf("Device kind %d has no log record size: its log cannot be read.\r\n", nKind);
        return 0;
    }
    CRawLogFile file;
    if (!file.Open(rawFile)) {
        GetDebugObj().DiagPrintf("Fail to open intermediate file '%s'.\r\n", rawFile);
        return 0;
    }
    const int nTimeout = std::max(GetTimingValue(7), kMinUploadTimeoutMs);
    const bool bAlwaysTime = GetOrraSettings().IsPelkUploadAlwaysSendTime() != FALSE;
    long nStart = LoggerSecondsOf(startTime);
    CRecordSequencer sequencer(file, nStart, GetStatusWnd());
    auto noFetch = [](long) { return true; };
    int nAllowance = kOrraEmptyBlockAllowance;
    int nWritten = 0;
    bool bFirst = true;
    while (!IsUserCancelled() && !IsStopRequested()) {
        CPelkPacket packet;
        const bool bWithTime = bFirst || bAlwaysTime;
        bFirst = false;
        BOOL bOk = RequestLogBlock(packet, nAddress, bWithTime ? &nStart : nullptr, nTimeout);
        if (!bOk) {
            if (IsUserCancelled() || IsLinkLost())
                break;
            SleepWithMessages(kRetryWaitMs);
            bOk = RequestLogBlock(packet, nAddress, &nStart, nTimeout);
            if (!bOk)
                break;
        }
        const int nLength = packet.GetRespArgLen();
        if (nLength == 0) {
            GetDebugObj().DiagLine("No more data.");
            GetOrraSettings().SetAcquireResult(COrraSettings::AcquireNoMoreData);
            break;
        }
        if (nLength % nRecordSize != 0) {
            GetDebugObj().DiagLine("Buffer size does not match.");
            if (sequencer.Written() == 0)
                nWritten = -1;
            break;
        }
        const int nBefore = sequencer.Written();
        for (int nOffset = 0; nOffset < nLength; nOffset += nRecordSize) {
            if (IsUserCancelled() || IsStopRequested())
                break;
            sequencer.Accept(packet.GetRespArgs() + nOffset, nRecordSize, nSkipSec, false, noFetch);
        }
        file.Flush();
        ++nStart;
        if (sequencer.Written() == nBefore && --nAllowance <= 0)
            break;
    }
    file.Close();
    return nWritten < 0 && sequencer.Written() == 0 ? -1 : sequencer.Written();
}

int CCommOrra::PollOrraLogDataList(LPCTSTR rawFile, int nAddress, CTime startTime, const std::vector<DWORD>& nids,
                                   int nSkipSec)
{
    return PollOrraLogData(rawFile, nAddress, startTime, 0, nSkipSec, &nids);
}

int CCommOrra::PollOrraLogDataKind4(LPCTSTR rawFile, int nAddress, CTime startTime, const std::vector<DWORD>& nids,
                                    int nSkipSec)
{
    return PollOrraLogData(rawFile, nAddress, startTime, 4, nSkipSec, &nids);
}

int CCommOrra::PollOrraLogDataKind2(LPCTSTR rawFile, int nAddress, CTime startTime, int nSkipSec)
{
    return PollOrraLogData(rawFile, nAddress, startTime, 2, nSkipSec, nullptr);
}

int CCommOrra::PollOrraLogDataKind3(LPCTSTR rawFile, int nAddress, CTime startTime, int nSkipSec)
{
    return PollOrraLogData(rawFile, nAddress, startTime, 3, nSkipSec, nullptr);
}
