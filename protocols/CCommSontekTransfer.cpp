// The recorder-file copy of the SonTek link: length-prefixed records with a
// 16-bit sum, asked for one at a time ("a"), again on a bad sum ("b"), and
// the handshake around them.

#include "protocols/CCommSontek.h"

#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/afx/StringTable.h"
#include "protocols/CDownloadProgress.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr UINT IDS_DOWNLOADING_ARGONAUT = 62918;
constexpr DWORD kDefaultHandshakeMs = 1515;
// The meter starts a record's body within this time of its length.
constexpr DWORD kBodyStartMs = 950;
constexpr DWORD kRepeatPauseMs = 1;
constexpr int kRecordAttempts = 2;

CString CopyCaption()
{
    if (std::optional<std::string> text = AfxResolveString(IDS_DOWNLOADING_ARGONAUT))
        return CString(*text);
    return CString("Downloading Argonaut data file...");
}

} // namespace

int CCommSontek::RxWord(WORD& word)
{
    const DWORD nCharMs = static_cast<DWORD>(GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
    BYTE bytes[2] = {};
    int nTaken = ReceiveBytes(bytes, 2, nCharMs);
    if (nTaken < 2) {
        SleepWithMessages(kRepeatPauseMs);
        nTaken += ReceiveBytes(bytes + nTaken, 2 - nTaken, nCharMs);
    }
    if (nTaken < 2) {
        GetDebugObj().DiagLine("CCommSontek::RxWord(): timeout.");
        return 0;
    }
    word = GetLE16(bytes);
    return 1;
}

int CCommSontek::rxRecord(BYTE* pBuffer, int& nPayload, int nMaxLength)
{
    CDebugObj& debug = GetDebugObj();
    const DWORD nCharMs = static_cast<DWORD>(GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
    for (int nAttempt = 0; nAttempt < kRecordAttempts; ++nAttempt) {
        WORD nLength = 0;
        if (!RxWord(nLength))
            return 0;
        if (nLength > kMaxTransferRecord || nLength > nMaxLength) {
            debug.DiagPrintf("CCommSontek::rxRecord(): Packet len too big: %d", static_cast<int>(nLength));
            return 0;
        }
        // The length counts itself and the sum: anything shorter is no
        // record, and its body's count would be negative.
        if (nLength < 4) {
            debug.DiagPrintf("CCommSontek::rxRecord(): Packet len too small: %d", static_cast<int>(nLength));
            return 0;
        }
        debug.DiagPrintf("Got packetlen '%d'.  Receiving body...", static_cast<int>(nLength));
        const int nBody = nLength - 2;
        BYTE body[kMaxTransferRecord] = {};
        int nTaken = ReceiveBytes(body, nBody, nCharMs, kBodyStartMs);
        if (nTaken < nBody) {
            SleepWithMessages(kRepeatPauseMs);
            nTaken += ReceiveBytes(body + nTaken, nBody - nTaken, nCharMs);
        }
        if (nTaken < nBody) {
            debug.DiagLine("CCommSontek::rxRecord(): Recv record timeout.");
            return 0;
        }
        const int nData = nLength - 4;
        const WORD received = GetLE16(body + nData);
        if (SontekChecksum16(body, nData) == received) {
            nPayload = nData;
            if (nData > 0)
                std::memcpy(pBuffer, body, static_cast<size_t>(nData));
            return 1;
        }
        if (nAttempt + 1 < kRecordAttempts) {
            SleepWithMessages(kRepeatPauseMs);
            debug.DiagLine("CCommSontek::rxRecord(): fail checksum.  Retry!");
            ClearRxBuffer();
            SendChar('b');
        }
    }
    return 0;
}

int CCommSontek::ReceiveFileRecords(CFile& output, CDownloadProgress* pProgress)
{
    CDebugObj& debug = GetDebugObj();
    BYTE payload[kCopyRecordLimit] = {};
    int nPayload = 0;
    SendChar('a');
    if (!rxRecord(payload, nPayload, kCopyRecordLimit) || nPayload != kFileDescriptorBytes) {
        debug.DiagPrintf("Failed recv FileDescRec.  Recv size=%d", nPayload);
        return 0;
    }
    debug.DiagLine("Successfully recv FileDescRec.");
    const DWORD nFileSize = GetLE32(payload + kFileSizeOffset);
    unsigned long long nReceived = 0;
    for (int nRecord = 1;; ++nRecord) {
        if (pProgress != nullptr) {
            // A file that says it is empty shows no progress until it ends.
            const unsigned long long nPercent = nFileSize > 0 ? nReceived * 100 / nFileSize : 0;
            pProgress->SetPos(static_cast<int>(std::min<unsigned long long>(nPercent, 100)));
            if (pProgress->CheckCancel())
                return 0;
        }
        SendChar('a');
        debug.DiagPrintf("Receiving record %d...", nRecord);
        nPayload = 0;
        if (!rxRecord(payload, nPayload, kCopyRecordLimit)) {
            debug.DiagLine("Failed recv record.");
            return 0;
        }
        if (nPayload == 0) {
            debug.DiagLine("Recv empty record.  Done!");
            return 1;
        }
        if (!AppendToOutput(output, payload, nPayload))
            return 0;
        nReceived += static_cast<unsigned long long>(nPayload);
        debug.DiagPrintf("Got record %d", nRecord);
    }
}

int CCommSontek::RecvFile(CFile& output, LPCTSTR recorderFile, BOOL bShowProgress)
{
    CDebugObj& debug = GetDebugObj();
    std::unique_ptr<CDownloadProgress> pProgress;
    if (bShowProgress)
        pProgress = CreateDownloadProgress(CopyCaption());
    const int nHandshakeSetting = GetTimingValue(CCommTiming::LONG_TIMEOUT_3);
    const DWORD nHandshakeMs = nHandshakeSetting != 0 ? static_cast<DWORD>(nHandshakeSetting) : kDefaultHandshakeMs;

    CString command;
    command.Format("download %s", recorderFile);
    debug.StatusText(command);
    debug.DiagLine(command);
    if (!SendCmdTwice(command, kCommandMs))
        return 0;
    if (!WaitForString("OK", nHandshakeMs)) {
        debug.DiagLine("Fail wait for OK.");
        return 0;
    }
    if (!WaitForString("c", nHandshakeMs)) {
        debug.DiagLine("Fail wait for 'c'.");
        return 0;
    }
    const int nResult = ReceiveFileRecords(output, pProgress.get());
    // The meter leaves its copy mode only when told, whatever came of it.
    SendChar('d');
    WaitForString("OK", nHandshakeMs);
    return nResult;
}

int CCommSontek::UploadFile(LPCTSTR localPath, LPCTSTR recorderFile, BOOL bShowProgress)
{
    CDebugObj& debug = GetDebugObj();
    CReplacingFile file;
    if (!file.Open(localPath, CFile::modeCreate | CFile::modeWrite)) {
        debug.DiagPrintf("Fail open local file '%s'\r\n", localPath);
        return 0;
    }
    debug.DiagPrintf("Uploading file: %s...\r\n", recorderFile);
    if (!RecvFile(file, recorderFile, bShowProgress)) {
        // A copy cut short does not replace an earlier whole one.
        file.Abort();
        return 0;
    }
    try {
        file.Close();
    } catch (CException* pError) {
        pError->Delete();
        debug.DiagPrintf("Fail open local file '%s'\r\n", localPath);
        return 0;
    }
    return 1;
}
