#include "drivers/korvane/CHoistrelParmSrc.h"

#include "drivers/korvane/ParmSrcRecord.h"

#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CHoistrelConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CHoistrelParmSrc, CBaseParmSrc, 1)

void CHoistrelConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion);
}

CHoistrelParmSrc::CHoistrelParmSrc()
{
    m_pDevConfig = new CHoistrelConfig;
}

CHoistrelParmSrc::~CHoistrelParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CHoistrelParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    m_pDevConfig->Serialize(ar);
    m_DevNIDs.Serialize(ar);
    m_Channels.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
