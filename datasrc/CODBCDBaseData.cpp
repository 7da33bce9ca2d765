// Sample and note rows: the statements that write them, the test for an
// existing sample row, the repost of stored samples, and the posting of
// what the data files hold past the database's newest row.

#include "datasrc/CODBCDBase.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "datasrc/ODBCNames.h"
#include "datasrc/ODBCReport.h"

#include "core/CBaseFile.h"
#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"
#include "platform/db/CRecordset.h"

#include <ctime>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

// What a sample without data is written as.
constexpr double kNoDataValue = -9999999.0;

CString ValueText(const CParmObj& parm, const CTimeStampData& sample)
{
    CString text;
    text.Format("%1.*f", parm.GetPrecision(), sample.IsNoData() ? kNoDataValue : sample.GetValue());
    return text;
}

CString BlankWhenEmpty(const CString& text)
{
    return text.IsEmpty() ? CString(" ") : text;
}

// The first second of the local month that holds time.
CTime MonthStart(CTime time)
{
    return CTime(time.GetYear(), time.GetMonth(), 1, 0, 0, 0);
}

CTime NextMonth(CTime month)
{
    const int nMonth = month.GetMonth();
    return nMonth == 12 ? CTime(month.GetYear() + 1, 1, 1, 0, 0, 0) : CTime(month.GetYear(), nMonth + 1, 1, 0, 0, 0);
}

// The parameter's data files of the months from from to to that exist.
std::vector<CString> ListDataFiles(LPCTSTR projectPath, const CBaseDataSrc& src, const CParmObj& parm, CTime from,
                                   CTime to)
{
    std::vector<CString> files;
    const CTime last = MonthStart(to);
    for (CTime month = MonthStart(from); month <= last; month = NextMonth(month)) {
        const CString folder = GetMonthlyDataFolder(projectPath, month);
        const CString path = CDataStorage::MakeStorageFileName(folder, src, parm);
        if (::FileExists(path))
            files.push_back(path);
    }
    return files;
}

// Opens a data file for reading its records.
BOOL OpenForRecords(CDataFile& file)
{
    try {
        if (file.OpenFile(CDataFile::OpenRead) && file.CheckFileHeader(nullptr) && file.CheckParmHeader(nullptr))
            return TRUE;
    } catch (CException* e) {
        e->Delete();
    }
    file.Close();
    return FALSE;
}

// A time as the databases give a time column back ("YYYY-MM-DD HH:MM:SS",
// fractions of a second ignored), in local time.
BOOL ParseRowTime(const CString& text, CTime& time)
{
    std::tm parts{};
    std::istringstream in(static_cast<LPCTSTR>(text));
    in >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
    if (in.fail())
        return FALSE;
    time = CTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return time.GetTime() > 0;
}

} // namespace

CBoundSQL CODBCDBase::BuildDataInsertSQL(const CBaseDataSrc& src, int nParm, const CTimeStampData& sample,
                                         LPCTSTR projectTitle) const
{
    const CSQLDialect dialect = GetDialect();
    const CParmObj& parm = *src.GetParmObj(nParm);
    const CString table = dialect.Ident(DevDataTableName(src, projectTitle));
    const CString timeCol = dialect.Ident(TimeColName());
    const CString column = dialect.Ident(ParmColName(parm, IsMySQLConnect()));
    const CString value = ValueText(parm, sample);
    CBoundSQL statement;
    const CString time = TimeValue(sample.GetTime(), statement.params);
    if (m_Config.IsQuotedIdentDB()) {
        statement.sql.Format("INSERT INTO %s(\"_DevUniqueID\",%s,%s) VALUES(%d,%s,%s);", table, timeCol, column,
                             src.GetDevUniqueID(), time, value);
    } else if (m_Config.IsMySQLDB()) {
        statement.sql.Format("INSERT INTO %s(_DevUniqueID,%s,%s) VALUES(%d,%s,%s) ON DUPLICATE KEY UPDATE %s=%s;",
                             table, timeCol, column, src.GetDevUniqueID(), time, value, column, value);
    } else {
        statement.sql.Format("INSERT INTO %s(_DevUniqueID,%s,%s) VALUES(%d,%s,%s);", table, timeCol, column,
                             src.GetDevUniqueID(), time, value);
    }
    return statement;
}

CBoundSQL CODBCDBase::BuildDataUpdateSQL(const CBaseDataSrc& src, int nParm, const CTimeStampData& sample,
                                         LPCTSTR projectTitle) const
{
    const CSQLDialect dialect = GetDialect();
    const CParmObj& parm = *src.GetParmObj(nParm);
    const CString table = DevDataTableName(src, projectTitle);
    const CString column = ParmColName(parm, IsMySQLConnect());
    const CString value = ValueText(parm, sample);
    CBoundSQL statement;
    const CString time = TimeValue(sample.GetTime(), statement.params);
    if (m_Config.IsAccessDB()) {
        statement.sql.Format("UPDATE %s SET %s=%s WHERE %s=%s;", CSQLDialect::BracketIdent(table),
                             CSQLDialect::BracketIdent(column), value, CSQLDialect::BracketIdent(TimeColName()), time);
    } else {
        statement.sql.Format("UPDATE %s SET %s=%s WHERE %s=%s;", dialect.Ident(table), dialect.Ident(column), value,
                             dialect.Ident(TimeColName()), time);
    }
    return statement;
}

CBoundSQL CODBCDBase::BuildNoteInsertSQL(CTime time, int nType, const CString& note, const CString& detail,
                                         LPCTSTR projectTitle) const
{
    const CSQLDialect dialect = GetDialect();
    const CString table = dialect.Ident(DevNoteTableName(projectTitle));
    const CString timeCol = dialect.Ident(TimeColName());
    CBoundSQL statement;
    const CString timeValue = TimeValue(time, statement.params);
    statement.params.push_back(CDBParam::FromText(BlankWhenEmpty(note)));
    statement.params.push_back(CDBParam::FromText(BlankWhenEmpty(detail)));
    if (m_Config.IsQuotedIdentDB()) {
        statement.sql.Format("INSERT INTO %s(%s,\"_NoteType\",\"_Note\",\"_Detail\") VALUES(%s,%d,?,?);", table,
                             timeCol, timeValue, nType);
    } else {
        statement.sql.Format("INSERT INTO %s(%s,_NoteType,_Note,_Detail) VALUES(%s,%d,?,?);", table, timeCol,
                             timeValue, nType);
    }
    return statement;
}

long CODBCDBase::DataRowExists(const CBaseDataSrc& src, const CTimeStampData& sample, LPCTSTR projectTitle)
{
    const CSQLDialect dialect = GetDialect();
    const CString table = dialect.Ident(DevDataTableName(src, projectTitle));
    CBoundSQL query;
    const CString time = TimeValue(sample.GetTime(), query.params);
    if (m_Config.IsQuotedIdentDB())
        query.sql.Format("SELECT \"_DevUniqueID\" FROM %s WHERE %s=%s;", table, dialect.Ident(TimeColName()), time);
    else if (m_Config.IsAccessDB())
        query.sql.Format("SELECT [_DevUniqueID] FROM %s WHERE %s=%s;", table, CSQLDialect::BracketIdent(TimeColName()),
                         time);
    else
        query.sql.Format("SELECT _DevUniqueID FROM %s WHERE %s=%s;", table, dialect.Ident(TimeColName()), time);

    long nRows = 0;
    CRecordset rows(this);
    try {
        rows.Open(CRecordset::snapshot, query.sql, CRecordset::readOnly, query.params);
        nRows = rows.GetRecordCount();
    } catch (CDBException* e) {
        ReportODBC("%s", dialect.RenderSQL(query));
        ::LogDBException(e);
        e->Delete();
    }
    rows.Close();
    return nRows;
}

BOOL CODBCDBase::RepostData(LPCTSTR projectPath, std::span<CBaseDataSrc* const> dataSrcs, CTime from, CTime to,
                            CBaseFile* pSQLFile)
{
    for (CBaseDataSrc* pSrc : dataSrcs) {
        if (pSrc == nullptr)
            continue;
        for (int i = 0; i < pSrc->GetParmObjCount(); ++i) {
            if (!RepostParm(projectPath, *pSrc, i, from, to, pSQLFile))
                return FALSE;
        }
    }
    return TRUE;
}

BOOL CODBCDBase::RepostParm(LPCTSTR projectPath, CBaseDataSrc& src, int nParm, CTime from, CTime to,
                            CBaseFile* pSQLFile)
{
    const CParmObj& parm = *src.GetParmObj(nParm);
    const CString projectTitle = ProjectTitleOf(projectPath);
    for (const CString& path : ListDataFiles(projectPath, src, parm, from, to)) {
        CDataFile file(path);
        if (!OpenForRecords(file)) {
            ReportODBC("Fail to open data file '%s'.", path);
            return FALSE;
        }
        ReportODBC("Inserting parm '%s' from '%s'...", parm.GetNameUnit(), src.GetName());
        const CTime started = CTime::GetCurrentTime();
        int nCount = 0;
        CTimeStampData sample;
        while (file.ReadRec(sample) && sample.GetTime() <= to) {
            if (sample.GetTime() < from)
                continue;
            const RepostResult result = RepostSample(src, nParm, sample, projectTitle, pSQLFile);
            if (result == RepostResult::WriteFailed) {
                file.Close();
                return FALSE;
            }
            if (result == RepostResult::Done)
                ++nCount;
        }
        file.Close();
        ReportODBC("Insert/Update %d records in %d seconds.", nCount,
                   static_cast<int>((CTime::GetCurrentTime() - started).GetTotalSeconds()));
    }
    return TRUE;
}

CODBCDBase::RepostResult CODBCDBase::RepostSample(const CBaseDataSrc& src, int nParm, const CTimeStampData& sample,
                                                  LPCTSTR projectTitle, CBaseFile* pSQLFile)
{
    const BOOL bUpdate = IsOpen() && DataRowExists(src, sample, projectTitle) != 0;
    const CBoundSQL statement = bUpdate ? BuildDataUpdateSQL(src, nParm, sample, projectTitle)
                                        : BuildDataInsertSQL(src, nParm, sample, projectTitle);
    if (pSQLFile != nullptr) {
        if (pSQLFile->WriteLine(GetDialect().RenderSQL(statement)))
            return RepostResult::Done;
        ReportODBC("Fail writing sql file '%s'.", pSQLFile->GetPathName());
        return RepostResult::WriteFailed;
    }
    try {
        ExecSQL(statement);
        return RepostResult::Done;
    } catch (CDBException* e) {
        ReportODBC("%s", GetDialect().RenderSQL(statement));
        ::LogDBException(e);
        e->Delete();
    } catch (CException* e) {
        ReportFailedStatement(GetDialect().RenderSQL(statement), e);
        e->Delete();
    }
    return RepostResult::Skipped;
}

BOOL CODBCDBase::NewestDataRowTime(const CBaseDataSrc& src, LPCTSTR projectTitle, CTime& newest)
{
    const CSQLDialect dialect = GetDialect();
    const CString table = DevDataTableName(src, projectTitle);
    CString sql;
    sql.Format("SELECT MAX(%s) FROM %s WHERE %s=%d;", dialect.Ident(TimeColName()), dialect.Ident(table),
               dialect.Ident("_DevUniqueID"), src.GetDevUniqueID());
    newest = CTime();
    BOOL bRead = FALSE;
    CRecordset rows(this);
    try {
        rows.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        CString text;
        if (rows.GetRecordCount() > 0 && !rows.IsFieldNull(static_cast<short>(0)))
            rows.GetFieldValue(static_cast<short>(0), text);
        bRead = text.IsEmpty() || ParseRowTime(text, newest);
        if (!bRead)
            ReportODBC("Fail to read the time '%s' of the newest row of '%s'.", text, table);
    } catch (CDBException* e) {
        ReportODBC("%s", sql);
        ::LogDBException(e);
        e->Delete();
    }
    rows.Close();
    return bRead;
}

BOOL CODBCDBase::PostDataPastNewestRow(LPCTSTR projectPath, CBaseDataSrc& src, CTime storedUntil)
{
    if (!GetEnabled() || !IsOpen() || m_Config.GetPreview() || SQLBackupExists(projectPath))
        return TRUE;
    // A device added since the database was set up may have no table yet:
    // it is made as before a first insert, and then holds no row to follow.
    PrepareForPost(&src, projectPath);
    CTime newest;
    if (!NewestDataRowTime(src, ProjectTitleOf(projectPath), newest))
        return FALSE;
    if (newest.GetTime() == 0 || storedUntil <= newest)
        return TRUE;
    ReportODBC("Posting the data of '%s' stored after %s...", src.GetName(), TimeText(newest));
    CBaseDataSrc* const dataSrcs[] = {&src};
    return RepostData(projectPath, dataSrcs, newest + CTimeSpan(1), storedUntil);
}
