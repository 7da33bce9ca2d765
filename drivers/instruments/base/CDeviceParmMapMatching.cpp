#include "drivers/instruments/base/CDeviceParmMap.h"

#include "drivers/korvane/sampledb/CParmDataPtrArray.h"
#include "drivers/korvane/smartsensors/StandaloneChannels.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "model/CParmNID.h"

namespace {

constexpr double kMatchedNoReading = -9999999.0;

// Walks the requested NIDs and the device entries together, the cursor into
// the device list only moving forward, and puts in use the first entry of
// each requested NID's group after the one matched before.
BOOL MatchDeviceEntries(const CMyDWordArray& devNIDs, const CDWordArray& requested, CKVParmPtrArray& pairs)
{
    const int nDevCount = devNIDs.GetSize();
    const int nRequested = requested.GetSize();
    int nCursor = 0;
    for (int j = 0; j < nRequested; ++j) {
        const int nGroup = GetNIDGroupIndex(requested.GetAt(j));
        while (nCursor < nDevCount && GetNIDGroupIndex(devNIDs.GetAt(nCursor)) != nGroup)
            ++nCursor;
        if (nCursor < nDevCount) {
            CKVParm* pPair = pairs.GetAt(nCursor);
            pPair->SetNID(static_cast<int>(requested.GetAt(j)));
            pPair->SetUnitID(1);
            ++nCursor;
        }
        if (nCursor >= nDevCount && j + 1 < nRequested) {
            GetDebugObj().DebugMsgBox("buildDeviceParmList() - ID not found in device.");
            return FALSE;
        }
    }
    int nInUse = 0;
    for (int i = 0; i < pairs.GetSize(); ++i)
        nInUse += pairs.GetAt(i)->GetUnitID() != 0 ? 1 : 0;
    if (nInUse != nRequested) {
        GetDebugObj().DebugMsgBox("buildDeviceParmList() - input NID array incorrectly ordered.");
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CDeviceParmMap::buildDeviceParmList(const CDWordArray& requested, int nRingCapacity, CParmDataPtrArray& caches)
{
    caches.DeleteAll();
    const int nDevCount = m_DevNIDs.GetSize();
    if (requested.GetSize() == 0 || requested.GetSize() > nDevCount) {
        GetDebugObj().DebugMsgBox("buildDeviceParmList() - Empty parameter list.");
        return TRUE;
    }
    m_ParmRefs.DeleteAll();
    for (int i = 0; i < nDevCount; ++i) {
        const int nNID = static_cast<int>(m_DevNIDs.GetAt(i));
        m_ParmRefs.Add(new CKVParm(nNID, nNID, 0));
    }
    if (!MatchDeviceEntries(m_DevNIDs, requested, m_ParmRefs))
        return FALSE;
    // The caches of the entries in use, each checked against the library as
    // the stand-alone sensors' channels are.
    return BuildChannelCaches(m_ParmRefs, requested, nRingCapacity, caches);
}

void CDeviceParmMap::SetDeviceNIDs(const CDWordArray& nids)
{
    m_DevNIDs.CDWordArray::Copy(nids);
    m_ParmRefs.DeleteAll();
}

BOOL CDeviceParmMap::IsEntryInUse(int nEntry) const
{
    return nEntry >= 0 && nEntry < m_ParmRefs.GetSize() && m_ParmRefs.GetAt(nEntry)->GetUnitID() != 0;
}

void CDeviceParmMap::MakeEntrySample(int nEntry, double dRaw, CTime time, CTimeStampData& sample) const
{
    const double dValue = m_ParmRefs.GetAt(nEntry)->ConvertValue(dRaw);
    sample.SetStatus(0);
    sample.Set(time, dValue);
    if (dValue == kMatchedNoReading)
        sample.SetNoData();
    else
        sample.ClearNoData();
}
