#include "drivers/korvane/CCalcParmDef.h"

#include "core/CCfgFile.h"

void CCalcParmDef::CopyFrom(const CCalcParmDef& other)
{
    m_dwResultNID = other.m_dwResultNID;
    m_InputNIDs.Copy(other.m_InputNIDs);
}

BOOL CCalcParmDef::Read(CCfgFile&, LPCTSTR, int)
{
    return FALSE;
}
