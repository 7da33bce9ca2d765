#pragma once
// The actions of one alarm; owns them.

#include "alarms/CAlarmAct.h"
#include "core/COwnedPtrArray.h"

class CAlarmActPtrArray : public COwnedPtrArray<CAlarmAct> {
    DECLARE_SERIAL(CAlarmActPtrArray)
public:
    static constexpr int kVersion = 1;

    CAlarmActPtrArray() = default;

    // Version 1: version, count, then each action's record. Loading
    // replaces the actions present only once every action is read; a
    // damaged record leaves them as they were and raises CArchiveException.
    void Serialize(CArchive& ar) override;
    // Deletes the own actions, then appends a copy of each of the other's.
    void Copy(const CAlarmActPtrArray& other);
};
