#include "datasrc/C6000DataSrc.h"

#include "drivers/instruments/sondes/C6000ParmSrc.h"

IMPLEMENT_SERIAL(C6000DataSrc, CBaseDataSrc, 1)

C6000DataSrc::~C6000DataSrc()
{
    DeleteParmSrc();
}

void C6000DataSrc::createParmSrc()
{
    MakeParmSrc<C6000ParmSrc>();
}

void C6000DataSrc::Serialize(CArchive& ar)
{
    CBaseDataSrc::Serialize(ar);
    SerializeClassVersion(ar);
    m_Warmup.Serialize(ar);
}
