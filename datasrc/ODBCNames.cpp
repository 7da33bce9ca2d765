#include "datasrc/ODBCNames.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"

#include "core/ProgramPaths.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

bool IsAsciiAlnum(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// "_name_unit", or "_name" without a unit, with every character that is
// not an ASCII letter or digit made "_".
CString NameUnitColumn(const CString& name, const CString& unit)
{
    CString column = "_" + name;
    if (!unit.IsEmpty())
        column += "_" + unit;
    for (int i = 0; i < column.GetLength(); ++i) {
        if (!IsAsciiAlnum(column[i]))
            column.SetAt(i, '_');
    }
    return column;
}

CString UncutParmColName(const CParmObj& parm, BOOL bMySQLConnect)
{
    if (parm.IsCustomColumn() && !parm.GetCustomColumnName().IsEmpty())
        return parm.GetCustomColumnName();
    const CAppProfile& profile = GetAppProfile();
    if (profile.m_bUseParmNIDForColName) {
        CString column;
        column.Format("P_0x%08X_%03d", parm.GetDevParmNID(), parm.GetListIndex());
        return column;
    }
    if (bMySQLConnect || profile.m_bForcePrintable)
        return NameUnitColumn(parm.GetPrintableName(), parm.GetPrintableUnit());
    return NameUnitColumn(parm.GetLongName(), parm.GetLongUnit());
}

} // namespace

CString ProjectTitleOf(LPCTSTR projectPath)
{
    return ExtractFileTitle(projectPath);
}

CString TableNamePrefix(LPCTSTR projectTitle)
{
    const CAppProfile& profile = GetAppProfile();
    if (!profile.m_bAddTableNamePrefix)
        return CString();
    return profile.m_strTableNamePrefix.IsEmpty() ? CString(projectTitle) : profile.m_strTableNamePrefix;
}

CString ProjectTableName(LPCTSTR projectTitle, LPCTSTR baseName)
{
    return TableNamePrefix(projectTitle) + baseName;
}

CString DevDirTableName(LPCTSTR projectTitle)
{
    return ProjectTableName(projectTitle, "_DevDir");
}

CString DevDescTableName(LPCTSTR projectTitle)
{
    return ProjectTableName(projectTitle, "_DevDesc");
}

CString DevNoteTableName(LPCTSTR projectTitle)
{
    return ProjectTableName(projectTitle, "_DevNote");
}

CString DevDataTableName(const CBaseDataSrc& src, LPCTSTR projectTitle)
{
    if (src.IsCustomTable() && !src.GetCustomTableName().IsEmpty())
        return src.GetCustomTableName();
    CString name;
    name.Format("%s_DevData_%d", TableNamePrefix(projectTitle), src.GetDevUniqueID());
    return name;
}

CString TimeColName()
{
    return GetAppProfile().m_strTimeColName;
}

CString ParmColName(const CParmObj& parm, BOOL bMySQLConnect)
{
    return UncutParmColName(parm, bMySQLConnect).Left(CParmObj::MaxColumnNameLength);
}
