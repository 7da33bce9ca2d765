// The decoders of the analog and serial channel types of an uploaded Pelk
// record: the default decoder (analog inputs, rain, battery, sonar, pulse
// count, thermistors, ...), the direct decoder (Modbus, NMEA, slave-logger
// and two-input channels), the dissolved-oxygen decoder and the serial profile decoder.
// The SDI-12, string, packed node and wave decoders have files of their
// own.

#include "drivers/korvane/loggers/CPelkDecoders.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"
#include "drivers/korvane/loggers/PelkDecoderSteps.h"
#include "drivers/korvane/loggers/PelkValueCodes.h"
#include "drivers/korvane/loggers/ProfileBlockFile.h"

#include "comm/LoggedValueScaling.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"

using namespace pelkdecode;

namespace {

// Loggers log every value as a 32-bit float from this firmware on.
constexpr WORD kFloatFirmware = 800;

constexpr int kRainChannelType = 6;
// A rain NID of this unit item is the unit the logger counts in.
constexpr int kLoggedRainItem = 2;

// The default decoder's table decode. Older firmware logs a rain gauge in
// the rain group's item 2 whatever unit the channel asks for: the value is
// scaled as that item and then converted to the channel's.
double DecodeDefaultValue(DWORD dwNID, DWORD raw, WORD wFirmware, int nChannelType)
{
    if (wFirmware >= kFloatFirmware || nChannelType != kRainChannelType ||
        GetNIDItemIndex(dwNID) == kLoggedRainItem)
        return ScaleLoggedValue(dwNID, raw, wFirmware, nChannelType);
    const DWORD dwLoggedNID = MakeParmNID(GetNIDGroupIndex(dwNID), kLoggedRainItem);
    const double dValue = ScaleLoggedValue(dwLoggedNID, raw, wFirmware, nChannelType);
    if (IsLoggerErrorValue(dValue))
        return dValue;
    return GetParmDB().ConvertParmValue(dwNID, dwLoggedNID, dValue);
}

// The logger's error value is no data; from firmware 8.00 a reading the
// logger did not take is not valid.
void MarkLoggedSpecialValue(CTimeStampData& sample, double dValue, WORD wFirmware)
{
    if (IsLoggerErrorValue(dValue))
        sample.SetNoData();
    else if (wFirmware >= kFloatFirmware && IsLoggerNotValidValue(dValue))
        sample.SetInvalid();
}

// The default decoder's conversions of a good value, in order.
double ConvertDefaultValue(const CPelkParmSrc& source, const CPelkUploadState& state, const C420maConfig& channel,
                           double dValue)
{
    dValue = channel.ClampToRange(dValue);
    dValue = channel.ApplyLevelToFlow(dValue);
    dValue = ConvertAndTranslate(source, state, dValue);
    return dValue + channel.m_dExtraValue;
}

// The id of the parameter reference of flat parameter nParm, used as the
// NID of its logged value; 0 without a reference.
DWORD ReferenceIDOf(CPelkParmSrc& source, int nParm)
{
    CKVParmPtrArray& refs = source.GetParmRefs();
    if (nParm < 0 || nParm >= refs.GetSize())
        return 0;
    return static_cast<DWORD>(refs.GetAt(nParm)->GetID());
}

// The bytes the channel's parameters after the current one log.
int LaterValueBytes(const CPelkUploadState& state, int nFirst, int nParms)
{
    int nBytes = 0;
    for (int nParm = state.nParmIndex; nParm < nFirst + nParms; ++nParm)
        nBytes += state.ValueSize(nParm);
    return nBytes;
}

// The profile block that follows a profiler's or winch's value: saved to
// the device's profile file, and the read position moved past it so that
// nothing after it reads block bytes as values. The block lies in the
// bytes the record layout gives the channel beyond its logged values; one
// longer than those is not in the record.
void TakeProfileBlock(CPelkParmSrc& source, CPelkUploadState& state, DWORD dwKind, double dLength, int nLaterBytes)
{
    // A length that is no number announces no block either.
    if (!(dLength > 0.0)) {
        ReportNoProfileBlock(dwKind);
        return;
    }
    const int nRoom = state.nChannelEnd - state.ReadPos() - nLaterBytes;
    if (nRoom <= 0 || !(dLength <= nRoom)) {
        GetDebugObj().DiagPrintf("Profile block of %.0f bytes runs past the record (%d bytes left).  Not saved.\r\n",
                                 dLength, nRoom > 0 ? nRoom : 0);
        return;
    }
    const int nLength = static_cast<int>(dLength);
    SaveProfileBlock(dwKind, state.context.m_pszProject, source.GetDeviceID(), state.recordTime,
                     state.Body() + state.ReadPos(), nLength);
    state.SetReadPos(state.ReadPos() + nLength);
}

} // namespace

BOOL decodeDefaultChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    const int nFirst = state.nParmIndex;
    return ForEachLoggedParm(source, state, channel, [&](int /*j*/, DWORD raw) {
        state.sample.SetStatus(0);
        const DWORD dwNID = ChannelNIDOf(channel, nFirst, state.nParmIndex);
        const double dDecoded = DecodeDefaultValue(dwNID, raw, state.wFirmware, channel.m_nType);
        MarkLoggedSpecialValue(state.sample, dDecoded, state.wFirmware);
        source.ApplyLoggingWindow(state);
        double dValue = dDecoded;
        if (state.sample.GetStatus() == 0)
            dValue = ConvertDefaultValue(source, state, channel, dDecoded);
        source.ApplyDisabledFlag(state);
        PutTimeAndValue(state, dValue);
        source.ApplyDataFlags(state);
        return StoreNew(source, state);
    });
}

BOOL decodeDirectChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    const int nFirst = state.nParmIndex;
    return ForEachLoggedParm(source, state, channel, [&](int /*j*/, DWORD raw) {
        const DWORD dwNID = ChannelNIDOf(channel, nFirst, state.nParmIndex);
        return StoreDirectValue(source, state, DecodeDirectValue(dwNID, raw, state.wFirmware), nullptr);
    });
}

BOOL decodeDOChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    return ForEachLoggedParm(source, state, channel, [&](int /*j*/, DWORD raw) {
        state.sample.SetStatus(0);
        const DWORD dwNID = ReferenceIDOf(source, state.nParmIndex);
        double dValue = ScaleLoggedValue(dwNID, raw, state.wFirmware, channel.m_nType);
        source.ApplyLoggingWindow(state);
        dValue = ConvertAndTranslate(source, state, dValue);
        source.ApplyDisabledFlag(state);
        PutTimeAndValue(state, dValue);
        source.ApplyDataFlags(state);
        return StoreNew(source, state);
    });
}

BOOL decodeSerialProfileChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    // Kind 26 logs a scaled value rather than a float.
    constexpr DWORD kScaledKind = 26;
    const int nFirst = state.nParmIndex;
    const DWORD dwKind = channel.m_dwSDI12Kind;
    return ForEachLoggedParm(source, state, channel, [&](int /*j*/, DWORD raw) {
        state.sample.SetStatus(0);
        const DWORD dwNID = ChannelNIDOf(channel, nFirst, state.nParmIndex);
        double dValue = dwKind == kScaledKind ? ScaleLoggedValue(dwNID, raw, state.wFirmware, -1) : FloatOfRaw(raw);
        source.ApplyLoggingWindow(state);
        dValue = ConvertAndTranslate(source, state, dValue);
        source.ApplyDisabledFlag(state);
        PutTimeAndValue(state, dValue);
        source.ApplyDataFlags(state);
        if (!StoreNew(source, state))
            return FALSE;
        if (IsProfileBlockKind(dwKind))
            TakeProfileBlock(source, state, dwKind, dValue, LaterValueBytes(state, nFirst, channel.GetNumParm()));
        return TRUE;
    });
}
