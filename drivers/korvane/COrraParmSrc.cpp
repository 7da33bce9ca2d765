#include "drivers/korvane/COrraParmSrc.h"

#include "drivers/korvane/CKorvaneConfig.h"
#include "drivers/korvane/LoggerSensorRecord.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(COrra230ParmSrc, CKorvaneParmSrc, 1)
IMPLEMENT_SERIAL(COrra630ParmSrc, CKorvaneParmSrc, 1)
IMPLEMENT_SERIAL(COrra830ParmSrc, CKorvaneParmSrc, 1)

namespace {

// The Orra830's first record version that holds its configuration.
constexpr int kOrra830FirstVersionWithConfig = 2;

} // namespace

COrra230ParmSrc::COrra230ParmSrc()
{
    auto* pConfig = new CKorvaneConfig;
    // A new Orra230 reads its own log.
    pConfig->SetLoggerAttached(FALSE);
    m_pDevConfig = pConfig;
}

COrra230ParmSrc::~COrra230ParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void COrra230ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}

COrra630ParmSrc::COrra630ParmSrc()
{
    m_pDevConfig = new CKorvaneConfig;
}

COrra630ParmSrc::~COrra630ParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void COrra630ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
    // A dissolved-oxygen sensor has at least one probe.
    CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (!ar.IsStoring() && pConfig->m_dwProbeCount == 0)
        pConfig->m_dwProbeCount = 1;
}

COrra830ParmSrc::COrra830ParmSrc()
{
    m_pDevConfig = new CKorvaneConfig;
}

COrra830ParmSrc::~COrra830ParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void COrra830ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion, kOrra830FirstVersionWithConfig);
}
