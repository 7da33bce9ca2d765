#include "drivers/instruments/base/CDeviceParmMap.h"

#include "drivers/base/sampledb/CParmDataPtrArray.h"
#include "drivers/korvane/smartsensors/StandaloneChannels.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"

namespace {

constexpr double kMapNoReading = -9999999.0;

// The pairings of the chosen NIDs: a cursor walks the device positions once;
// each chosen NID takes the next position of its group. A NID left over
// once the cursor is past the last position is "not found"; with
// bEndIsNotFound, so is a NID that took the last position while more follow.
BOOL PairChosenNIDs(const CDWordArray& devNIDs, const CDWordArray& chosen, CKVParmPtrArray& refs,
                    bool bEndIsNotFound)
{
    refs.DeleteAll();
    const int nPositions = devNIDs.GetSize();
    for (int i = 0; i < nPositions; ++i) {
        const int nNID = static_cast<int>(devNIDs.GetAt(i));
        refs.Add(new CKVParm(nNID, nNID, 0));
    }
    int nCursor = 0;
    int nPaired = 0;
    for (int j = 0; j < chosen.GetSize(); ++j) {
        const DWORD dwChosen = chosen.GetAt(j);
        while (nCursor < nPositions && GetNIDGroupIndex(devNIDs.GetAt(nCursor)) != GetNIDGroupIndex(dwChosen))
            ++nCursor;
        if (nCursor == nPositions) {
            if (j + 1 < chosen.GetSize()) {
                GetDebugObj().DebugMsgBox("buildDeviceParmList() - ID not found in device.");
                return FALSE;
            }
            break;
        }
        CKVParm* pRef = refs.GetAt(nCursor);
        pRef->SetNID(static_cast<int>(dwChosen));
        pRef->SetUnitID(1);
        ++nPaired;
        ++nCursor;
        if (bEndIsNotFound && nCursor == nPositions && j + 1 < chosen.GetSize()) {
            GetDebugObj().DebugMsgBox("buildDeviceParmList() - ID not found in device.");
            return FALSE;
        }
    }
    if (nPaired != chosen.GetSize()) {
        GetDebugObj().DebugMsgBox("buildDeviceParmList() - input NID array incorrectly ordered.");
        return FALSE;
    }
    return TRUE;
}

} // namespace

// The pairing list has the shape of the stand-alone sensors' channel list:
// one entry per device position, chosen ones in use; its caches are made
// alike.
BOOL CDeviceParmMap::buildDeviceParmList(const CDWordArray& chosen, int nRingCapacity, CParmDataPtrArray& caches,
                                         bool bEndIsNotFound)
{
    caches.DeleteAll();
    if (chosen.GetSize() == 0 || chosen.GetSize() > m_DevNIDs.GetSize()) {
        GetDebugObj().DebugMsgBox("buildDeviceParmList() - Empty parameter list.");
        return TRUE;
    }
    return PairChosenNIDs(m_DevNIDs, chosen, m_ParmRefs, bEndIsNotFound) &&
           BuildChannelCaches(m_ParmRefs, chosen, nRingCapacity, caches);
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
    if (dValue == kMapNoReading)
        sample.SetNoData();
    else
        sample.ClearNoData();
}
