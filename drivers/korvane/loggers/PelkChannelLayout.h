#pragma once
// Where one channel's values lie in a record body of the Pelk logger. The
// record layout (comm/LoggedValueScaling.h) gives the bytes a channel takes
// and one size entry per value the logger logs for it; from firmware 8.00
// on that is one 4-byte float per parameter. Older firmware logs fewer
// values than a channel has parameters for some types: the analog, rain,
// battery, sonar, pulse and thermistor types log only their first
// parameter, a current profiler or profiling winch logs one value and a
// profile block, and a packed node string logs five-byte groups of three
// values. Here each parameter of the channel gets the size of its logged
// value, 0 for a parameter the logger does not log.

#include "platform/afx/AfxTypes.h"

#include <vector>

struct CLoggerChannelLayout;

struct CPelkChannelLayout {
    // Bytes the channel takes in the body; 0 for a type that logs nothing.
    int nBytes = 0;
    // One per parameter of the channel, in order.
    std::vector<BYTE> parmSizes;
};

CPelkChannelLayout MakePelkChannelLayout(const CLoggerChannelLayout& channel, WORD wFirmware);
