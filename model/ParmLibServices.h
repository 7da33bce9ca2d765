#pragma once
// The parameter library and the ISCO table as the application object owns
// them. The application shell sits above this layer, so it registers its
// two objects at start-up; until something is registered, a process-wide
// pair stands in, empty until LoadParmLibraries fills it. An empty library
// answers every query as for a NID it does not hold.

class CParmDB;
class CISCOParmDB;

class CParmLibServices {
public:
    virtual ~CParmLibServices() = default;

    virtual CParmDB& GetParmDB() = 0;
    virtual CISCOParmDB& GetISCOParmDB() = 0;
};

// The registered objects, else the stand-in pair.
CParmLibServices& GetParmLibServices();

// Registers objects (nullptr restores the stand-in pair). The caller keeps
// ownership and unregisters them before destroying them.
void SetParmLibServices(CParmLibServices* services);

// Shortcuts for the two objects.
CParmDB& GetParmDB();
CISCOParmDB& GetISCOParmDB();

// The start-up step: loads the parameter library, then the ISCO table, and
// goes on whatever they answer (each failure has shown its message). TRUE
// when both loaded.
bool LoadParmLibraries();
