#include "drivers/korvane/loggers/PelkDecoderSteps.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"

#include "comm/LoggedValueScaling.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"

#include <cstring>

namespace {

// Loggers log every value as a 32-bit float from this firmware on.
constexpr WORD kPelkDecoderStepsFloatFirmware = 800;
constexpr WORD kScaledDirectFirmware = 718;

} // namespace

namespace pelkdecode {

double FloatOfRaw(DWORD raw)
{
    float value = 0.0F;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

double DecodeDirectValue(DWORD dwNID, DWORD raw, WORD wFirmware)
{
    if (wFirmware < kScaledDirectFirmware || wFirmware >= kPelkDecoderStepsFloatFirmware)
        return FloatOfRaw(raw);
    return ScaleLoggedValue(dwNID, raw, wFirmware, -1);
}

DWORD ChannelNIDOf(const C420maConfig& channel, int nFirst, int nParm)
{
    return channel.GetParmNIDAt(nParm - nFirst);
}

BOOL TakeParm(CPelkParmSrc& source, CPelkUploadState& state)
{
    if (source.IsParmInUse(state.nParmIndex) && state.ValueSize(state.nParmIndex) > 0)
        return TRUE;
    CPelkParmSrc::SkipParm(state);
    return FALSE;
}

BOOL ReadParmValue(CPelkUploadState& state, DWORD& raw)
{
    if (state.ReadValue(raw))
        return TRUE;
    GetDebugObj().DiagPrintf("Value of parameter %d runs past the record at byte %d.\r\n", state.nParmIndex,
                             state.ReadPos());
    ++state.nParmIndex;
    return FALSE;
}

double ConvertAndTranslate(const CPelkParmSrc& source, const CPelkUploadState& state, double dValue)
{
    const double dConverted = source.ConvertUnit(state.nParmIndex, dValue);
    return source.TranslateValue(state, state.nParmIndex, dConverted);
}

void PutTimeAndValue(CPelkUploadState& state, double dValue)
{
    state.sample.SetTime(state.recordTime);
    state.sample.SetValue(dValue);
}

BOOL StoreNew(CPelkParmSrc& source, CPelkUploadState& state)
{
    state.sample.SetNew();
    return source.StoreSample(state);
}

BOOL StoreDirectValue(CPelkParmSrc& source, CPelkUploadState& state, double dRaw, const double* pReplacement)
{
    state.sample.SetStatus(0);
    state.sample.SetValue(dRaw);
    source.ApplyDataFlags(state);
    source.ApplyLoggingWindow(state);
    double dValue = ConvertAndTranslate(source, state, dRaw);
    if (pReplacement != nullptr)
        dValue = *pReplacement;
    source.ApplyDisabledFlag(state);
    PutTimeAndValue(state, dValue);
    return StoreNew(source, state);
}

} // namespace pelkdecode
