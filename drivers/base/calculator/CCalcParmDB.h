#pragma once
// The calculated-parameter library: the formula declarations of _parm.calc
// in the System folder, and the factory that binds a wanted parameter to the
// values a device delivers.
//
// Loaded once at start-up and only read afterwards. A library that did not
// load still makes the direct matches (pass-through and unit conversion).

#include "drivers/base/calculator/CCalcParmDef.h"

#include "core/CCfgFile.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

class CCalcParm;

class CCalcParmDefPtrArray : public COwnedPtrArray<CCalcParmDef> {};

class CCalcParmDB : public CCfgFile {
public:
    static constexpr const char* FileName = "_parm.calc";

    CCalcParmDB();
    ~CCalcParmDB() override;

    CCalcParmDB(const CCalcParmDB&) = delete;
    CCalcParmDB& operator=(const CCalcParmDB&) = delete;

    // Reads _parm.calc once; 1 at once when an earlier load succeeded.
    BOOL Load();
    BOOL IsLoaded() const { return m_bLoaded; }

    // A new object (owned by the caller) that yields the wanted parameter
    // from one record of the device's values, or nullptr when it cannot.
    // deviceNIDs holds one NID per value position of the records.
    CCalcParm* CreateCalcParm(DWORD dwWantedNID, const CDWordArray& deviceNIDs) const;

    const CCalcParmDefPtrArray& GetDefs() const { return m_Defs; }

private:
    BOOL LoadFile(LPCTSTR path);
    // FileVersion, ProgVersion, NumParm and the definitions; 0 at the first
    // entry that cannot be read.
    BOOL ReadDefinitions();
    // The reason of a failure: a log line, and a box while the debug switch
    // is on.
    void ReportReadFailure(const char* format);

    CCalcParmDefPtrArray m_Defs;
    BOOL m_bLoaded = FALSE;
};

// The library the application object owns. Until one is registered a
// process-wide library stands in, empty until it loads.
CCalcParmDB& GetCalcParmDB();
// Registers the application's library (nullptr restores the stand-in). The
// caller keeps ownership.
void SetCalcParmDB(CCalcParmDB* pDB);
