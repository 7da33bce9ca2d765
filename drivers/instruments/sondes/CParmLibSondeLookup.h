#pragma once
// The sonde link's parameter-code lookup over the program's parameter
// library: a sonde's parameter code is a ParmID of the library.

#include "comm/CCommSonde.h"

class CParmLibSondeLookup : public CSondeParmLookup {
public:
    DWORD FindParmIndex(DWORD dwParmID) override;
};
