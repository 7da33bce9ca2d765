#include "drivers/korvane/CNanoQParmSrc.h"

#include "drivers/korvane/CNanoQConfig.h"
#include "drivers/korvane/ParmSrcRecord.h"

#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CNanoQParmSrc, CBaseParmSrc, 1)

CNanoQParmSrc::CNanoQParmSrc()
{
    m_pDevConfig = new CNanoQConfig;
}

CNanoQParmSrc::~CNanoQParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

CNanoQConfig& CNanoQParmSrc::GetNanoQConfig() const
{
    return *static_cast<CNanoQConfig*>(m_pDevConfig);
}

void CNanoQParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    m_DevNIDs.Serialize(ar);
    m_Channels.Serialize(ar);
    GetNanoQConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
