#pragma once
// A record set over one table whose columns are known only at run time:
// its fields come from the table's column list (CODBCColumn), at most
// kMaxFields of them, each with a value holder chosen by the column's SQL
// data type:
//
//   1 CHAR, 2 NUMERIC, 3 DECIMAL, 12 VARCHAR   text, up to 255 characters
//   4 INTEGER                                  long
//   5 SMALLINT                                 int
//   6 FLOAT, 8 DOUBLE                          double
//   7 REAL                                     float
//   9 DATE, 10 TIME, 11 TIMESTAMP              CTime
//  -7 BIT                                      BOOL
//  -6 TINYINT                                  BYTE
//  -1 LONGVARCHAR, -4 LONGVARBINARY            CLongBinary, whole
//  -2 BINARY, -3 VARBINARY                     CByteArray, up to 255 bytes
//  any other                                   none: not exchanged
//
// A NULL leaves the holder's value at its default and marks it null. A
// value the holder cannot take (a text in a number column) is reported and
// marked null; a cut text or binary is reported once per field.
//
// The statement names the table and its columns as the catalog gave them,
// quoted the way the driver quotes identifiers, so names holding blanks,
// quotes or brackets select exactly their own column.

#include "platform/db/CLongBinary.h"
#include "platform/db/CRecordset.h"

#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>
#include <vector>

class CODBCColumn;

// The value of one field of the current row.
class CODBCFieldValue {
public:
    enum class Kind { None, Text, Long, Int, Double, Float, Time, Bool, Byte, LongBinary, Binary };

    static Kind KindOfSQLType(int nSQLType);

    explicit CODBCFieldValue(Kind kind) : m_kind(kind) {}

    Kind GetKind() const { return m_kind; }
    BOOL IsNull() const { return m_bNull; }

    // Takes the field's stored text (or bytes). FALSE, the value null,
    // when the holder cannot take it; bCut tells a text or binary that was
    // cut to fit.
    BOOL Exchange(const CString& stored, BOOL bNull, BOOL& bCut);
    // The value as text: numbers in C notation, times as
    // "%Y-%m-%d %H:%M:%S", BOOL as 1 or 0, bytes in lower-case hex; empty
    // when null or not exchanged.
    CString Format() const;

    CString m_strValue;
    long m_lValue = 0;
    int m_nValue = 0;
    double m_dValue = 0;
    float m_fValue = 0;
    CTime m_timeValue;
    BOOL m_bValue = FALSE;
    BYTE m_byValue = 0;
    CLongBinary m_longBinary;
    CByteArray m_bytes;

private:
    void Clear();
    BOOL ExchangeTime(const CString& stored);

    Kind m_kind;
    BOOL m_bNull = TRUE;
};

class CODBCParm : public CRecordset {
public:
    static constexpr int kMaxFields = 128;
    static constexpr int kMaxTextLength = 255;

    explicit CODBCParm(CDatabase* pDatabase);
    ~CODBCParm() override;

    // The fields of every row of the column list, from its first. FALSE,
    // reported, with no field bound, when the table has more than
    // kMaxFields columns or none.
    BOOL BindColumns(CODBCColumn& columns);
    // Selects the bound fields of m_strTable (or, when that is empty, of
    // the table lpszSQL names, in brackets or not), filtered by m_strFilter
    // and ordered by m_strSort, whose bracketed names are quoted for the
    // driver. The database's CDBException on a refusal.
    BOOL Open(UINT nOpenType = snapshot, LPCTSTR lpszSQL = nullptr, DWORD dwOptions = none,
              const std::vector<CDBParam>& params = {}) override;
    // The sets are snapshots read whole: never updatable or appendable.
    BOOL CanUpdate() const { return FALSE; }
    BOOL CanAppend() const { return FALSE; }
    static CString GetDefaultConnect() { return CString(); }
    static CString GetDefaultSQL() { return CString(); }

    int GetFieldCount() const { return static_cast<int>(m_strFieldNames.GetSize()); }
    const CODBCFieldValue& GetValue(int nField) const { return *m_values[static_cast<size_t>(nField)]; }

    CString m_strTable;
    CString m_strSort;
    CString m_strFilter;
    // Per field: its name (BracketName of the column), display width,
    // length and SQL data type.
    CStringArray m_strFieldNames;
    int m_nDisplayWidth[kMaxFields] = {};
    long m_lLength[kMaxFields] = {};
    int m_nSQLType[kMaxFields] = {};
    // The value holders, one per field (CODBCFieldValue).
    CPtrArray m_pValues;

protected:
    void DoFieldExchange() override;

private:
    CString BuildSelect(const CString& table) const;
    CString QuoteIdent(const CString& name) const;
    CString QuoteBracketedNames(const CString& text) const;
    void UnbindAll();

    std::vector<std::unique_ptr<CODBCFieldValue>> m_values;
    // The columns' names as the catalog gave them, for the statement.
    std::vector<CString> m_columnNames;
    std::vector<BOOL> m_cutReported;
};
