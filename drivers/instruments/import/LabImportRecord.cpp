#include "drivers/instruments/import/LabImportRecord.h"

#include "core/CDebugObj.h"

namespace {

bool HoldsValidSample(const CTimeStampData& sample)
{
    return sample.IsInvalid() == 0 && sample.GetTime().GetTime() != 0;
}

// Chromeleon: whether the register holds a result, telling why not.
bool ReportPresence(const CTimeStampData& sample)
{
    if (sample.IsInvalid() || sample.IsDeleted()) {
        GetDebugObj().DiagLine("Not present");
        return false;
    }
    if (sample.IsNoData()) {
        GetDebugObj().DiagLine("No file");
        return false;
    }
    CString text;
    text.Format("%s %1.3f", sample.GetTime().Format("%x %X"), sample.GetValue());
    GetDebugObj().DiagLine(text);
    return true;
}

}  // namespace

CTime MakeLabRecord(const CModbusRegArray& regs, LabRecordRule rule, CTimeStampDataArray& values)
{
    values.Allocate(regs.GetSize());
    values.InvalidateAll();
    CTime recordTime(0);
    for (int k = 0; k < regs.GetSize() && k < values.GetSize(); ++k) {
        const CTimeStampData& sample = regs.GetAt(k)->m_Value;
        if (rule == LabRecordRule::CopyPresent && !ReportPresence(sample))
            continue;
        *values.GetAt(k) = sample;
        if (HoldsValidSample(sample))
            recordTime = sample.GetTime();
    }
    return recordTime;
}
