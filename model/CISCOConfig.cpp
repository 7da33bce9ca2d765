#include "model/CISCOConfig.h"

#include "core/RecordSerialize.h"

#include "platform/afx/CException.h"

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
// The partition whose interval is the instrument's in memory-upload mode,
// and where its interval in minutes lies in the status record.
constexpr int kLogPartition = 1;
constexpr int kIntervalOffset = 4;

// The record's bytes after their stored size; a size other than the
// record's is refused before anything is read into it.
void SerializeSizedBytes(CArchive& ar, BYTE* p, int nSize, LPCTSTR refusal)
{
    int nStoredSize = SerializeRecordVersion(ar, nSize);
    if (nStoredSize != nSize)
        AfxThrowArchiveException(CArchiveException::genericException, refusal);
    SerializeBytes(ar, p, nSize);
}

} // namespace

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
    const BYTE* p = m_Partitions.GetAt(kLogPartition)->m_Status.data() + kIntervalOffset;
    const DWORD dwMinutes = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
    return static_cast<int>(dwMinutes * 60);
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
