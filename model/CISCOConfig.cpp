#include "model/CISCOConfig.h"

#include "core/RecordSerialize.h"

#include "core/ShellServices.h"
#include "platform/win/WinUser.h"
#include "platform/afx/CException.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cctype>
#include <cstring>

IMPLEMENT_SERIAL(CISCODevice, CObject, 1)
IMPLEMENT_SERIAL(CISCOPartition, CObject, 1)
IMPLEMENT_SERIAL(CISCOPartitionArray, CPtrArray, 1)
IMPLEMENT_SERIAL(CISCODataBlock, CObject, 1)
IMPLEMENT_SERIAL(CISCOConfig, CBaseDevConfig, 1)

namespace {

constexpr int kPartitionFirstWithLastBlock = 2;
constexpr int kFirstWithAttachFlag = 2;
constexpr int kFirstWithLogToPCInterval = 3;
constexpr int kFirstWithLevelOffset = 4;
constexpr int kFirstWithDailyVolume = 5;
// The partition whose interval is the instrument's in memory-upload mode.
constexpr int kLogPartition = 1;

// The record's bytes after their stored size; a size other than the
// record's is refused before anything is read into it.
void SerializeSizedBytes(CArchive& ar, BYTE* p, int nSize, LPCTSTR refusal)
{
    int nStoredSize = SerializeRecordVersion(ar, nSize);
    if (nStoredSize != nSize)
        AfxThrowArchiveException(CArchiveException::genericException, refusal);
    SerializeBytes(ar, p, nSize);
}

// The conversion types with their categories; the level-point types have
// one category without a name.
struct ISCOConversionType {
    LPCTSTR name;
    std::array<LPCTSTR, 3> categories;
    int nCategories;
};
constexpr std::array<ISCOConversionType, 7> kISCOConversionTypes{{
    {"Standard", {"Weir", "Flume", nullptr}, 2},
    {"Equation", {"EQ", nullptr, nullptr}, 1},
    {"Manning", {"Round pipe", "U channel", "Rectangular Channel"}, 3},
    {"Flowpoke", {"V Notch FP", "Round FP", nullptr}, 2},
    {"Level to Flow Point", {"", nullptr, nullptr}, 1},
    {"Velocity", {"Round pipe", "U channel", "Rectangular Channel"}, 3},
    {"Level to Area Point", {"", nullptr, nullptr}, 1},
}};

// The description keywords in the order they are tried, with the
// instrument's data type each one means.
struct ISCODescriptionKeyword {
    LPCTSTR keyword;
    int nType;
};
constexpr std::array<ISCODescriptionKeyword, 8> kISCODescriptionKeywords{{
    {"SAMPLE", 122},
    {"VELOCITY", 62},
    {"LEVEL", 60},
    {"TEMP", 3},
    {"RAINFALL", 45},
    {"COND", 5},
    {"DO", 10},
    {"PH", 18},
}};
constexpr int kISCOGenericType = 123;
constexpr int kISCORainType = 45;

// Generic partitions of a whole run of the program get NIDs one after the
// other, so that two of them never share a parameter.
int s_nISCOGenericCount = 0;

} // namespace

__time64_t ISCOTimeToSeconds(DWORD dwMinutes, int nSeconds, BOOL bWallClock)
{
    const __time64_t t = static_cast<__time64_t>(dwMinutes) * 60 + nSeconds + kISCOEpochSeconds;
    if (!bWallClock)
        return t;
    if (t < 0)
        return -1;
    struct tm parts {};
    if (CTime(t).GetGmtTm(&parts) == nullptr)
        return -1;
    return CTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                 -1)
        .GetTime();
}

CTime ISCOTime(DWORD dwMinutes, int nSeconds)
{
    return CTime(ISCOTimeToSeconds(dwMinutes, nSeconds, GetAppProfile().m_bISCOUTCAdj));
}

float CISCODevice::GetFloat(int nIndex) const
{
    float f = 0.0f;
    std::memcpy(&f, &m_Record[16 + 4 * nIndex], sizeof f);
    return f;
}

CString CISCOPartition::GetDescription() const
{
    CString text;
    for (int i = 0; i < kDescriptionLength; ++i) {
        const BYTE by = m_Status[24 + i];
        if (by == 0)
            break;
        text += static_cast<char>(by);
    }
    return text;
}

CString CISCOConfig::ConversionTypeName(int nType)
{
    if (nType < 0 || nType >= static_cast<int>(kISCOConversionTypes.size()))
        return "Unknown";
    return kISCOConversionTypes[nType].name;
}

CString CISCOConfig::ConversionCategoryName(int nType, int nCategory)
{
    if (nType < 0 || nType >= static_cast<int>(kISCOConversionTypes.size()))
        return "Unknown";
    const ISCOConversionType& type = kISCOConversionTypes[nType];
    if (nCategory < 0 || nCategory >= type.nCategories)
        return "Unknown";
    return type.categories[nCategory];
}

CString CISCOConfig::GetFlowConversionText() const
{
    const int nType = m_Device.GetConversionType();
    const int nCategory = m_Device.GetConversionCategory();
    CString text = ConversionTypeName(nType) + "," + ConversionCategoryName(nType, nCategory);
    if (nCategory == 0) {
        CString diameter;
        diameter.Format(",Diameter=%1.3fm", static_cast<double>(m_Device.GetPipeDiameter()));
        text += diameter;
    }
    return text;
}

DWORD CISCOConfig::NIDFromDescription(LPCTSTR description) const
{
    CString upper(description);
    upper.MakeUpper();
    int nType = kISCOGenericType;
    for (const ISCODescriptionKeyword& entry : kISCODescriptionKeywords) {
        if (upper.Find(entry.keyword) >= 0) {
            nType = entry.nType;
            break;
        }
    }
    if (nType == kISCOGenericType) {
        CString text;
        text.Format("Unrecognized memory partition description: '%s'.  This partition will be assigned to a generic "
                    " parameter.",
                    description);
        GetShellServices().MessageBox(text, MB_OK);
    }
    switch (nType) {
    case 3:
        return kTemperatureNID;
    case 5:
        return kConductivityNID;
    case 10:
        return kDissolvedOxygenNID;
    case 18:
        return kPHNID;
    case kISCORainType: {
        const int nUnit = m_Device.GetRainUnit();
        if (nUnit == 0)
            return kRainNID | 2;
        if (nUnit == 1)
            return kRainNID;
        CString text;
        text.Format("Unrecognize ISCO rain unit: %d", nUnit);
        GetShellServices().MessageBox(text, MB_OK);
        return kRainNID | 3;
    }
    case 60:
        return kLevelNID;
    case 62:
        return kVelocityNID;
    case 122:
        return kSampleEventNID;
    default:
        return kGenericNID + static_cast<DWORD>(s_nISCOGenericCount++);
    }
}

void CISCODevice::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion);
    SerializeSizedBytes(ar, m_Record.data(), kSize,
                        "INVALID ISCO primary device size.  Please contact Korvane for assistant.");
}

void CISCOPartition::Serialize(CArchive& ar)
{
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    SerializeSizedBytes(ar, m_Status.data(), kSize,
                        "INVALID ISCO memory partition size.  Please contact Korvane for assistant.");
    if (ar.IsStoring())
        ar << m_nLastInterrogatedBlock;
    else if (nVersion >= kPartitionFirstWithLastBlock)
        ar >> m_nLastInterrogatedBlock;
}

int CISCOConfig::GetLogInterval() const
{
    if (!IsNotLoggerAttached())
        return m_nLogToPCInterval;
    if (m_Partitions.GetSize() <= kLogPartition)
        return 0;
    return m_Partitions.GetAt(kLogPartition)->GetLogIntervalSec();
}

void CISCOConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_strModel << m_nFirmware << m_DeviceTime << m_dwStatusWord << m_strSite
           << m_byPartitionCount;
        for (int nWord : m_StatusWords)
            ar << nWord;
        for (BYTE by : m_StatusBytes)
            ar << by;
        ar << m_fScaledStatus << m_wStatusShort << m_bConfigValid << m_bLoggerAttached;
        m_Partitions.Serialize(ar);
        m_Device.Serialize(ar);
        ar << m_bFlowComputation << m_nLogToPCInterval << m_dLevelOffset << m_dReserved << m_dDailyVolume;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_strModel >> m_nFirmware >> m_DeviceTime >> m_dwStatusWord >> m_strSite >> m_byPartitionCount;
    for (int& nWord : m_StatusWords)
        ar >> nWord;
    for (BYTE& by : m_StatusBytes)
        ar >> by;
    ar >> m_fScaledStatus >> m_wStatusShort >> m_bConfigValid;
    if (nVersion >= kFirstWithAttachFlag)
        ar >> m_bLoggerAttached;
    m_Partitions.Serialize(ar);
    m_Device.Serialize(ar);
    ar >> m_bFlowComputation;
    if (nVersion >= kFirstWithLogToPCInterval)
        ar >> m_nLogToPCInterval;
    if (nVersion >= kFirstWithLevelOffset)
        ar >> m_dLevelOffset >> m_dReserved;
    if (nVersion >= kFirstWithDailyVolume)
        ar >> m_dDailyVolume;
}
