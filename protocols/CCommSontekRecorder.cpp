// The recorder reads of the SonTek link: the directory, runs of sample
// records, the resumable upload of new samples and the live poll.

#include "protocols/CCommSontek.h"

#include "core/CDebugObj.h"
#include "core/CParser.h"
#include "core/CTickTimer.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr DWORD kListLineMs = 970;
constexpr DWORD kDirectoryPromptMs = 1395;
constexpr DWORD kSelectFileMs = 1000;
constexpr DWORD kFindPromptRetryMs = 1000;
constexpr int kBlockAttempts = 3;
constexpr int kPromptAttempts = 5;
constexpr int kPollAttempts = 2;
// The sample count is the seventh word of the "ns" reply.
constexpr int kSampleCountToken = 7;

// The first blank-separated token of a line, or nothing.
std::optional<std::string> FirstToken(LPCTSTR line)
{
    CParser parser;
    if (!parser.SetString(line))
        return std::nullopt;
    const CParseToken* pToken = parser.GetNextToken();
    if (pToken == nullptr)
        return std::nullopt;
    return std::string(pToken->m_szText);
}

int UploadBatchSetting()
{
    const int nSize = GetAppProfile().m_nSontekArgUploadSize;
    return nSize > 0 ? nSize : CCommSontek::kDefaultUploadBatch;
}

} // namespace

// ---------------------------------------------------------------- byte reads

int CCommSontek::ReceiveBytes(BYTE* pDest, int nCount, DWORD nGapMs, DWORD nFirstMs)
{
    CTickTimer first(nFirstMs);
    int nTaken = 0;
    while (nTaken < nCount) {
        BYTE byte = 0;
        const DWORD nWaitMs = std::max<DWORD>(nGapMs, first.GetRemaining());
        if (ReadByteWithin(byte, std::max<DWORD>(1, nWaitMs)) < 0)
            break;
        pDest[nTaken++] = byte;
        if (IsUserCancelled())
            break;
    }
    return nTaken;
}

int CCommSontek::ReceiveSampleRecord(BYTE* pRecord, DWORD nGapMs)
{
    CDebugObj& debug = GetDebugObj();
    if (ReceiveBytes(pRecord, 2, nGapMs) != 2) {
        debug.DiagLine(" Fail getting sync char");
        return 0;
    }
    const int nLength = pRecord[1];
    // A length below sync, length and sum would make the body's count
    // negative: the stream is out of step.
    if (nLength < kMinSampleRecord) {
        debug.DiagPrintf(" Bad data rec length %d\r\n", nLength);
        return 0;
    }
    if (ReceiveBytes(pRecord + 2, nLength - 2, nGapMs) != nLength - 2) {
        debug.DiagLine(" Fail getting data rec body");
        return 0;
    }
    return nLength;
}

BOOL CCommSontek::CheckSampleRecord(const BYTE* pRecord, int nLength)
{
    const BYTE calc = SontekChecksum8(pRecord, nLength - 1);
    if (calc == pRecord[nLength - 1])
        return TRUE;
    GetDebugObj().DiagPrintf("Fail chksum: calc=%02x; recv=%02x\r\n", static_cast<unsigned>(calc),
                             static_cast<unsigned>(pRecord[nLength - 1]));
    return FALSE;
}

BOOL CCommSontek::AppendToOutput(CFile& output, const BYTE* pBytes, int nCount)
{
    try {
        output.Write(pBytes, static_cast<UINT>(nCount));
    } catch (CException* pError) {
        pError->Delete();
        GetDebugObj().DiagLine("Fail writing the output file.");
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- directory

int CCommSontek::RdDirectory(CStringArray& files)
{
    CDebugObj& debug = GetDebugObj();
    debug.StatusText("dir");
    if (!SendCmd("dir", kCommandMs))
        return 0;
    ResetLine();
    const char* line = getLine(kListLineMs, TRUE);
    if (line == nullptr)
        return 0;
    files.RemoveAll();
    if (std::strncmp(line, "No", 2) != 0) {
        line = getLine(kListLineMs, TRUE);
        if (line == nullptr)
            return 0;
        if (std::strstr(line, "FileName") != nullptr) {
            line = getLine(kListLineMs, TRUE);
            if (line == nullptr || std::strstr(line, "--------") == nullptr)
                return 0;
            for (;;) {
                line = getLine(kListLineMs, TRUE);
                if (line == nullptr)
                    return 0;
                if (*line == '\0')
                    break;
                const std::optional<std::string> name = FirstToken(line);
                if (!name)
                    return 0;
                files.Add(CString(name->c_str()));
            }
        }
    }
    WaitPrompt(kDirectoryPromptMs);
    ClearRxBuffer();
    return 1;
}

// ---------------------------------------------------------------- sample runs

int CCommSontek::RdSampleBlock(int nFirst, int nCount, int& nRecords, int& nBytes, BYTE* pBuffer, int nCapacity)
{
    CDebugObj& debug = GetDebugObj();
    const DWORD nGapMs = static_cast<DWORD>(10 * GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
    for (int nAttempt = 0; nAttempt < kBlockAttempts; ++nAttempt) {
        nRecords = 0;
        nBytes = 0;
        CString command;
        command.Format("gs %d", nFirst);
        const BOOL bSent = SendCmd(command, kCommandMs);
        command.Format("rsb %d", nCount);
        if (bSent && SendCmd(command, kCommandMs)) {
            BYTE lineEnd = 0;
            bool bGood = ReceiveBytes(&lineEnd, 1, nGapMs) == 1;
            if (!bGood)
                debug.DiagLine(" Fail getting \\n");
            // Records that no longer fit are read off the line all the same,
            // so that the next command meets a quiet line; the caller asks
            // for them again.
            bool bFull = false;
            for (int i = 0; bGood && i < nCount; ++i) {
                BYTE record[kMaxSampleRecord] = {};
                const int nLength = ReceiveSampleRecord(record, nGapMs);
                bGood = nLength > 0 && CheckSampleRecord(record, nLength);
                if (!bGood || bFull)
                    continue;
                if (nBytes + nLength > nCapacity) {
                    bFull = true;
                    continue;
                }
                std::memcpy(pBuffer + nBytes, record, static_cast<size_t>(nLength));
                ++nRecords;
                nBytes += nLength;
            }
            if (bGood)
                return 1;
        }
        if (IsUserCancelled())
            break;
        debug.DiagPrintf("Retry %d\r\n", nAttempt);
        SleepWithMessages(static_cast<DWORD>(GetTimingValue(CCommTiming::RETRY_PAUSE)));
    }
    nRecords = 0;
    nBytes = 0;
    return 0;
}

int CCommSontek::UploadFileSamples(CFile& output, LPCTSTR recorderFile, time_t /*ignored*/)
{
    CDebugObj& debug = GetDebugObj();
    m_nSamplesWritten = 0;
    if (m_strCurFile != recorderFile) {
        m_nLastSample = -1;
        m_strCurFile = recorderFile;
    }
    CString command;
    command.Format("od %s", recorderFile);
    debug.StatusText(command);
    if (!SendCmdTwice(command, kCommandMs))
        return 0;
    WaitOK(kSelectFileMs);
    WaitPrompt(kSelectFileMs);

    if (!SendCmdTwice("ns", kCommandMs))
        return 0;
    const char* reply = getLine(kListLineMs, TRUE);
    if (reply == nullptr)
        return 0;
    const CString line(reply);
    CParser parser;
    const CParseToken* pToken = parser.SetString(line) ? parser.GetNextToken() : nullptr;
    for (int i = 1; pToken != nullptr && i < kSampleCountToken; ++i)
        pToken = parser.GetNextToken();
    if (pToken == nullptr) {
        debug.DiagLine(" NUL ns tok");
        return 0;
    }
    int nSamples = 0;
    if (!TokenToInt(*pToken, nSamples) || nSamples < 0) {
        debug.DiagLine(" Invalid ns tok");
        return 0;
    }
    WaitPrompt(kPromptMs);
    debug.DiagPrintf(" Num sample: %d\r\n", nSamples);

    int nStart = 1;
    if (m_nLastSample > 1 && m_nLastSample < nSamples)
        nStart = m_nLastSample + 1;
    int nBatch = UploadBatchSetting();
    BYTE buffer[kSampleBlockBytes] = {};
    while (nStart <= nSamples) {
        const int nAsk = std::min(nBatch, nSamples - nStart + 1);
        int nRecords = 0;
        int nBytes = 0;
        if (!RdSampleBlock(nStart, nAsk, nRecords, nBytes, buffer, kSampleBlockBytes))
            return 0;
        // A record longer than the whole buffer can never be taken.
        if (nRecords == 0) {
            debug.DiagLine(" Sample record too long for the batch buffer");
            return 0;
        }
        if (!AppendToOutput(output, buffer, nBytes))
            return 0;
        m_nLastSample = nStart + nRecords - 1;
        m_nSamplesWritten += nRecords;
        nStart += nRecords;
        // Fewer records fitted than were asked for: later batches ask only
        // for as many as the buffer holds.
        if (nRecords < nAsk)
            nBatch = nRecords;
    }
    return 1;
}

int CCommSontek::PollLogData(SSontekPollArgs& args)
{
    CDebugObj& debug = GetDebugObj();
    CStringArray files;
    if (!RdDirectory(files) && !RdDirectory(files)) {
        debug.DiagLine("Fail getting dev directory");
        return 0;
    }
    args.m_nSamples = 0;
    debug.DiagPrintf("Num remote files: %d\r\n", files.GetSize());
    if (files.GetSize() == 0)
        return 1;

    CReplacingFile output;
    if (!output.Open(args.m_strOutputPath, CFile::modeCreate | CFile::modeWrite)) {
        debug.DiagPrintf("Fail open file '%s'\r\n", static_cast<LPCTSTR>(args.m_strOutputPath));
        return 0;
    }
    bool bAll = true;
    for (int i = files.GetSize() - 1; i >= 0; --i) {
        debug.DiagPrintf("Uploading file: %s...\r\n", static_cast<LPCTSTR>(files[i]));
        // The count is what reached the output file, also from a file that
        // failed part way: the resume point has moved past those samples.
        const BOOL bUploaded = UploadFileSamples(output, files[i], args.m_time);
        args.m_nSamples += m_nSamplesWritten;
        if (!bUploaded) {
            debug.DiagLine("FAIL");
            bAll = false;
            break;
        }
    }
    // The samples written stay even when a later file failed.
    try {
        output.Close();
    } catch (CException* pError) {
        pError->Delete();
        debug.DiagPrintf("Fail open file '%s'\r\n", static_cast<LPCTSTR>(args.m_strOutputPath));
        return 0;
    }
    return bAll ? 1 : 0;
}

// ---------------------------------------------------------------- live poll

int CCommSontek::PollLastSamp(BYTE* pBuffer)
{
    CDebugObj& debug = GetDebugObj();
    const DWORD nStartMs = static_cast<DWORD>(GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT));
    const DWORD nCharMs = static_cast<DWORD>(GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
    bool bPrompt = false;
    for (int nAttempt = 0; nAttempt < kPromptAttempts && !bPrompt; ++nAttempt) {
        ClearRxBuffer();
        SendChar('\r');
        debug.DiagLine("Sent \\r");
        SleepWithMessages(nStartMs);
        BYTE byte = 0;
        if (ReceiveBytes(&byte, 1, nCharMs) == 1 && byte == '$') {
            debug.DiagLine("  Found $ prompt");
            bPrompt = true;
        } else if (nAttempt == 0) {
            SleepWithMessages(kFindPromptRetryMs);
            debug.DiagLine("  Retry");
        }
    }
    if (!bPrompt)
        debug.DiagLine("  Missing $ prompt");

    for (int nAttempt = 0; nAttempt < kPollAttempts; ++nAttempt) {
        if (nAttempt > 0) {
            SleepWithMessages(static_cast<DWORD>(GetTimingValue(CCommTiming::RETRY_PAUSE)));
            debug.DiagLine("  Retry");
        }
        ClearRxBuffer();
        SendChar('o');
        debug.DiagLine("Sent o");
        SleepWithMessages(nStartMs);
        const int nLength = ReceiveSampleRecord(pBuffer, nCharMs);
        if (nLength > 0 && CheckSampleRecord(pBuffer, nLength)) {
            debug.DiagLine("  Got data");
            return 1;
        }
    }
    return 0;
}
