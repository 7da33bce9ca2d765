#include "platform/db/CRecordset.h"

#include "platform/db/CDBException.h"
#include "platform/db/CDatabase.h"
#include "platform/db/OdbcCatalog.h"
#include "platform/db/OdbcColumnData.h"
#include "platform/db/OdbcDiagnostics.h"
#include "platform/db/OdbcParamBinding.h"
#include "platform/db/OdbcStatement.h"

#include "platform/db/OdbcApi.h"

#include <string>

IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace {

// The class library's own texts for a misuse of a record set.
constexpr char kNoCurrentRecord[] = "No current record.";
constexpr char kScrolledPastEnd[] = "Attempt to scroll past end or before beginning of data.";

} // namespace

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase) {}

CRecordset::~CRecordset()
{
    Close();
}

BOOL CRecordset::Open(UINT /*nOpenType*/, LPCTSTR lpszSQL, DWORD /*dwOptions*/, const std::vector<CDBParam>& params)
{
    Close();
    COdbcStatement statement;
    NewStatementHandle(statement);
    SQLRETURN rc = SQL_SUCCESS;
    const std::string sql = lpszSQL != nullptr ? lpszSQL : "";
    COdbcParamBinding binding;
    rc = binding.Bind(statement.Get(), params);
    if (SQL_SUCCEEDED(rc))
        rc = SQLExecDirect(statement.Get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    if (rc == SQL_NO_DATA)
        rc = SQL_SUCCESS; // a statement without rows gives an empty set
    else if (SQL_SUCCEEDED(rc))
        rc = ReadResult(statement.Get());
    if (!SQL_SUCCEEDED(rc)) {
        Close();
        m_pDatabase->ThrowDBException(rc, statement.Get());
    }
    Opened();
    return TRUE;
}

void* CRecordset::NewStatementHandle(COdbcStatement& statement)
{
    if (m_pDatabase == nullptr || !m_pDatabase->IsOpen())
        throw NewDBException("The database is not open.");
    const SQLRETURN rc = statement.Allocate(static_cast<SQLHDBC>(m_pDatabase->GetConnectionHandle()));
    if (!SQL_SUCCEEDED(rc))
        m_pDatabase->ThrowDBException(rc);
    return statement.Get();
}

BOOL CRecordset::OpenCatalog(Catalog kind, LPCTSTR lpszTableName)
{
    Close();
    COdbcStatement statement;
    NewStatementHandle(statement);
    const auto hdbc = static_cast<SQLHDBC>(m_pDatabase->GetConnectionHandle());
    SQLRETURN rc = SQL_STILL_EXECUTING;
    // A driver that runs the call asynchronously answers that it is still
    // executing until it is done.
    while (rc == SQL_STILL_EXECUTING) {
        rc = kind == Catalog::Tables ? ExecCatalogTables(hdbc, statement.Get(), lpszTableName)
                                     : ExecCatalogColumns(hdbc, statement.Get(), lpszTableName);
    }
    if (SQL_SUCCEEDED(rc))
        rc = ReadResult(statement.Get());
    if (!SQL_SUCCEEDED(rc)) {
        Close();
        m_pDatabase->ThrowDBException(rc, statement.Get());
    }
    Opened();
    return TRUE;
}

void CRecordset::Opened()
{
    m_nCurrent = m_rows.empty() ? -1 : 0;
    m_bOpen = TRUE;
    if (m_nCurrent >= 0)
        DoFieldExchange();
}

short CRecordset::ReadResult(void* hstmt)
{
    SQLSMALLINT nColumns = 0;
    SQLRETURN rc = SQLNumResultCols(hstmt, &nColumns);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    std::vector<bool> binaryColumns;
    for (SQLSMALLINT column = 1; column <= nColumns; ++column) {
        CString name;
        SQLSMALLINT dataType = 0;
        rc = ReadColumnDescription(hstmt, static_cast<SQLUSMALLINT>(column), name, dataType);
        if (!SQL_SUCCEEDED(rc))
            return rc;
        m_columns.push_back(name);
        m_columnTypes.push_back(OdbcTwoDataType(dataType));
        binaryColumns.push_back(IsBinarySQLType(dataType));
    }
    std::vector<OdbcRow> rows;
    rc = FetchAllRows(hstmt, nColumns, rows, &binaryColumns);
    for (OdbcRow& row : rows) {
        std::vector<Cell> cells;
        cells.reserve(row.size());
        for (OdbcTextValue& value : row)
            cells.push_back(Cell{std::move(value.m_text), value.m_isNull});
        m_rows.push_back(std::move(cells));
    }
    return rc;
}

void CRecordset::Close()
{
    m_columns.clear();
    m_columnTypes.clear();
    m_rows.clear();
    m_nCurrent = -1;
    m_bOpen = FALSE;
}

BOOL CRecordset::IsBOF() const
{
    return m_rows.empty() || m_nCurrent < 0 ? TRUE : FALSE;
}

BOOL CRecordset::IsEOF() const
{
    return m_rows.empty() || m_nCurrent >= GetRecordCount() ? TRUE : FALSE;
}

void CRecordset::MoveFirst()
{
    RequireRecords();
    m_nCurrent = 0;
    DoFieldExchange();
}

void CRecordset::MoveLast()
{
    RequireRecords();
    m_nCurrent = GetRecordCount() - 1;
    DoFieldExchange();
}

void CRecordset::MoveNext()
{
    RequireRecords();
    if (IsEOF())
        throw NewDBException(kScrolledPastEnd);
    ++m_nCurrent;
    if (!IsEOF())
        DoFieldExchange();
}

void CRecordset::MovePrev()
{
    RequireRecords();
    if (IsBOF())
        throw NewDBException(kScrolledPastEnd);
    --m_nCurrent;
    if (!IsBOF())
        DoFieldExchange();
}

void CRecordset::RequireRecords() const
{
    if (!m_bOpen)
        throw NewDBException("The record set is not open.");
    if (m_rows.empty())
        throw NewDBException(kScrolledPastEnd);
}

short CRecordset::GetFieldSQLType(short nIndex) const
{
    if (nIndex < 0 || nIndex >= GetODBCFieldCount())
        throw NewDBException("Field index out of range.");
    return m_columnTypes[static_cast<size_t>(nIndex)];
}

CString CRecordset::GetFieldName(short nIndex) const
{
    if (nIndex < 0 || nIndex >= GetODBCFieldCount())
        throw NewDBException("Field index out of range.");
    return m_columns[static_cast<size_t>(nIndex)];
}

void CRecordset::GetFieldValue(short nIndex, CString& strValue) const
{
    strValue = CurrentCell(nIndex).m_strText;
}

void CRecordset::GetFieldValue(LPCTSTR lpszName, CString& strValue) const
{
    strValue = CurrentCell(FieldIndex(lpszName)).m_strText;
}

BOOL CRecordset::IsFieldNull(short nIndex) const
{
    return CurrentCell(nIndex).m_bNull ? TRUE : FALSE;
}

short CRecordset::FieldIndex(LPCTSTR lpszName) const
{
    // Databases fold unquoted names to their own case, so the name matches
    // in any case.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].CompareNoCase(lpszName != nullptr ? lpszName : "") == 0)
            return static_cast<short>(i);
    }
    throw NewDBException(CString("Field not found: ") + (lpszName != nullptr ? lpszName : ""));
}

const CRecordset::Cell& CRecordset::CurrentCell(short nIndex) const
{
    if (IsBOF() || IsEOF())
        throw NewDBException(kNoCurrentRecord);
    if (nIndex < 0 || nIndex >= GetODBCFieldCount())
        throw NewDBException("Field index out of range.");
    return m_rows[static_cast<size_t>(m_nCurrent)][static_cast<size_t>(nIndex)];
}
