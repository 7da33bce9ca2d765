#include "drivers/korvane/CCalcParmDB.h"

#include "drivers/korvane/CCalcParm.h"

CCalcParmDB::CCalcParmDB() = default;
CCalcParmDB::~CCalcParmDB() = default;

BOOL CCalcParmDB::Load()
{
    return m_bLoaded;
}

BOOL CCalcParmDB::LoadFrom(LPCTSTR)
{
    return m_bLoaded;
}

CCalcParm* CCalcParmDB::CreateCalcParm(DWORD, const CDWordArray&) const
{
    return nullptr;
}

namespace {
CCalcParmDB* g_pRegisteredCalcParmDB = nullptr;
}

CCalcParmDB& GetCalcParmDB()
{
    static CCalcParmDB standIn;
    return g_pRegisteredCalcParmDB != nullptr ? *g_pRegisteredCalcParmDB : standIn;
}

void SetCalcParmDB(CCalcParmDB* pDB)
{
    g_pRegisteredCalcParmDB = pDB;
}
