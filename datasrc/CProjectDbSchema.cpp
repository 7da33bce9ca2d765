#include "datasrc/CProjectDbSchema.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CODBCDBase.h"
#include "datasrc/CParmObj.h"
#include "datasrc/ODBCNames.h"
#include "datasrc/ODBCReport.h"

#include "platform/db/CDBException.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// The column types of the plain dialect, from the settings.
struct PlainTypes {
    CString integer;
    CString chars;
    CString real;
    CString dateTime;
};

PlainTypes GetPlainTypes()
{
    const CAppProfile& profile = GetAppProfile();
    return {profile.m_strIntegerDataType, profile.m_strCharDataType, profile.m_strRealDataType,
            profile.m_strDateTimeDataType};
}

constexpr DWORD kUnitItemMask = 0xFFFF;

} // namespace

CProjectDbSchema::CProjectDbSchema(CODBCDBase& db, LPCTSTR projectPath, std::span<CBaseDataSrc* const> dataSrcs)
    : m_db(db), m_strProjectTitle(ProjectTitleOf(projectPath)), m_dataSrcs(dataSrcs.begin(), dataSrcs.end())
{
}

CString CProjectDbSchema::Ident(const CString& name) const
{
    return m_db.GetDialect().Ident(name);
}

CString CProjectDbSchema::TableKey() const
{
    return m_db.GetDialect().TableKey();
}

BOOL CProjectDbSchema::SetUp()
{
    BOOL bAll = CreateDevDirTable();
    bAll &= CreateDevDescTable();
    bAll &= CreateDevNoteTable();
    bAll &= InsertDevDirRows();
    bAll &= InsertDevDescRows();
    bAll &= CreateDevDataTables();
    return bAll;
}

// ---- Statements

CString CProjectDbSchema::BuildDevDirTableSQL() const
{
    const CString table = DevDirTableName(m_strProjectTitle);
    if (m_db.GetConfig().IsQuotedIdentDB()) {
        return "CREATE TABLE " + Ident(table)
             + " (\"ID\" INTEGER,\"_DevUniqueID\" INTEGER NOT NULL PRIMARY KEY,\"_DevID\" INTEGER NOT NULL,"
               "\"_Desc\" VARCHAR2(64),\"_NumParm\" INTEGER NOT NULL,\"_Note\" VARCHAR2(255) );";
    }
    const PlainTypes t = GetPlainTypes();
    return m_db.BuildCreateTablePrefix(table) + "_DevUniqueID " + t.integer + " " + TableKey() + "," + "_DevID "
         + t.integer + "," + "_Desc " + t.chars + "(64)," + "_NumParm " + t.integer + "," + "_Note " + t.chars
         + "(255) " + ");";
}

CString CProjectDbSchema::BuildDevDescTableSQL() const
{
    const CString table = DevDescTableName(m_strProjectTitle);
    if (m_db.GetConfig().IsQuotedIdentDB()) {
        return "CREATE TABLE " + Ident(table)
             + " (\"ID\" INTEGER,\"_DevUniqueID\" INTEGER NOT NULL,\"_ParmNo\" INTEGER NOT NULL,\"_ParmNID\" INTEGER,"
               "\"_ParmName\" VARCHAR2(32),\"_ParmUnit\" INTEGER,\"_UnitName\" VARCHAR2(32),\"_ParmType\" INTEGER,"
               "\"_TypeName\" VARCHAR2(32),\"_LoRange\" REAL,\"_HiRange\" REAL,\"_Mfg\" VARCHAR2(64),"
               "\"_Model\" VARCHAR2(64),\"_Note\" VARCHAR2(255),"
               "CONSTRAINT \"_DevDesc_Pk\" PRIMARY KEY(\"_DevUniqueID\",\"_ParmNo\") );";
    }
    const PlainTypes t = GetPlainTypes();
    return m_db.BuildCreateTablePrefix(table) + "_DevUniqueID " + t.integer + "," + "_ParmNo " + t.integer + ","
         + "_ParmNID " + t.integer + "," + "_ParmName " + t.chars + "(32)," + "_ParmUnit " + t.integer + ","
         + "_UnitName " + t.chars + "(32)," + "_ParmType " + t.integer + "," + "_TypeName " + t.chars + "(32),"
         + "_LoRange " + t.real + "," + "_HiRange " + t.real + "," + "_Mfg CHAR(64)," + "_Model CHAR(64),"
         + "_Note " + t.chars + "(255)," + TableKey() + "(_DevUniqueID, _ParmNo) " + " );";
}

CString CProjectDbSchema::BuildDevNoteTableSQL() const
{
    const CString table = DevNoteTableName(m_strProjectTitle);
    const CString timeCol = Ident(TimeColName());
    if (m_db.GetConfig().IsQuotedIdentDB()) {
        return "CREATE TABLE " + Ident(table) + "(\"ID\" INTEGER," + timeCol
             + " DATE PRIMARY KEY,\"_NoteType\" INTEGER,\"_Note\" VARCHAR2(64),\"_Detail\" VARCHAR2(255) );";
    }
    const PlainTypes t = GetPlainTypes();
    return m_db.BuildCreateTablePrefix(table) + timeCol + " " + t.dateTime + " " + TableKey() + "," + "_NoteType "
         + t.integer + "," + "_Note " + t.chars + "(64)," + "_Detail " + t.chars + "(255) " + ");";
}

CString CProjectDbSchema::BuildDevDataTableSQL(const CBaseDataSrc& src, int nIndex) const
{
    const CString table = DevDataTableName(src, m_strProjectTitle);
    const CString timeCol = Ident(TimeColName());
    if (m_db.GetConfig().IsQuotedIdentDB()) {
        CString key;
        key.Format(",CONSTRAINT \"_DevData_Pk%d\" PRIMARY KEY(\"_DevUniqueID\", %s) );", nIndex, timeCol);
        return "CREATE TABLE " + Ident(table) + "(\"ID\" INTEGER,\"_DevUniqueID\" INTEGER NOT NULL," + timeCol
             + " DATE  NOT NULL" + key;
    }
    const PlainTypes t = GetPlainTypes();
    return m_db.BuildCreateTablePrefix(table) + "_DevUniqueID " + t.integer + "," + timeCol + " " + t.dateTime
         + "," + TableKey() + "(_DevUniqueID, " + timeCol + ") );";
}

CString CProjectDbSchema::BuildAddParmColumnSQL(const CBaseDataSrc& src, const CParmObj& parm) const
{
    const CString table = Ident(DevDataTableName(src, m_strProjectTitle));
    const CString column = Ident(ParmColName(parm, m_db.IsMySQLConnect()));
    const CString type = m_db.GetConfig().IsQuotedIdentDB() ? CString("REAL") : GetPlainTypes().real;
    return "ALTER TABLE " + table + " ADD " + column + " " + type + ";";
}

CString CProjectDbSchema::BuildAddNoteColumnSQL(const CBaseDataSrc& src) const
{
    const CString table = Ident(DevDataTableName(src, m_strProjectTitle));
    if (m_db.GetConfig().IsQuotedIdentDB())
        return "ALTER TABLE " + table + " ADD _Note CHAR(255);";
    return "ALTER TABLE " + table + " ADD _Note " + GetPlainTypes().chars + "(255);";
}

CBoundSQL CProjectDbSchema::BuildDevDirRowSQL(const CBaseDataSrc& src) const
{
    const CString table = Ident(DevDirTableName(m_strProjectTitle));
    CBoundSQL statement;
    statement.params.push_back(CDBParam::FromText(src.GetName()));
    if (m_db.GetConfig().IsQuotedIdentDB()) {
        statement.sql.Format("INSERT INTO %s(\"_DevUniqueID\",\"_DevID\",\"_Desc\",\"_NumParm\") VALUES(%d,%d,?,%d);",
                             table, src.GetDevUniqueID(), static_cast<int>(src.GetDevType()), src.GetParmObjCount());
    } else {
        statement.sql.Format("INSERT INTO %s(_DevUniqueID,_DevID,_Desc,_NumParm,_Note) VALUES(%d,%d,?,%d,'');", table,
                             src.GetDevUniqueID(), static_cast<int>(src.GetDevType()), src.GetParmObjCount());
    }
    return statement;
}

CBoundSQL CProjectDbSchema::BuildDevDescRowSQL(const CBaseDataSrc& src, const CParmObj& parm, int nParmNo) const
{
    const CString table = Ident(DevDescTableName(m_strProjectTitle));
    const DWORD dwNID = parm.GetDevParmNID();
    CBoundSQL statement;
    statement.params.push_back(CDBParam::FromText(parm.GetLongName()));
    statement.params.push_back(CDBParam::FromText(parm.GetLongUnit()));
    if (m_db.GetConfig().IsQuotedIdentDB()) {
        statement.sql.Format("INSERT INTO %s(\"_DevUniqueID\",\"_ParmNo\",\"_ParmNID\",\"_ParmName\",\"_ParmUnit\","
                             "\"_UnitName\",\"_ParmType\",\"_TypeName\",\"_LoRange\",\"_HiRange\")"
                             "VALUES(%d,%d,%d,?,%d,?,%d,'%s',%1.2f,%1.2f);",
                             table, src.GetDevUniqueID(), nParmNo, static_cast<int>(dwNID),
                             static_cast<int>(dwNID & kUnitItemMask), 0, "Unknown", 0.0, 0.0);
    } else {
        statement.sql.Format("INSERT INTO %s(_DevUniqueID,_ParmNo,_ParmNID,_ParmName,_ParmUnit,_UnitName,_ParmType,"
                             "_TypeName,_LoRange,_HiRange,_Mfg,_Note) VALUES(%d,%d,%d,?,%d,?,%d,'%s',%d,%d,'','');",
                             table, src.GetDevUniqueID(), nParmNo, static_cast<int>(dwNID),
                             static_cast<int>(dwNID & kUnitItemMask), 0, "Unknown", 0, 0);
    }
    return statement;
}

// ---- Steps

BOOL CProjectDbSchema::Run(const CBoundSQL& statement)
{
    try {
        m_db.ExecSQL(statement);
        return TRUE;
    } catch (CDBException* e) {
        ::LogDBException(e);
        e->Delete();
    }
    return FALSE;
}

BOOL CProjectDbSchema::CreateTable(const CString& sql, const CString& table)
{
    try {
        m_db.ExecSQL(sql);
        return TRUE;
    } catch (CDBException* e) {
        ReportODBC("ODBC: Fail creating table '%s'.", table);
        ::LogDBException(e);
        e->Delete();
    }
    return FALSE;
}

BOOL CProjectDbSchema::CreateDevDirTable()
{
    return CreateTable(BuildDevDirTableSQL(), DevDirTableName(m_strProjectTitle));
}

BOOL CProjectDbSchema::CreateDevDescTable()
{
    return CreateTable(BuildDevDescTableSQL(), DevDescTableName(m_strProjectTitle));
}

BOOL CProjectDbSchema::CreateDevNoteTable()
{
    return CreateTable(BuildDevNoteTableSQL(), DevNoteTableName(m_strProjectTitle));
}

BOOL CProjectDbSchema::InsertDevDirRows()
{
    BOOL bAll = TRUE;
    for (const CBaseDataSrc* pSrc : m_dataSrcs) {
        if (pSrc != nullptr && !pSrc->IsDeleted())
            bAll &= Run(BuildDevDirRowSQL(*pSrc));
    }
    return bAll;
}

BOOL CProjectDbSchema::InsertDevDescRows()
{
    BOOL bAll = TRUE;
    for (const CBaseDataSrc* pSrc : m_dataSrcs) {
        if (pSrc == nullptr || pSrc->IsDeleted())
            continue;
        for (int i = 0; i < pSrc->GetParmObjCount(); ++i)
            bAll &= Run(BuildDevDescRowSQL(*pSrc, *pSrc->GetParmObj(i), i));
    }
    return bAll;
}

BOOL CProjectDbSchema::CreateDevDataTables()
{
    BOOL bAll = TRUE;
    for (size_t i = 0; i < m_dataSrcs.size(); ++i) {
        const CBaseDataSrc* pSrc = m_dataSrcs[i];
        if (pSrc != nullptr && !pSrc->IsDeleted())
            bAll &= CreateDevDataTable(*pSrc, static_cast<int>(i));
    }
    return bAll;
}

BOOL CProjectDbSchema::CreateDevDataTable(const CBaseDataSrc& src, int nIndex)
{
    BOOL bAll = Run({BuildDevDataTableSQL(src, nIndex), {}});
    for (int i = 0; i < src.GetParmObjCount(); ++i)
        bAll &= Run({BuildAddParmColumnSQL(src, *src.GetParmObj(i)), {}});
    bAll &= Run({BuildAddNoteColumnSQL(src), {}});
    return bAll;
}

// ---- A data table missing before a post

CString CProjectDbSchema::ParmColumn(const CParmObj& parm) const
{
    return Ident(ParmColName(parm, m_db.IsMySQLConnect()));
}

BOOL CProjectDbSchema::QueryRuns(const CBaseDataSrc& src, const std::vector<CString>& columns) const
{
    CString list = Ident("_DevUniqueID") + "," + Ident(TimeColName());
    for (const CString& column : columns)
        list += "," + column;
    const CString sql = "SELECT " + list + " FROM " + Ident(DevDataTableName(src, m_strProjectTitle)) + " WHERE 1=0;";
    try {
        m_db.ExecuteSQL(sql);
        return TRUE;
    } catch (CDBException* e) {
        e->Delete();
    }
    return FALSE;
}

int CProjectDbSchema::IndexOf(const CBaseDataSrc& src) const
{
    for (size_t i = 0; i < m_dataSrcs.size(); ++i) {
        if (m_dataSrcs[i] == &src)
            return static_cast<int>(i);
    }
    return 0;
}

BOOL CProjectDbSchema::MakeMissingDevDataTable(const CBaseDataSrc& src)
{
    std::vector<CString> columns;
    for (int i = 0; i < src.GetParmObjCount(); ++i)
        columns.push_back(ParmColumn(*src.GetParmObj(i)));
    if (QueryRuns(src, columns))
        return TRUE;
    // A query that failed with the connection tells nothing of the table.
    if (m_db.IsConnectionDead())
        return FALSE;
    const CString table = DevDataTableName(src, m_strProjectTitle);
    if (!QueryRuns(src, {})) {
        ReportODBC("ODBC: creating data table '%s' of '%s'.", table, src.GetName());
        CreateDevDataTable(src, IndexOf(src));
    } else {
        ReportODBC("ODBC: adding the missing columns of data table '%s'.", table);
        for (int i = 0; i < src.GetParmObjCount(); ++i) {
            if (!QueryRuns(src, {columns[static_cast<size_t>(i)]}))
                Run({BuildAddParmColumnSQL(src, *src.GetParmObj(i)), {}});
        }
    }
    return QueryRuns(src, columns);
}
