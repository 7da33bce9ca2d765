#include "drivers/instruments/sondes/CParmLibSondeLookup.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

DWORD CParmLibSondeLookup::FindParmIndex(DWORD dwParmID)
{
    return GetParmDB().FindParmIndex(dwParmID);
}
