#include "drivers/korvane/smartsensors/CQualSenseConfig.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CQualSenseConfig, CBaseDevConfig, 1)

namespace {

// Record versions and what they brought.
constexpr int kFirstWithGLP = 2;
constexpr int kFirstWithDeviceID = 3;
constexpr int kFirstWithHardwareRev = 4;

constexpr int kRecordBlockVersion = 2;
constexpr int kGLPBlockVersion = 1;
constexpr int kPointVersion = 1;
// The ID block's bytes after its head; bytes 36-39 are not kept.
constexpr int kIDBlockEnd = 36;
constexpr int kRecordHeadSize = 4;

[[noreturn]] void QualSenseConfigRefuse(LPCTSTR text)
{
    AfxThrowArchiveException(CArchiveException::badSchema, text);
}

void WriteBytes(CArchive& ar, const BYTE* p, int n)
{
    for (int i = 0; i < n; ++i)
        ar << p[i];
}

void ReadBytes(CArchive& ar, BYTE* p, int n)
{
    for (int i = 0; i < n; ++i)
        ar >> p[i];
}

// The first form of the configuration and calibration records had five
// bytes in place of the four-byte head: the second and third are bytes 2 and
// 3 of today's head, the others mean nothing now. Records of that form were
// all valid; the index byte gets what the record kind takes for "none".
constexpr BYTE kOldSetupIndex = 0xFF;
constexpr BYTE kOldCalDOPointIndex = 0;
constexpr int kOldRecordHeadSize = 5;

bool IsOldRecordForm(int nVersion)
{
    return nVersion == 0 || nVersion == 1;
}

void LoadOldRecordHead(CArchive& ar, BYTE* pRecord, BYTE index)
{
    BYTE head[kOldRecordHeadSize] = {};
    ReadBytes(ar, head, kOldRecordHeadSize);
    pRecord[0] = CQualSenseConfig::kValidMarker;
    pRecord[1] = index;
    pRecord[2] = head[1];
    pRecord[3] = head[2];
}

void StoreIDBlock(CArchive& ar, const BYTE* pRecord)
{
    ar << kRecordBlockVersion;
    WriteBytes(ar, pRecord, kIDBlockEnd);
}

void LoadIDBlock(CArchive& ar, BYTE* pRecord)
{
    int nVersion = 0;
    ar >> nVersion;
    if (IsOldRecordForm(nVersion)) {
        // One byte stood where bytes 0-3 stand now; it means nothing to us, and
        // the record's own signature and version stay as they are.
        BYTE dropped = 0;
        ar >> dropped;
        ReadBytes(ar, pRecord + kRecordHeadSize, kIDBlockEnd - kRecordHeadSize);
        return;
    }
    if (nVersion != kRecordBlockVersion)
        QualSenseConfigRefuse("CQualSenseConfig: unknown version of the ID record");
    ReadBytes(ar, pRecord, kIDBlockEnd);
}

void StoreConfigBlock(CArchive& ar, const BYTE* pRecord)
{
    ar << kRecordBlockVersion;
    WriteBytes(ar, pRecord, CQualSenseConfig::kConfigRecordSize);
}

void LoadConfigBlock(CArchive& ar, BYTE* pRecord)
{
    int nVersion = 0;
    ar >> nVersion;
    if (IsOldRecordForm(nVersion)) {
        LoadOldRecordHead(ar, pRecord, kOldSetupIndex);
        ReadBytes(ar, pRecord + kRecordHeadSize, CQualSenseConfig::kConfigRecordSize - kRecordHeadSize);
        return;
    }
    if (nVersion != kRecordBlockVersion)
        QualSenseConfigRefuse("CQualSenseConfig: unknown version of the configuration record");
    ReadBytes(ar, pRecord, CQualSenseConfig::kConfigRecordSize);
}

void StoreCalBlock(CArchive& ar, const CQualSenseConfig::CalRecord& record)
{
    ar << kRecordBlockVersion;
    WriteBytes(ar, record.data(), kRecordHeadSize);
    ar << CQualSenseConfig::kCalPoints;
    for (int i = 0; i < CQualSenseConfig::kCalPoints; ++i) {
        ar << kPointVersion;
        WriteBytes(ar, record.data() + kRecordHeadSize + i * CQualSenseConfig::kCalPointSize,
                   CQualSenseConfig::kCalPointSize);
    }
}

void LoadCalBlock(CArchive& ar, CQualSenseConfig::CalRecord& record)
{
    int nVersion = 0;
    ar >> nVersion;
    CQualSenseConfig::CalRecord loaded{};
    if (IsOldRecordForm(nVersion))
        LoadOldRecordHead(ar, loaded.data(), kOldCalDOPointIndex);
    else if (nVersion == kRecordBlockVersion)
        ReadBytes(ar, loaded.data(), kRecordHeadSize);
    else
        QualSenseConfigRefuse("CQualSenseConfig: unknown version of a calibration record");
    int nPoints = 0;
    ar >> nPoints;
    if (nPoints < 0 || nPoints > CQualSenseConfig::kCalPoints)
        QualSenseConfigRefuse("CQualSenseConfig: calibration point count out of range");
    for (int i = 0; i < nPoints; ++i) {
        int nPointVersion = 0;
        ar >> nPointVersion;
        ReadBytes(ar, loaded.data() + kRecordHeadSize + i * CQualSenseConfig::kCalPointSize,
                  CQualSenseConfig::kCalPointSize);
    }
    record = loaded;
}

} // namespace

void CQualSenseConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CQualSenseConfig::Store(CArchive& ar) const
{
    ar << kRecordVersion << m_bLoggerAttached << m_nLogInterval << m_nValue2 << m_nValue3;
    ar << kGLPBlockVersion;
    WriteBytes(ar, m_GLPHead.data(), kGLPHeadSize);
    ar << kGLPEntries;
    for (const CalRecord& entry : m_GLPEntries)
        StoreCalBlock(ar, entry);
    ar << m_wModel << m_wFirmware << m_wDeviceID << m_dwDevAddr << m_wHardwareRev;
    StoreIDBlock(ar, m_IDRecord.data());
    StoreConfigBlock(ar, m_ConfigRecord.data());
    StoreCalBlock(ar, m_FactoryCal);
    StoreCalBlock(ar, m_CurrentCal);
}

void CQualSenseConfig::Load(CArchive& ar)
{
    // Read into a copy, so that a refused record leaves this one as it was.
    CQualSenseConfig loaded;
    loaded.m_IDRecord = m_IDRecord;
    int nVersion = 0;
    ar >> nVersion >> loaded.m_bLoggerAttached >> loaded.m_nLogInterval >> loaded.m_nValue2 >> loaded.m_nValue3;
    if (nVersion >= kFirstWithGLP) {
        int nGLPVersion = 0;
        ar >> nGLPVersion;
        if (nGLPVersion != kGLPBlockVersion)
            QualSenseConfigRefuse("CQualSenseConfig: unknown version of the GLP file");
        ReadBytes(ar, loaded.m_GLPHead.data(), kGLPHeadSize);
        int nEntries = 0;
        ar >> nEntries;
        if (nEntries < 0 || nEntries > kGLPEntries)
            QualSenseConfigRefuse("CQualSenseConfig: GLP entry count out of range");
        for (int i = 0; i < nEntries; ++i)
            LoadCalBlock(ar, loaded.m_GLPEntries[static_cast<size_t>(i)]);
    }
    if (nVersion >= kFirstWithDeviceID)
        ar >> loaded.m_wModel >> loaded.m_wFirmware >> loaded.m_wDeviceID >> loaded.m_dwDevAddr;
    if (nVersion >= kFirstWithHardwareRev)
        ar >> loaded.m_wHardwareRev;
    LoadIDBlock(ar, loaded.m_IDRecord.data());
    LoadConfigBlock(ar, loaded.m_ConfigRecord.data());
    LoadCalBlock(ar, loaded.m_FactoryCal);
    LoadCalBlock(ar, loaded.m_CurrentCal);

    CopyFrom(loaded);
}

void CQualSenseConfig::CopyFrom(const CQualSenseConfig& other)
{
    m_bLoggerAttached = other.m_bLoggerAttached;
    m_IDRecord = other.m_IDRecord;
    m_ConfigRecord = other.m_ConfigRecord;
    m_FactoryCal = other.m_FactoryCal;
    m_CurrentCal = other.m_CurrentCal;
    m_GLPHead = other.m_GLPHead;
    m_GLPEntries = other.m_GLPEntries;
    m_nLogInterval = other.m_nLogInterval;
    m_nValue2 = other.m_nValue2;
    m_nValue3 = other.m_nValue3;
    m_wModel = other.m_wModel;
    m_wFirmware = other.m_wFirmware;
    m_wDeviceID = other.m_wDeviceID;
    m_dwDevAddr = other.m_dwDevAddr;
    m_wHardwareRev = other.m_wHardwareRev;
}
