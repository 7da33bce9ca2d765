// The logger family's parameter list: building it from the device's NIDs
// and the requested units, and keeping the sensor entries of the
// configuration, the derived parameters and the flat lists (device NIDs,
// parameter references, caches and queues) in step when a parameter is
// removed, renamed or moved.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "model/CKVParm.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"

#include <type_traits>

namespace {

// Takes the element at nSource out and puts it back so that it stands just
// before the element that was at nTarget, or last when nTarget is the
// size. An index outside the array leaves it alone.
template <class Array>
void MoveElement(Array& array, int nTarget, int nSource)
{
    // The element stays in the array: an owning array's pointers move
    // through the plain pointer array beneath it, which deletes nothing.
    if constexpr (std::is_base_of_v<CPtrArray, Array> && !std::is_same_v<CPtrArray, Array>) {
        MoveElement(static_cast<CPtrArray&>(array), nTarget, nSource);
    } else {
        const int nCount = array.GetSize();
        if (nSource < 0 || nSource >= nCount || nTarget < 0 || nTarget > nCount || nTarget == nSource)
            return;
        const auto element = array.GetAt(nSource);
        array.RemoveAt(nSource);
        if (nTarget == nCount) {
            array.Add(element);
            return;
        }
        array.InsertAt(nTarget < nSource ? nTarget : nTarget - 1, element);
    }
}

int EntryNIDCount(const C420maConfig* pEntry)
{
    return pEntry != nullptr ? pEntry->GetNumParm() : 0;
}

} // namespace

// ---- Counting and locating

int CKorvaneParmSrc::countSensorParms() const
{
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig == nullptr)
        return 0;
    int nCount = 0;
    for (int i = 0; i < pConfig->m_Channels.GetSize(); ++i)
        nCount += EntryNIDCount(pConfig->m_Channels.GetAt(i));
    return nCount;
}

C420maConfig* CKorvaneParmSrc::findSensorConfigOfParm(int nIndex, int& nFirstIndex, int& nEntryIndex)
{
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig == nullptr || nIndex < 0)
        return nullptr;
    int nFirst = 0;
    for (int i = 0; i < pConfig->m_Channels.GetSize(); ++i) {
        C420maConfig* pEntry = pConfig->m_Channels.GetAt(i);
        const int nCount = EntryNIDCount(pEntry);
        if (nIndex < nFirst + nCount) {
            nFirstIndex = nFirst;
            nEntryIndex = i;
            return pEntry;
        }
        nFirst += nCount;
    }
    return nullptr;
}

// ---- Building the list

BOOL CKorvaneParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    m_ParmData.DeleteAll();
    const int nDevCount = m_DevNIDs.GetSize();
    if (nids.GetSize() == 0 || nids.GetSize() > nDevCount) {
        GetDebugObj().DiagLine("buildDeviceParmList() - Empty parameter list.");
        return TRUE;
    }

    m_ParmRefs.DeleteAll();
    for (int i = 0; i < nDevCount; ++i) {
        const int nNID = static_cast<int>(m_DevNIDs.GetAt(i));
        m_ParmRefs.Add(new CKVParm(nNID, nNID, 0));
    }

    // The requested NIDs come in device order: one cursor walks the device
    // list forward and marks the next NID of each requested one's group.
    int nCursor = 0;
    int nMarked = 0;
    for (int k = 0; k < nids.GetSize(); ++k) {
        if (nCursor >= nDevCount) {
            GetDebugObj().DiagLine("buildDeviceParmList() - ID not found in device.");
            return FALSE;
        }
        const DWORD dwRequested = nids.GetAt(k);
        while (nCursor < nDevCount &&
               GetNIDGroupIndex(m_DevNIDs.GetAt(nCursor)) != GetNIDGroupIndex(dwRequested))
            ++nCursor;
        if (nCursor == nDevCount)
            break;
        CKVParm* pRef = m_ParmRefs.GetAt(nCursor);
        pRef->SetUnitID(1);
        pRef->SetNID(static_cast<int>(dwRequested));
        ++nMarked;
        ++nCursor;
    }
    if (nMarked != nids.GetSize()) {
        GetDebugObj().DiagLine("buildDeviceParmList() - input NID array incorrectly ordered.");
        return FALSE;
    }

    const CParmDB& parmDB = GetParmDB();
    for (int i = 0; i < m_ParmRefs.GetSize(); ++i) {
        const CKVParm* pRef = m_ParmRefs.GetAt(i);
        const DWORD dwID = static_cast<DWORD>(pRef->GetID());
        const DWORD dwNID = static_cast<DWORD>(pRef->GetNID());
        if (!parmDB.IsValidNID(dwID) || !parmDB.IsValidNID(dwNID)) {
            GetDebugObj().DiagPrintf("buildParmList() - Bad parameter ID: %lu.\r\n", static_cast<unsigned long>(dwID));
            m_ParmData.DeleteAll();
            buildDerivedParm();
            return FALSE;
        }
        auto pData = std::make_unique<CParmData>(nRingCapacity);
        pData->SetNID(dwNID);
        m_ParmData.Add(pData.release());
    }
    buildDerivedParm();
    return TRUE;
}

int CKorvaneParmSrc::getParmNIDList(CDWordArray& nids)
{
    nids.RemoveAll();
    for (int i = 0; i < m_ParmRefs.GetSize(); ++i)
        nids.Add(static_cast<DWORD>(m_ParmRefs.GetAt(i)->GetNID()));
    return nids.GetSize();
}

int CKorvaneParmSrc::getParmUnitList(CWordArray& units)
{
    units.RemoveAll();
    for (int i = 0; i < m_ParmRefs.GetSize(); ++i)
        units.Add(static_cast<WORD>(m_ParmRefs.GetAt(i)->GetUnitID()));
    return units.GetSize();
}

// ---- Removing and renaming

BOOL CKorvaneParmSrc::removeParm(int nIndex)
{
    CKorvaneConfig* pConfig = GetKorvaneConfig();
    const int nSensorParms = countSensorParms();
    int nFirst = 0;
    int nEntryIndex = 0;
    if (C420maConfig* pEntry = findSensorConfigOfParm(nIndex, nFirst, nEntryIndex)) {
        pEntry->m_ParmNIDs.RemoveAt(nIndex - nFirst);
        if (pEntry->GetNumParm() == 0)
            pConfig->m_Channels.DeleteAt(nEntryIndex);
    } else if (nIndex >= nSensorParms && nIndex - nSensorParms < m_DerivedParms.GetSize()) {
        m_DerivedParms.DeleteAt(nIndex - nSensorParms);
    }
    if (nIndex >= 0 && nIndex < m_DevNIDs.GetSize())
        m_DevNIDs.RemoveAt(nIndex);
    if (nIndex >= 0 && nIndex < m_ParmRefs.GetSize())
        m_ParmRefs.DeleteAt(nIndex);
    return CBaseParmSrc::removeParm(nIndex);
}

BOOL CKorvaneParmSrc::setParmNID(int nIndex, DWORD dwNID)
{
    int nFirst = 0;
    int nEntryIndex = 0;
    C420maConfig* pEntry = findSensorConfigOfParm(nIndex, nFirst, nEntryIndex);
    if (pEntry == nullptr)
        return FALSE;
    pEntry->m_ParmNIDs.SetAt(nIndex - nFirst, dwNID);
    return TRUE;
}

// ---- Moving
//
// A parameter moves inside its sensor entry, or its whole entry moves in
// the sensor list, or a derived parameter moves among the derived ones.
// The flat lists always move with the entries: a moved entry takes its
// whole block of flat positions along, so the flat order stays the order of
// the entries' NIDs followed by the derived parameters.

BOOL CKorvaneParmSrc::moveParm(int nTarget, int nSource)
{
    if (nTarget == nSource)
        return TRUE;
    const int nSensorParms = countSensorParms();
    const int nTotal = nSensorParms + m_DerivedParms.GetSize();
    if (nSource < 0 || nSource >= nTotal || nTarget < 0 || nTarget > nTotal) {
        GetDebugObj().DiagPrintf("CKorvaneParmSrc::moveParm() - No parameter %d to move to %d.\r\n", nSource, nTarget);
        return FALSE;
    }
    if (nSource >= nSensorParms)
        return MoveDerived(nTarget, nSource);
    int nFirst = 0;
    int nEntryIndex = 0;
    C420maConfig* pEntry = findSensorConfigOfParm(nSource, nFirst, nEntryIndex);
    if (nTarget >= nFirst && nTarget < nFirst + pEntry->GetNumParm())
        return MoveWithinEntry(nTarget, nSource, *pEntry, nFirst);
    return MoveEntry(nTarget, nSource);
}

BOOL CKorvaneParmSrc::MoveWithinEntry(int nTarget, int nSource, C420maConfig& entry, int nFirst)
{
    MoveElement(entry.m_ParmNIDs, nTarget - nFirst, nSource - nFirst);
    MoveFlatBlock(nTarget, nSource, 1);
    return TRUE;
}

BOOL CKorvaneParmSrc::MoveEntry(int nTarget, int nSource)
{
    C420maConfigPtrArray& entries = GetKorvaneConfig()->m_Channels;
    int nSourceFirst = 0;
    int nSourceEntry = 0;
    const C420maConfig* pSource = findSensorConfigOfParm(nSource, nSourceFirst, nSourceEntry);
    // A target past the entries stands for the place after the last entry.
    int nTargetFirst = countSensorParms();
    int nTargetEntry = entries.GetSize();
    findSensorConfigOfParm(nTarget, nTargetFirst, nTargetEntry);

    MoveElement(entries, nTargetEntry, nSourceEntry);
    MoveFlatBlock(nTargetFirst, nSourceFirst, pSource->GetNumParm());
    return TRUE;
}

BOOL CKorvaneParmSrc::MoveDerived(int nTarget, int nSource)
{
    const int nSensorParms = countSensorParms();
    if (nTarget < nSensorParms) {
        // The derived parameters follow every sensor NID in the flat list.
        GetDebugObj().DiagPrintf("CKorvaneParmSrc::moveParm() - A derived parameter cannot move among the sensor "
                                 "parameters (%d to %d).\r\n",
                                 nSource, nTarget);
        return FALSE;
    }
    MoveElement(m_DerivedParms, nTarget - nSensorParms, nSource - nSensorParms);
    MoveFlatBlock(nTarget, nSource, 1);
    return TRUE;
}

void CKorvaneParmSrc::MoveFlatBlock(int nTarget, int nStart, int nCount)
{
    // Element by element with the single-move rule: forward, the block's
    // head goes to the target each time and lands after the ones moved
    // before it; backward, each goes one place further than the last.
    auto moveOne = [this](int nTo, int nFrom) {
        MoveElement(m_DevNIDs, nTo, nFrom);
        MoveElement(m_ParmRefs, nTo, nFrom);
        CBaseParmSrc::moveParm(nTo, nFrom);
    };
    if (nTarget > nStart + nCount) {
        for (int k = 0; k < nCount; ++k)
            moveOne(nTarget, nStart);
    } else if (nTarget < nStart) {
        for (int k = 0; k < nCount; ++k)
            moveOne(nTarget + k, nStart + k);
    }
}
