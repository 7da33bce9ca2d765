#pragma once
// The web data service's record of each site of the project, in site order
// (per interrogation group in projects of the older model). A slot holds a
// CFloxwebInfo, owned, or null when the site has no record; the project
// document decides the size and keeps the slots in step with its sites.
//
// Archive form, version 1: version, count (32 bits each), then each slot
// through WriteObject (a null slot as the archive's null object). An
// unknown version, a negative count, an object of another class, one
// object named in two slots, a refused record or a record cut short raises
// CArchiveException and leaves the array as it was.

#include "datasrc/CFloxwebInfo.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"

class CGroupFloxwebInfoArray : public COwnedPtrArray<CFloxwebInfo> {
    DECLARE_SERIAL(CGroupFloxwebInfoArray)
public:
    static constexpr int kRecordVersion = 1;

    CGroupFloxwebInfoArray() = default;

    // Deletes its records, then holds a copy of each record of the other
    // array (null slots stay null).
    void CopyFrom(const CGroupFloxwebInfoArray& other);
    // Deletes every record and leaves nSize null slots.
    void SetSizeEmpty(int nSize);
    // Deletes the record of slot i and removes the slot; FALSE when there
    // is no slot i.
    BOOL DeleteAt(int i);

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);
};
