// Stand-in channel decoders until the per-type decoders take their place:
// every one reads each parameter's value as a float of the record layout's
// size and stores it through the shared steps, so that the record loop,
// the derived parameters and the outputs can be exercised on records of
// firmware 800 and later.

#include "drivers/korvane/CPelkDecoders.h"

#include "drivers/korvane/C420maConfig.h"
#include "drivers/korvane/CPelkParmSrc.h"
#include "drivers/korvane/CPelkUploadState.h"

#include <cstring>

namespace {

BOOL StoreEachValue(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    BOOL bResult = TRUE;
    for (int i = 0; i < channel.GetNumParm(); ++i) {
        const int nParm = state.nParmIndex;
        if (!source.IsParmInUse(nParm)) {
            CPelkParmSrc::SkipParm(state);
            continue;
        }
        DWORD raw = 0;
        state.ReadValue(raw);
        float fValue = 0.0F;
        std::memcpy(&fValue, &raw, sizeof fValue);
        state.sample.SetStatus(0);
        source.ApplyLoggingWindow(state);
        double dValue = source.ConvertUnit(nParm, fValue);
        dValue = source.TranslateValue(state, nParm, dValue);
        state.sample.SetValue(dValue);
        source.ApplyDisabledFlag(state);
        source.FinishSample(state);
        if (!source.StoreSample(state))
            bResult = FALSE;
    }
    return bResult;
}

} // namespace

BOOL decodeDefaultChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL decodeSDI12Channel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL decodeSerialProfileChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL decodeDirectChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL decodeDOChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL decodeWaveChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL decodeStringChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL decodePackedNodeChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return StoreEachValue(source, state, channel);
}

BOOL checkValuePlausible(CTimeStampData& /*sample*/, double /*dValue*/, DWORD /*dwNID*/)
{
    return TRUE;
}

void processWaveBurst(CPelkParmSrc& /*source*/, CPelkUploadState& /*state*/, CTime /*recordTime*/,
                      double& dResult1, double& dResult2)
{
    dResult1 = dResult2 = -3.0;
}

void readWaveRawData(LPCTSTR /*path*/, const std::function<double(double)>& /*translate*/, CTime& /*burstTime*/,
                     double& dResult1, double& dResult2)
{
    dResult1 = dResult2 = -5.0;
}
