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

    // ---- Matching the project's NIDs against the device's
    // (CDeviceParmMapMatching.cpp). The requested NIDs must be a
    // subsequence of the device list by group, in device order; units may
    // differ. The caches are emptied first, then one is made per entry in
    // use, in device order. TRUE also when nothing was built because the
    // request was empty or longer than the device list; FALSE, and no
    // cache, when an NID found no entry or the library does not know one.
    BOOL buildDeviceParmList(const CDWordArray& requested, int nRingCapacity, CParmDataPtrArray& caches);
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
