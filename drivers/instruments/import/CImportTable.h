#pragma once
// A table of another program's database, read row by row, in the order of
// its time column, by the generic import's ODBC table import. The database
// layer lives above the instrument sources: it registers its opener at
// start-up (tests register their own); without one no table opens.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>

// ODBC SQL data type codes the import reads (ODBC 2 codes for the time
// types; ODBC 3 drivers report the time types as 91, 92, 93).
enum EImportSQLType : int {
    kImportSQLTimestamp = 11,
    kImportSQLDate = 9,
    kImportSQLTime = 10,
    kImportSQLInteger = 4,
    kImportSQLSmallInt = 5,
    kImportSQLBit = -7,
    kImportSQLTinyInt = -6,
    kImportSQLReal = 7,
    kImportSQLFloat = 6,
    kImportSQLDouble = 8,
    kImportSQLTypeDate = 91,
    kImportSQLTypeTime = 92,
    kImportSQLTypeTimestamp = 93,
};

// The ODBC 2 code of an ODBC 3 time type code; any other code as it is.
int ImportSQLTypeODBC2(int nSQLType);

// One field of the current row.
struct ImportTableField {
    enum class State {
        Value,    // a value of the column's type
        Null,     // SQL NULL
        BadValue, // the database holds something the column's type cannot take
    };
    State state = State::Null;
    // The table column's SQL type as the driver reports it now (ODBC 2
    // codes for the time types).
    int nSQLType = 0;
    // Numeric columns: the value (integers exactly, REAL as its float).
    double dValue = 0.0;
    // Date, time and timestamp columns: the local time (a time of day
    // alone on 2 January 1970).
    CTime timeValue;
    // The stored text, for messages about a BadValue.
    CString strStored;
};

class CImportTable {
public:
    virtual ~CImportTable() = default;

    virtual int GetColumnCount() const = 0;
    // The table's name for column nColumn, as the database gives it.
    virtual CString GetColumnName(int nColumn) const = 0;
    virtual BOOL IsEOF() const = 0;
    virtual void MoveNext() = 0;
    // Field nColumn of the current row; the field stays Null when the
    // column does not exist.
    virtual ImportTableField GetField(int nColumn) const = 0;
};

// Opens the table read-only, sorted by sortOrder (bracketed names are the
// database's quoted identifiers). Null, with the reason reported and
// logged, when the database or the table does not open.
using ImportTableOpener = std::unique_ptr<CImportTable> (*)(const CString& connect, const CString& table,
                                                            const CString& sortOrder);

ImportTableOpener GetImportTableOpener();
// Registers the opener (null unregisters).
void SetImportTableOpener(ImportTableOpener opener);

// The sort order of an import table: the time column's name followed by
// " ASC". With bBracket the name is put in brackets unless it is already;
// without, a plain identifier stays as it is and any other name is put in
// brackets all the same, so that no name can add to the statement. FALSE
// for a name that brackets cannot hold (empty, or with "]" inside).
BOOL MakeImportSortOrder(const CString& column, BOOL bBracket, CString& sortOrder);
