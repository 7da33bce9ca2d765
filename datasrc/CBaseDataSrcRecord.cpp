// The data source's record in the project file.

#include "datasrc/CBaseDataSrc.h"

#include "drivers/base/CBaseParmSrc.h"

#include "core/CDebugObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/SerializedBytes.h"

#include <vector>

namespace {

// The first record version holding each item; items of a later version are
// absent from older records and keep their defaults.
constexpr int kFirstWithInterrogateSch = 2;
constexpr int kFirstWithZentroInfo = 3;
constexpr int kFirstWithLogSch = 4;
constexpr int kFirstWithEnabled = 5;
constexpr int kFirstWithSpares = 6;
constexpr int kFirstWithFilter = 7;
constexpr int kFirstWithOptions = 8;
constexpr int kFirstWithFirstMonitorState = 9;
constexpr int kFirstWithSecondMonitorState = 10;
constexpr int kFirstWithAlias = 11;
constexpr int kFirstWithSyncRTCSch = 12;
constexpr int kFirstWithNextParmUID = 13;
constexpr int kFirstWithCustomTable = 14;
constexpr int kFirstWithCmdQueue = 15;
constexpr int kFirstWithDevUniqueID = 16;

// Files older than the device unique id hold none; the document gives one.
constexpr int kUnassignedDevUniqueID = -1;
// Nor do they give the next sensor id: the document works it out.
constexpr int kUnassignedNextSensorID = -1;

// Device kinds whose saved calibrate marks follow the library's default.
constexpr DWORD kDevTypeThalimedes = 0x00010181;
constexpr DWORD kDevTypeSonde = 0x00010280;

[[noreturn]] void ThrowRecordError(int cause, LPCTSTR text)
{
    AfxThrowArchiveException(cause, text);
}

// A part of the record whose class is not here to write or read it.
[[noreturn]] void ThrowMissingPart(LPCTSTR text)
{
    AfxThrowArchiveException(CArchiveException::genericException, text);
}

// A part the record needs from a maker; a maker that made none refuses the
// record like a missing maker.
template <class T>
std::unique_ptr<T> RequirePart(std::unique_ptr<T> part, LPCTSTR text)
{
    if (!part)
        ThrowMissingPart(text);
    return part;
}

constexpr const char* kNoScheduleToRead = "CBaseDataSrc: no schedule maker to read the record";


} // namespace

// Everything read from a record, kept apart until the whole record has been
// read so that a refused one changes nothing.
struct CBaseDataSrc::LoadedRecord {
    int nVersion = 0;
    DWORD dwDevType = 0;
    CString strName;
    int bInitialized = 0;
    int nRingSize = 0;
    std::unique_ptr<CDataSrcSchedule> pSampleSch;
    std::unique_ptr<CDataSrcSchedule> pLogSch;
    COwnedPtrArray<CParmObj> parmObjs;
    std::unique_ptr<CInterrogateSchedule> pInterrogateSch;
    std::unique_ptr<CInterrogateSchedule> pSyncRTCSch;
    CZentroInfo zentroInfo;
    int bEnabled = 1;
    int nSpareFlag = 1;
    int nSpareNumber = 1;
    std::unique_ptr<CFilter> pFilter;
    int nOptions = 0;
    int nFirstMonitorState = 1;
    int nSecondMonitorState = 1;
    CString strAlias;
    int nNextParmUID = 1;
    int nDevUniqueID = kUnassignedDevUniqueID;
    int bCustomTable = 0;
    CString strCustomTable;
    std::unique_ptr<CDataSrcCmdQueue> pCmdQueue;

};

void CBaseDataSrc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

void CBaseDataSrc::RequireRecordParts() const
{
    if (m_pParmSrc == nullptr)
        ThrowMissingPart("CBaseDataSrc: no parameter source for the record");
    if (!m_pSampleSch || !m_pLogSch || !m_pInterrogateSch || !m_pSyncRTCSch)
        ThrowMissingPart("CBaseDataSrc: no schedule maker for the record");
    if (!m_pFilter)
        ThrowMissingPart("CBaseDataSrc: no filter window maker for the record");
    if (!m_pCmdQueue)
        ThrowMissingPart("CBaseDataSrc: no command queue maker for the record");
}

void CBaseDataSrc::StoreRecord(CArchive& ar)
{
    RequireRecordParts();
    ar << kRecordVersion << m_dwDevType << m_strName << m_bInitialized << m_nRingSize;
    m_pParmSrc->Serialize(ar);
    m_pSampleSch->Serialize(ar);
    ar << m_ParmObjs.GetSize();
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i)
        m_ParmObjs.GetAt(i)->Serialize(ar);
    m_pInterrogateSch->Serialize(ar);
    m_pSyncRTCSch->Serialize(ar);
    m_ZentroInfo.Serialize(ar);
    m_pLogSch->Serialize(ar);
    ar << m_bEnabled << m_nSpareFlag << m_nSpareNumber;
    m_pFilter->Serialize(ar);
    ar << m_nOptions << m_nFirstMonitorState << m_nSecondMonitorState << m_strAlias;
    ar << m_nNextParmUID << m_nDevUniqueID << m_bCustomTable << m_strCustomTable;
    m_pCmdQueue->Serialize(ar);
}

void CBaseDataSrc::LoadRecord(CArchive& ar)
{
    if (m_pParmSrc == nullptr)
        ThrowMissingPart("CBaseDataSrc: no parameter source to read the record into");
    // The parameter source reads its own record in place; a record refused
    // after it puts the source back as it was, and the parameters back on
    // its caches.
    std::vector<BYTE> parmSrcBefore = SerializeToBytes(*m_pParmSrc);
    LoadedRecord rec;
    try {
        ReadRecord(ar, rec);
    } catch (...) {
        RestoreParmSrc(parmSrcBefore);
        RebindParmObjs();
        throw;
    }
    CommitRecord(rec);
}

void CBaseDataSrc::RestoreParmSrc(std::vector<BYTE>& snapshot)
{
    // The refused record's own error is on its way to the caller; an error
    // while putting the source back must neither replace nor leak it.
    try {
        SerializeFromBytes(snapshot, *m_pParmSrc);
    } catch (CException* e) {
        e->Delete();
        GetDebugObj().DiagLine("CBaseDataSrc: the parameter source could not be put back after a refused record.");
    }
}

void CBaseDataSrc::ReadRecord(CArchive& ar, LoadedRecord& rec)
{
    CDataSrcScheduleFactory* pFactory = GetDataSrcScheduleFactory();
    ar >> rec.nVersion;
    if (rec.nVersion < 1 || rec.nVersion > kRecordVersion)
        ThrowRecordError(CArchiveException::badSchema, "CBaseDataSrc: unknown record version");
    if (pFactory == nullptr)
        ThrowMissingPart(kNoScheduleToRead);
    const int v = rec.nVersion;

    ar >> rec.dwDevType >> rec.strName >> rec.bInitialized >> rec.nRingSize;
    m_pParmSrc->Serialize(ar);
    rec.pSampleSch = RequirePart(pFactory->CreateSchedule(), kNoScheduleToRead);
    rec.pSampleSch->Serialize(ar);
    rec.pSampleSch->CalcNextTime(0);
    ReadParmObjs(ar, rec);

    rec.pInterrogateSch = RequirePart(pFactory->CreateInterrogateSchedule(), kNoScheduleToRead);
    rec.pInterrogateSch->SetEnabled(TRUE);
    // A record without the schedule keeps the device kind's own offset.
    rec.pInterrogateSch->SetInterrogateOffset(m_pInterrogateSch ? GetInterrogateOffset() : kDefaultInterrogateOffset);
    if (v >= kFirstWithInterrogateSch)
        rec.pInterrogateSch->Serialize(ar);
    rec.pSyncRTCSch = RequirePart(pFactory->CreateInterrogateSchedule(), kNoScheduleToRead);
    rec.pSyncRTCSch->SetEnabled(FALSE);
    if (v >= kFirstWithSyncRTCSch)
        rec.pSyncRTCSch->Serialize(ar);
    if (v >= kFirstWithZentroInfo)
        rec.zentroInfo.Serialize(ar);
    rec.pLogSch = RequirePart(pFactory->CreateSchedule(), kNoScheduleToRead);
    if (v >= kFirstWithLogSch) {
        rec.pLogSch->Serialize(ar);
        rec.pLogSch->CalcNextTime(0);
    }
    if (v >= kFirstWithEnabled)
        ar >> rec.bEnabled;
    if (v >= kFirstWithSpares)
        ar >> rec.nSpareFlag >> rec.nSpareNumber;
    else
        rec.nSpareNumber = m_pParmSrc->GetDeviceID();

    // Exactly one scheduler without a period takes the other's.
    const int nSamplePeriod = rec.pSampleSch->GetPeriod();
    const int nLogPeriod = rec.pLogSch->GetPeriod();
    if (nSamplePeriod < 0 && nLogPeriod >= 0) {
        rec.pSampleSch->SetSchedule(rec.pSampleSch->GetKind(), nLogPeriod);
        rec.pSampleSch->CalcNextTime(0);
    } else if (nLogPeriod < 0 && nSamplePeriod >= 0) {
        rec.pLogSch->SetSchedule(rec.pLogSch->GetKind(), nSamplePeriod);
        rec.pLogSch->CalcNextTime(0);
    }

    if (std::unique_ptr<CFilterWindow> window = pFactory->CreateFilterWindow())
        rec.pFilter = std::make_unique<CFilter>(std::move(window));
    if (v >= kFirstWithFilter) {
        if (!rec.pFilter)
            ThrowMissingPart("CBaseDataSrc: no filter window maker to read the record");
        rec.pFilter->Serialize(ar);
    }
    if (v >= kFirstWithOptions)
        ar >> rec.nOptions;
    rec.nFirstMonitorState = rec.bEnabled;
    rec.nSecondMonitorState = rec.bEnabled;
    if (v >= kFirstWithFirstMonitorState)
        ar >> rec.nFirstMonitorState;
    if (v >= kFirstWithSecondMonitorState)
        ar >> rec.nSecondMonitorState;
    if (v >= kFirstWithAlias)
        ar >> rec.strAlias;
    if (v >= kFirstWithNextParmUID)
        ar >> rec.nNextParmUID;
    if (v >= kFirstWithDevUniqueID)
        ar >> rec.nDevUniqueID;
    if (v >= kFirstWithCustomTable)
        ar >> rec.bCustomTable >> rec.strCustomTable;

    if (CDataSrcCmdQueueFactory* pQueueFactory = GetDataSrcCmdQueueFactory())
        rec.pCmdQueue = pQueueFactory->CreateCmdQueue();
    if (v >= kFirstWithCmdQueue) {
        if (!rec.pCmdQueue)
            ThrowMissingPart("CBaseDataSrc: no command queue maker to read the record");
        rec.pCmdQueue->Serialize(ar);
    }
}

void CBaseDataSrc::ReadParmObjs(CArchive& ar, LoadedRecord& rec)
{
    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        ThrowRecordError(CArchiveException::badIndex, "CBaseDataSrc: negative parameter count");
    // Each parameter is bound to the cache at its position: a record with
    // more parameters than its parameter source has caches is corrupt.
    if (nCount > m_pParmSrc->GetParmDataCount())
        ThrowRecordError(CArchiveException::badIndex, "CBaseDataSrc: more parameters than parameter caches");
    const CTime defaultFirstTime = CParmObj::DefaultFirstTime();
    for (int i = 0; i < nCount; ++i) {
        auto pParm = std::make_unique<CParmObj>(defaultFirstTime);
        pParm->Serialize(ar);
        AdjustCalibrateToDefault(rec.dwDevType, *pParm);
        pParm->SetOwner(this);
        pParm->SetPosition(i);
        pParm->SetParmData(m_pParmSrc->GetParmData(i));
        rec.parmObjs.Add(pParm.release());
    }
}

void CBaseDataSrc::AdjustCalibrateToDefault(DWORD dwDevType, CParmObj& parm) const
{
    if (dwDevType != kDevTypeThalimedes && dwDevType != kDevTypeSonde)
        return;
    const BOOL bDefault = GetParmDB().IsCalibratable(parm.GetDevParmNID()) ? TRUE : FALSE;
    if ((parm.CanCalibrate() ? TRUE : FALSE) == bDefault)
        return;
    parm.SetCanCalibrate(bDefault);
    GetDebugObj().DiagLine("Adjust calable to default.");
}

void CBaseDataSrc::RebindParmObjs()
{
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i)
        m_ParmObjs.GetAt(i)->SetParmData(m_pParmSrc->GetParmData(i));
}

void CBaseDataSrc::CommitRecord(LoadedRecord& rec)
{
    m_dwDevType = rec.dwDevType;
    m_strName = rec.strName;
    m_bInitialized = rec.bInitialized;
    m_nRingSize = rec.nRingSize;
    m_pSampleSch = std::move(rec.pSampleSch);
    m_pLogSch = std::move(rec.pLogSch);
    DeleteParmObjs();
    m_ParmObjs.TakeOver(rec.parmObjs);
    m_pInterrogateSch = std::move(rec.pInterrogateSch);
    m_pSyncRTCSch = std::move(rec.pSyncRTCSch);
    m_ZentroInfo.m_Texts1.Copy(rec.zentroInfo.m_Texts1);
    m_ZentroInfo.m_Texts2.Copy(rec.zentroInfo.m_Texts2);
    m_bEnabled = rec.bEnabled;
    m_nSpareFlag = rec.nSpareFlag;
    m_nSpareNumber = rec.nSpareNumber;
    if (rec.pFilter)
        m_pFilter = std::move(rec.pFilter);
    m_nOptions = rec.nOptions;
    m_nFirstMonitorState = rec.nFirstMonitorState;
    m_nSecondMonitorState = rec.nSecondMonitorState;
    m_strAlias = rec.strAlias;
    m_nNextParmUID = rec.nNextParmUID;
    m_nDevUniqueID = rec.nDevUniqueID;
    if (rec.nVersion < kFirstWithDevUniqueID)
        m_nNextSensorID = kUnassignedNextSensorID;
    m_bCustomTable = rec.bCustomTable;
    m_strCustomTable = rec.strCustomTable;
    if (rec.pCmdQueue)
        m_pCmdQueue = std::move(rec.pCmdQueue);
    // An interrogated device is not polled or logged on a schedule.
    if (m_pInterrogateSch->IsEnabled()) {
        setSampleInterval(0);
        setLogInterval(0);
    }
}
