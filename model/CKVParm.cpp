#include "model/CKVParm.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"

namespace {
constexpr int kKVParmVersion = 1;
}

IMPLEMENT_SERIAL(CKVParm, CObject, 1)

void CKVParm::Copy(const CKVParm& other)
{
    m_ID = other.m_ID;
    m_NID = other.m_NID;
    m_UnitID = other.m_UnitID;
}

double CKVParm::ConvertValue(double x) const
{
    return GetParmDB().ConvertParmValue(static_cast<DWORD>(m_NID), static_cast<DWORD>(m_ID), x);
}

void CKVParm::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kKVParmVersion << m_ID << m_NID << m_UnitID;
        return;
    }
    // Read into locals so that a stream ending inside the record leaves the
    // reference as it was.
    int nVersion = 0;
    int nID = 0;
    int nNID = 0;
    int nUnitID = 0;
    ar >> nVersion >> nID >> nNID >> nUnitID;
    m_ID = nID;
    m_NID = nNID;
    m_UnitID = nUnitID;
}
