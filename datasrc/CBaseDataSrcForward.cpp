// The data source's calls passed on to its parameter source, and the small
// per-parameter and option operations.

#include "datasrc/CBaseDataSrc.h"

#include "drivers/base/CBaseParmSrc.h"

#include "model/CBaseDevConfig.h"

#include <climits>

BOOL CBaseDataSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    return m_pParmSrc != nullptr ? m_pParmSrc->detectDeviceParmList(nids, pContext) : FALSE;
}

int CBaseDataSrc::getCommSuccessRate()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->getCommSuccessRate() : -1;
}

BOOL CBaseDataSrc::Calibrate(CCalDevContext* pContext)
{
    return m_pParmSrc != nullptr ? m_pParmSrc->Calibrate(pContext) : FALSE;
}

WORD CBaseDataSrc::GetDeviceID() const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->GetDeviceID() : 0;
}

void CBaseDataSrc::SetDeviceID(WORD wID)
{
    AfxNoteStateChange();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetDeviceID(wID);
}

void CBaseDataSrc::SetDeviceAddress(DWORD dwAddr)
{
    AfxNoteStateChange();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetDeviceAddress(dwAddr);
}

CCommPortInfo* CBaseDataSrc::GetPortInfo() const
{
    return m_pParmSrc != nullptr ? &m_pParmSrc->GetPortInfo() : nullptr;
}

void CBaseDataSrc::SetPortInfo(const CCommPortInfo& portInfo)
{
    AfxNoteStateChange();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->CopyPortInfo(portInfo);
}

CCommOption* CBaseDataSrc::GetCommOption() const
{
    return m_pParmSrc != nullptr ? &m_pParmSrc->GetCommOption() : nullptr;
}

void CBaseDataSrc::SetCommOption(const CCommOption& option)
{
    AfxNoteStateChange();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetCommOption(option);
}

CBaseDevConfig* CBaseDataSrc::GetDevConfig() const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->GetDevConfig() : nullptr;
}

BOOL CBaseDataSrc::IsConfigNotLoggerAttached() const
{
    const CBaseDevConfig* pConfig = GetDevConfig();
    return pConfig != nullptr && pConfig->IsNotLoggerAttached();
}

CCommBase* CBaseDataSrc::GetComm() const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->getComm() : nullptr;
}

BOOL CBaseDataSrc::InitializeIODevice()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->initializeIODevice() : FALSE;
}

BOOL CBaseDataSrc::OpenCommChannel()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->openCommChannel() : FALSE;
}

BOOL CBaseDataSrc::CloseCommChannel()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->closeCommChannel() : FALSE;
}

BOOL CBaseDataSrc::OpenCommChannelTo(int nHop)
{
    return m_pParmSrc != nullptr ? m_pParmSrc->openCommChannelTo(nHop) : FALSE;
}

BOOL CBaseDataSrc::CloseCommChannelTo(int nHop)
{
    return m_pParmSrc != nullptr ? m_pParmSrc->closeCommChannelTo(nHop) : FALSE;
}

BOOL CBaseDataSrc::IsCommChannelOpen()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->isCommChannelOpen() : FALSE;
}

BOOL CBaseDataSrc::WrDeviceParmList()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->wrDeviceParmList() : FALSE;
}

BOOL CBaseDataSrc::DetectDevicePresent()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->detectDevicePresent() : FALSE;
}

BOOL CBaseDataSrc::CanDetect() const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->CanDetect() : FALSE;
}

BOOL CBaseDataSrc::WrDevSetupScript()
{
    return m_pParmSrc != nullptr ? m_pParmSrc->wrDevSetupScript() : FALSE;
}

BOOL CBaseDataSrc::WrDevConfig(CWrDevConfigContext* pContext)
{
    return m_pParmSrc != nullptr ? m_pParmSrc->wrDevConfig(pContext) : FALSE;
}

BOOL CBaseDataSrc::AddDerivedParm(CDeriveParm* pParm)
{
    return m_pParmSrc != nullptr ? m_pParmSrc->addDerivedParm(pParm) : FALSE;
}

int CBaseDataSrc::GetParmNIDList(CDWordArray& nids) const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->getParmNIDList(nids) : 0;
}

int CBaseDataSrc::GetParmUnitList(CWordArray& units) const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->getParmUnitList(units) : 0;
}

// ---- Per-parameter operations

BOOL CBaseDataSrc::SetParmCoefficients(int nPosition, double a, double b)
{
    AfxNoteStateChange();
    if (nPosition < 0 || nPosition >= m_ParmObjs.GetSize())
        return FALSE;
    m_ParmObjs.GetAt(nPosition)->SetCoefficients(a, b);
    return TRUE;
}

BOOL CBaseDataSrc::GetParmCoefficients(int nPosition, double& a, double& b) const
{
    if (nPosition < 0 || nPosition >= m_ParmObjs.GetSize()) {
        a = 0.0;
        b = 1.0;
        return FALSE;
    }
    m_ParmObjs.GetAt(nPosition)->GetCoefficients(a, b);
    return TRUE;
}

void CBaseDataSrc::SaveDisplayNIDs()
{
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i)
        m_ParmObjs.GetAt(i)->SaveDisplayNID();
}

void CBaseDataSrc::ResetDisplayNIDs()
{
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i)
        m_ParmObjs.GetAt(i)->ResetDisplayNID();
}

void CBaseDataSrc::RestoreDisplayNIDs()
{
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i)
        m_ParmObjs.GetAt(i)->RestoreDisplayNID();
}

LONG CBaseDataSrc::GetEarliestLastDataTime() const
{
    long long earliest = INT_MAX;
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i) {
        const CParmObj* pObj = m_ParmObjs.GetAt(i);
        const CTimeStampData* pLast = pObj->IsEnabled() ? pObj->GetLastRec() : nullptr;
        if (pLast != nullptr && pLast->GetTime().GetTime() < earliest)
            earliest = pLast->GetTime().GetTime();
    }
    return static_cast<LONG>(earliest);
}

void CBaseDataSrc::SetOptionBit(int nBit, BOOL bSet)
{
    AfxNoteStateChange();
    if (bSet)
        m_nOptions |= 1 << nBit;
    else
        m_nOptions &= ~(1 << nBit);
}

BOOL CBaseDataSrc::ProgramAttachedSensors(CWrDevConfigContext* pContext)
{
    return m_pParmSrc != nullptr ? m_pParmSrc->programAttachedSensors(pContext) : FALSE;
}
