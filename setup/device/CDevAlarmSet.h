#pragma once
// The working set of the PC alarm pages for one device: its name, each
// parameter's name with its unit and, per parameter, a copy of its high and
// its low threshold alarm. The copies come from the parameter's alarm list
// (a fresh disabled alarm when it has none of that kind); the pages edit
// them, and StoreInto gives them back to the parameters.

#include "alarms/CAlarmObj.h"
#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/CString.h"

#include <memory>

class CBaseDataSrc;

class CDevAlarmSet {
public:
    CDevAlarmSet() = default;
    CDevAlarmSet(const CDevAlarmSet&) = delete;
    CDevAlarmSet& operator=(const CDevAlarmSet&) = delete;

    static std::unique_ptr<CDevAlarmSet> FromDataSrc(const CBaseDataSrc& dataSrc);

    // Each parameter's high and low alarm take the working copy's values:
    // the first alarm of the kind is replaced, and an enabled working alarm
    // of a kind the parameter lacks is added. A parameter without an alarm
    // list keeps nothing.
    void StoreInto(CBaseDataSrc& dataSrc) const;

    int GetCount() const { return m_Labels.GetSize(); }
    CAlarmObj* GetHigh(int nParm) const { return InRange(nParm) ? m_HighAlarms[nParm] : nullptr; }
    CAlarmObj* GetLow(int nParm) const { return InRange(nParm) ? m_LowAlarms[nParm] : nullptr; }

    CString m_strName;
    CMyStringArray m_Labels;
    COwnedPtrArray<CAlarmObj> m_HighAlarms;
    COwnedPtrArray<CAlarmObj> m_LowAlarms;

private:
    BOOL InRange(int nParm) const { return nParm >= 0 && nParm < m_HighAlarms.GetSize() && nParm < m_LowAlarms.GetSize(); }
};
