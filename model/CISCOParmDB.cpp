#include "model/CISCOParmDB.h"

#include "core/CoreStrings.h"
#include "core/ProgramPaths.h"
#include "model/CParmNID.h"
#include "model/ParmStrings.h"

#include <memory>

template <class... Args>
void CISCOParmDB::ReportReadFailure(const char* format, const Args&... args)
{
    CString message;
    message.Format(format, GetPathName().GetString(), static_cast<int>(GetLineCount()), args...);
    ReportParmReadFailure(message);
}

CISCOParmDB::CISCOParmDB() : CCfgFile()
{
}

CISCOParmDB::~CISCOParmDB()
{
    DeleteAll();
}

void CISCOParmDB::DeleteAll()
{
    m_Parms.DeleteAll();
}

const CISCOParmRec* CISCOParmDB::GetAt(int i) const
{
    if (i < 0 || i >= m_Parms.GetSize())
        return nullptr;
    return m_Parms[i];
}

BOOL CISCOParmDB::Load()
{
    if (m_bLoaded)
        return TRUE;
    SetFileName(MakeShippedProgramPath(FileName, PATH_SYSTEM));
    if (!OpenFile(OpenRead)) {
        ShowParmFileMessage(IDS_UNABLE_TO_OPEN_FILE, GetPathName());
        return FALSE;
    }
    // A reload starts from an empty table, so a record of an earlier failed
    // read cannot shadow the file's own.
    DeleteAll();
    m_bLoaded = ReadFile();
    Close();
    if (!m_bLoaded)
        ShowParmFileMessage(IDS_ERROR_READING_FILE, GetPathName());
    return m_bLoaded;
}

BOOL CISCOParmDB::ReadFile()
{
    LONG nCount = 0;
    if (!ReadParmListHead(*this, nCount))
        return FALSE;
    for (int i = 0; i < nCount; ++i) {
        if (!ReadRecord(i))
            return FALSE;
    }
    return TRUE;
}

BOOL CISCOParmDB::ReadRecord(int nPosition)
{
    CString key;
    key.Format("Parm%d", nPosition);
    auto pRec = std::make_unique<CISCOParmRec>();
    if (!ReadStringVar(pRec->m_strName, key)) {
        ReportReadFailure("File '%s', line '%d'\nFail creating parm '%d'", nPosition);
        return FALSE;
    }
    LONG nGroup = 0;
    LONG nUnit = 0;
    const char* pos = ParseInt(nGroup, GetReadCursor());
    if (pos != nullptr)
        pos = ParseInt(nUnit, pos);
    if (pos == nullptr) {
        ReportReadFailure("File '%s', line '%d', var '%s=n'\nExpecting numeric", key.GetString());
        return FALSE;
    }
    pRec->m_dwNID = MakeParmNID(nGroup, nUnit);
    m_Parms.Add(pRec.release());
    return TRUE;
}

DWORD CISCOParmDB::FindNID(LPCTSTR lpszName) const
{
    if (lpszName == nullptr)
        return NoNID;
    for (int i = 0; i < m_Parms.GetSize(); ++i) {
        const CISCOParmRec* pRec = m_Parms[i];
        if (pRec != nullptr && pRec->m_strName == lpszName)
            return pRec->m_dwNID;
    }
    return NoNID;
}
