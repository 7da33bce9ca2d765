#pragma once
// The decoders of one channel of an uploaded Pelk record, chosen by the
// channel's type. Each takes the channel's values from the record body at
// the state's read position, turns each into the state's current sample of
// the parameter at the state's flat index, and stores it through the
// shared steps of CPelkParmSrc (logging window, conversions, disabled and
// data flags, StoreSample). A decoder returns 1, or 0 when a sample could
// not be appended (the source's last error is then 17).
//
// Channel types and decoders:
//   3, 20                    string decoder (KS230 and Z-Node strings)
//   8                        SDI-12 decoder
//   11                       serial profile decoder
//   12, 17, 21, 22, 25, 26   direct decoder
//   14                       DO decoder
//   23, 24                   wave decoder
//   27                       packed node decoder
//   4, above 27              none: the record cannot be read on
//   every other type         default decoder

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <functional>

class C420maConfig;
class CPelkParmSrc;
class CPelkUploadState;

using PelkChannelDecoder = BOOL (*)(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);

// The decoder of a channel type; null for type 4 and every type above 27.
PelkChannelDecoder PelkDecoderOfType(int nChannelType);

BOOL decodeDefaultChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);
BOOL decodeSDI12Channel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);
BOOL decodeSerialProfileChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);
BOOL decodeDirectChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);
BOOL decodeDOChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);
BOOL decodeWaveChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);
BOOL decodeStringChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);
BOOL decodePackedNodeChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel);

// The special values and plausibility limits the decoders test values
// against are in PelkValueCodes.h (checkValuePlausible among them).

// The two wave results of the burst logged at the record time, for the
// current parameter: its temporary wave file copied into the parameter's
// raw wave folder and read there. A failure gives both results its
// negative code.
void processWaveBurst(CPelkParmSrc& source, CPelkUploadState& state, CTime recordTime, double& dResult1,
                      double& dResult2);

// A raw wave data file (WaveRawData.h): its burst time and the two wave
// results of its samples, each sample line passed through translate when
// one is given. A failure gives both results its negative code (-5 to
// -13) and writes its message, if it has one, to the diagnostic output.
void readWaveRawData(LPCTSTR path, const std::function<double(double)>& translate, CTime& burstTime,
                     double& dResult1, double& dResult2);
