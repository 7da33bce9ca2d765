// Wave-gauge bursts and RDI ensembles fetched for a logged record, and the
// smart sensors' EEPROM event log.

#include "comm/CCommOrra.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "platform/afx/AtomicReplace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr BYTE CMD_BURSTDATA = 171;
constexpr BYTE CMD_RDIDATA = 174;
constexpr int kBlockBufferSize = 32768;
constexpr int kBurstMinTimeoutMs = 3050;
constexpr int kRdiMinTimeoutMs = 5050;
constexpr int kRdiHeaderSize = 16;
constexpr int kBurstBlockHeader = 20;

// Record time fields broken down as UTC, formatted as the logger's wall
// clock.
CString FormatRecordTime(long nRecordTime, const char* pFormat)
{
    const time_t t = nRecordTime;
    struct tm fields {};
    char text[64] = "";
    if (gmtime_r(&t, &fields) != nullptr)
        std::strftime(text, sizeof text, pFormat, &fields);
    return text;
}

} // namespace

int CCommOrra::UploadBlockData(BYTE command, int nMinTimeoutMs, int nPerByteFactor, LPCTSTR message,
                               long nRecordTime, int nAddress, std::vector<BYTE>& data)
{
    BYTE args[8] = {0};
    for (int i = 0; i < 4; ++i)
        args[1 + i] = static_cast<BYTE>((static_cast<DWORD>(nRecordTime) >> (8 * i)) & 0xFF);
    args[7] = 5;
    const int nVar7 = GetTimingValue(7);
    const int nTimeout = std::max(5 * nVar7, nMinTimeoutMs);
    CPelkPacket packet;
    if (!RunCommand(packet, command, args, 8, nAddress, nTimeout) && packet.IsNak())
        return -7;
    data.assign(kBlockBufferSize, 0);
    int nResult = 1;
    for (int nAttempt = 0; nAttempt < 2 && !IsUserCancelled() && !IsStopRequested(); ++nAttempt) {
        const int nRead = RecvBinaryBlock(data.data(), kBlockBufferSize, static_cast<DWORD>(nPerByteFactor * nVar7));
        if (nRead >= 0) {
            data.resize(static_cast<size_t>(nRead));
            return 0;
        }
        nResult = nRead;
        GetDebugObj().DiagPrintf(message, nRead);
        if (nRead == -3)
            break;
        if (nAttempt == 1)
            WaitPortSilent(static_cast<DWORD>(nVar7), static_cast<DWORD>(nTimeout));
    }
    if (IsUserCancelled())
        return -10;
    if (IsStopRequested())
        return -11;
    return nResult;
}

int CCommOrra::UploadBurstData(LPCTSTR baseName, long nRecordTime, int nAddress)
{
    std::vector<BYTE> data;
    const int nResult = UploadBlockData(CMD_BURSTDATA, kBurstMinTimeoutMs, 1, "Fail receiving BurstData.  Errorno = %d\r\n",
                                        nRecordTime, nAddress, data);
    if (nResult != 0)
        return nResult;
    CString fileName;
    fileName.Format("%s_%s.csv", baseName, static_cast<LPCTSTR>(FormatRecordTime(nRecordTime, "%y%m%d_%H%M%S")));
    return WriteWaveRawFile(fileName, data.data(), static_cast<int>(data.size()), nRecordTime);
}

int CCommOrra::UploadRDIData(LPCTSTR rdiFile, long nRecordTime, int nAddress)
{
    std::vector<BYTE> data;
    const int nResult = UploadBlockData(CMD_RDIDATA, kRdiMinTimeoutMs, 4, "Fail receiving RDIWH Data.  Errorno = %d\r\n",
                                        nRecordTime, nAddress, data);
    if (nResult != 0)
        return nResult;
    return WriteRDIEnsembleFile(rdiFile, data.data(), static_cast<int>(data.size()), nRecordTime);
}

// The file is made whole in memory and replaces the old one in one step: a
// poll killed or failing while it is written leaves the old file whole. A
// bad block ends the samples there, and the file keeps what came before it.
int CCommOrra::WriteWaveRawFile(LPCTSTR fileName, const BYTE* pData, int nCount, long nRecordTime)
{
    CString text;
    text.Format("; Korvane Technology, Inc.\r\n; Wave/Tide Gauge System Raw Data.\r\n; Note: SampleRate is in Hz\r\n"
                ";\r\nFileVersion=1\r\nSampleRate=4\r\nSampleSize=1024\r\nSampleTime=%s\r\n",
                static_cast<LPCTSTR>(FormatRecordTime(nRecordTime, "%y%m%d_%H%M%S")));
    int nResult = 0;
    int nPos = 0;
    while (nPos < nCount) {
        // A block header that does not fit, a length below its own header or
        // samples running past the data stop the file where it stands.
        if (nCount - nPos < kBurstBlockHeader) {
            nResult = -10;
            break;
        }
        const int nL = pData[nPos + 2] | (pData[nPos + 3] << 8);
        if (nL < 16 || (nL - 16) % 4 != 0 || nPos + 4 + nL > nCount) {
            nResult = -10;
            break;
        }
        for (int nSample = nPos + kBurstBlockHeader; nSample < nPos + 4 + nL; nSample += 4) {
            float value = 0.0F;
            std::memcpy(&value, pData + nSample, 4);
            text.AppendFormat("%1.4f\r\n", static_cast<double>(value));
        }
        nPos += 4 + nL;
    }
    const std::string_view content(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (!ReplaceFileContent(fileName, content))
        return -8;
    return nResult;
}

int CCommOrra::WriteRDIEnsembleFile(LPCTSTR fileName, const BYTE* pData, int nCount, long nRecordTime)
{
    if (nCount < kRdiHeaderSize)
        return -9;
    std::FILE* pFile = std::fopen(fileName, "ab");
    if (pFile == nullptr)
        return -8;
    if (nCount == kRdiHeaderSize) {
        float code = 0.0F;
        std::memcpy(&code, pData + 4, 4);
        GetDebugObj().DiagPrintf("RDIWH ensemble error. Ecode='%1.0f' at '%s'.  Skip!\r\n", static_cast<double>(code),
                           static_cast<LPCTSTR>(FormatRecordTime(nRecordTime, "%x %X")));
    } else {
        const size_t nBytes = static_cast<size_t>(nCount - kRdiHeaderSize);
        if (std::fwrite(pData + kRdiHeaderSize, 1, nBytes, pFile) != nBytes) {
            std::fclose(pFile);
            return -8;
        }
    }
    return std::fclose(pFile) == 0 ? 0 : -8;
}

// ---------------------------------------------------------------- event log

namespace {

constexpr int kEventCells = 144;
constexpr int kEventBlocks = 18;
constexpr int kFirstEventBlock = 16;
constexpr int kEventBlockStep = 8;
constexpr BYTE kStartStamp = 253;
constexpr BYTE kStamp = 254;
constexpr BYTE kFiller = 252;
constexpr BYTE kEnd = 255;
constexpr int kEventHeader = 12;

DWORD CellDWord(const BYTE* ring, int nCell)
{
    return GetLE32(ring + 4 * nCell);
}

} // namespace

int NextEventLogCell(int nCell)
{
    return nCell >= kEventCells - 1 ? 0 : nCell + 1;
}

int TmToSeconds1970(struct tm& fields)
{
    if (fields.tm_mon < 0 || fields.tm_mon > 11) {
        int nYears = fields.tm_mon / 12;
        int nMonth = fields.tm_mon % 12;
        if (nMonth < 0) {
            nMonth += 12;
            --nYears;
        }
        fields.tm_year += nYears;
        fields.tm_mon = nMonth;
    }
    const int nYear = fields.tm_year + 1900;
    if (nYear < 1969 || nYear > 2039)
        return -1;
    const time_t t = timegm(&fields);
    if (t == static_cast<time_t>(-1) && !(nYear == 1969 && fields.tm_mon == 11 && fields.tm_mday == 31))
        return -1;
    if (t < INT32_MIN || t > INT32_MAX)
        return -1;
    return static_cast<int>(t);
}

BOOL CCommOrra::RdEventLog(BYTE* pOut, int nCapacity, int nAddress, const CTime& since)
{
    if (nCapacity < kEventHeader)
        return FALSE;
    struct tm fields {};
    if (since.GetLocalTm(&fields) == nullptr)
        return FALSE;
    const long nThreshold = TmToSeconds1970(fields);
    BYTE ring[kEventCells * 4];
    for (int k = 0; k < kEventBlocks; ++k) {
        if (!RdEepromBlock(kFirstEventBlock + kEventBlockStep * k, ring + 32 * k, nAddress))
            return FALSE;
    }
    int nCell = -1;
    for (int i = 0; i < kEventCells; ++i) {
        if (ring[4 * i] == kStartStamp) {
            nCell = i;
            break;
        }
    }
    if (nCell < 0)
        return FALSE;

    long nInterval = 0;
    int nValue = 0;
    long nTime = 0;
    int nByte = 0;
    int nPassed = 0;
    bool bFound = false;
    int nIntervalMin = 0;
    while (nPassed <= kEventCells && !bFound) {
        const BYTE b = ring[4 * nCell + nByte];
        if (nByte == 0 && (b == kStartStamp || b == kStamp)) {
            nIntervalMin = ring[4 * nCell + 1];
            nInterval = nIntervalMin * 60L;
            nValue = ring[4 * nCell + 2] | (ring[4 * nCell + 3] << 8);
            const int nTimeCell = NextEventLogCell(nCell);
            nTime = static_cast<int32_t>(CellDWord(ring, nTimeCell));
            nCell = NextEventLogCell(nTimeCell);
            nPassed += 2;
            if (nInterval > 0 && nTime >= nThreshold)
                bFound = true;
            continue;
        }
        if (b == kEnd)
            break;
        if (b == kFiller || b == kStamp || b == kStartStamp) {
            // A filler cell, or a marker that ends a data cell early.
            nCell = NextEventLogCell(nCell);
            nByte = 0;
            ++nPassed;
            continue;
        }
        nTime += nInterval;
        nValue += (b & 0x80) ? -(b & 0x7F) : (b & 0x7F);
        if (nTime >= nThreshold)
            bFound = true;
        if (++nByte == 4) {
            nByte = 0;
            nCell = NextEventLogCell(nCell);
            ++nPassed;
        }
    }
    if (!bFound) {
        pOut[0] = pOut[1] = 0;
        return TRUE;
    }
    pOut[4] = kStamp;
    pOut[5] = static_cast<BYTE>(nIntervalMin);
    pOut[6] = static_cast<BYTE>(nValue & 0xFF);
    pOut[7] = static_cast<BYTE>((nValue >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i)
        pOut[8 + i] = static_cast<BYTE>((static_cast<DWORD>(nTime) >> (8 * i)) & 0xFF);
    int nOut = kEventHeader;
    // The copy ends at the end byte, after one turn of the ring at most, or
    // when the caller's buffer is full.
    int nCopied = 0;
    while (nCopied < kEventCells * 4) {
        const BYTE b = ring[4 * nCell + nByte];
        if (b == kEnd)
            break;
        if (nByte == 0 && (b == kStartStamp || b == kStamp)) {
            if (nOut + 8 > nCapacity)
                break;
            std::memcpy(pOut + nOut, ring + 4 * nCell, 4);
            std::memcpy(pOut + nOut + 4, ring + 4 * NextEventLogCell(nCell), 4);
            nOut += 8;
            nCell = NextEventLogCell(NextEventLogCell(nCell));
            nCopied += 8;
            continue;
        }
        if (nByte == 0 && b == kFiller) {
            nCell = NextEventLogCell(nCell);
            nCopied += 4;
            continue;
        }
        if (b == kStamp || b == kStartStamp || b == kFiller) {
            // A marker inside a data cell ends the cell's data.
            nCopied += 4 - nByte;
            nByte = 0;
            nCell = NextEventLogCell(nCell);
            continue;
        }
        if (nOut + 1 > nCapacity)
            break;
        pOut[nOut++] = b;
        ++nCopied;
        if (++nByte == 4) {
            nByte = 0;
            nCell = NextEventLogCell(nCell);
        }
    }
    const int nLength = nOut - 4;
    pOut[0] = static_cast<BYTE>(nLength & 0xFF);
    pOut[1] = static_cast<BYTE>((nLength >> 8) & 0xFF);
    return TRUE;
}
