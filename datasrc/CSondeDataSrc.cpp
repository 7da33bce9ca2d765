#include "datasrc/CSondeDataSrc.h"

IMPLEMENT_SERIAL(CSondeDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CSimSondeDataSrc, CSondeDataSrc, 1)

CSondeDataSrc::~CSondeDataSrc()
{
    DeleteParmSrc();
}

void CSondeDataSrc::createParmSrc()
{
    MakeParmSrc<CSondeParmSrc>();
}

void CSondeDataSrc::Serialize(CArchive& ar)
{
    CBaseDataSrc::Serialize(ar);
    SerializeClassVersion(ar);
    m_Warmup.Serialize(ar);
}
