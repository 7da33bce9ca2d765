#pragma once
// Widths and scaling of the values the maker's loggers and smart sensors log:
// each parameter is logged as a small integer whose width, offset and divisor
// follow from its NID (and, in older loggers, from the channel type).

#include "platform/afx/AfxTypes.h"

#include <vector>

struct CLoggerLogLayout;

// The invalid value ScaleWord gives for a NID it does not know.
constexpr double kInvalidScaledValue = -9999999.0;

// Logged width in bytes of one value; nChannelType -1 when there is none.
BYTE ValueSizeOfNID(DWORD nid, int nChannelType);
// Sum of the widths of a NID list (no channel type); the widths are appended
// to pSizes in list order when it is given.
int ValueSizesOfList(const std::vector<DWORD>& nids, std::vector<BYTE>* pSizes = nullptr);
// Bytes of one logged record of a Pelk logger after its 4-byte time.
int LoggerDataSize(const CLoggerLogLayout& layout, std::vector<BYTE>* pSizes = nullptr);

double ScaleWord(DWORD nid, short word, int nChannelType);
double ScaleLoggedValue(DWORD nid, DWORD raw, WORD nFirmware, int nChannelType);
double ScaleReal(DWORD nid, double value, int nChannelType);

// Degrees Celsius of a thermistor count, -5 to 50.
double ThermistorCountsToC(int nCount);
