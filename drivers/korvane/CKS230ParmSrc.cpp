#include "drivers/korvane/CKS230ParmSrc.h"

#include "drivers/korvane/CKorvaneConfig.h"
#include "drivers/korvane/LoggerSensorRecord.h"

IMPLEMENT_SERIAL(CKS230ParmSrc, CKorvaneParmSrc, 1)

CKS230ParmSrc::CKS230ParmSrc()
{
    auto* pConfig = new CKorvaneConfig;
    pConfig->SetLoggerAttached(FALSE);
    m_pDevConfig = pConfig;
}

CKS230ParmSrc::~CKS230ParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CKS230ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}
