#pragma once
// The wave calculation test of the Advanced menu: runs the logger driver's
// raw wave analysis over every .csv file of a chosen folder and writes one
// line of results per file to "_wavetestoutput.csv" in the program's
// temporary folder, so that the analysis can be checked against known
// bursts without a logger.

#include "platform/afx/AfxTypes.h"

class CWnd;

// The name of the results file in the temporary folder.
constexpr const char* kWaveTestOutputName = "_wavetestoutput.csv";

// Asks for the folder and processes it. FALSE when nothing was processed
// (cancelled, a missing folder or file, no .csv file, the results file not
// writable); the user has been told what needs telling.
BOOL RunWaveCalculationTest(CWnd* pParent);
