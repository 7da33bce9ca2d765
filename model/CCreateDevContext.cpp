#include "model/CCreateDevContext.h"

CParmPropPtrArray::~CParmPropPtrArray()
{
    RemoveAll();
}

void CParmPropPtrArray::RemoveAll()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete GetAt(i);
    CPtrArray::RemoveAll();
}

CParmPropPtrArray* CParmPropPtrArray::CopyFrom(const CParmPropPtrArray& other)
{
    if (&other == this)
        return this;
    RemoveAll();
    for (int i = 0; i < other.GetSize(); ++i)
        Add(new CParmProp(*other.GetAt(i)));
    return this;
}

int CParmPropPtrArray::GetNIDs(CDWordArray& nids) const
{
    nids.SetSize(GetSize());
    for (int i = 0; i < GetSize(); ++i)
        nids.SetAt(i, GetAt(i)->m_dwNID);
    return GetSize();
}

int CParmPropPtrArray::GetSelectedNIDs(CDWordArray& nids) const
{
    nids.RemoveAll();
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->m_bSelected)
            nids.Add(GetAt(i)->m_dwNID);
    }
    return GetSize();
}

CCreateDevContext::CCreateDevContext()
{
    Reset();
}

CCreateDevContext::~CCreateDevContext() = default;

void CCreateDevContext::Reset()
{
    m_ParmProps.RemoveAll();
    m_strName.Empty();
    m_nAux1 = 0;
    m_dwDevNID = 0;
    m_pPortInfo = nullptr;
    m_pCommOption = nullptr;
    m_nUniqueID = 0;
    m_nDevAddr = 0;
    m_pDataSrc = nullptr;
    m_pDevConfig = nullptr;
    m_nIntervalSec = 0;
    m_nAux3 = 0;
    m_bCtxParmList = 0;
    m_nAux5 = 0;
    m_bCtxParmList2 = 0;
    m_pLibNode = nullptr;
    m_nAux7 = 1;
    m_nAux8 = -1;
    m_bFailureShown = FALSE;
}
