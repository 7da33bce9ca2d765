#include "drivers/base/CBaseParmSrc.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "model/CCreateDevContext.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

IMPLEMENT_SERIAL(CBaseParmSrc, CObject, 1)

CBaseParmSrc::CBaseParmSrc()
{
    if (ModbusOutputMaker maker = GetModbusOutputMaker())
        m_pModbusOutput = maker();
}

CBaseParmSrc::~CBaseParmSrc()
{
    // The caches first, then the queues.
    m_ParmData.DeleteAll();
    freeLogQueues();
}

void CBaseParmSrc::ReportError(LPCTSTR operation, LPCTSTR text)
{
    CString line;
    line.Format("CBaseParmSrc::%s() - %s", operation, text);
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
}

// ---- Imports: the CSV import is in CBaseParmSrcImport.cpp; only the
// generic import source imports through a column mapping.

CObject* CBaseParmSrc::importMappedFile(CObject* /*pImportConfig*/)
{
    return nullptr;
}

// ---- The parameter list

CParmData* CBaseParmSrc::GetParmData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_ParmData.GetSize())
        return nullptr;
    return m_ParmData.GetAt(nIndex);
}

CLogDataQ* CBaseParmSrc::GetLogDataQ(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_LogQs.GetSize())
        return nullptr;
    return m_LogQs.GetAt(nIndex);
}

BOOL CBaseParmSrc::removeParm(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_ParmData.GetSize())
        m_ParmData.DeleteAt(nIndex);
    if (nIndex >= 0 && nIndex < m_LogQs.GetSize())
        m_LogQs.DeleteAt(nIndex);
    return TRUE;
}

namespace {

// Takes the element at nSource out and puts it back so that it stands just
// before the element that was at nTarget, or last when nTarget is the size.
void MoveEntry(CPtrArray& array, int nTarget, int nSource)
{
    const int nCount = array.GetSize();
    if (nSource < 0 || nSource >= nCount)
        return;
    void* entry = array.GetAt(nSource);
    array.RemoveAt(nSource);
    if (nTarget >= nCount) {
        array.Add(entry);
        return;
    }
    if (nTarget > nSource)
        --nTarget;
    array.InsertAt(nTarget < 0 ? 0 : nTarget, entry);
}

} // namespace

BOOL CBaseParmSrc::moveParm(int nTarget, int nSource)
{
    if (nTarget == nSource)
        return TRUE;
    MoveEntry(m_ParmData, nTarget, nSource);
    MoveEntry(m_LogQs, nTarget, nSource);
    return TRUE;
}

BOOL CBaseParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    m_ParmData.DeleteAll();
    if (nids.GetSize() == 0) {
        GetDebugObj().DebugMsgBox("buildDeviceParmList() - Empty parameter list.");
        return TRUE;
    }
    const CParmDB& parmDB = GetParmDB();
    CParmDataPtrArray built;
    for (int i = 0; i < nids.GetSize(); ++i) {
        const DWORD dwNID = nids.GetAt(i);
        if (!parmDB.IsValidNID(dwNID)) {
            GetDebugObj().DebugMsgBox("buildParmList() - Bad parameter ID: %lu.", static_cast<unsigned long>(dwNID));
            return FALSE; // the caches made so far go with `built`
        }
        auto pData = std::make_unique<CParmData>(nRingCapacity);
        pData->SetNID(dwNID);
        built.Add(pData.release());
    }
    m_ParmData.TakeOver(built);
    return TRUE;
}

int CBaseParmSrc::getParmNIDList(CDWordArray& nids)
{
    nids.RemoveAll();
    for (int i = 0; i < m_ParmData.GetSize(); ++i)
        nids.Add(m_ParmData.GetAt(i)->GetNID());
    return nids.GetSize();
}

int CBaseParmSrc::getParmUnitList(CWordArray& units)
{
    units.RemoveAll();
    for (int i = 0; i < m_ParmData.GetSize(); ++i)
        units.Add(1);
    return units.GetSize();
}

BOOL CBaseParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("CBaseParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    if (pContext->m_bCtxParmList || pContext->m_bCtxParmList2)
        return useContextParmList(nids, pContext);
    return queryDeviceParmList(nids, pContext);
}

int CBaseParmSrc::buildParmPropList(CParmPropPtrArray& props, const CDWordArray& nids)
{
    props.RemoveAll();
    for (int i = 0; i < nids.GetSize(); ++i) {
        auto pProp = std::make_unique<CParmProp>();
        pProp->m_dwNID = nids.GetAt(i);
        pProp->m_nFlag = 0;
        props.Add(pProp.release());
    }
    return props.GetSize();
}

// ---- Sample queues

void CBaseParmSrc::freeLogQueues()
{
    m_LogQs.DeleteAll();
}

int CBaseParmSrc::createLogQueues(int nCount, int nCapacity)
{
    freeLogQueues();
    int nWorking = 0;
    for (int i = 0; i < nCount; ++i) {
        auto pQueue = std::make_unique<CLogDataQ>();
        if (!pQueue->Init(nCapacity)) {
            GetLogFile().Log("Fail creating LogQ");
            GetDebugObj().DiagLine("Fail creating LogQ");
            m_LogQs.Add(nullptr);
            continue;
        }
        m_LogQs.Add(pQueue.release());
        ++nWorking;
    }
    return nWorking;
}

BOOL CBaseParmSrc::dequeueParmSample(CTimeStampData& sample, int nIndex)
{
    CLogDataQ* pQueue = GetLogDataQ(nIndex);
    CParmData* pData = GetParmData(nIndex);
    if (pQueue == nullptr || pData == nullptr || pQueue->IsEmpty())
        return FALSE;
    if (!pQueue->Pop(sample))
        return FALSE;
    pData->AppendSample(sample, TRUE);
    return TRUE;
}

BOOL CBaseParmSrc::dequeueAllParmSamples(CTimeStampData& sample)
{
    for (int i = 0; i < GetParmDataCount(); ++i) {
        if (!dequeueParmSample(sample, i))
            return FALSE;
    }
    return TRUE;
}
