#pragma once
// The readings of the simulated instruments, drawn from the program's
// random-number generator (CAppRandom): a value from 0.0 to 100.0 in steps
// of 0.1, narrowed to single precision.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CBaseParmSrc;
struct CDeviceParmMap;

// One draw: draw(0, 1000) / 10 in single precision.
float DrawSimulatedReading();

// The scheduled read of a simulated source that keeps a device parameter
// map: no parameters: TRUE; a map out of step with its NID list: the text
// in the debug message box, FALSE. Otherwise one reading is drawn for
// every device position, in order (also for those nobody chose), and each
// chosen position's reading is converted to its parameter's unit, stamped
// with the time and appended to the next parameter. TRUE.
BOOL ReadSimulatedMap(CBaseParmSrc& source, const CDeviceParmMap& map, LPCTSTR notInitializedText, CTime time);
