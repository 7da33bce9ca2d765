#include "drivers/korvane/CQualSenseParmSrc.h"

#include "drivers/korvane/CQualSenseConfig.h"
#include "drivers/korvane/ParmSrcRecord.h"


IMPLEMENT_SERIAL(CQualSenseParmSrc, CBaseParmSrc, 1)

CQualSenseParmSrc::CQualSenseParmSrc()
{
    m_pDevConfig = new CQualSenseConfig;
}

CQualSenseParmSrc::~CQualSenseParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

CQualSenseConfig& CQualSenseParmSrc::GetQualSenseConfig() const
{
    return *static_cast<CQualSenseConfig*>(m_pDevConfig);
}

void CQualSenseParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    GetQualSenseConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
