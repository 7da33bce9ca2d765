#pragma once
// The device catalogue, the device library and the 4-20 mA catalogue the
// application object owns for its run, registered for the subsystems
// below the shell.

#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"

class CAppDevLibs : public CDevLibServices {
public:
    CKiv_DevLib* GetDevLib() override { return &m_devLib; }
    CDevLibDB& GetDevLibDB() override { return m_devLibDB; }
    C420maDevLibDB& Get420maDevLibDB() override { return m_420maDB; }

private:
    CKiv_DevLib m_devLib;
    CDevLibDB m_devLibDB;
    C420maDevLibDB m_420maDB;
};
