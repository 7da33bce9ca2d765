#include "drivers/instruments/base/SimulatedReadings.h"

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CAppRandom.h"
#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"

#include <vector>

float DrawSimulatedReading()
{
    return static_cast<float>(GetAppRandom().Draw(0, 1000) / 10.0);
}

BOOL ReadSimulatedMap(CBaseParmSrc& source, const CDeviceParmMap& map, LPCTSTR notInitializedText, CTime time)
{
    if (source.GetParmDataCount() == 0)
        return TRUE;
    if (!map.IsPairingComplete()) {
        GetDebugObj().DebugMsgBoxText(notInitializedText);
        return FALSE;
    }
    // Every position draws, chosen or not, so that a project's choice
    // does not change the sequence of the others' readings.
    std::vector<float> raw(static_cast<size_t>(map.m_ParmRefs.GetSize()));
    for (float& value : raw)
        value = DrawSimulatedReading();
    int nParm = 0;
    for (int j = 0; j < map.m_ParmRefs.GetSize(); ++j) {
        if (!map.IsEntryInUse(j))
            continue;
        CTimeStampData sample;
        map.MakeEntrySample(j, raw[static_cast<size_t>(j)], time, sample);
        if (CParmData* pData = source.GetParmData(nParm))
            pData->AppendSample(sample, TRUE);
        ++nParm;
    }
    return TRUE;
}
