#include "platform/db/CRecordset.h"

#include "platform/db/CDBException.h"
#include "platform/db/CDatabase.h"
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
    if (m_pDatabase == nullptr || !m_pDatabase->IsOpen())
        throw NewDBException("The database is not open.");

    COdbcStatement statement;
    SQLRETURN rc = statement.Allocate(static_cast<SQLHDBC>(m_pDatabase->GetConnectionHandle()));
    if (!SQL_SUCCEEDED(rc))
        m_pDatabase->ThrowDBException(rc);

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
        m_columns.clear();
        m_rows.clear();
        m_pDatabase->ThrowDBException(rc, statement.Get());
    }
    m_nCurrent = m_rows.empty() ? -1 : 0;
    m_bOpen = TRUE;
    return TRUE;
}

short CRecordset::ReadResult(void* hstmt)
{
    SQLSMALLINT nColumns = 0;
    SQLRETURN rc = SQLNumResultCols(hstmt, &nColumns);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    for (SQLSMALLINT column = 1; column <= nColumns; ++column) {
        CString name;
        rc = ReadColumnName(hstmt, static_cast<SQLUSMALLINT>(column), name);
        if (!SQL_SUCCEEDED(rc))
            return rc;
        m_columns.push_back(name);
    }
    std::vector<OdbcRow> rows;
    rc = FetchAllRows(hstmt, nColumns, rows);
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
}

void CRecordset::MoveLast()
{
    RequireRecords();
    m_nCurrent = GetRecordCount() - 1;
}

void CRecordset::MoveNext()
{
    RequireRecords();
    if (IsEOF())
        throw NewDBException(kScrolledPastEnd);
    ++m_nCurrent;
}

void CRecordset::MovePrev()
{
    RequireRecords();
    if (IsBOF())
        throw NewDBException(kScrolledPastEnd);
    --m_nCurrent;
}

void CRecordset::RequireRecords() const
{
    if (!m_bOpen)
        throw NewDBException("The record set is not open.");
    if (m_rows.empty())
        throw NewDBException(kScrolledPastEnd);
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
