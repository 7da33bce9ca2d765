#pragma once
// The working set of the alarm dialogs for one device: its name, the
// display text of each parameter and, in the same order, a working copy of
// each parameter's threshold alarms. The dialogs edit the copies; the
// device gets them back only through StoreInto. The set owns every alarm
// list it holds.

#include "alarms/CAlarmObjArray.h"
#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/CString.h"

#include <memory>

class CBaseDataSrc;

class CParmAlarmSet {
public:
    CParmAlarmSet() = default;
    CParmAlarmSet(const CParmAlarmSet&) = delete;
    CParmAlarmSet& operator=(const CParmAlarmSet&) = delete;

    // The device's name, each parameter's name with its unit, and a copy of
    // each parameter's alarms (an empty list for a parameter without any).
    static std::unique_ptr<CParmAlarmSet> FromDataSrc(const CBaseDataSrc& dataSrc);
    // Replaces each parameter's alarms by a copy of its working list.
    void StoreInto(CBaseDataSrc& dataSrc) const;

    // The working list of a parameter, or null outside the set.
    CAlarmObjArray* GetAlarms(int nParm) const { return nParm >= 0 && nParm < m_Alarms.GetSize() ? m_Alarms[nParm] : nullptr; }

    CString m_strName;
    CMyStringArray m_ParmNames;
    // Per parameter, the high and the low alarm of the alarm setting
    // dialog's panel.
    COwnedPtrArray<CAlarmObj> m_HighAlarms;
    COwnedPtrArray<CAlarmObj> m_LowAlarms;
    COwnedPtrArray<CAlarmObjArray> m_Alarms;
};
