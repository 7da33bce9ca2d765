#include "drivers/instruments/base/CDeviceParmMap.h"

#include "drivers/korvane/sampledb/CParmDataPtrArray.h"
#include "drivers/korvane/smartsensors/StandaloneChannels.h"

// The pairing is the stand-alone sensors' channel list under another name:
// one entry per device position, chosen ones in use.
BOOL CDeviceParmMap::buildDeviceParmList(const CDWordArray& chosen, int nRingCapacity, CParmDataPtrArray& caches)
{
    return BuildChannelParmList(m_DevNIDs, chosen, nRingCapacity, m_ParmRefs, caches);
}

int CDeviceParmMap::getParmNIDList(CDWordArray& nids) const
{
    return ChannelNIDs(m_ParmRefs, nids);
}

int CDeviceParmMap::getParmUnitList(CWordArray& units) const
{
    return ChannelUnits(m_ParmRefs, units);
}

int CDeviceParmMap::ParmIndexOf(int nPosition) const
{
    return ParmIndexOfChannel(m_ParmRefs, nPosition);
}
