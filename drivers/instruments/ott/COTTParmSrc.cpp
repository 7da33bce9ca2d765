#include "drivers/instruments/ott/COTTParmSrc.h"

#include "drivers/korvane/base/ParmSrcRecord.h"

IMPLEMENT_SERIAL(COTTParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kInstrumentVersion = 1;

} // namespace

COTTParmSrc::COTTParmSrc() : m_LogBuffer(kLogBufferBytes, 0)
{
    const WORD capacity = kLogBufferBytes - 4;
    m_LogBuffer[2] = static_cast<BYTE>(capacity & 0xFF);
    m_LogBuffer[3] = static_cast<BYTE>(capacity >> 8);
}

COTTParmSrc::~COTTParmSrc() = default;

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

BOOL COTTParmSrc::rdDevStationID(CString& /*id*/)
{
    return FALSE;
}
