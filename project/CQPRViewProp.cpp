#include "project/CQPRViewProp.h"

#include "core/CTimeStampData.h"
#include "datasrc/CParmObj.h"

CQPRViewProp::~CQPRViewProp()
{
    RemoveAllParms();
}

int CQPRViewProp::AddParm(CParmObj* pParm)
{
    if (pParm == nullptr)
        return -1;
    pParm->SetViewFlags(pParm->GetViewFlags() | CParmObj::ViewInChart);
    return m_Parms.Add(pParm);
}

void CQPRViewProp::RemoveParmAt(int nIndex)
{
    if (!IsIndex(nIndex))
        return;
    GetParm(nIndex)->SetViewFlags(0);
    m_Parms.RemoveAt(nIndex);
}

void CQPRViewProp::RemoveParm(const CParmObj* pParm)
{
    RemoveParmAt(FindParm(pParm));
}

int CQPRViewProp::FindParm(const CParmObj* pParm) const
{
    for (int i = m_Parms.GetSize() - 1; i >= 0; --i) {
        if (m_Parms.GetAt(i) == pParm)
            return i;
    }
    return -1;
}

void CQPRViewProp::RemoveAllParms()
{
    for (int i = m_Parms.GetSize() - 1; i >= 0; --i)
        RemoveParmAt(i);
}

void CQPRViewProp::CopyFrom(const CQPRViewProp& other)
{
    if (&other == this)
        return;
    m_strName = other.m_strName;
    m_Parms.Copy(other.m_Parms);
    m_pView = other.m_pView;
}

BOOL CQPRViewProp::GetLastRecAt(int nIndex, CTimeStampData& sample, int& nPrecision) const
{
    if (!IsIndex(nIndex))
        return FALSE;
    const CParmObj* pParm = GetParm(nIndex);
    const CTimeStampData* pLast = pParm->GetLastRec();
    if (pLast == nullptr)
        return FALSE;
    sample = *pLast;
    nPrecision = pParm->GetPrecision();
    return TRUE;
}

int CQPRViewProp::GetFailCountAt(int nIndex) const
{
    if (!IsIndex(nIndex))
        return -1;
    return GetParm(nIndex)->GetDataSrcFailCount();
}
