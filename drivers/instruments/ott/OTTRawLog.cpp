#include "drivers/instruments/ott/OTTRawLog.h"

#include "core/ByteOrder.h"
#include "drivers/instruments/ott/COTTParmSrc.h"

#include "core/CDebugObj.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRawLogRecordChars = 12;
constexpr int kRawLogBlockRecord = 60;
constexpr int kSignedErrorFirst = 0x8000;
constexpr int kSignedErrorLast = 0x800F;
constexpr unsigned kUnsignedErrorFirst = 0xFFF0;

struct RawLogFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using RawLogFilePtr = std::unique_ptr<std::FILE, RawLogFileCloser>;

int RawLogHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One walk over one raw file: the bytes taken so far and the carry shared
// by its blocks.
class CRawLogWalk {
public:
    CRawLogWalk(COTTParmSrc& source, COTTConfig& config, std::FILE* pFile, const OTTRawLogHandlers& handlers)
        : m_source(source), m_config(config), m_pFile(pFile), m_handlers(handlers)
    {
    }

    // True when the walk took the whole file; false at the first item that
    // is refused or cut short.
    bool Run();
    long Taken() const { return m_nTaken; }

private:
    // FALSE ends the walk.
    BOOL Record(const char* record);
    BOOL Block(const char* record);
    BOOL HexRun(int first, int& next);

    COTTParmSrc& m_source;
    COTTConfig& m_config;
    std::FILE* m_pFile;
    const OTTRawLogHandlers& m_handlers;
    OTTCarryBuffer m_carry;
    long m_nTaken = 0;
};

bool CRawLogWalk::Run()
{
    char record[kRawLogRecordChars + 1] = {};
    if (!m_handlers.onHex) {
        // Records of twelve characters, the first of which must be 'K'.
        size_t nRead = 0;
        while ((nRead = std::fread(record, 1, kRawLogRecordChars, m_pFile)) == kRawLogRecordChars) {
            if (record[0] != 'K' || !Record(record))
                return false;
            m_nTaken += kRawLogRecordChars;
        }
        return nRead == 0;
    }
    int c = std::fgetc(m_pFile);
    while (c != EOF) {
        if (c == 'K') {
            record[0] = 'K';
            if (std::fread(record + 1, 1, kRawLogRecordChars - 1, m_pFile) != kRawLogRecordChars - 1 ||
                !Record(record))
                return false;
            m_nTaken += kRawLogRecordChars;
            c = std::fgetc(m_pFile);
        } else if (RawLogHexDigit(static_cast<char>(c)) >= 0) {
            if (!HexRun(c, c))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

BOOL CRawLogWalk::Record(const char* record)
{
    if (std::isdigit(static_cast<unsigned char>(record[1])) == 0 ||
        std::isdigit(static_cast<unsigned char>(record[2])) == 0)
        return FALSE;
    const int nRecord = (record[1] - '0') * 10 + (record[2] - '0');
    const char* p = record;
    int nRemain = kRawLogRecordChars;
    if (m_source.parseKRecord(nRecord, p, nRemain))
        return p != nullptr ? TRUE : FALSE;
    if (nRecord != kRawLogBlockRecord)
        return TRUE;
    return Block(record);
}

BOOL CRawLogWalk::Block(const char* record)
{
    int nBytes = 0;
    if (std::sscanf(record, "K6010    %3d", &nBytes) != 1 || nBytes < 0)
        return FALSE;
    if (m_carry.nCount + nBytes > kOTTBlockBufferBytes) {
        GetDebugObj().DiagPrintf("K60 block of %d bytes does not fit the block buffer.\r\n", nBytes);
        return FALSE;
    }
    std::array<BYTE, kOTTBlockBufferBytes> buffer{};
    const int nCarried = m_carry.nCount;
    std::copy_n(m_carry.bytes.begin(), nCarried, buffer.begin());
    m_carry.nCount = 0;
    if (std::fread(buffer.data() + nCarried, 1, static_cast<std::size_t>(nBytes), m_pFile) !=
        static_cast<std::size_t>(nBytes))
        return FALSE;
    m_nTaken += nBytes;
    if (m_config.m_CalcHeader.m_FormatDigits[2] != 1) {
        GetDebugObj().DiagLine("Unknow pluvio data format.");
        return TRUE;
    }
    return m_handlers.onBlock(buffer.data(), nCarried + nBytes, m_carry);
}

BOOL CRawLogWalk::HexRun(int first, int& next)
{
    std::vector<char> digits;
    int c = first;
    while (c != EOF && RawLogHexDigit(static_cast<char>(c)) >= 0 &&
           static_cast<int>(digits.size()) < kOTTHexRunDigits) {
        digits.push_back(static_cast<char>(c));
        c = std::fgetc(m_pFile);
    }
    next = c;
    if (!m_handlers.onHex(digits.data(), static_cast<int>(digits.size())))
        return FALSE;
    m_nTaken += static_cast<long>(digits.size());
    return TRUE;
}

} // namespace

OTTEntryLayout::OTTEntryLayout(const CCalcHeader& header)
{
    const auto& digits = header.m_FormatDigits;
    bLeadByte = digits[4] == 1;
    bTimeStamp = digits[5] == 1;
    bSeconds = bTimeStamp && digits[0] == 1;
    bUnsigned = digits[6] == 1;
    bErrorCodes = digits[1] == 1;
    nLength = 2 + (bLeadByte ? 1 : 0) + (bTimeStamp ? 2 : 0) + (bSeconds ? 1 : 0);
}

void SetOTTDecimalScale(CCalcHeader& header)
{
    double dScale = 1.0;
    for (int i = 0; i < header.m_nDecimals; ++i)
        dScale /= 10.0;
    header.m_dDecimalScale = dScale;
}

OTTLogEntry DecodeOTTEntry(CCalcHeader& header, const OTTEntryLayout& layout, const BYTE* p)
{
    if (layout.bLeadByte)
        ++p;
    const unsigned nRaw = GetBE16(p);
    p += 2;
    int nSecondOfDay = 0;
    if (layout.bTimeStamp) {
        nSecondOfDay = p[0] * 3600 + p[1] * 60 + (layout.bSeconds ? p[2] : 0);
    }
    OTTLogEntry entry;
    entry.nRaw = nRaw;
    const int nSigned = static_cast<int>(static_cast<int16_t>(static_cast<WORD>(nRaw)));
    const double dRaw = layout.bUnsigned ? static_cast<double>(nRaw) : static_cast<double>(nSigned);
    if (layout.bErrorCodes) {
        entry.bError = layout.bUnsigned ? nRaw >= kUnsignedErrorFirst
                                        : (static_cast<int>(nRaw) >= kSignedErrorFirst &&
                                           static_cast<int>(nRaw) <= kSignedErrorLast);
    }
    entry.dValue = dRaw * header.m_dDecimalScale * header.m_dMultiplier + header.m_dOffset;
    const __time64_t nOffset = layout.bTimeStamp
                                   ? static_cast<__time64_t>(nSecondOfDay)
                                   : static_cast<__time64_t>(header.m_nEntryCounter) * header.m_nLogIntervalSeconds;
    entry.time = header.m_BaseTime + CTimeSpan(nOffset);
    ++header.m_nEntryCounter;
    return entry;
}

BOOL DecodeOTTBlockEntries(CCalcHeader& header, const BYTE* pData, int nLength, OTTCarryBuffer& carry,
                           const std::function<BOOL(const OTTLogEntry&)>& sink)
{
    SetOTTDecimalScale(header);
    const OTTEntryLayout layout(header);
    int i = 0;
    while (i < nLength) {
        if (nLength - i < layout.nLength) {
            carry.nCount = nLength - i;
            std::copy_n(pData + i, carry.nCount, carry.bytes.begin());
            return TRUE;
        }
        const OTTLogEntry entry = DecodeOTTEntry(header, layout, pData + i);
        i += layout.nLength;
        if (!sink(entry))
            return FALSE;
    }
    return TRUE;
}

EOTTHexResult DecodeOTTHexEntries(CCalcHeader& header, const char* pDigits, int nDigits,
                                  const std::function<BOOL(const OTTLogEntry&)>& sink)
{
    SetOTTDecimalScale(header);
    const OTTEntryLayout layout(header);
    std::array<BYTE, 8> bytes{};
    while (nDigits > 0) {
        if (nDigits / 2 < layout.nLength)
            return EOTTHexResult::ShortBuffer;
        for (int k = 0; k < layout.nLength; ++k) {
            bytes[static_cast<size_t>(k)] =
                static_cast<BYTE>(RawLogHexDigit(pDigits[2 * k]) * 16 + RawLogHexDigit(pDigits[2 * k + 1]));
        }
        pDigits += 2 * layout.nLength;
        nDigits -= 2 * layout.nLength;
        if (!sink(DecodeOTTEntry(header, layout, bytes.data())))
            return EOTTHexResult::Refused;
    }
    return EOTTHexResult::Done;
}

BOOL WalkOTTRawLogFile(COTTParmSrc& source, COTTConfig& config, LPCTSTR path, const OTTRawLogHandlers& handlers)
{
    RawLogFilePtr file(std::fopen(path, "rb"));
    if (!file)
        return FALSE;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return FALSE;
    const long nLength = std::ftell(file.get());
    std::rewind(file.get());
    if (nLength < 0)
        return FALSE;
    CRawLogWalk walk(source, config, file.get(), handlers);
    return walk.Run() && walk.Taken() == nLength ? TRUE : FALSE;
}
