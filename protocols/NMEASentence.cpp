#include "protocols/NMEASentence.h"

#include "core/CDebugObj.h"
#include "core/TextHelpers.h"
#include "platform/afx/CPtrArray.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct NMEASentenceRow {
    const char* id;
    BYTE nCode;
};

// Looked up in this order.
constexpr NMEASentenceRow kNMEASentences[] = {
    {"GLL", kNMEASentenceGLL},
    {"DBT", kNMEASentenceDBT},
    {"DPT", kNMEASentenceDPT},
    {"VHW", kNMEASentenceVHW},
};

// The address field is a talker id and a three-letter sentence id; a
// proprietary one ('P') carries a three-letter maker id instead.
constexpr size_t kNMEAAddressLength = 5;
constexpr size_t kNMEAProprietaryAddressLength = 7;
constexpr size_t kNMEASentenceIdLength = 3;

// A value as a float; one beyond the float's range becomes an infinity
// rather than an undefined conversion.
float NMEAFloat(double dValue)
{
    if (dValue > FLT_MAX)
        return HUGE_VALF;
    if (dValue < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(dValue);
}

// The comma-separated fields of a sentence, the checksum left out; field 0
// is the address field.
class NMEAFields {
public:
    explicit NMEAFields(const char* sentence)
    {
        std::string_view body(sentence);
        body = body.substr(0, body.find('*'));
        size_t start = 0;
        for (;;) {
            const size_t comma = body.find(',', start);
            m_fields.push_back(body.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }

    size_t Count() const { return m_fields.size(); }
    std::string_view At(size_t nField) const { return m_fields[nField]; }

    // The field as a number, read as the C library reads it (an empty
    // field gives 0); FALSE when the sentence has no such field.
    BOOL Number(size_t nField, double& dValue) const
    {
        if (nField >= m_fields.size())
            return FALSE;
        const std::string text(m_fields[nField]);
        dValue = std::strtod(text.c_str(), nullptr);
        return TRUE;
    }
    BOOL Number(size_t nField, float& fValue) const
    {
        double dValue = 0.0;
        if (!Number(nField, dValue))
            return FALSE;
        fValue = NMEAFloat(dValue);
        return TRUE;
    }
    // Whether the field exists and begins with the letter.
    BOOL BeginsWith(size_t nField, char ch) const
    {
        return nField < m_fields.size() && !m_fields[nField].empty() && m_fields[nField].front() == ch;
    }

private:
    std::vector<std::string_view> m_fields;
};

// ddmm.mmmm (or dddmm.mmmm) as decimal degrees: the whole hundreds are the
// degrees, the rest the minutes.
double NMEAAngleDegrees(double dValue)
{
    // Whole hundreds as integer division takes them, in doubles, so that no
    // number a device sends overflows an integer.
    const double degrees = std::trunc(dValue / 100.0);
    const double minutes = dValue - degrees * 100.0;
    return degrees + minutes / 60.0;
}

void SetNIDs(CDWordArray& nids, std::initializer_list<DWORD> list)
{
    nids.RemoveAll();
    for (DWORD nid : list)
        nids.Add(nid);
}

// One signed angle: the number at nField and its hemisphere letter after it.
BOOL ReadNMEAAngle(const NMEAFields& fields, size_t nField, char positive, char negative, float& fValue)
{
    double dValue = 0.0;
    if (!fields.Number(nField, dValue))
        return FALSE;
    dValue = NMEAAngleDegrees(dValue);
    if (fields.BeginsWith(nField + 1, negative))
        dValue = -dValue;
    else if (!fields.BeginsWith(nField + 1, positive))
        return FALSE;
    fValue = NMEAFloat(dValue);
    return TRUE;
}

BOOL ParseGLL(const NMEAFields& fields, CDWordArray& nids, NMEASentenceValues& values)
{
    SetNIDs(nids, {kNMEALatitudeNID, kNMEALongitudeNID});
    return ReadNMEAAngle(fields, 1, 'N', 'S', values[0]) && ReadNMEAAngle(fields, 3, 'E', 'W', values[1]);
}

// Depth in feet, metres and fathoms, each with its unit letter: the feet.
BOOL ParseDBT(const NMEAFields& fields, CDWordArray& nids, NMEASentenceValues& values)
{
    SetNIDs(nids, {kNMEASounderDepthNID});
    if (!fields.Number(1, values[0]))
        return FALSE;
    if (fields.BeginsWith(2, 'f'))
        return TRUE;
    return fields.Number(3, values[0]) && fields.BeginsWith(4, 'f');
}

// Heading true and magnetic, then speed in knots and km/h, each with its
// letter: the speed in knots and the heading.
BOOL ParseVHW(const NMEAFields& fields, CDWordArray& nids, NMEASentenceValues& values, BOOL bUseMagneticHeading)
{
    SetNIDs(nids, {kNMEAWaterSpeedNID, kNMEAHeadingNID});
    if (!fields.Number(1, values[1]))
        return FALSE;
    if (!fields.BeginsWith(2, 'T') && !fields.BeginsWith(2, 'M'))
        return FALSE;
    if (bUseMagneticHeading && !fields.BeginsWith(2, 'M')) {
        if (!fields.Number(3, values[1]) || !fields.BeginsWith(4, 'M'))
            return FALSE;
    }
    if (!fields.Number(5, values[0]))
        return FALSE;
    if (fields.BeginsWith(6, 'N'))
        return TRUE;
    return fields.Number(7, values[0]) && fields.BeginsWith(8, 'N');
}

} // namespace

namespace nmea {

int HexDigitValue(char ch)
{
    return ParseHexDigit(ch);
}

int HexByteValue(const char* digits)
{
    const int nHigh = HexDigitValue(digits[0]);
    const int nLow = nHigh < 0 ? -1 : HexDigitValue(digits[1]);
    return nHigh < 0 || nLow < 0 ? -1 : nHigh * 16 + nLow;
}

} // namespace nmea

BOOL NMEAChecksumOK(const char* sentence)
{
    if (sentence == nullptr)
        return FALSE;
    const char* star = std::strchr(sentence, '*');
    if (star == nullptr || star[1] == '\0' || star[2] == '\0')
        return FALSE;
    int nSum = 0;
    for (const char* p = sentence; p != star; ++p)
        nSum ^= static_cast<unsigned char>(*p);
    return nmea::HexByteValue(star + 1) == nSum;
}

BYTE LookupNMEASentence(const char* sentenceId)
{
    for (const NMEASentenceRow& row : kNMEASentences) {
        if (std::strcmp(row.id, sentenceId) == 0)
            return row.nCode;
    }
    return kNMEAUnsupported;
}

BOOL ParseNMEASentence(NMEASentenceInfo& info, const char* sentence, CDWordArray& nids, NMEASentenceValues& values,
                       BOOL bUseMagneticHeading)
{
    CDebugObj& debug = GetDebugObj();
    if (!NMEAChecksumOK(sentence)) {
        debug.DiagPrintf("Fail checksum: '%s'\r\n", sentence != nullptr ? sentence : "");
        return FALSE;
    }
    const NMEAFields fields(sentence);
    const std::string address(fields.At(0));
    if (address.empty()) {
        debug.DiagLine("Incomplete NMEA sentence.");
        return FALSE;
    }
    debug.DiagLine(address.c_str());
    const size_t nLength = address.size();
    if (nLength != kNMEAAddressLength && !(nLength == kNMEAProprietaryAddressLength && address[0] == 'P')) {
        debug.DiagLine("Bad NMEA sentence talker ID len.");
        return FALSE;
    }
    const std::string talker = address.substr(0, nLength - kNMEASentenceIdLength);
    const std::string id = address.substr(nLength - kNMEASentenceIdLength);
    std::strncpy(info.szTalker, talker.c_str(), sizeof(info.szTalker) - 1);
    std::strncpy(info.szSentence, id.c_str(), sizeof(info.szSentence) - 1);
    info.nCode = LookupNMEASentence(info.szSentence);
    switch (info.nCode) {
    case kNMEASentenceGLL:
        return ParseGLL(fields, nids, values);
    case kNMEASentenceDBT:
        return ParseDBT(fields, nids, values);
    case kNMEASentenceDPT:
        return TRUE;
    case kNMEASentenceVHW:
        return ParseVHW(fields, nids, values, bUseMagneticHeading);
    default:
        debug.DiagPrintf("Unsupported NMEA sentence: '%s'\r\n", sentence);
        return FALSE;
    }
}
