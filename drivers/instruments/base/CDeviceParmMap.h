#pragma once
// How an instrument's source relates the values the instrument delivers to
// the project's parameters: the NIDs the instrument offers, in its own
// order, and one pairing per entry once the parameter list is built (id:
// the device NID; NID: the NID the project keeps the value in; unit id 1
// when the entry is in use, 0 when not). The two lists are stored one after
// the other, each in its own array form.

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "model/CKVParm.h"
#include "platform/afx/CTime.h"

class CArchive;
class CParmDataPtrArray;
class CTimeStampData;

struct CDeviceParmMap {
    void Serialize(CArchive& ar)
    {
        m_DevNIDs.Serialize(ar);
        m_ParmRefs.Serialize(ar);
    }

    // Pairs the chosen NIDs (in device order, matched by parameter group)
    // with the device's positions and makes one cache per chosen position
    // in the caches, which are emptied first. TRUE with no cache when
    // nothing is chosen; FALSE when a chosen NID finds no position. The
    // matched lists of the stations (bEndIsNotFound) also call a request
    // that still has NIDs once the last position is taken "not found"; the
    // sondes' lists call it out of order; either way nothing is built.
    BOOL buildDeviceParmList(const CDWordArray& chosen, int nRingCapacity, CParmDataPtrArray& caches,
                             bool bEndIsNotFound = false);
    // The project NID, respectively the unit id (1: chosen), of every
    // position; the count.
    int getParmNIDList(CDWordArray& nids) const;
    int getParmUnitList(CWordArray& units) const;
    // The parameter (cache) index of a device position; -1 when the
    // position is not chosen.
    int ParmIndexOf(int nPosition) const;
    // A new device list from detection: the pairings of the old one go.
    void SetDeviceNIDs(const CDWordArray& nids);
    // Polls run only while every device entry has its pairing.
    BOOL IsPairingComplete() const { return m_ParmRefs.GetSize() == m_DevNIDs.GetSize(); }
    BOOL IsEntryInUse(int nEntry) const;
    // The raw reading of device entry nEntry (in use) as the project keeps
    // it: converted to the pairing's unit, stamped, and marked as no data
    // when it converts to -9999999.
    void MakeEntrySample(int nEntry, double dRaw, CTime time, CTimeStampData& sample) const;

    CMyDWordArray m_DevNIDs;
    CKVParmPtrArray m_ParmRefs;
};
