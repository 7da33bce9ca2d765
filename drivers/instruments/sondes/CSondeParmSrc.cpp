#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"

#include "model/CKVParm.h"

IMPLEMENT_SERIAL(CSondeParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kSondeFirstWithConfig = 2;
constexpr int kSondeFirstWithLists = 3;

} // namespace

CSondeParmSrc::CSondeParmSrc() = default;

CSondeParmSrc::~CSondeParmSrc()
{
    // The sonde goes back to its command line while the link is still ours.
    if (isCommChannelOpen())
        closeCommChannel();
}

void CSondeParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    if (nVersion >= kSondeFirstWithConfig)
        GetConfig().Serialize(ar);
    if (nVersion >= kSondeFirstWithLists)
        m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

double CSondeParmSrc::ConvertEntry(int nEntry, float fRaw) const
{
    return m_Map.m_ParmRefs.GetAt(nEntry)->ConvertValue(static_cast<double>(fRaw));
}
