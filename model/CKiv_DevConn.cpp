#include "model/CKiv_DevConn.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CKiv_DevConn, CObject, 1)

CKiv_DevConn::CKiv_DevConn()
{
    m_PortInfo.SetDefaultsConfig(0);
}

CKiv_DevConn* CKiv_DevConn::CopyFrom(const CKiv_DevConn& other)
{
    if (&other == this)
        return this;
    m_nConnType = other.m_nConnType;
    m_nDevAddr = other.m_nDevAddr;
    m_nPort = other.m_nPort;
    m_bAdvOnly = other.m_bAdvOnly;
    m_PortInfo.Copy(other.m_PortInfo);
    return this;
}

BOOL CKiv_DevConn::IsSame(const CKiv_DevConn& other) const
{
    return m_nConnType == other.m_nConnType && m_nDevAddr == other.m_nDevAddr && m_nPort == other.m_nPort &&
           m_bAdvOnly == other.m_bAdvOnly && m_PortInfo.IsSame(other.m_PortInfo);
}

void CKiv_DevConn::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nConnType << m_nDevAddr;
        m_PortInfo.Serialize(ar);
        ar << m_nPort << m_bAdvOnly;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_nConnType >> m_nDevAddr;
    m_PortInfo.Serialize(ar);
    if (nVersion >= 2)
        ar >> m_nPort;
    if (nVersion >= 3)
        ar >> m_bAdvOnly;
}
