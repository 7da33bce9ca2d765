#include "drivers/instruments/base/MappedPoll.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"

namespace {

// A poll whose channel would not open tries once more after this pause.
constexpr DWORD kMappedPollRetryOpenMs = 590;

void MappedPollDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

void StoreMappedReading(CBaseParmSrc& source, const CDeviceParmMap& map, const CMappedReading& reading,
                        const CInterogateDevContext& context, CTimeStampDataArray& samples)
{
    samples.Allocate(source.GetParmDataCount());
    for (int i = 0; i < map.m_ParmRefs.GetSize(); ++i) {
        const int nParm = map.ParmIndexOf(i);
        if (nParm < 0 || nParm >= samples.GetSize())
            continue; // a position nobody chose has no parameter to go to
        const size_t nAt = static_cast<size_t>(i);
        const double dValue = map.m_ParmRefs.GetAt(i)->ConvertValue(static_cast<double>(reading.values[nAt]));
        CTimeStampData& sample = *samples.GetAt(nParm);
        sample.SetStatus(0);
        sample.Set(context.m_SampleTime, dValue);
        if (reading.noData[nAt])
            sample.SetNoData();
        if (CParmData* pData = source.GetParmData(nParm))
            pData->AddSample(sample);
    }
}

} // namespace

BOOL OpenChannelForMappedPoll(CBaseParmSrc& source)
{
    if (source.openCommChannel())
        return TRUE;
    CProgressDisplay* pWnd = source.GetStatusWnd();
    const BOOL bCancelled = pWnd != nullptr && pWnd->CheckCancel();
    return !bCancelled && SleepWithMessages(kMappedPollRetryOpenMs) && source.openCommChannel();
}

BOOL PollNLogMapped(CBaseParmSrc& source, const CDeviceParmMap& map, CInterogateDevContext* pContext,
                    const CMappedPollTexts& texts, const std::function<BOOL(CMappedReading&)>& read)
{
    if (source.GetParmDataCount() == 0) {
        GetDebugObj().DiagLine(texts.noParameters);
        return TRUE;
    }
    if (map.m_ParmRefs.GetSize() != map.m_DevNIDs.GetSize()) {
        MappedPollDiagAndLog(texts.notInitialized);
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;
    if (!OpenChannelForMappedPoll(source)) {
        MappedPollDiagAndLog(texts.openFailed);
        return FALSE;
    }
    CMappedReading reading;
    BOOL bResult = read(reading);
    const size_t nPositions = static_cast<size_t>(map.m_DevNIDs.GetSize());
    bResult = bResult && reading.values.size() == nPositions && reading.noData.size() == nPositions;
    if (!bResult) {
        GetDebugObj().DebugMsgBox(texts.parseError);
        GetDebugObj().DiagLine(texts.parseError);
    } else {
        CTimeStampDataArray samples;
        StoreMappedReading(source, map, reading, *pContext, samples);
        // A set that cannot be stored fails the poll: the last error says
        // why.
        if (pContext->IsPollNLog())
            bResult = source.logSampleSet(pContext, samples);
    }
    source.closeCommChannel();
    return bResult;
}
