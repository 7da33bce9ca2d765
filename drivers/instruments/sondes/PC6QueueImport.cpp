#include "drivers/instruments/sondes/PC6QueueImport.h"

#include "drivers/instruments/sondes/CPC6File.h"
#include "drivers/korvane/base/CBaseParmSrc.h"
#include "drivers/korvane/base/ParmSrcErrors.h"
#include "drivers/korvane/calculator/CCalcParm.h"
#include "drivers/korvane/calculator/CCalcParmDB.h"
#include "drivers/korvane/sampledb/CLogDataQ.h"
#include "drivers/korvane/sampledb/CParmData.h"

#include "comm/PelkTimeCount.h"
#include "core/CTimeStampData.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

#include <ctime>
#include <span>
#include <vector>

namespace {

constexpr double kPC6NoReading = -9999999.0;

void BuildPC6Calculations(CBaseParmSrc& source, const CPC6File& file)
{
    CCalcParmPtrArray& calcs = source.GetCalcParms();
    if (calcs.GetSize() != 0)
        return;
    CDWordArray channelNIDs;
    for (int i = 0; i < file.GetNumChannels(); ++i)
        channelNIDs.Add(GetParmDB().FindParmIndex(file.GetChannelParmCode(i)));
    for (int i = 0; i < source.GetParmDataCount(); ++i)
        calcs.Add(GetCalcParmDB().CreateCalcParm(source.GetParmData(i)->GetNID(), channelNIDs));
}

CTime PC6RecordTime(const BYTE* pRecord)
{
    std::tm fields{};
    PelkSecsToTm(&fields, static_cast<long>(CPC6File::GetLoggedTime(pRecord)));
    return CTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                 fields.tm_sec);
}

void MakePC6Sample(const CCalcParm* pCalc, std::span<const float> values, CTime time, CTimeStampData& sample)
{
    sample.SetStatus(0);
    if (pCalc == nullptr) {
        sample.Set(time, 0.0);
        sample.SetNoData();
    } else {
        const double dValue = pCalc->Calculate(values);
        sample.Set(time, dValue == kPC6NoReading ? 0.0 : dValue);
        if (dValue == kPC6NoReading)
            sample.SetNoData();
    }
    sample.SetNew();
}

} // namespace

BOOL ImportPC6IntoLogQueues(CBaseParmSrc& source, LPCTSTR path, CPC6QueueImport& import)
{
    CPC6File file;
    source.SetLastError(PARMSRC_OK);
    if (file.OpenFile(path) != CPC6File::PC6_OK) {
        source.SetLastError(PARMSRC_IMPORT_OPEN);
        return FALSE;
    }
    BuildPC6Calculations(source, file);
    const CCalcParmPtrArray& calcs = source.GetCalcParms();
    const int nChannels = file.GetNumChannels();
    std::vector<float> values(static_cast<size_t>(nChannels));
    BOOL bPushed = FALSE;
    const long nRecords = static_cast<long>(file.GetNumLogged());
    for (long nRecord = import.nNextRecord; nRecord < nRecords && source.GetLastError() == PARMSRC_OK; ++nRecord) {
        import.nNextRecord = static_cast<int>(nRecord);
        const BYTE* pRecord = file.GetLoggedRec(nRecord);
        if (pRecord == nullptr)
            continue; // a record the file cannot give is left out
        const CTime time = PC6RecordTime(pRecord);
        if (time <= import.last)
            continue;
        for (int c = 0; c < nChannels; ++c)
            values[static_cast<size_t>(c)] = CPC6File::GetLoggedValue(pRecord, c);
        for (int i = 0; i < source.GetParmDataCount() && source.GetLastError() == PARMSRC_OK; ++i) {
            CTimeStampData sample;
            MakePC6Sample(i < calcs.GetSize() ? calcs.GetAt(i) : nullptr, values, time, sample);
            CLogDataQ* pQueue = source.GetLogDataQ(i);
            if (pQueue == nullptr) {
                source.SetLastError(import.nNoQueueError);
                bPushed = FALSE;
            } else if (pQueue->Push(sample)) {
                import.last = time;
                bPushed = TRUE;
            } else {
                source.SetLastError(PARMSRC_QUEUE_FULL);
                bPushed = FALSE;
            }
        }
    }
    file.Close();
    return bPushed;
}
