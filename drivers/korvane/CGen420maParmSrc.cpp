#include "drivers/korvane/CGen420maParmSrc.h"

#include "drivers/korvane/CKorvaneConfig.h"
#include "drivers/korvane/LoggerSensorRecord.h"

IMPLEMENT_SERIAL(CGen420maParmSrc, CKorvaneParmSrc, 1)
IMPLEMENT_SERIAL(CGenmVParmSrc, CKorvaneParmSrc, 1)

CGen420maParmSrc::CGen420maParmSrc()
{
    m_pDevConfig = new CKorvaneConfig;
}

CGen420maParmSrc::~CGen420maParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CGen420maParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}

CGenmVParmSrc::CGenmVParmSrc()
{
    m_pDevConfig = new CKorvaneConfig;
}

CGenmVParmSrc::~CGenmVParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CGenmVParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}
