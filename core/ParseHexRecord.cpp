#include "core/ParseHexRecord.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

#include <cstring>

namespace {

constexpr int kMaxRecordData = 32;
constexpr BYTE kTypeData = 0x00;
constexpr BYTE kTypeEnd = 0x01;
constexpr BYTE kTypeSegment = 0x02;
constexpr const char* kCorruptedPrefix = "Corrupted code image file.\n\n";

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

// Reads the line's bytes from after the colon; a short line or a character
// that is not a hex digit ends the reading.
class CHexLineReader {
public:
    explicit CHexLineReader(const char* line) : m_pos(line + 1), m_end(line + std::strlen(line)) {}

    bool Next(BYTE& value)
    {
        if (m_end - m_pos < 2)
            return false;
        const int high = HexDigit(m_pos[0]);
        const int low = HexDigit(m_pos[1]);
        if (high < 0 || low < 0)
            return false;
        m_pos += 2;
        value = static_cast<BYTE>(high * 16 + low);
        m_sum = static_cast<BYTE>(m_sum + value);
        return true;
    }
    BYTE Sum() const { return m_sum; }

private:
    const char* m_pos;
    const char* m_end;
    BYTE m_sum = 0;
};

class CHexReporter {
public:
    CHexReporter(HexSource source, int nLine) : m_source(source), m_nLine(nLine) {}

    // A fault the user sees: a box, and the same text on the diagnostic output.
    void BoxAndDiag(const CString& text) const
    {
        Box(text);
        GetDebugObj().DiagLine(text);
    }
    void Box(const CString& text) const
    {
        CString shown = m_source == HexSource::Container ? CString(kCorruptedPrefix) + text : text;
        GetShellServices().MessageBox(shown, MB_OK | MB_ICONEXCLAMATION);
    }
    int Line() const { return m_nLine; }

private:
    HexSource m_source;
    int m_nLine;
};

int Invalid(const CHexReporter& report, const char* format)
{
    CString text;
    text.Format(format, report.Line());
    report.BoxAndDiag(text);
    return 0;
}

// The line is not made of hex digit pairs as far as its record needs.
int Unreadable(const char* line, const HexRecord& record)
{
    GetDebugObj().DiagPrintf("Skip non data line %d: '%s'\r\n", record.m_nLineNum, line);
    return 0;
}

} // namespace

int ParseHexRecord(const char* line, HexRecord& record, HexSource source)
{
    if (line == nullptr || line[0] != ':')
        return Unreadable(line == nullptr ? "" : line, record);
    const CHexReporter report(source, record.m_nLineNum);
    CHexLineReader reader(line);
    BYTE length = 0;
    if (!reader.Next(length))
        return Unreadable(line, record);
    if (length > kMaxRecordData) {
        CString text;
        text.Format("Line %d: Record length too long '%d'", record.m_nLineNum, length);
        report.BoxAndDiag(text);
        return 0;
    }
    BYTE addrHigh = 0, addrLow = 0, type = 0;
    if (!reader.Next(addrHigh) || !reader.Next(addrLow) || !reader.Next(type))
        return Unreadable(line, record);
    record.m_wAddress = MAKEWORD(addrLow, addrHigh);
    record.m_nLength = 0;

    WORD segment = record.m_wSegment;
    if (type == kTypeData) {
        if (length % 2 != 0)
            return Invalid(report, "Line %d: Uneven record length.");
        BYTE data[kMaxRecordData] = {};
        for (int i = 0; i < length; ++i)
            if (!reader.Next(data[i]))
                return Unreadable(line, record);
        std::memcpy(record.m_Data, data, length);
        record.m_nLength = static_cast<signed char>(length);
    } else if (type == kTypeEnd) {
        const bool badAddress = source == HexSource::Container && record.m_wAddress != 0;
        if (length != 0 || badAddress)
            return Invalid(report, "Line %d: Bad end record.");
    } else if (type == kTypeSegment) {
        BYTE segHigh = 0, segLow = 0;
        if (length != 2 || record.m_wAddress != 0)
            return Invalid(report, "Line %d: Bad extended segment record.");
        if (!reader.Next(segHigh) || !reader.Next(segLow))
            return Unreadable(line, record);
        segment = MAKEWORD(segLow, segHigh);
    } else {
        // Other record types carry nothing the logger needs; only their
        // checksum counts.
        BYTE skipped = 0;
        for (int i = 0; i < length; ++i)
            if (!reader.Next(skipped))
                return Unreadable(line, record);
    }

    BYTE checksum = 0;
    if (!reader.Next(checksum))
        return Unreadable(line, record);
    if (reader.Sum() != 0) {
        CString text;
        text.Format("Line %d: bad checksum.", record.m_nLineNum);
        report.Box(text);
        record.m_nLength = 0;
        return 0;
    }
    // Only a record whose checksum holds may change the image.
    if (type == kTypeData)
        UpdateFlashCrc(record);
    if (type == kTypeEnd)
        record.m_nEndFlag = 1;
    if (type == kTypeSegment) {
        record.m_wSegment = segment;
        GetDebugObj().DiagPrintf("Line %d: Found extended segment record = 0x%4X\r\n", record.m_nLineNum, segment);
    }
    return 1;
}
