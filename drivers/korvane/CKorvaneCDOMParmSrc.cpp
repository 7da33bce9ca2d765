#include "drivers/korvane/CKorvaneCDOMParmSrc.h"

#include "drivers/korvane/ParmSrcRecord.h"

#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CKorvaneCDOMConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CKorvaneCDOMParmSrc, CBaseParmSrc, 1)

void CKorvaneCDOMConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_bValid << m_nLogInterval;
        return;
    }
    int nVersion = 0;
    int bValid = 0;
    int nLogInterval = 0;
    ar >> nVersion >> bValid >> nLogInterval;
    m_bValid = bValid;
    m_nLogInterval = nLogInterval;
}

CKorvaneCDOMParmSrc::CKorvaneCDOMParmSrc()
{
    m_pDevConfig = new CKorvaneCDOMConfig;
}

CKorvaneCDOMParmSrc::~CKorvaneCDOMParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

CKorvaneCDOMConfig& CKorvaneCDOMParmSrc::GetCDOMConfig() const
{
    return *static_cast<CKorvaneCDOMConfig*>(m_pDevConfig);
}

void CKorvaneCDOMParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    m_DevNIDs.Serialize(ar);
    m_Channels.Serialize(ar);
    GetCDOMConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
