#pragma once
// The parameter and unit library: every quantity the program measures (a
// group) with the units it can be shown in, the 16-bit ParmID of each
// parameter-unit pair, the scope lists the pickers offer, and the
// conversions between the units of one group.
//
// Loaded once at start-up from three files in the System folder beside the
// program (_parm.yid, _parm.nid, _parm.cfg) and only read afterwards, so
// readers on any thread need no lock. A failed load leaves the library
// empty, and every query then answers as for a NID it does not hold.

#include "core/CCfgFile.h"
#include "core/CMyArrays.h"
#include "model/CParmNID.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// One entry of the ParmID table; only its position is used after loading.
class CParmIDRec {
public:
    static constexpr int TextCount = 6;

    int m_nID = 0;
    int m_nNumDP = 2;
    CString m_Texts[TextCount];
};

class CParmIDRecPtrArray : public COwnedPtrArray<CParmIDRec> {
};

class CWordArrayPtrArray : public COwnedPtrArray<CWordArray> {
};

// Final: its line readers take bytes from the plain file's read-ahead.
class CParmDB final : public CCfgFile {
public:
    static constexpr const char* YIDFileName = "_parm.yid";
    static constexpr const char* NIDFileName = "_parm.nid";
    static constexpr const char* CfgFileName = "_parm.cfg";

    // The binary parameter library for the logger holds fewer records than
    // this; a larger library is refused.
    static constexpr int MaxBinRecords = 5000;
    static constexpr int BinRecordSize = 72;
    static constexpr int BinGroupNameSize = 48;
    static constexpr int BinUnitNameSize = 16;

    CParmDB();
    ~CParmDB() override;

    CParmDB(const CParmDB&) = delete;
    CParmDB& operator=(const CParmDB&) = delete;

    // Loading. Load reads the three files and builds the equivalence lists;
    // on any failure the library is emptied again and the result is FALSE.
    BOOL Load();
    void Reset();
    BOOL LoadYIDFile();
    BOOL LoadNIDFile();
    BOOL LoadCfgFile();
    BOOL BuildEquivLists();

    // Queries. A NID the library does not hold gives an empty text, 0, -1
    // or FALSE.
    const CParmNID* LookupGroup(DWORD dwNID) const;
    BOOL IsValidNID(DWORD dwNID) const;
    CString GetNIDGroupName(DWORD dwNID) const;
    CString GetGroupName(int nGroup) const;
    CString GetShortGroupName(DWORD dwNID) const;
    CString GetNIDItemName(DWORD dwNID) const;
    CString GetShortUnitName(DWORD dwNID) const;
    CString GetNIDLabel(DWORD dwNID) const;
    int GetPrecision(DWORD dwNID) const;
    int GetNIDUnitCount(DWORD dwNID) const;
    int GetGroupItemCount(int nGroup) const;
    int IsCalibratable(DWORD dwNID) const;
    WORD GetParmID(DWORD dwNID) const;
    int GetParmIDs(CWordArray& parmIDs, const CDWordArray& nids) const;

    // The NID of the first unit (groups in order, then units in order) whose
    // ParmID is the low 16 bits of the argument, or 0xFFFFFFFF. Answered
    // from an index built at load time; FindParmIndexByScan is the scan the
    // index stands in for, and answers the same.
    DWORD FindParmIndex(DWORD dwParmID) const;
    DWORD FindParmIndexByScan(DWORD dwParmID) const;

    int GetGroupIDList(CWordArray& groups) const;
    int GetDorevorGroupIDList(CWordArray& groups) const;
    int GetBivioGroupIDList(CWordArray& groups) const;
    int GetScopeNIDs(CDWordArray& nids) const;

    // The value converted from the source NID's unit into the target NID's
    // unit (the target's unit index taken inside the source's group); 0.0
    // when the source NID is absent.
    double ConvertParmValue(DWORD dwTargetNID, DWORD dwSourceNID, double x) const;

    // TRUE when both groups stand in one of the fixed equivalence lists.
    BOOL IsEquivalentGroup(int nGroupA, int nGroupB) const;

    // Export files for other systems. Each returns TRUE only when the whole
    // file was written; every failure has been shown to the user.
    BOOL WriteUnitConvFile(LPCTSTR lpszPath) const;
    BOOL WriteParmTabFile(LPCTSTR lpszPath) const;
    BOOL WriteParmLibBinFile(LPCTSTR lpszPath) const;
    CString GetConvText(int nGroup, int j, int k) const;

    // The loaded contents.
    int GetGroupCount() const { return m_Groups.GetSize(); }
    const CParmNID* GetGroup(int nGroup) const;
    int GetParmIDTableSize() const { return m_ParmIDTable.GetSize(); }
    const CParmIDRec* GetParmIDRec(int nID) const;
    const CMyWordArray& GetParmIDScope() const { return m_ParmIDScope; }
    const CMyWordArray& GetGroupIDScope() const { return m_GroupIDScope; }
    const CMyWordArray& GetAllGroupIDScope() const { return m_AllGroupIDScope; }
    const CMyWordArray& GetDorevorGroupIDScope() const { return m_DorevorGroupIDScope; }
    const CMyWordArray& GetBivioGroupIDScope() const { return m_BivioGroupIDScope; }
    const CWordArrayPtrArray& GetEquivGroupLists() const { return m_EquivGroupLists; }

private:
    using Reader = BOOL (CParmDB::*)();
    BOOL LoadSystemFile(LPCTSTR lpszName, Reader reader);
    BOOL ReadYIDFile();
    BOOL ReadNIDFile();
    BOOL ReadCfgFile();

    CParmIDRec* ReadParmIDLine(int nPosition);
    CParmNID* ReadGroup(int nGroup);
    BOOL ReadGroupCoefficients(CParmNID& group);
    BOOL ReadScope(CMyWordArray& scope, LPCTSTR lpszName, int nLimit);
    void ReadOptionalScope(CMyWordArray& scope, LPCTSTR lpszName, int nLimit);
    BOOL NextLineHasKey(LPCTSTR lpszName);

    // Reports why a read failed: one log line, and a message box while the
    // debug switch is on. The path and the line number come first.
    template <class... Args>
    void ReportReadFailure(const char* format, const Args&... args);

    void BuildParmIDIndex();

    CParmIDRecPtrArray m_ParmIDTable;
    CMyWordArray m_ParmIDScope;
    CParmNIDPtrArray m_Groups;
    CMyWordArray m_GroupIDScope;
    CMyWordArray m_AllGroupIDScope;
    CMyWordArray m_DorevorGroupIDScope;
    CMyWordArray m_BivioGroupIDScope;
    CWordArrayPtrArray m_EquivGroupLists;

    // ParmID -> first NID carrying it; empty until a load succeeds.
    std::vector<DWORD> m_ParmIDIndex;
};
