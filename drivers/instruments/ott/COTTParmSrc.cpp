#include "drivers/instruments/ott/COTTParmSrc.h"

#include "drivers/korvane/base/ParmSrcRecord.h"


IMPLEMENT_SERIAL(COTTParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(COTTNimbusParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(COTTOrphiParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(CPluvioParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(CASOSPluvioParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(CLogoSensParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(COTTThaliParmSrc, COTTParmSrc, 1)

namespace {

constexpr int kInstrumentVersion = 1;

} // namespace

void COTTParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
}

void COTTParmSrc::SerializeInstrument(CArchive& ar, CBaseDevConfig& config)
{
    COTTParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kInstrumentVersion);
    config.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
