#include "drivers/korvane/CMulti420maParmSrc.h"

#include "drivers/korvane/CKorvaneConfig.h"
#include "drivers/korvane/LoggerSensorRecord.h"
#include "drivers/korvane/ParmSrcRecord.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CMulti420maParmSrc, CKorvaneParmSrc, 1)
IMPLEMENT_SERIAL(CKalestoParmSrc, CMulti420maParmSrc, 1)

CMulti420maParmSrc::CMulti420maParmSrc()
{
    m_pDevConfig = new CKorvaneConfig;
}

CMulti420maParmSrc::~CMulti420maParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CMulti420maParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}

void CKalestoParmSrc::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    CMulti420maParmSrc::Serialize(ar);
}
