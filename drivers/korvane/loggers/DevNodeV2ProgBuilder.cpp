#include "drivers/korvane/loggers/DevNodeV2ProgBuilder.h"

#include "drivers/korvane/loggers/V2ProgRecords.h"

BOOL CDevNodeV2ProgBuilder::BuildFrom(const C420maConfigPtrArray& channels, std::vector<PelkV2SensRec>& records)
{
    records.clear();
    CV2ProgSensRecPtrArray built;
    if (!built.BuildFrom(channels))
        return FALSE;
    records = built.ToWire();
    return TRUE;
}

void CDevNodeV2ProgBuilder::Register()
{
    static CDevNodeV2ProgBuilder builder;
    if (GetV2ProgRecordBuilder() == nullptr)
        SetV2ProgRecordBuilder(&builder);
}
