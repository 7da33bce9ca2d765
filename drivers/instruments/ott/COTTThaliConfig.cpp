#include "drivers/instruments/ott/COTTThaliConfig.h"

#include "core/ByteOrder.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/OTTLogHeader.h"
#include "drivers/base/ParmSrcRecord.h"
#include "model/CParmNID.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(COTTThaliConfig, CBaseDevConfig, 1)

namespace {

constexpr int kThaliFirstWithStationIDCheck = 2;
constexpr int kThaliFirstWithAttachFlag = 3;
constexpr int kThaliBlockRecordVersion = 1;
constexpr int kThaliIntervalCodeOffset = 14;

} // namespace

int COTTThaliConfig::GetLogInterval() const
{
    return OTTIntervalFromIndex(m_ReadBlock[kThaliIntervalCodeOffset]);
}

void COTTThaliConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nValidFlags << m_K80[0] << m_K80[1] << m_K80[2] << m_nK05 << m_K06[0] << m_K06[1]
           << m_nLogChannel << m_DeviceTime << m_K25Date << m_K26Date << m_bStationIDCheck << m_bLoggerAttached;
    } else {
        int nVersion = 0;
        ar >> nVersion >> m_nValidFlags >> m_K80[0] >> m_K80[1] >> m_K80[2] >> m_nK05 >> m_K06[0] >> m_K06[1] >>
            m_nLogChannel >> m_DeviceTime >> m_K25Date >> m_K26Date;
        if (nVersion >= kThaliFirstWithStationIDCheck)
            ar >> m_bStationIDCheck;
        m_bLoggerAttached = 0;
        if (nVersion >= kThaliFirstWithAttachFlag)
            ar >> m_bLoggerAttached;
    }
    SerializeRecordVersion(ar, kThaliBlockRecordVersion);
    SerializeBytes(ar, m_ReadBlock.data(), kReadBlockSize);
}

// ---- the configuration block

namespace {

// Block words hold 16 bits; a value outside them is stored at the nearest
// end rather than wrapped into a different, plausible-looking number.
int ClampThaliWord(double dValue, int nLow, int nHigh)
{
    const double dCut = std::trunc(dValue);
    if (!(dCut >= nLow))
        return nLow;
    if (dCut > nHigh)
        return nHigh;
    return static_cast<int>(dCut);
}

constexpr double kFeetPerMetre = 0.3048;
constexpr double kTenthMmPerFoot = 10 * 304.8;
constexpr int kLevelGroup = 60;

} // namespace

CString COTTThaliConfig::GetStationID() const
{
    return CString(reinterpret_cast<const char*>(m_ReadBlock.data() + kNameOffset), kNameLength);
}

void COTTThaliConfig::SetStationName(LPCTSTR name)
{
    CString text(name != nullptr ? name : "");
    if (text.GetLength() > kNameLength)
        text = text.Left(7) + text.Right(3);
    for (int i = 0; i < kNameLength; ++i)
        m_WriteBlock[static_cast<size_t>(kNameOffset + i)] = i < text.GetLength() ? static_cast<BYTE>(text[i]) : ' ';
}

double COTTThaliConfig::GetPulleyCircumference() const
{
    const int nRaw = GetBE16(m_ReadBlock.data() + kPulleyOffset);
    switch (m_ReadBlock[kUnitOffset]) {
    case kUnitMetres:
    case kUnitCentimetres:
        return nRaw / kTenthMmPerFoot;
    case kUnitFeet:
        return nRaw / 1000.0;
    default:
        return nRaw;
    }
}

void COTTThaliConfig::SetPulleyCircumference(double dFeet)
{
    double dRaw = 0;
    switch (m_WriteBlock[kUnitOffset]) {
    case kUnitMetres:
    case kUnitCentimetres:
        dRaw = dFeet * kTenthMmPerFoot;
        break;
    case kUnitFeet:
        dRaw = dFeet * 1000.0;
        break;
    default:
        return;
    }
    PutBE16(m_WriteBlock.data() + kPulleyOffset, ClampThaliWord(dRaw, 0, 0xFFFF));
}

double COTTThaliConfig::GetLevel() const
{
    const int nRaw = GetSignedBE16(m_ReadBlock.data() + kLevelOffset);
    const double dValue = nRaw * std::pow(10.0, -static_cast<int>(m_ReadBlock[kDecimalsOffset]));
    switch (m_ReadBlock[kUnitOffset]) {
    case kUnitMetres:
        return dValue / kFeetPerMetre;
    case kUnitCentimetres:
        return dValue / (kFeetPerMetre * 100.0);
    default:
        return dValue;
    }
}

void COTTThaliConfig::SetLevel(double dFeet)
{
    double dValue = dFeet;
    int nDecimals = 0;
    switch (m_WriteBlock[kUnitOffset]) {
    case kUnitMetres:
        dValue = dFeet * kFeetPerMetre * 1000.0;
        nDecimals = 3;
        break;
    case kUnitCentimetres:
        dValue = dFeet * kFeetPerMetre * 100.0;
        break;
    case kUnitFeet:
        dValue = dFeet * 100.0;
        nDecimals = 2;
        break;
    default:
        break;
    }
    m_WriteBlock[kDecimalsOffset] = static_cast<BYTE>(nDecimals);
    PutBE16(m_WriteBlock.data() + kLevelOffset, ClampThaliWord(dValue, INT16_MIN, INT16_MAX) & 0xFFFF);
}

void COTTThaliConfig::SetWriteTime(const CTime& time)
{
    BYTE* pTime = m_WriteBlock.data() + kTimeOffset;
    pTime[0] = static_cast<BYTE>(time.GetYear() % 100);
    pTime[1] = static_cast<BYTE>(time.GetMonth());
    pTime[2] = static_cast<BYTE>(time.GetDay());
    pTime[3] = static_cast<BYTE>(time.GetHour());
    pTime[4] = static_cast<BYTE>(time.GetMinute());
    pTime[5] = static_cast<BYTE>(time.GetSecond());
}

void COTTThaliConfig::ClearWriteTime()
{
    std::fill_n(m_WriteBlock.begin() + kTimeOffset, kTimeLength, BYTE{0});
}

void COTTThaliConfig::SetWriteCommands()
{
    BYTE command = 0;
    if (m_bEraseStorage)
        command |= kCommandErase;
    if (m_bCalibrate)
        command |= kCommandCalibrate;
    if (m_bChangeRotation)
        command |= kCommandRotation;
    m_WriteBlock[kCommandOffset] = command;
}

DWORD COTTThaliConfig::GetLevelNID() const
{
    switch (m_ReadBlock[kUnitOffset]) {
    case kUnitCentimetres:
        return MakeParmNID(kLevelGroup, 2);
    case kUnitFeet:
        return MakeParmNID(kLevelGroup, 1);
    default:
        return MakeParmNID(kLevelGroup, 0);
    }
}

void COTTThaliConfig::CopyReadToWriteBlock()
{
    std::copy_n(m_ReadBlock.begin(), kEditableLength, m_WriteBlock.begin());
}

// ---- the K-record text

namespace {

constexpr int kThaliKRecordLength = 12;

// Two-digit years up to 70 are this century's.
int ExpandThaliYear(int nYear)
{
    return nYear <= 70 ? 2000 + nYear : 1900 + nYear;
}

// The record's text from its name on, when the record is there whole.
bool FindThaliKRecord(const CString& text, LPCTSTR name, CString& record)
{
    const int nAt = text.Find(name);
    if (nAt < 0 || text.GetLength() - nAt < kThaliKRecordLength)
        return false;
    record = text.Mid(nAt, kThaliKRecordLength);
    return true;
}

// Blank-separated decimal numbers, nothing else.
bool ReadThaliNumbers(const CString& field, std::vector<int>& numbers)
{
    numbers.clear();
    const std::string text(field.GetString(), static_cast<size_t>(field.GetLength()));
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const size_t nStart = i;
        if (text[i] == '-' || text[i] == '+')
            ++i;
        const size_t nDigits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == nDigits || (i < text.size() && text[i] != ' ') || i - nStart > 9)
            return false;
        numbers.push_back(std::stoi(text.substr(nStart, i - nStart)));
    }
    return true;
}

bool ReadThaliNumber(const CString& record, int nAt, int nLength, int& nValue)
{
    std::vector<int> numbers;
    if (!ReadThaliNumbers(record.Mid(nAt, nLength), numbers) || numbers.size() != 1)
        return false;
    nValue = numbers[0];
    return true;
}

bool InThaliRange(int nValue, int nLow, int nHigh)
{
    return nValue >= nLow && nValue <= nHigh;
}

// "day month year" of a K25 or K26 record, at midnight.
bool ReadThaliDateRecord(const CString& text, LPCTSTR name, CTime& date)
{
    CString record;
    std::vector<int> f;
    if (!FindThaliKRecord(text, name, record) || !ReadThaliNumbers(record.Mid(4, 8), f) || f.size() != 3)
        return false;
    if (!InThaliRange(f[0], 1, 31) || !InThaliRange(f[1], 1, 12) || !InThaliRange(f[2], 0, 99))
        return false;
    date = CTime(ExpandThaliYear(f[2]), f[1], f[0], 0, 0, 0);
    return true;
}

} // namespace

BOOL ParseKRecords(COTTThaliConfig& config, const CString& text)
{
    CString record;
    int nZero = -1;
    int nChannel = 0;
    if (!FindThaliKRecord(text, "K85", record) || !ReadThaliNumber(record, 4, 4, nZero) || nZero != 0 ||
        !ReadThaliNumber(record, 8, 4, nChannel))
        return FALSE;
    config.m_nLogChannel = nChannel;

    std::array<int, 3> k80{};
    if (!FindThaliKRecord(text, "K80", record) || !ReadThaliNumber(record, 3, 3, k80[0]) ||
        !ReadThaliNumber(record, 6, 2, k80[1]) || !ReadThaliNumber(record, 9, 3, k80[2]))
        return FALSE;
    config.m_K80 = k80;

    int nK05 = 0;
    if (!FindThaliKRecord(text, "K05", record) || !ReadThaliNumber(record, 4, 8, nK05))
        return FALSE;
    config.m_nK05 = nK05;

    std::array<int, 2> k06{};
    if (!FindThaliKRecord(text, "K06", record) || !ReadThaliNumber(record, 3, 1, k06[0]) ||
        !ReadThaliNumber(record, 8, 4, k06[1]))
        return FALSE;
    config.m_K06 = k06;

    CString dateRecord;
    CString timeRecord;
    std::vector<int> f;
    if (!FindThaliKRecord(text, "K28", dateRecord) || !FindThaliKRecord(text, "K24", timeRecord) ||
        !ReadThaliNumbers(dateRecord.Mid(4, 8) + " " + timeRecord.Mid(4, 8), f) || f.size() != 6)
        return FALSE;
    if (!InThaliRange(f[0], 1, 31) || !InThaliRange(f[1], 1, 12) || !InThaliRange(f[2], 0, 99) ||
        !InThaliRange(f[3], 0, 23) || !InThaliRange(f[4], 0, 59) || !InThaliRange(f[5], 0, 59))
        return FALSE;
    config.m_DeviceTime = CTime(ExpandThaliYear(f[2]), f[1], f[0], f[3], f[4], f[5]);

    if (!ReadThaliDateRecord(text, "K25", config.m_K25Date))
        return FALSE;
    return ReadThaliDateRecord(text, "K26", config.m_K26Date) ? TRUE : FALSE;
}

BOOL COTTThaliConfig::WriteMatchesRead() const
{
    return std::equal(m_ReadBlock.begin(), m_ReadBlock.begin() + kEditableLength, m_WriteBlock.begin());
}

void COTTThaliConfig::SetStorageDelta(double dDelta)
{
    const long nTenths = std::lround(dDelta * 10.0);
    m_WriteBlock[18] = static_cast<BYTE>(std::clamp(nTenths, 0L, 255L));
}

int COTTThaliConfig::GetActivationTime(int n) const
{
    if (n < 1 || n > 4)
        return 0;
    return GetBE16(m_ReadBlock.data() + 26 + (n - 1) * 2);
}

void COTTThaliConfig::SetActivationTime(int n, int nMinutes)
{
    if (n < 1 || n > 4)
        return;
    PutBE16(m_WriteBlock.data() + 26 + (n - 1) * 2, nMinutes);
}

CTime COTTThaliConfig::GetBlockTime() const
{
    const BYTE* p = &m_ReadBlock[kTimeOffset];
    return CTime(OTTFullYear(p[0]), p[1], p[2], p[3], p[4], p[5]);
}
