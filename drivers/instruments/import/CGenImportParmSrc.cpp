// The generic import source's record and parameter list: the value columns
// of the configuration are the device's NIDs, and the user's chosen NIDs
// are paired with them by parameter group.

#include "drivers/instruments/import/CGenImportParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "model/CCreateDevContext.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"

#include <memory>

IMPLEMENT_SERIAL(CGenImportParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithLists = 2;
// The ring of a parameter added to a source that has none to copy it from.
constexpr int kDefaultRingCapacity = 100;

// Pairs the chosen NIDs with the device NIDs: one cursor walks the device
// list once and each chosen NID takes the next entry of its group. FALSE
// with the message when a chosen NID finds no entry or the order does not
// fit.
BOOL PairByGroup(const CDWordArray& devNIDs, const CDWordArray& chosen, CKVParmPtrArray& refs)
{
    const int nEntries = devNIDs.GetSize();
    int nCursor = 0;
    int nInUse = 0;
    for (int j = 0; j < chosen.GetSize(); ++j) {
        const DWORD dwChosen = chosen.GetAt(j);
        while (nCursor < nEntries && GetNIDGroupIndex(devNIDs.GetAt(nCursor)) != GetNIDGroupIndex(dwChosen))
            ++nCursor;
        if (nCursor == nEntries) {
            if (j + 1 < chosen.GetSize()) {
                GetDebugObj().DiagLine("buildDeviceParmList() - ID not found in device.");
                return FALSE;
            }
            break;
        }
        CKVParm* pRef = refs.GetAt(nCursor);
        pRef->SetUnitID(1);
        pRef->SetNID(static_cast<int>(dwChosen));
        ++nInUse;
        ++nCursor;
    }
    if (nInUse != chosen.GetSize()) {
        GetDebugObj().DiagLine("buildDeviceParmList() - input NID array incorrectly ordered.");
        return FALSE;
    }
    return TRUE;
}

} // namespace

CGenImportParmSrc::CGenImportParmSrc() : m_pConfig(std::make_unique<CGenImportConfig>())
{
    m_pDevConfig = m_pConfig.get();
}

CGenImportParmSrc::~CGenImportParmSrc()
{
    m_pDevConfig = nullptr;
}

void CGenImportParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    GetConfig().Serialize(ar);
    if (ar.IsStoring() || nVersion >= kFirstWithLists)
        m_Map.Serialize(ar);
    if (ar.IsStoring())
        return;
    if (GetConfig().m_Columns.GetSize() == 0)
        MapColumnsByPosition();
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CGenImportParmSrc::MapColumnsByPosition()
{
    CImportParmArray& columns = GetConfig().m_Columns;
    for (int i = 0; i < m_Map.m_DevNIDs.GetSize(); ++i) {
        auto pColumn = std::make_unique<CImportParm>();
        pColumn->m_dwNID = m_Map.m_DevNIDs.GetAt(i);
        pColumn->m_nValueIndex = i;
        columns.Add(pColumn.release());
    }
}

BOOL CGenImportParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    auto* pConfig = pContext != nullptr ? dynamic_cast<CGenImportConfig*>(pContext->m_pDevConfig) : nullptr;
    if (pConfig == nullptr) {
        GetDebugObj().DebugMsgBox("CGenImportParmSrc::detectDeviceParmList(): NULL argument.");
        return FALSE;
    }
    nids.RemoveAll();
    pContext->m_ParmProps.RemoveAll();
    pConfig->SetConfigValid(TRUE);
    NumberImportColumns(*pConfig);
    for (int i = 0; i < pConfig->m_Columns.GetSize(); ++i) {
        const CImportParm* pColumn = pConfig->m_Columns.GetAt(i);
        if (pColumn->m_nValueIndex < 0)
            continue;
        nids.Add(pColumn->m_dwNID);
        auto pProp = std::make_unique<CParmProp>();
        pProp->m_dwNID = pColumn->m_dwNID;
        pContext->m_ParmProps.Add(pProp.release());
    }
    m_Map.SetDeviceNIDs(nids);
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    if (pConfig != m_pConfig.get())
        m_pConfig->Copy(*pConfig);
    return TRUE;
}

BOOL CGenImportParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    m_ParmData.DeleteAll();
    // A source that never detected its columns (made from a NID list alone)
    // offers what is asked, as every source without a device list does.
    if (m_Map.m_DevNIDs.GetSize() == 0)
        m_Map.SetDeviceNIDs(nids);
    if (nids.GetSize() == 0 || m_Map.m_DevNIDs.GetSize() < nids.GetSize()) {
        GetDebugObj().DiagPrintf("buildDeviceParmList() - Empty parameter list.");
        // More parameters than columns would leave the data source with
        // parameters that have no cache, a project it cannot read back.
        return nids.GetSize() == 0 ? TRUE : FALSE;
    }
    m_Map.m_ParmRefs.DeleteAll();
    for (int i = 0; i < m_Map.m_DevNIDs.GetSize(); ++i) {
        const int nNID = static_cast<int>(m_Map.m_DevNIDs.GetAt(i));
        m_Map.m_ParmRefs.Add(new CKVParm(nNID, nNID, 0));
    }
    if (!PairByGroup(m_Map.m_DevNIDs, nids, m_Map.m_ParmRefs))
        return FALSE;

    const CParmDB& parmDB = GetParmDB();
    int nParm = 0;
    for (int i = 0; i < m_Map.m_ParmRefs.GetSize(); ++i) {
        const CKVParm* pRef = m_Map.m_ParmRefs.GetAt(i);
        if (pRef->GetUnitID() == 0)
            continue;
        if (!parmDB.IsValidNID(static_cast<DWORD>(pRef->GetID())) ||
            !parmDB.IsValidNID(static_cast<DWORD>(pRef->GetNID()))) {
            GetDebugObj().DiagPrintf("buildParmList() - Bad parameter ID: %lu.",
                                     static_cast<unsigned long>(nids.GetAt(nParm)));
            m_ParmData.DeleteAll();
            return FALSE;
        }
        auto pData = std::make_unique<CParmData>(nRingCapacity);
        pData->SetNID(static_cast<DWORD>(pRef->GetNID()));
        m_ParmData.Add(pData.release());
        ++nParm;
    }
    return TRUE;
}

BOOL CGenImportParmSrc::addParmToExistingDataSrc(DWORD dwNID, int nPosition)
{
    if (!GetParmDB().IsValidNID(dwNID)) {
        GetDebugObj().DebugMsgBox("addParmToExistingDataSrc() - Bad parm NID: 0x%08x.", static_cast<unsigned>(dwNID));
        return FALSE;
    }
    const int nRing = GetParmDataCount() > 0 ? GetParmData(0)->GetRingSize() : kDefaultRingCapacity;
    auto pData = std::make_unique<CParmData>(nRing);
    pData->SetNID(dwNID);
    auto pRef = std::make_unique<CKVParm>(static_cast<int>(dwNID), static_cast<int>(dwNID), 1);
    const int nCount = GetParmDataCount();
    const bool bAppend = nPosition < 0 || nPosition >= nCount;
    // The three lists may differ in length in an old project; each takes
    // the new entry at the position or at its end.
    auto clampTo = [&](int nSize) { return bAppend || nPosition > nSize ? nSize : nPosition; };
    m_Map.m_DevNIDs.InsertAt(clampTo(m_Map.m_DevNIDs.GetSize()), dwNID);
    createLogQueues(m_Map.m_DevNIDs.GetSize(), kParmLogQueueCapacity);
    m_Map.m_ParmRefs.InsertAt(clampTo(m_Map.m_ParmRefs.GetSize()), pRef.release());
    m_ParmData.InsertAt(clampTo(nCount), pData.release());
    return TRUE;
}
