#include "protocols/CCommZAPS.h"

#include "comm/CCommTimingTable.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CCommZAPS, CCommKorvane)

namespace {

constexpr char kZAPSRequest[] = "D";
// CCommKorvane::LoadCommTimingFor: raise each value to the record's.
constexpr int kZAPSTimingMerge = 1;

// The length of the decimal number at the front of text ("-12.5e3"), 0 when
// it does not begin with one. Leading blanks count, as a C conversion
// skips them; words such as "nan" or "inf" and hexadecimal forms do not.
size_t ZAPSDecimalPrefix(const char* text)
{
    size_t i = 0;
    while (text[i] == ' ' || text[i] == '\t')
        ++i;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    size_t nDigits = 0;
    while (std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++nDigits;
    }
    if (text[i] == '.') {
        ++i;
        while (std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++nDigits;
        }
    }
    if (nDigits == 0)
        return 0;
    if (text[i] == 'e' || text[i] == 'E') {
        size_t j = i + 1;
        if (text[j] == '+' || text[j] == '-')
            ++j;
        if (std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    return i;
}

// The field's value: its leading decimal number. FALSE for a field without
// one, whose value the station did not give: reading it as 0 would store a
// value nobody measured.
BOOL ZAPSFieldValue(const std::string& field, float& fValue)
{
    const size_t nLength = ZAPSDecimalPrefix(field.c_str());
    if (nLength == 0)
        return FALSE;
    const double dValue = std::strtod(field.substr(0, nLength).c_str(), nullptr);
    // Beyond a float's range the number is no reading either.
    if (!std::isfinite(dValue) || std::fabs(dValue) > std::numeric_limits<float>::max())
        return FALSE;
    fValue = static_cast<float>(dValue);
    return TRUE;
}

DWORD ZAPSFloatBits(float fValue)
{
    DWORD bits = 0;
    static_assert(sizeof(bits) == sizeof(fValue));
    std::memcpy(&bits, &fValue, sizeof(bits));
    return bits;
}

} // namespace

CCommZAPS::CCommZAPS(void* pOwner) : CCommKorvane(pOwner) {}

CCommZAPS::~CCommZAPS() = default;

void CCommZAPS::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_ZAPS, kZAPSTimingMerge);
}

const char* CCommZAPS::RequestRecord(DWORD nWaitMs)
{
    ClearRxBuffer();
    ResetLine();
    WriteStringNoWait(kZAPSRequest);
    const char* line = getLine(nWaitMs, TRUE);
    // A line cut off by the time-out would give its last value cut short:
    // only a line the station ended counts as a reply.
    if (line != nullptr && GetLineLength() > 0)
        return nullptr;
    return line;
}

BOOL CCommZAPS::RdData(CDWordArray& values, int nCount)
{
    const CCommTiming& timing = GetTiming();
    const int nTries = timing.GetValue(CCommTiming::RETRY_COUNT);
    const int nPause = timing.GetValue(CCommTiming::RETRY_PAUSE);
    const DWORD nWaitMs = static_cast<DWORD>(timing.GetValue(CCommTiming::RESPONSE_START_TIMEOUT) +
                                             timing.GetValue(CCommTiming::LONG_TIMEOUT_1));
    const char* line = nullptr;
    for (int nTry = 0; nTry < nTries && line == nullptr; ++nTry) {
        line = RequestRecord(nWaitMs);
        if (line == nullptr && IsUserCancelled())
            break;
        if (line == nullptr && nTry + 1 < nTries)
            SleepWithMessages(static_cast<DWORD>(nPause));
    }
    CDebugObj& debug = GetDebugObj();
    if (line == nullptr) {
        debug.DiagLine("Failed getting ZAPS data.");
        return FALSE;
    }
    debug.DiagLine("Got ZPAS data.");
    const std::string reply(line); // the line buffer is the link's; parse a copy
    return ParseRecord(values, reply.c_str(), nCount) == nCount ? TRUE : FALSE;
}

int CCommZAPS::ParseRecord(CDWordArray& values, LPCTSTR line, int nCount)
{
    values.RemoveAll();
    const std::string text(line != nullptr ? line : "");
    const size_t firstComma = text.find(',');
    const std::string stamp = text.substr(0, firstComma);
    int d[6] = {};
    if (std::sscanf(stamp.c_str(), "%d/%d/%d %d:%d:%d", &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]) != 6)
        return 0;
    size_t start = firstComma;
    while (values.GetSize() < nCount && start != std::string::npos) {
        ++start; // past the comma
        const size_t comma = text.find(',', start);
        const std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        float fValue = 0.0F;
        if (field.empty() || !ZAPSFieldValue(field, fValue))
            break;
        values.Add(ZAPSFloatBits(fValue));
        start = comma;
    }
    return values.GetSize();
}
