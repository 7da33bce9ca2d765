// The project-file record of the parameter-source base and the storing of
// sample sets into the data files.

#include "drivers/base/CBaseParmSrc.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

namespace {

// Record versions and the fields they brought.
constexpr int kFirstVersionWithCommOption = 2;
constexpr int kFirstVersionWithDevAddr = 3;
constexpr int kFirstVersionWithHW4Timing = 4;
constexpr int kFirstVersionWithModbusOutput = 5;

} // namespace

void CBaseParmSrc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

void CBaseParmSrc::RequireModbusOutput() const
{
    // Writing a record without the Modbus settings, or skipping them on
    // reading, would lose them and shift every field after them.
    if (!m_pModbusOutput)
        AfxThrowArchiveException(CArchiveException::genericException,
                                 "CBaseParmSrc: no Modbus output support to read or write the source's record");
}

void CBaseParmSrc::StoreRecord(CArchive& ar)
{
    RequireModbusOutput();
    ar << kRecordVersion << m_wDeviceID;
    m_PortInfo.Serialize(ar);
    m_CommOption.Serialize(ar);
    ar << m_ParmData.GetSize();
    for (int i = 0; i < m_ParmData.GetSize(); ++i)
        m_ParmData.GetAt(i)->Serialize(ar);
    ar << m_dwDevAddr << m_bHW4Timing;
    m_pModbusOutput->Serialize(ar);
}

void CBaseParmSrc::LoadRecord(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CBaseParmSrc: unknown record version");
    if (nVersion >= kFirstVersionWithModbusOutput)
        RequireModbusOutput();

    WORD wDeviceID = 0;
    ar >> wDeviceID;
    m_PortInfo.Serialize(ar);
    if (nVersion >= kFirstVersionWithCommOption)
        m_CommOption.Serialize(ar);
    // The family sets up its communication object from the settings just
    // read, before the caches that follow.
    initializeIODevice();

    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException,
                                 "CBaseParmSrc: negative parameter count in the source's record");
    CParmDataPtrArray loaded;
    for (int i = 0; i < nCount; ++i) {
        std::unique_ptr<CParmData> pData = CParmData::ForRecord();
        pData->Serialize(ar);
        loaded.Add(pData.release());
    }

    DWORD dwDevAddr = wDeviceID;
    if (nVersion >= kFirstVersionWithDevAddr)
        ar >> dwDevAddr;
    int bHW4Timing = 0;
    if (nVersion >= kFirstVersionWithHW4Timing)
        ar >> bHW4Timing;
    if (nVersion >= kFirstVersionWithModbusOutput)
        m_pModbusOutput->Serialize(ar);

    m_wDeviceID = wDeviceID;
    m_dwDevAddr = dwDevAddr;
    m_bHW4Timing = bHW4Timing;
    m_ParmData.TakeOver(loaded);
}

// ---- Storing samples

BOOL CBaseParmSrc::openStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time)
{
    if (pStorage == nullptr || !pStorage->OpenForLogging(projectPath, pDataSrc, time, CSampleLogStorage::kLogMode)) {
        m_nLastError = PARMSRC_STORAGE_OPEN;
        ReportError("openStorage", GetParmSrcErrorText(PARMSRC_STORAGE_OPEN));
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseParmSrc::appendSample(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                CTimeStampData& sample, int nIndex)
{
    if (pStorage == nullptr || !pStorage->AppendRec(projectPath, pDataSrc, sample, nIndex)) {
        m_nLastError = PARMSRC_STORAGE_APPEND;
        CString text;
        text.Format("%s Parameter %d.", GetParmSrcErrorText(PARMSRC_STORAGE_APPEND), nIndex);
        ReportError("appendSample", text);
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseParmSrc::storeSampleSet(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                  CTimeStampDataArray& samples)
{
    m_nLastError = PARMSRC_OK;
    if (samples.GetSize() == 0)
        return TRUE;
    // An unopened storage stores nothing: that is a failure of the set, not
    // a set with nothing to store.
    if (!openStorage(pStorage, projectPath, pDataSrc, samples.GetAt(0)->GetTime()))
        return FALSE;
    BOOL bResult = TRUE;
    for (int i = 0; i < samples.GetSize() && bResult; ++i) {
        CTimeStampData* pSample = samples.GetAt(i);
        pSample->SetNew();
        bResult = appendSample(pStorage, projectPath, pDataSrc, *pSample, i);
    }
    pStorage->CloseAll();
    return bResult;
}
