#pragma once
// Steps the channel decoders of an uploaded Pelk record share: which
// parameters of a channel get a sample, reading a logged value, the
// conversions of a decoded value and the tail that stores it.

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"

#include "platform/afx/AfxTypes.h"

class CPelkParmSrc;

namespace pelkdecode {

// The raw bits of a logged value as an IEEE single.
double FloatOfRaw(DWORD raw);

// A direct channel's logged value: the float, or the table decode of the
// NID in the firmware versions (7.18 to 7.99) that log it scaled.
double DecodeDirectValue(DWORD dwNID, DWORD raw, WORD wFirmware);

// The NID the logger logs flat parameter nParm under: entry nParm - nFirst
// of the channel's NID list (0 outside it).
DWORD ChannelNIDOf(const C420maConfig& channel, int nFirst, int nParm);

// Whether the state's current parameter is decoded: its reference is in
// use (unit id not 0) and the logger logs a value for it. A parameter that
// is not gets no sample: the read position moves past its logged value,
// if any, and the flat index to the next parameter.
BOOL TakeParm(CPelkParmSrc& source, CPelkUploadState& state);

// Reads the current parameter's logged value. A value the record body
// cannot hold (a body shorter than its layout) is reported, and the
// parameter is passed over as one not logged.
BOOL ReadParmValue(CPelkUploadState& state, DWORD& raw);

// The walk every channel decoder makes over its channel's parameters: for
// each parameter the logger logs a value of (TakeParm, ReadParmValue),
// body(j, raw) decodes and stores it and says whether it was stored. The
// flat index ends past the channel. FALSE when a value was not stored.
template <typename Body>
BOOL ForEachLoggedParm(CPelkParmSrc& source, CPelkUploadState& state, const C420maConfig& channel, Body body)
{
    const int nFirst = state.nParmIndex;
    BOOL bResult = TRUE;
    for (int j = 0; j < channel.GetNumParm(); ++j) {
        state.nParmIndex = nFirst + j;
        DWORD raw = 0;
        if (!TakeParm(source, state) || !ReadParmValue(state, raw))
            continue;
        if (!body(j, raw))
            bResult = FALSE;
    }
    state.nParmIndex = nFirst + channel.GetNumParm();
    return bResult;
}

// The parameter reference's unit conversion, then the parameter's data
// translation.
double ConvertAndTranslate(const CPelkParmSrc& source, const CPelkUploadState& state, double dValue);

// The sample's record time and value; a not-valid mark set before stays.
void PutTimeAndValue(CPelkUploadState& state, double dValue);

// Stores a value the direct way: the data flags applied to the raw value
// first, then the logging window, the unit conversion and the data
// translation (the replacement, when given, is stored in place of the
// converted value), the disabled flag, the record time and the new flag.
// FALSE when the append failed.
BOOL StoreDirectValue(CPelkParmSrc& source, CPelkUploadState& state, double dRaw, const double* pReplacement);

// Appends the finished sample and moves on to the next parameter; FALSE
// when the append failed (the source's last error is then 17).
BOOL StoreNew(CPelkParmSrc& source, CPelkUploadState& state);

} // namespace pelkdecode
