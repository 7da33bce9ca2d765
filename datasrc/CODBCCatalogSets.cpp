#include "datasrc/CODBCCatalogSets.h"

#include <cstdlib>

namespace {

// Result columns of SQLTables and SQLColumns, from 0.
enum TableField : short { kTableQualifier, kTableOwner, kTableName, kTableType, kTableRemarks };
enum ColumnField : short {
    kColQualifier,
    kColOwner,
    kColTable,
    kColName,
    kColDataType,
    kColTypeName,
    kColPrecision,
    kColLength,
    kColScale,
    kColRadix,
    kColNullable,
    kColRemarks,
};

CString TextField(const CRecordset& set, short nIndex, int nMaxLength)
{
    CString text;
    if (nIndex < set.GetODBCFieldCount())
        set.GetFieldValue(nIndex, text);
    return text.Left(nMaxLength);
}

// The ODBC 2 code of a time type the driver reported with its ODBC 3 code.
int OdbcTwoTypeCode(long nType)
{
    constexpr long kOdbc3Date = 91;
    constexpr long kOdbc3Timestamp = 93;
    constexpr long kOdbc3ToOdbc2 = 82;
    if (nType >= kOdbc3Date && nType <= kOdbc3Timestamp)
        return static_cast<int>(nType - kOdbc3ToOdbc2);
    return static_cast<int>(nType);
}

} // namespace

BOOL CODBCTable::Open(UINT /*nOpenType*/, LPCTSTR /*lpszSQL*/, DWORD /*dwOptions*/,
                      const std::vector<CDBParam>& /*params*/)
{
    return OpenCatalog(Catalog::Tables, m_strNameParam.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strNameParam));
}

void CODBCTable::DoFieldExchange()
{
    m_strTableQualifier = TextField(*this, kTableQualifier, kMaxTextLength);
    m_strTableOwner = TextField(*this, kTableOwner, kMaxTextLength);
    m_strTableName = TextField(*this, kTableName, kMaxTextLength);
    m_strTableType = TextField(*this, kTableType, kMaxTextLength);
    m_strRemarks = TextField(*this, kTableRemarks, kMaxTextLength);
}

BOOL CODBCColumn::OpenColumns(LPCTSTR lpszTableName)
{
    return OpenCatalog(Catalog::Columns, lpszTableName);
}

long CODBCColumn::NumberField(short nIndex) const
{
    if (nIndex >= GetODBCFieldCount() || IsFieldNull(nIndex))
        return 0;
    CString text;
    GetFieldValue(nIndex, text);
    return std::strtol(text, nullptr, 10);
}

void CODBCColumn::DoFieldExchange()
{
    m_strTableQualifier = TextField(*this, kColQualifier, kMaxTextLength);
    m_strTableOwner = TextField(*this, kColOwner, kMaxTextLength);
    m_strTableName = TextField(*this, kColTable, kMaxTextLength);
    m_strColumnName = TextField(*this, kColName, kMaxTextLength);
    m_nDataType = OdbcTwoTypeCode(NumberField(kColDataType));
    m_strTypeName = TextField(*this, kColTypeName, kMaxTextLength);
    m_lPrecision = NumberField(kColPrecision);
    m_lLength = NumberField(kColLength);
    m_nScale = static_cast<int>(NumberField(kColScale));
    m_nRadix = static_cast<int>(NumberField(kColRadix));
    m_nNullable = static_cast<int>(NumberField(kColNullable));
    m_strRemarks = TextField(*this, kColRemarks, kMaxTextLength);
}
