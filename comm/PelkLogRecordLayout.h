#pragma once
// The layout of one logged record of a Pelk logger as its program records
// (read back with command 113) give it: the bytes of the values after the
// record's 4-byte time stamp, and the size of each value in order.

#include "platform/afx/AfxTypes.h"

#include <vector>

struct CPelkChannelList;

// The total size of the values one record logs for these program records;
// the size of each value is appended to pSizes when it is given (0 for a
// filler entry). nFirmware is the logger's firmware version word (major x
// 100 + minor), 0xFFFF when unknown. 0 for a record type of unknown size.
int CalcLogRecordLayout(const CPelkChannelList& records, std::vector<BYTE>* pSizes, WORD nFirmware = 0xFFFF);
