#pragma once
// The parameter library and the ISCO table the application object owns for
// its run, registered for the subsystems below the shell. Every value a
// driver stores is converted through the parameter library, so it must be
// registered and loaded before any project opens. The calculated-parameter
// library is held here too: it is loaded right after the parameter library.

#include "drivers/base/calculator/CCalcParmDB.h"
#include "model/CISCOParmDB.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

class CAppParmLibs : public CParmLibServices {
public:
    CParmDB& GetParmDB() override { return m_parmDB; }
    CISCOParmDB& GetISCOParmDB() override { return m_iscoDB; }
    CCalcParmDB& GetCalcParmDB() { return m_calcParmDB; }

private:
    CParmDB m_parmDB;
    CISCOParmDB m_iscoDB;
    CCalcParmDB m_calcParmDB;
};
