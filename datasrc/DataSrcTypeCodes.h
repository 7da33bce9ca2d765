#pragma once
// The type codes under which the project file stores its data sources: a
// code (1 to 49) before each data source's record. Codes of simulator
// classes belong to projects made in simulation mode, which open only in
// that mode, and the others only outside it.

#include "platform/afx/AfxTypes.h"

class CBaseDataSrc;

// The code of the first class in the file's test order of which the data
// source is an instance (derived classes included, simulators before the
// real class they derive from); 0 when it is of none.
int GetDataSrcTypeCode(const CBaseDataSrc& dataSrc);

// A new data source of the code's class, which the caller owns, and the
// code's default device type id in *pDefaultDevType (left as it is when no
// object is made). Null for a code that names no class. A code that does
// not fit the mode (a real device in simulation mode, a simulator outside
// it, the old simulator code 14 in either) is told to the user and raises
// CArchiveException with cause kBadDataSourceCause, which ends the
// project's load.
CBaseDataSrc* NewDataSrcOfTypeCode(int nCode, DWORD* pDefaultDevType, BOOL bSimulationMode);

// The archive cause of a data source the project file cannot hold.
constexpr int kBadDataSourceCause = 30;
