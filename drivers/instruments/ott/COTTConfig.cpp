#include "drivers/instruments/ott/COTTConfig.h"

#include "drivers/base/ParmSrcRecord.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

IMPLEMENT_SERIAL(CCalcHeader, CObject, 1)
IMPLEMENT_SERIAL(COTTConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CPluvioConfig, COTTConfig, 1)
IMPLEMENT_SERIAL(CASOSPluvioConfig, COTTConfig, 1)
IMPLEMENT_SERIAL(CLogoSensConfig, COTTConfig, 1)

namespace {

// The OTT interval codes, in code order.
constexpr int kIntervalSeconds[] = {
    0,        60,       2 * 60,    3 * 60,    4 * 60,    5 * 60,    6 * 60,
    10 * 60,  12 * 60,  15 * 60,   20 * 60,   30 * 60,   3600,      2 * 3600,
    3 * 3600, 4 * 3600, 6 * 3600,  8 * 3600,  12 * 3600, 24 * 3600,
};

constexpr int kFirstWithChannels = 2;
// The configuration subclasses' own version word.
constexpr int kSubclassVersion = 1;

// Every K record is 'K', two digits and nine characters of content.
constexpr int kKRecordChars = 12;
constexpr int kStationNameChars = 8;

// A record copied out of the text, so that the formats never read past it
// however the text around it ends; empty when fewer characters are left.
std::string OTTRecordCopy(const char* p, int nRemain, int nChars)
{
    if (p == nullptr || nRemain < nChars)
        return {};
    return std::string(p, static_cast<std::size_t>(nChars));
}

// Whether the record starts with the three characters of its number.
bool OTTRecordIs(const std::string& record, const char* head)
{
    return record.size() >= 3 && record.compare(0, 3, head) == 0;
}

// The stations write two-digit years: 00-70 are this century's.
int OTTRecordYear(int nYear)
{
    return nYear <= 70 ? 2000 + nYear : 1900 + nYear;
}

// A K record's day, month and two-digit year at midnight; false for values
// no calendar has.
bool OTTRecordDate(int nDay, int nMonth, int nYear, CTime& date)
{
    if (nDay < 1 || nDay > 31 || nMonth < 1 || nMonth > 12 || nYear < 0 || nYear > 99)
        return false;
    const CTime made(OTTRecordYear(nYear), nMonth, nDay, 0, 0, 0);
    if (made.GetTime() == -1 || made.GetDay() != nDay)
        return false;
    date = made;
    return true;
}

// Hours, minutes and seconds of a K18 or K27 record as seconds.
int OTTRecordSeconds(int nHours, int nMinutes, int nSeconds)
{
    return nHours * 3600 + nMinutes * 60 + nSeconds;
}

// The cursor after nChars characters, taken off the count.
const char* OTTRecordAdvance(const char* p, int& nRemain, int nChars)
{
    nRemain -= nChars;
    return p + nChars;
}

double OTTPowerOfTen(int nExponent)
{
    double dValue = 1.0;
    for (int i = 0; i < nExponent; ++i)
        dValue *= 10.0;
    for (int i = 0; i > nExponent; --i)
        dValue /= 10.0;
    return dValue;
}

// The ASOS Pluvio's values, in the order of its P1 and PD replies.
constexpr DWORD kASOSPluvioNIDs[] = {
    0x63UL << 16,       (0x2EUL << 16) | 2, 0x64UL << 16, 0x69UL << 16, 0x6AUL << 16,
    0x6BUL << 16,       0x6CUL << 16,       0x6DUL << 16, 0x80UL << 16, 0x6EUL << 16,
    0x7DUL << 16,       0x70UL << 16,       (0x81UL << 16) | 1, (0x62UL << 16) | 1, 0x6FUL << 16,
};

} // namespace

int OTTIntervalFromIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(kIntervalSeconds)))
        return -1;
    return kIntervalSeconds[nIndex];
}

CCalcHeader::CCalcHeader() : m_BaseTime(2000, 1, 1, 0, 0, 0) {}

void CCalcHeader::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_BaseTime << m_dMultiplier << m_dOffset << m_dK33 << m_nK27Seconds
           << m_nLogIntervalSeconds << m_dDecimalScale;
        for (int nDigit : m_FormatDigits)
            ar << nDigit;
        ar << m_nDecimals;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_BaseTime >> m_dMultiplier >> m_dOffset >> m_dK33 >> m_nK27Seconds >> m_nLogIntervalSeconds >>
        m_dDecimalScale;
    for (int& nDigit : m_FormatDigits)
        ar >> nDigit;
    ar >> m_nDecimals;
}

void COTTConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dwFlags << m_K80[0] << m_K80[1] << m_K80[2] << m_nChannelCount << m_nLastK06Kind
           << m_nLastK06Value << m_nLastK06Channel << m_ReservedTime << m_K25Date << m_K26Date << m_strStationName
           << m_nK53;
        for (int i = 0; i < m_nChannelCount; ++i)
            ar << m_ChannelKinds[static_cast<size_t>(i)] << m_ChannelValues[static_cast<size_t>(i)];
        ar << m_nK85;
        for (int nValue : m_K81)
            ar << nValue;
        ar << m_nReserved << m_K13[0] << m_K13[1];
        m_CalcHeader.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_dwFlags >> m_K80[0] >> m_K80[1] >> m_K80[2] >> m_nChannelCount;
    // The count sizes the channel tables read below.
    if (m_nChannelCount < 0 || m_nChannelCount > kMaxChannels) {
        m_nChannelCount = 0;
        AfxThrowArchiveException(CArchiveException::badIndex, "COTTConfig: channel count out of range");
    }
    ar >> m_nLastK06Kind >> m_nLastK06Value >> m_nLastK06Channel >> m_ReservedTime >> m_K25Date >> m_K26Date >>
        m_strStationName >> m_nK53;
    if (nVersion < kFirstWithChannels)
        return;
    for (int i = 0; i < m_nChannelCount; ++i)
        ar >> m_ChannelKinds[static_cast<size_t>(i)] >> m_ChannelValues[static_cast<size_t>(i)];
    ar >> m_nK85;
    for (int& nValue : m_K81)
        ar >> nValue;
    ar >> m_nReserved >> m_K13[0] >> m_K13[1];
    m_CalcHeader.Serialize(ar);
}

void CPluvioConfig::Serialize(CArchive& ar)
{
    COTTConfig::Serialize(ar);
    SerializeRecordVersion(ar, kSubclassVersion);
}

void CASOSPluvioConfig::Serialize(CArchive& ar)
{
    COTTConfig::Serialize(ar);
    SerializeRecordVersion(ar, kSubclassVersion);
}

void CLogoSensConfig::Serialize(CArchive& ar)
{
    COTTConfig::Serialize(ar);
    SerializeRecordVersion(ar, kSubclassVersion);
}

void CPluvioConfig::GetParmNIDList(CDWordArray& nids) const
{
    nids.Add(kPrecipitationNID);
}

void CASOSPluvioConfig::GetParmNIDList(CDWordArray& nids) const
{
    for (DWORD nid : kASOSPluvioNIDs)
        nids.Add(nid);
}

// ---------------------------------------------------------------- K records

const char* COTTConfig::parseK01x(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    if (!OTTRecordIs(record, "K01") || (record[3] != '1' && record[3] != '2'))
        return nullptr;
    const CString part(record.substr(4, kStationNameChars).c_str());
    if (record[3] == '1') {
        // The first half of a long name keeps its second half.
        if (m_strStationName.GetLength() > kStationNameChars)
            m_strStationName = m_strStationName.Left(m_strStationName.GetLength() - kStationNameChars) + part;
        else
            m_strStationName = part;
    } else {
        CString name = part + m_strStationName.Right(kStationNameChars);
        name.TrimLeft();
        m_strStationName = name;
    }
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK011K012(const char* p, int& nRemain)
{
    const std::string pair = OTTRecordCopy(p, nRemain, 2 * kKRecordChars);
    if (!OTTRecordIs(pair, "K01") || pair[3] != '1' || pair.compare(kKRecordChars, 3, "K01") != 0 ||
        pair[kKRecordChars + 3] != '2')
        return nullptr;
    CString name(pair.substr(kKRecordChars + 4, kStationNameChars).c_str());
    name += pair.substr(4, kStationNameChars).c_str();
    name.TrimLeft();
    m_strStationName = name;
    return OTTRecordAdvance(p, nRemain, 2 * kKRecordChars);
}

const char* COTTConfig::parseK05(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nCount = 0;
    if (std::sscanf(record.c_str(), "K05       %2d", &nCount) != 1 || nCount < 0 || nCount > kMaxChannels)
        return nullptr;
    m_nChannelCount = nCount;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK06(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    if (!OTTRecordIs(record, "K06"))
        return nullptr;
    // Three steps of four characters: the number and the kind digit, the
    // value, the channel.
    const int nKind = std::isdigit(static_cast<unsigned char>(record[3])) != 0 ? record[3] - '0' : 0;
    const std::string value = record.substr(4, 4);
    int nValue = 0;
    if (value.find_first_not_of(' ') != std::string::npos && std::sscanf(value.c_str(), "%4d", &nValue) != 1)
        return nullptr;
    int nChannel = 0;
    if (std::sscanf(record.substr(8, 4).c_str(), "%4d", &nChannel) != 1)
        return nullptr;
    m_nLastK06Kind = nKind;
    m_nLastK06Value = nValue;
    m_nLastK06Channel = nChannel;
    if (nChannel > 0 && nChannel <= m_nChannelCount) {
        m_ChannelKinds[static_cast<size_t>(nChannel - 1)] = nKind;
        m_ChannelValues[static_cast<size_t>(nChannel - 1)] = nValue;
    }
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK05K06(const char* p, int& nRemain)
{
    // The channel records stand or fall together: a bad one puts back the
    // channels as they were.
    const int nKeptCount = m_nChannelCount;
    const auto keptKinds = m_ChannelKinds;
    const auto keptValues = m_ChannelValues;
    const std::array<int, 3> keptLast{m_nLastK06Kind, m_nLastK06Value, m_nLastK06Channel};
    int nLeft = nRemain;
    p = parseK05(p, nLeft);
    for (int i = 0; p != nullptr && i < m_nChannelCount; ++i) {
        p = parseK06(p, nLeft);
        if (p != nullptr && (m_nLastK06Channel <= 0 || m_nLastK06Channel > m_nChannelCount))
            p = nullptr;
    }
    if (p == nullptr) {
        m_nChannelCount = nKeptCount;
        m_ChannelKinds = keptKinds;
        m_ChannelValues = keptValues;
        m_nLastK06Kind = keptLast[0];
        m_nLastK06Value = keptLast[1];
        m_nLastK06Channel = keptLast[2];
        return nullptr;
    }
    nRemain = nLeft;
    return p;
}

const char* COTTConfig::parseK10(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    std::array<int, CCalcHeader::kFormatDigits> digits{};
    if (std::sscanf(record.c_str(), "K10%1d%1d%1d%1d%1d%1d %1d", &digits[0], &digits[1], &digits[2], &digits[3],
                    &digits[4], &digits[5], &digits[6]) != CCalcHeader::kFormatDigits)
        return nullptr;
    m_CalcHeader.m_FormatDigits = digits;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK13(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nFirst = 0;
    int nSecond = 0;
    if (std::sscanf(record.c_str(), "K13%6d%3d", &nFirst, &nSecond) != 2)
        return nullptr;
    m_K13 = {nFirst, nSecond};
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK18(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nHours = 0;
    int nMinutes = 0;
    int nSeconds = 0;
    if (std::sscanf(record.c_str(), "K18 %2d %2d %2d", &nHours, &nMinutes, &nSeconds) != 3)
        return nullptr;
    m_CalcHeader.m_nLogIntervalSeconds = OTTRecordSeconds(nHours, nMinutes, nSeconds);
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK20(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nDecimals = 0;
    if (std::sscanf(record.c_str(), "K20        %1d", &nDecimals) != 1)
        return nullptr;
    m_CalcHeader.m_nDecimals = nDecimals;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK25(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    CTime date;
    if (std::sscanf(record.c_str(), "K25 %2d %2d %2d", &nDay, &nMonth, &nYear) != 3 ||
        !OTTRecordDate(nDay, nMonth, nYear, date))
        return nullptr;
    m_K25Date = date;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK26(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    CTime date;
    if (std::sscanf(record.c_str(), "K26 %2d %2d %2d", &nDay, &nMonth, &nYear) != 3 ||
        !OTTRecordDate(nDay, nMonth, nYear, date))
        return nullptr;
    m_K26Date = date;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK25K26(const char* p, int& nRemain)
{
    const std::string pair = OTTRecordCopy(p, nRemain, 2 * kKRecordChars);
    std::array<int, 6> fields{};
    CTime first;
    CTime second;
    if (std::sscanf(pair.c_str(), "K25 %2d %2d %2dK26 %2d %2d %2d", &fields[0], &fields[1], &fields[2], &fields[3],
                    &fields[4], &fields[5]) != 6 ||
        !OTTRecordDate(fields[0], fields[1], fields[2], first) || !OTTRecordDate(fields[3], fields[4], fields[5], second))
        return nullptr;
    m_K25Date = first;
    m_K26Date = second;
    return OTTRecordAdvance(p, nRemain, 2 * kKRecordChars);
}

const char* COTTConfig::parseK27(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nHours = 0;
    int nMinutes = 0;
    int nSeconds = 0;
    if (std::sscanf(record.c_str(), "K27 %2d %2d %2d", &nHours, &nMinutes, &nSeconds) != 3)
        return nullptr;
    m_CalcHeader.m_nK27Seconds = OTTRecordSeconds(nHours, nMinutes, nSeconds);
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK30(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    CTime date;
    if (std::sscanf(record.c_str(), "K30 %2d %2d %2d", &nDay, &nMonth, &nYear) != 3 ||
        !OTTRecordDate(nDay, nMonth, nYear, date))
        return nullptr;
    m_CalcHeader.m_BaseTime = date;
    m_CalcHeader.m_nEntryCounter = 0;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK33(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nValue = 0;
    if (std::sscanf(record.c_str(), "K33%9d", &nValue) != 1)
        return nullptr;
    // The decimals come from the K20 record before it.
    m_CalcHeader.m_dK33 = nValue * OTTPowerOfTen(m_CalcHeader.m_nDecimals);
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK34(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nExponent = 0;
    int nMantissa = 0;
    if (std::sscanf(record.c_str(), "K34 %2d%6d", &nExponent, &nMantissa) != 2)
        return nullptr;
    m_CalcHeader.m_dMultiplier = nMantissa * OTTPowerOfTen(nExponent);
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK35(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nOffset = 0;
    if (std::sscanf(record.c_str(), "K35   %6d", &nOffset) != 1)
        return nullptr;
    m_CalcHeader.m_dOffset = nOffset;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK53(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nValue = 0;
    if (std::sscanf(record.c_str(), "K53    %5d", &nValue) != 1)
        return nullptr;
    m_nK53 = nValue;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK80(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    std::array<int, 3> values{};
    char cIgnored = 0;
    if (std::sscanf(record.c_str(), "K80%3d%2d%c%3d", &values[0], &values[1], &cIgnored, &values[2]) != 4)
        return nullptr;
    m_K80 = values;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK81(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    std::array<int, 5> values{};
    if (std::sscanf(record.c_str(), "K81%1d%2d %1d%1d%3d", &values[0], &values[1], &values[2], &values[3],
                    &values[4]) != 5)
        return nullptr;
    m_K81 = values;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}

const char* COTTConfig::parseK85(const char* p, int& nRemain)
{
    const std::string record = OTTRecordCopy(p, nRemain, kKRecordChars);
    int nValue = 0;
    int nChannel = 0;
    const int nFound = record.empty() ? 0 : std::sscanf(record.c_str(), "K85%4d%4d", &nValue, &nChannel);
    if (nFound != 2) {
        // A record with one number names no channel.
        nChannel = 0;
        if (std::sscanf(record.c_str(), "K85%4d", &nValue) != 1)
            return nullptr;
    }
    m_nK85 = nValue;
    m_nLastK06Channel = nChannel;
    return OTTRecordAdvance(p, nRemain, kKRecordChars);
}
