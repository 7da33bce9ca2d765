#pragma once
// The ISCO parameter table: maps the text mnemonics with which ISCO samplers
// and flow loggers name their data items to the parameter NIDs under which
// the program stores them. Read once at start-up from _parm.isc in the
// System folder, right after the parameter library.

#include "core/CCfgFile.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CISCOParmRec {
public:
    CString m_strName; // the mnemonic as written in the file
    DWORD m_dwNID = 0;
};

class CISCOParmDB : public CCfgFile {
public:
    static constexpr const char* FileName = "_parm.isc";
    static constexpr DWORD NoNID = 0xFFFFFFFF;

    CISCOParmDB();
    ~CISCOParmDB() override;

    CISCOParmDB(const CISCOParmDB&) = delete;
    CISCOParmDB& operator=(const CISCOParmDB&) = delete;

    // Reads the file once; a second call after a complete read returns TRUE
    // without reading again. Failures show their message.
    BOOL Load();

    // The NID of the first record whose mnemonic equals the text exactly
    // (case-sensitive), or NoNID (also for every text when nothing loaded).
    DWORD FindNID(LPCTSTR lpszName) const;

    void DeleteAll();

    BOOL IsLoaded() const { return m_bLoaded; }
    int GetCount() const { return static_cast<int>(m_Parms.GetSize()); }
    const CISCOParmRec* GetAt(int i) const;

private:
    BOOL ReadFile();
    BOOL ReadRecord(int nPosition);

    template <class... Args>
    void ReportReadFailure(const char* format, const Args&... args);

    COwnedPtrArray<CISCOParmRec> m_Parms;
    BOOL m_bLoaded = FALSE;
};
