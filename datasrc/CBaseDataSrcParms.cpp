// The data source's list of parameter objects, kept in step with the
// parameter source's caches.

#include "datasrc/CBaseDataSrc.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

#include <memory>

namespace {

// The calibrate choices of a parameter property.
constexpr int kCalibrateYes = 2;
constexpr int kCalibrateNo = 1;

} // namespace

CParmObj* CBaseDataSrc::MakeParmObj(DWORD dwNID, CParmData* pData, int nCalibrate, BOOL bGiveUID)
{
    const CParmDB& parmDB = GetParmDB();
    auto pObj = std::make_unique<CParmObj>();
    pObj->SetDevParmNID(dwNID);
    pObj->SetParmNID(dwNID);
    if (bGiveUID)
        pObj->SetUniqueID(m_nNextParmUID++);
    pObj->SetParmData(pData);
    pObj->SetPrecision(parmDB.GetPrecision(dwNID));
    if (nCalibrate == kCalibrateYes)
        pObj->SetCanCalibrate(TRUE);
    else if (nCalibrate == kCalibrateNo)
        pObj->SetCanCalibrate(FALSE);
    else
        pObj->SetCanCalibrate(parmDB.IsCalibratable(dwNID) ? TRUE : FALSE);
    return pObj.release();
}

void CBaseDataSrc::DeleteParmObjs()
{
    m_ParmObjs.DeleteAll();
}

void CBaseDataSrc::RenumberParmObjs()
{
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i)
        m_ParmObjs.GetAt(i)->SetPosition(i);
}

BOOL CBaseDataSrc::SetDeviceParmList(const CParmPropPtrArray& props, int nRingSize)
{
    AfxNoteStateChange();
    m_bInitialized = 0;
    DeleteParmObjs();
    if (m_pParmSrc == nullptr) {
        GetDebugObj().DebugMsgBox("Fail setting device parameter list.");
        return FALSE;
    }
    CDWordArray nids;
    for (int i = 0; i < props.GetSize(); ++i) {
        if (props.GetAt(i)->m_bSelected)
            nids.Add(props.GetAt(i)->m_dwNID);
    }
    if (!m_pParmSrc->buildDeviceParmList(nids, nRingSize)) {
        GetDebugObj().DebugMsgBox("Fail setting device parameter list.");
        return FALSE;
    }
    m_nRingSize = nRingSize;
    int k = 0;
    for (int i = 0; i < props.GetSize(); ++i) {
        const CParmProp* pProp = props.GetAt(i);
        if (!pProp->m_bSelected)
            continue;
        InsertParmObj(MakeParmObj(pProp->m_dwNID, m_pParmSrc->GetParmData(k), pProp->m_nFlag, TRUE), -1);
        ++k;
    }
    m_bInitialized = 1;
    return TRUE;
}

BOOL CBaseDataSrc::SetDeviceParmNIDList(const CDWordArray& nids, int nRingSize)
{
    AfxNoteStateChange();
    m_bInitialized = 0;
    DeleteParmObjs();
    if (m_pParmSrc == nullptr || !m_pParmSrc->buildDeviceParmList(nids, nRingSize)) {
        GetDebugObj().DebugMsgBox("Fail setting device parameter list.");
        return FALSE;
    }
    m_nRingSize = nRingSize;
    for (int i = 0; i < nids.GetSize(); ++i)
        InsertParmObj(MakeParmObj(nids.GetAt(i), m_pParmSrc->GetParmData(i), 0, FALSE), -1);
    m_bInitialized = 1;
    return TRUE;
}

void CBaseDataSrc::InsertParmObj(CParmObj* pObj, int nPosition)
{
    AfxNoteStateChange();
    pObj->SetOwner(this);
    if (nPosition < 0 || nPosition >= m_ParmObjs.GetSize())
        m_ParmObjs.Add(pObj);
    else
        m_ParmObjs.InsertAt(nPosition, pObj);
    RenumberParmObjs();
}

BOOL CBaseDataSrc::MoveParmObj(int nDestination, int nSource)
{
    if (nDestination == nSource)
        return TRUE;
    const int nCount = m_ParmObjs.GetSize();
    if (m_pParmSrc == nullptr || nSource < 0 || nSource >= nCount || nDestination < 0 || nDestination > nCount)
        return FALSE;
    if (!m_pParmSrc->moveParm(nDestination, nSource))
        return FALSE;
    CParmObj* pObj = m_ParmObjs.DetachAt(nSource);
    if (nDestination >= nCount)
        m_ParmObjs.Add(pObj);
    else
        m_ParmObjs.InsertAt(nDestination > nSource ? nDestination - 1 : nDestination, pObj);
    RenumberParmObjs();
    return TRUE;
}

BOOL CBaseDataSrc::RemoveParmObj(CParmObj* pObj)
{
    AfxNoteStateChange();
    if (pObj == nullptr)
        return FALSE;
    const int nPos = pObj->GetPosition();
    if (nPos < 0 || nPos >= m_ParmObjs.GetSize() || m_ParmObjs.GetAt(nPos) != pObj)
        return FALSE;
    // Deleted last, after its parameter source has let go of the slot.
    std::unique_ptr<CParmObj> pRemoved(m_ParmObjs.DetachAt(nPos));
    RenumberParmObjs();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->removeParm(nPos);
    return TRUE;
}

BOOL CBaseDataSrc::AddParmObj(DWORD dwNID, int nPosition)
{
    if (m_pParmSrc == nullptr || !m_pParmSrc->addParmToExistingDataSrc(dwNID, nPosition))
        return FALSE;
    m_bInitialized = 1;
    const int nCaches = m_pParmSrc->GetParmDataCount();
    const int nCache = nPosition >= 0 && nPosition < nCaches ? nPosition : nCaches - 1;
    InsertParmObj(MakeParmObj(dwNID, m_pParmSrc->GetParmData(nCache), 0, TRUE), nPosition);
    return TRUE;
}

BOOL CBaseDataSrc::ChangeParmNID(int nPosition, DWORD dwNID)
{
    CParmObj* pObj = m_ParmObjs.GetAt(nPosition);
    if (pObj == nullptr || m_pParmSrc == nullptr)
        return FALSE;
    pObj->SetDevParmNID(dwNID);
    pObj->SetParmNID(dwNID);
    pObj->SetCustomText(FALSE);
    return m_pParmSrc->setParmNID(nPosition, dwNID);
}

int CBaseDataSrc::SetRingSize(int nRingSize)
{
    AfxNoteStateChange();
    m_nRingSize = nRingSize;
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i) {
        if (CParmData* pData = m_ParmObjs.GetAt(i)->GetParmData())
            pData->ResizeRing(nRingSize);
    }
    return m_ParmObjs.GetSize();
}

BOOL CBaseDataSrc::InsertSensorConfigParm(DWORD dwNID, int nPosition, C420maConfig* pEntry)
{
    if (m_pParmSrc == nullptr || !m_pParmSrc->insertSensorConfig(pEntry, nPosition))
        return FALSE;
    return AddParmObj(dwNID, nPosition);
}

BOOL CBaseDataSrc::InsertSensorParm(DWORD dwNID, int nPosition, C420maConfig* pEntry)
{
    if (m_pParmSrc == nullptr || !m_pParmSrc->insertSensorParmNID(pEntry, nPosition, dwNID))
        return FALSE;
    return AddParmObj(dwNID, nPosition);
}
