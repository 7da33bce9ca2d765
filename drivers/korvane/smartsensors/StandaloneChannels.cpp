#include "drivers/korvane/smartsensors/StandaloneChannels.h"

#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CParmDataPtrArray.h"

#include "core/CDebugObj.h"
#include "model/CKVParm.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"

#include <memory>

EChannelMatch MatchChannels(const CDWordArray& devNIDs, const CDWordArray& projectNIDs, CKVParmPtrArray& channels)
{
    channels.DeleteAll();
    const int nDevCount = devNIDs.GetSize();
    if (projectNIDs.GetSize() == 0 || projectNIDs.GetSize() > nDevCount) {
        GetDebugObj().DebugMsgBox("buildDeviceParmList() - Empty parameter list.");
        return EChannelMatch::Empty;
    }
    for (int i = 0; i < nDevCount; ++i) {
        const int nNID = static_cast<int>(devNIDs.GetAt(i));
        channels.Add(new CKVParm(nNID, nNID, 0));
    }
    int nCursor = 0;
    int nInUse = 0;
    for (int k = 0; k < projectNIDs.GetSize(); ++k) {
        if (nCursor >= nDevCount) {
            GetDebugObj().DebugMsgBox("buildDeviceParmList() - ID not found in device.");
            return EChannelMatch::Failed;
        }
        const DWORD dwProject = projectNIDs.GetAt(k);
        while (nCursor < nDevCount && GetNIDGroupIndex(devNIDs.GetAt(nCursor)) != GetNIDGroupIndex(dwProject))
            ++nCursor;
        if (nCursor == nDevCount)
            break;
        CKVParm* pChannel = channels.GetAt(nCursor);
        pChannel->SetNID(static_cast<int>(dwProject));
        pChannel->SetUnitID(1);
        ++nInUse;
        ++nCursor;
    }
    if (nInUse != projectNIDs.GetSize()) {
        GetDebugObj().DebugMsgBox("buildDeviceParmList() - input NID array incorrectly ordered.");
        return EChannelMatch::Failed;
    }
    return EChannelMatch::Matched;
}

BOOL BuildChannelCaches(const CKVParmPtrArray& channels, const CDWordArray& projectNIDs, int nRingCapacity,
                        CParmDataPtrArray& caches)
{
    caches.DeleteAll();
    const CParmDB& parmDB = GetParmDB();
    CParmDataPtrArray built;
    int nParm = 0;
    for (int i = 0; i < channels.GetSize(); ++i) {
        const CKVParm* pChannel = channels.GetAt(i);
        if (pChannel->GetUnitID() == 0)
            continue;
        if (!parmDB.IsValidNID(static_cast<DWORD>(pChannel->GetID())) ||
            !parmDB.IsValidNID(static_cast<DWORD>(pChannel->GetNID()))) {
            const DWORD dwShown = nParm < projectNIDs.GetSize() ? projectNIDs.GetAt(nParm) : 0;
            GetDebugObj().DebugMsgBox("buildParmList() - Bad parameter ID: %lu.", static_cast<unsigned long>(dwShown));
            return FALSE; // the caches made so far go with `built`
        }
        auto pData = std::make_unique<CParmData>(nRingCapacity);
        pData->SetNID(static_cast<DWORD>(pChannel->GetNID()));
        built.Add(pData.release());
        ++nParm;
    }
    caches.TakeOver(built);
    return TRUE;
}

int ParmIndexOfChannel(const CKVParmPtrArray& channels, int nChannel)
{
    if (nChannel < 0 || nChannel >= channels.GetSize() || channels.GetAt(nChannel)->GetUnitID() == 0)
        return -1;
    int nParm = 0;
    for (int i = 0; i < nChannel; ++i) {
        if (channels.GetAt(i)->GetUnitID() != 0)
            ++nParm;
    }
    return nParm;
}

int ChannelNIDs(const CKVParmPtrArray& channels, CDWordArray& nids)
{
    nids.RemoveAll();
    for (int i = 0; i < channels.GetSize(); ++i)
        nids.Add(static_cast<DWORD>(channels.GetAt(i)->GetNID()));
    return nids.GetSize();
}

int ChannelUnits(const CKVParmPtrArray& channels, CWordArray& units)
{
    units.RemoveAll();
    for (int i = 0; i < channels.GetSize(); ++i)
        units.Add(static_cast<WORD>(channels.GetAt(i)->GetUnitID()));
    return units.GetSize();
}

BOOL BuildChannelParmList(const CDWordArray& devNIDs, const CDWordArray& projectNIDs, int nRingCapacity,
                          CKVParmPtrArray& channels, CParmDataPtrArray& caches)
{
    caches.DeleteAll();
    switch (MatchChannels(devNIDs, projectNIDs, channels)) {
    case EChannelMatch::Empty:
        return TRUE;
    case EChannelMatch::Failed:
        return FALSE;
    case EChannelMatch::Matched:
        break;
    }
    return BuildChannelCaches(channels, projectNIDs, nRingCapacity, caches);
}
