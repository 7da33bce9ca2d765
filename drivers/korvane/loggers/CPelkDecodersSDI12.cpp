// The SDI-12 decoder of an uploaded Pelk record. Besides plain SDI-12
// values it handles what some sensor kinds need: the weather sensors'
// plausibility marking, the single-value sensor that logs a marker when it
// kept no new reading, error readings, and the rain and precipitation
// counters (SDI12Counters.h).

#include "drivers/korvane/loggers/CPelkDecoders.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"
#include "drivers/korvane/loggers/PelkDecoderSteps.h"
#include "drivers/korvane/loggers/PelkValueCodes.h"
#include "drivers/korvane/loggers/SDI12Counters.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace pelkdecode;

namespace {

// The weather sensors whose values are checked for plausibility.
constexpr std::array<DWORD, 3> kWeatherSensorKinds{9, 10, 12};
// A single-value sensor that logs a marker for "no new reading".
constexpr DWORD kKeepPreviousKind = 4;

// Which values of one record of a weather sensor are plausible.
struct CChannelPlausibility {
    BOOL bChecked = FALSE;
    BOOL bAllPlausible = TRUE;
    std::vector<BOOL> plausible; // per parameter of the channel
};

BOOL IsWeatherSensor(DWORD dwKind)
{
    return std::find(kWeatherSensorKinds.begin(), kWeatherSensorKinds.end(), dwKind) != kWeatherSensorKinds.end();
}

// Reads every value the channel logs, leaving the read position and the
// flat index as they were, and checks each against its NID.
CChannelPlausibility CheckChannelValues(CPelkUploadState& state, const C420maConfig& channel, int nFirst)
{
    CChannelPlausibility result;
    result.bChecked = TRUE;
    result.plausible.assign(static_cast<size_t>(channel.GetNumParm()), TRUE);
    const int nReadPos = state.ReadPos();
    for (int j = 0; j < channel.GetNumParm(); ++j) {
        state.nParmIndex = nFirst + j;
        DWORD raw = 0;
        if (!state.ReadValue(raw))
            continue;
        if (!checkValuePlausible(FloatOfRaw(raw), channel.GetParmNIDAt(j))) {
            result.plausible[static_cast<size_t>(j)] = FALSE;
            result.bAllPlausible = FALSE;
        }
    }
    state.SetReadPos(nReadPos);
    state.nParmIndex = nFirst;
    return result;
}

BOOL KeepsPreviousValue(const CPelkUploadState& state, const C420maConfig& channel)
{
    if (channel.m_dwSDI12Kind != kKeepPreviousKind || channel.GetNumParm() != 1)
        return FALSE;
    float fValue = 0.0F;
    return state.PeekFloat(fValue) && IsSDI12KeepPreviousMarker(fValue);
}

double PreviousValueOf(CPelkParmSrc& source, int nParm)
{
    const CParmData* pData = source.GetParmData(nParm);
    return pData != nullptr ? pData->GetPrevRec().GetValue() : kNoReadingValue;
}

// The weather sensors' marking: with one implausible value of the record,
// every value of the channel is no data, or only the implausible ones when
// the sensors are marked one by one.
void MarkImplausible(CTimeStampData& sample, const CChannelPlausibility& check, int j)
{
    const CAppProfile& profile = GetAppProfile();
    if (!check.bChecked || check.bAllPlausible || !profile.m_bEnableAutoWXT520DataMarking)
        return;
    if (!profile.m_bMarkWXT520IndividualSensor || !check.plausible[static_cast<size_t>(j)])
        sample.SetNoData();
}

void ApplyCounters(C420maConfig& channel, DWORD dwNID, CTimeStampData& sample)
{
    if (IsDailyTotalCounter(channel, dwNID, sample))
        ApplyDailyTotalCounter(channel, sample);
    else if (IsIncrementCounter(channel, dwNID, sample))
        ApplyIncrementCounter(channel, sample);
}

} // namespace

BOOL decodeSDI12Channel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    const int nFirst = state.nParmIndex;
    CChannelPlausibility check;
    if (IsWeatherSensor(channel.m_dwSDI12Kind))
        check = CheckChannelValues(state, channel, nFirst);
    const BOOL bKeepPrevious = KeepsPreviousValue(state, channel);

    return ForEachLoggedParm(source, state, channel, [&](int j, DWORD raw) {
        const int nParm = state.nParmIndex;
        state.sample.SetStatus(0);
        double dValue = FloatOfRaw(raw);
        const BOOL bErrorReading = !bKeepPrevious && IsSDI12ErrorReading(dValue);
        source.ApplyLoggingWindow(state);
        dValue = ConvertAndTranslate(source, state, dValue);
        if (bKeepPrevious) {
            dValue = PreviousValueOf(source, nParm);
            GetDebugObj().DiagPrintf("%s: Set to prevval\r\n", state.recordTime.Format("%x %X").GetString());
        }
        PutTimeAndValue(state, dValue);
        state.sample.SetNew();
        MarkImplausible(state.sample, check, j);
        if (bErrorReading)
            state.sample.SetDeleted();
        source.ApplyDisabledFlag(state);
        ApplyCounters(channel, channel.GetParmNIDAt(j), state.sample);
        source.ApplyDataFlags(state);
        return source.StoreSample(state);
    });
}
