#pragma once
// The built-in communication timing records: one per device index (0..16)
// and connection type (0..41), used for every value timing.ini does not
// give.
//
// The logger (device 0) and the smart sensors (device 1) have records of
// their own for every connection type. The other device families have
// their own records only where noted below; everywhere else they use the
// logger's records, the safest known timing for each kind of link:
//   - OTT (3), direct: 2, 310, 20, 2, 150, 1510, 2048, 0;
//   - Handar (4), direct: 1, 1100, 100, 2, 50, 1510, 100, 0.

#include "comm/CCommTiming.h"

// The record of a device index and connection type; the logger's direct
// record for indexes outside the table.
CCommTiming GetDefaultCommTiming(int nDevice, int nConnType);
