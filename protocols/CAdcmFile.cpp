#include "protocols/CAdcmFile.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CAdcmFile, CObject)

namespace {

// The three configuration headers' ConfigType values, and their version.
constexpr int kAdcmConfType = 64;
constexpr int kAdcmOperType = 65;
constexpr int kAdcmUserSetupType = 66;
constexpr int kAdcmConfigVersion = 2;

// Header bytes the reader uses.
constexpr int kAdcmConfSystemByte = 25;
constexpr int kAdcmConfBeamsByte = 26;
constexpr int kAdcmConfSensorsByte = 35;
constexpr int kAdcmConfYsiSizeByte = 89;
constexpr int kAdcmOperProfilingByte = 52;
constexpr int kAdcmOperFlowByte = 57;
constexpr int kAdcmOperDiagIntervalByte = 59;
constexpr int kAdcmUserSetupModeByte = 255;
constexpr int kAdcmFlowHeaderFlowBlockByte = 12;

constexpr int kAdcmSensorsCtd = 1;
constexpr int kAdcmSensorsABandBit = 0x01;
constexpr int kAdcmModePressureSeriesBit = 0x02;
constexpr int kAdcmOperProfilingData = 1;

int AdcmSignedAt(const BYTE* pHeader, int nByte)
{
    return static_cast<signed char>(pHeader[nByte]);
}

const char* const kAdcmPressureRefusal = "This version of Quorix can not process Sontek pressure time series data.  "
                                     "Please contact Korvane for Quorix update.";
const char* const kAdcmProfilingRefusal = "This version of Quorix can not process Sontek profiling data.  "
                                      "Please contact Korvane for Quorix update.";
const char* const kAdcmYsiRefusal = "This version of Quorix can not process Sontek YSI data.  "
                                "Please contact Korvane for Quorix update.";

} // namespace

CAdcmFile::~CAdcmFile()
{
    Close();
}

int CAdcmFile::GetNumBeams() const
{
    return AdcmSignedAt(m_AdcmConf, kAdcmConfBeamsByte);
}

BOOL CAdcmFile::HasCtdBlock() const
{
    return AdcmSignedAt(m_AdcmConf, kAdcmConfSensorsByte) == kAdcmSensorsCtd;
}

BOOL CAdcmFile::HasABandBlock() const
{
    return (m_AdcmConf[kAdcmConfSensorsByte] & kAdcmSensorsABandBit) != 0;
}

BOOL CAdcmFile::HasFlowData() const
{
    // The high nibble, as the meter's signed byte divides toward zero.
    return AdcmSignedAt(m_AdcmOper, kAdcmOperFlowByte) / 16 == 1;
}

BOOL CAdcmFile::HasFlowBlock() const
{
    return HasFlowData() && AdcmSignedAt(m_AdcmFlow, kAdcmFlowHeaderFlowBlockByte) > 0;
}

int CAdcmFile::GetDiagInterval() const
{
    return m_AdcmOper[kAdcmOperDiagIntervalByte];
}

long CAdcmFile::GetDiagBlockSize() const
{
    return long(GetNumBeams()) * kDiagBytesPerBeam + kDiagFixedBytes;
}

BOOL CAdcmFile::IsDiagBlockDue(int nRecord) const
{
    const int nInterval = GetDiagInterval();
    if (nInterval <= 0)
        return FALSE;
    // Every Nth record from the first has a block after it; with N = 1 that
    // is every record, which the remainder alone would never find.
    return nInterval == 1 || nRecord % nInterval == 1;
}

int CAdcmFile::SystemKindOf(BYTE confByte25) const
{
    switch (confByte25 >> 4) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 5;
    case 6:
        return 3;
    default:
        return 0;
    }
}

WORD CAdcmFile::Open(LPCTSTR lpszPath)
{
    Close();
    m_nStatus = ADCM_OK;
    m_nHeaderSize = 0;
    m_nRecordCount = 0;
    m_nSystemKind = 0;
    // A new file starts from a new sample, in the zone of now.
    m_sample = CSontekSample();
    // Nothing of a file read before may decide this one's blocks.
    std::memset(m_AdcmConf, 0, sizeof m_AdcmConf);
    std::memset(m_AdcmOper, 0, sizeof m_AdcmOper);
    std::memset(m_AdcmUserSetup, 0, sizeof m_AdcmUserSetup);
    std::memset(m_AdcmFlow, 0, sizeof m_AdcmFlow);
    std::memset(m_AdcmDiag, 0, sizeof m_AdcmDiag);
    if (!m_file.Open(lpszPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) {
        m_nStatus = ADCM_BAD_FILE;
        return m_nStatus;
    }
    BOOL bRead = FALSE;
    try {
        bRead = ReadHeaders();
    } catch (CFileException* e) {
        e->Delete();
        GetDebugObj().DiagLine("File exception.");
    }
    if (!bRead) {
        m_nStatus = ADCM_BAD_FILE;
        return m_nStatus;
    }
    m_nSystemKind = SystemKindOf(m_AdcmConf[kAdcmConfSystemByte]);
    m_nRecordCount = 0;
    return m_nStatus;
}

BOOL CAdcmFile::ReadHeader(BYTE* pHeader, int nSize, LPCTSTR failText)
{
    if (m_file.Read(pHeader, UINT(nSize)) < UINT(nSize)) {
        GetDebugObj().DiagLine(failText);
        return FALSE;
    }
    m_nHeaderSize += nSize;
    return TRUE;
}

BOOL CAdcmFile::CheckConfigHeader(const BYTE* pHeader, int nType, int nSize)
{
    const int nConfigType = AdcmSignedAt(pHeader, 0);
    const int nConfigVer = AdcmSignedAt(pHeader, 1);
    const int nSizeField = pHeader[2] | (pHeader[3] << 8);
    if (nConfigType != nType || nConfigVer != kAdcmConfigVersion || nSizeField != nSize) {
        GetDebugObj().DiagLine("ConfigType or ConfigVer mismatched.");
        return FALSE;
    }
    return TRUE;
}

BOOL CAdcmFile::ReadHeaders()
{
    if (!ReadHeader(m_AdcmConf, kConfSize, "Fail reading AdcmConf header.") ||
        !CheckConfigHeader(m_AdcmConf, kAdcmConfType, kConfSize))
        return FALSE;
    if (!ReadHeader(m_AdcmOper, kOperSize, "Fail reading AdcmOper header.") ||
        !CheckConfigHeader(m_AdcmOper, kAdcmOperType, kOperSize))
        return FALSE;
    if (!ReadHeader(m_AdcmUserSetup, kUserSetupSize, "Fail reading AdcmUserSetup header.") ||
        !CheckConfigHeader(m_AdcmUserSetup, kAdcmUserSetupType, kUserSetupSize))
        return FALSE;
    if (HasFlowData() && !ReadHeader(m_AdcmFlow, kFlowHeaderSize, "Fail reading AdcmFlow header."))
        return FALSE;
    if (GetDiagInterval() > 0 && !ReadHeader(m_AdcmDiag, kDiagHeaderSize, "Fail reading AdcmDiag header."))
        return FALSE;
    if (RefuseDataKind())
        return FALSE;
    // The diagnostic blocks are skipped by their size: a negative count of
    // beams would move the reading backwards.
    if (GetDiagInterval() > 0 && GetNumBeams() < 0) {
        GetDebugObj().DiagLine("Bad number of beams in AdcmConf header.");
        return FALSE;
    }
    return TRUE;
}

BOOL CAdcmFile::RefuseDataKind()
{
    const char* refusal = nullptr;
    if (m_AdcmUserSetup[kAdcmUserSetupModeByte] & kAdcmModePressureSeriesBit)
        refusal = kAdcmPressureRefusal;
    else if (AdcmSignedAt(m_AdcmOper, kAdcmOperProfilingByte) == kAdcmOperProfilingData)
        refusal = kAdcmProfilingRefusal;
    else if (AdcmSignedAt(m_AdcmConf, kAdcmConfYsiSizeByte) > 0)
        refusal = kAdcmYsiRefusal;
    if (refusal == nullptr)
        return FALSE;
    ShowWarningBox(refusal);
    return TRUE;
}

BOOL CAdcmFile::ReadBlock(BYTE* pBlock, int nSize, LPCTSTR failText)
{
    if (m_file.Read(pBlock, UINT(nSize)) < UINT(nSize)) {
        GetDebugObj().DiagLine(failText);
        return FALSE;
    }
    return TRUE;
}

CSontekSample* CAdcmFile::ReadRecord()
{
    // After a refused header nothing says where the records start or how
    // long they are.
    if (!m_file.IsOpen() || m_nStatus != ADCM_OK)
        return nullptr;
    try {
        return ReadNextRecord();
    } catch (CFileException* e) {
        e->Delete();
        GetDebugObj().DiagLine("File exception.");
        return nullptr;
    }
}

CSontekSample* CAdcmFile::ReadNextRecord()
{
    ++m_nRecordCount;
    if (!ReadBlock(m_longRecord, kLongRecordBytes, "Fail reading long data rec.  End of file.") ||
        !ReadBlock(m_longRecord + kLongRecordBytes, kNoiseBytes, "Fail reading noise data rec."))
        return nullptr;
    if (HasCtdBlock() && !ReadBlock(m_ctd, CSontekSample::kCtdBlockSize, "Fail reading ctd rec."))
        return nullptr;
    if (HasABandBlock() && !ReadBlock(m_aBand, kABandBlockSize, "Fail reading Aband rec."))
        return nullptr;
    if (HasFlowBlock() && !ReadBlock(m_flow, CSontekSample::kFlowBlockSize, "Fail reading flow rec."))
        return nullptr;
    BYTE checksum = 0;
    if (!ReadBlock(&checksum, 1, "Fail reading chksum."))
        return nullptr;
    if (IsDiagBlockDue(m_nRecordCount))
        SkipDiagBlock();
    if (!m_sample.DecodeLongRecord(m_longRecord, CSontekSample::kShortRecordSize, GetNumBeams()))
        return nullptr;
    if (HasCtdBlock())
        m_sample.DecodeCtdBlock(m_ctd);
    if (HasFlowBlock())
        m_sample.DecodeFlowBlock(m_flow);
    return &m_sample;
}

void CAdcmFile::SkipDiagBlock()
{
    // Read over rather than seek: a seek throws away what the file has read
    // ahead, and the block is mostly in it already. A block the file cuts
    // short ends the skip; the next record's read finds the end.
    BYTE scratch[1024];
    for (long nLeft = GetDiagBlockSize(); nLeft > 0;) {
        const UINT nWant = UINT(std::min<long>(nLeft, long(sizeof scratch)));
        const UINT nRead = m_file.Read(scratch, nWant);
        if (nRead < nWant)
            return;
        nLeft -= long(nRead);
    }
}

void CAdcmFile::Close()
{
    if (m_file.IsOpen())
        m_file.Abort();
}
