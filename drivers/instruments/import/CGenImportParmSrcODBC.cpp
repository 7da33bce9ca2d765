// The ODBC table import of the generic import: the rows of another
// program's table, in the order of its timestamp column, each row one
// record stored through CImportRecordStore as the delimited-text import
// stores a line. The values are stored as read.
//
// A row that cannot be read (a NULL, a value its column's type cannot
// hold, a column of the wrong type) stops the import with a message naming
// the row and the column: the rows before it stay stored and the import
// fails, so the gap is seen. A row that a column's filter removes is
// skipped, as a filtered line of a text file is.

#include "drivers/instruments/import/CGenImportParmSrc.h"

#include "drivers/instruments/import/CImportRecordStore.h"
#include "drivers/instruments/import/CImportTable.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "core/ImportDefinition.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// How a column's value is read, by the column's SQL type.
enum class ValueKind { None, Integer, Byte, Float, Double, Date, Time, Timestamp };

ValueKind KindOfSQLType(int nSQLType)
{
    switch (ImportSQLTypeODBC2(nSQLType)) {
    case kImportSQLTimestamp:
        return ValueKind::Timestamp;
    case kImportSQLDate:
        return ValueKind::Date;
    case kImportSQLTime:
        return ValueKind::Time;
    case kImportSQLInteger:
    case kImportSQLSmallInt:
    case kImportSQLBit:
        return ValueKind::Integer;
    case kImportSQLTinyInt:
        return ValueKind::Byte;
    case kImportSQLReal:
        return ValueKind::Float;
    case kImportSQLFloat:
    case kImportSQLDouble:
        return ValueKind::Double;
    default:
        return ValueKind::None;
    }
}

// The value as the column's type holds it: a 32-bit signed integer, an
// unsigned byte, a single-precision or a double-precision number.
double ValueAs(ValueKind kind, double dValue)
{
    switch (kind) {
    case ValueKind::Integer:
        return static_cast<double>(static_cast<std::int32_t>(dValue));
    case ValueKind::Byte:
        return static_cast<double>(static_cast<std::uint8_t>(dValue));
    case ValueKind::Float:
        return static_cast<double>(static_cast<float>(dValue));
    default:
        return dValue;
    }
}

// The first column of SQL type timestamp: the import's time column.
const CImportParm* FindTimeColumn(const CGenImportConfig& config)
{
    for (int i = 0; i < config.m_Columns.GetSize(); ++i) {
        const CImportParm* pColumn = config.m_Columns.GetAt(i);
        if (pColumn != nullptr && ImportSQLTypeODBC2(pColumn->m_nSQLType) == kImportSQLTimestamp)
            return pColumn;
    }
    return nullptr;
}

BOOL IsBracketSettingOn()
{
    return !HasSettingsServices() || GetAppProfile().m_bBracketODBCName;
}

// The column's filter conditions, as the text import tests them.
BOOL IsFilteredOut(const CImportParm& column, double dValue)
{
    return column.ToImportColumn().IsFilteredOut(dValue);
}

template <class... Args>
void ReportODBCImport(LPCTSTR lpszOperation, const char* format, const Args&... args)
{
    CString text;
    if constexpr (sizeof...(Args) == 0)
        text = format;
    else
        text.Format(format, args...);
    CString line;
    line.Format("CGenImportParmSrc::%s() - %s", lpszOperation, static_cast<LPCTSTR>(text));
    GetDebugObj().DiagLine(line);
}

// The date and time parts one row gave.
struct RowTime {
    int nYear = 0, nMonth = 0, nDay = 0;
    int nHour = 0, nMinute = 0, nSecond = 0;
    BOOL bDate = FALSE;
    BOOL bTime = FALSE;

    void TakeDate(CTime time)
    {
        nYear = time.GetYear();
        nMonth = time.GetMonth();
        nDay = time.GetDay();
        bDate = TRUE;
    }
    void TakeTime(CTime time)
    {
        nHour = time.GetHour();
        nMinute = time.GetMinute();
        nSecond = time.GetSecond();
        bTime = TRUE;
    }
};

// Reads the fields of one row by the column map. Stops at the first
// column that rejects the row (with a message) or that filters it out.
class CODBCRowReader {
public:
    CODBCRowReader(const CGenImportConfig& config, const CImportTable& table, CTimeStampDataArray& values,
                   long nRow)
        : m_config(config), m_table(table), m_values(values), m_nRow(nRow)
    {
    }

    int Read(CTime& recordTime)
    {
        recordTime = CTime(0);
        for (int i = 0; i < m_config.m_Columns.GetSize(); ++i) {
            const int nResult = ReadColumn(i);
            if (nResult != CGenImportParmSrc::ODBCRowRecord)
                return nResult;
        }
        return MakeRecordTime(recordTime);
    }

private:
    int ReadColumn(int nColumn)
    {
        const CImportParm& column = *m_config.m_Columns.GetAt(nColumn);
        const int nRole = column.m_nValueIndex;
        if (nRole < 0 && !IsTimePart(nRole) && !IsUnreadablePart(nRole))
            return CGenImportParmSrc::ODBCRowRecord; // not imported: its field is not looked at
        const ImportTableField field = m_table.GetField(nColumn);
        if (field.state == ImportTableField::State::Null)
            return Reject(column, nColumn, "is NULL");
        if (field.state == ImportTableField::State::BadValue) {
            CString reason;
            reason.Format("holds '%s', which its type cannot take", static_cast<LPCTSTR>(field.strStored));
            return Reject(column, nColumn, reason);
        }
        if (IsUnreadablePart(nRole))
            return Reject(column, nColumn, "is a year, hhmm, day-of-year or seconds column, which a table cannot give");
        const ValueKind kind = KindOfSQLType(column.m_nSQLType);
        if (kind == ValueKind::None) {
            CString reason;
            reason.Format("has SQL type %d, which cannot be imported", column.m_nSQLType);
            return Reject(column, nColumn, reason);
        }
        if (KindOfSQLType(field.nSQLType) != kind) {
            CString reason;
            reason.Format("is of SQL type %d in the table, not of type %d as configured", field.nSQLType,
                          column.m_nSQLType);
            return Reject(column, nColumn, reason);
        }
        if (IsTimePart(nRole))
            return ReadTimePart(column, nColumn, kind, field);
        return ReadValue(column, nColumn, kind, field);
    }

    static BOOL IsTimePart(int nRole)
    {
        return nRole == CImportColumn::SlotDate || nRole == CImportColumn::SlotTime ||
               nRole == CImportColumn::SlotDateTime;
    }
    static BOOL IsUnreadablePart(int nRole)
    {
        return nRole == CImportColumn::SlotYear || nRole == CImportColumn::SlotHourMinute ||
               nRole == CImportColumn::SlotDayOfYear || nRole == CImportColumn::SlotSeconds;
    }

    int ReadTimePart(const CImportParm& column, int nColumn, ValueKind kind, const ImportTableField& field)
    {
        const int nRole = column.m_nValueIndex;
        if (nRole == CImportColumn::SlotDate && kind == ValueKind::Date) {
            m_time.TakeDate(field.timeValue);
        } else if (nRole == CImportColumn::SlotTime && kind == ValueKind::Time) {
            m_time.TakeTime(field.timeValue);
        } else if (nRole == CImportColumn::SlotDateTime && kind == ValueKind::Timestamp) {
            m_time.TakeDate(field.timeValue);
            m_time.TakeTime(field.timeValue);
        } else {
            CString reason;
            reason.Format("has SQL type %d, which does not fit its date or time role", column.m_nSQLType);
            return Reject(column, nColumn, reason);
        }
        return CGenImportParmSrc::ODBCRowRecord;
    }

    int ReadValue(const CImportParm& column, int nColumn, ValueKind kind, const ImportTableField& field)
    {
        const int nValue = column.m_nValueIndex;
        CTimeStampData* pSample = nValue < m_values.GetSize() ? m_values.GetAt(nValue) : nullptr;
        if (kind == ValueKind::Date || kind == ValueKind::Time || kind == ValueKind::Timestamp ||
            pSample == nullptr) {
            return Reject(column, nColumn, "cannot give a parameter value");
        }
        const double dValue = ValueAs(kind, field.dValue);
        pSample->SetValue(dValue);
        m_valueIndexes.push_back(nValue);
        if (IsFilteredOut(column, dValue))
            return CGenImportParmSrc::ODBCRowFiltered;
        return CGenImportParmSrc::ODBCRowRecord;
    }

    int MakeRecordTime(CTime& recordTime)
    {
        if (!m_time.bDate || !m_time.bTime) {
            ReportODBCImport("readODBCRecord", "Row %ld: no date and time.", m_nRow);
            return CGenImportParmSrc::ODBCRowRejected;
        }
        const CTime time(m_time.nYear, m_time.nMonth, m_time.nDay, m_time.nHour, m_time.nMinute, m_time.nSecond);
        if (time.GetTime() == -1) {
            ReportODBCImport("readODBCRecord", "Row %ld: bad time/date: %d/%d/%d %d:%d:%d.", m_nRow, m_time.nYear,
                             m_time.nMonth, m_time.nDay, m_time.nHour, m_time.nMinute, m_time.nSecond);
            return CGenImportParmSrc::ODBCRowRejected;
        }
        recordTime = time;
        for (int nValue : m_valueIndexes)
            m_values.GetAt(nValue)->SetTime(time);
        return CGenImportParmSrc::ODBCRowRecord;
    }

    int Reject(const CImportParm& column, int nColumn, LPCTSTR lpszReason)
    {
        const CString name = column.m_strColumn.IsEmpty() ? m_table.GetColumnName(nColumn) : column.m_strColumn;
        ReportODBCImport("readODBCRecord", "Row %ld: column '%s' %s.", m_nRow, static_cast<LPCTSTR>(name),
                         lpszReason);
        return CGenImportParmSrc::ODBCRowRejected;
    }

    const CGenImportConfig& m_config;
    const CImportTable& m_table;
    CTimeStampDataArray& m_values;
    const long m_nRow;
    RowTime m_time;
    std::vector<int> m_valueIndexes;
};

} // namespace

int CGenImportParmSrc::importODBCData(CImportDevContext* pContext)
{
    if (pContext == nullptr || !CheckImport(*pContext, TRUE))
        return 0;
    return importODBCTable(pContext);
}

int CGenImportParmSrc::importODBCTable(CImportDevContext* pContext)
{
    m_nLastError = PARMSRC_OK;
    std::unique_ptr<CImportTable> pTable = OpenODBCTable();
    if (pTable == nullptr) {
        // Nothing was read: the import must not pass for one that found
        // nothing new.
        m_nLastError = PARMSRC_IMPORT_OPEN;
        return 0;
    }
    pContext->m_Values.Allocate(GetConfig().m_Columns.GetSize());

    CImportRecordStore store(*this, *pContext, FALSE);
    store.Begin();
    long nRow = 0;
    BOOL bStopped = FALSE;
    while (m_nLastError == PARMSRC_OK && !pTable->IsEOF()) {
        const int nRead = readODBCRecord(pContext, *pTable, ++nRow);
        if (nRead == ODBCRowRejected) {
            bStopped = TRUE;
            break;
        }
        if (nRead == ODBCRowRecord)
            store.StoreRecord();
        pTable->MoveNext();
    }
    const int nResult = store.Finish();
    if (!bStopped || m_nLastError != PARMSRC_OK)
        return nResult;
    ReportODBCImport("importODBCTable", "Import stopped at row %ld; the %ld rows before it were read.", nRow,
                     nRow - 1);
    m_nLastError = PARMSRC_NO_RECORD;
    return 0;
}

std::unique_ptr<CImportTable> CGenImportParmSrc::OpenODBCTable()
{
    const CGenImportConfig& config = GetConfig();
    const CImportParm* pTimeColumn = FindTimeColumn(config);
    if (pTimeColumn == nullptr) {
        ReportODBCImport("importODBCTable", "No SQL_TIMESTAMP column in the import configuration.");
        return nullptr;
    }
    if (config.m_strODBCConnection.IsEmpty()) {
        ReportODBCImport("importODBCTable", "Empty ODBC connection string.");
        return nullptr;
    }
    if (pTimeColumn->m_strTable.IsEmpty()) {
        ReportODBCImport("importODBCTable", "No table name for the time column.");
        return nullptr;
    }
    CString sortOrder;
    if (!MakeImportSortOrder(pTimeColumn->m_strColumn, IsBracketSettingOn(), sortOrder)) {
        ReportODBCImport("importODBCTable", "The time column's name '%s' cannot be quoted.",
                         static_cast<LPCTSTR>(pTimeColumn->m_strColumn));
        return nullptr;
    }
    const ImportTableOpener opener = GetImportTableOpener();
    if (opener == nullptr) {
        ReportODBCImport("importODBCTable", "No database access in this program.");
        return nullptr;
    }
    return opener(config.m_strODBCConnection, pTimeColumn->m_strTable, sortOrder);
}

int CGenImportParmSrc::readODBCRecord(CImportDevContext* pContext, const CImportTable& table, long nRow)
{
    pContext->m_RecordTime = CTime(0);
    const CGenImportConfig& config = GetConfig();
    if (table.GetColumnCount() != config.m_Columns.GetSize()) {
        GetDebugObj().DiagLine("Mismatch number of columns.");
        return ODBCRowRejected;
    }
    for (int i = 0; i < pContext->m_Values.GetSize(); ++i) {
        if (CTimeStampData* pSample = pContext->m_Values.GetAt(i))
            *pSample = CTimeStampData(0, CTime(0), 0.0);
    }
    CODBCRowReader reader(config, table, pContext->m_Values, nRow);
    CTime recordTime;
    const int nResult = reader.Read(recordTime);
    if (nResult == ODBCRowRecord)
        pContext->m_RecordTime = recordTime;
    return nResult;
}

int CGenImportParmSrc::interrogateODBC(CInterogateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("FATAL ERROR: BAD InterogateContext.");
        return 0;
    }
    CImportDevContext import;
    MakeImportContext(import, *pContext, nullptr);
    return importDevData(&import);
}
