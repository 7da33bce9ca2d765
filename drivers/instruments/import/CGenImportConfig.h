#pragma once
// The configuration of the generic file import: how the dates and times of
// a record read, the file to import automatically and what to do with it
// afterwards, the file format, the column map (one CImportParm per column)
// and the ODBC table import.
//
// CImportParm record, version 4: version, value index, NID, filter flags,
// lower and upper limit, band low and high (doubles), two reserved
// integers, (from 2) the equal and not-equal values, (from 3) table and
// column name, (from 4) the SQL type.
//
// CGenImportConfig record, version 7: version, setting, log interval,
// attach flag (forced to 0 for version 1); from 2 the configured flag, date
// layout, time layout and hour format, (below 4) the column map as two
// DWORD arrays, value indexes and NIDs, then the auto-import file and the
// after-import action; from 3 the file format (older: 1) and, in versions 3
// and 4, an integer that is dropped; from 4 the column map; from 6 the ODBC
// import flag and connection; from 7 the number of cells.

#include "core/COwnedPtrArray.h"
#include "core/ImportDefinition.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CImportParm : public CObject {
    DECLARE_SERIAL(CImportParm)
public:
    static constexpr int kRecordVersion = 4;

    CImportParm() = default;
    void Copy(const CImportParm& other);
    BOOL IsEqual(const CImportParm& other) const;
    // The column as the file readers see it: its slot (the value index),
    // NID and filter conditions with their limits.
    CImportColumn ToImportColumn() const;
    void Serialize(CArchive& ar) override;

    int m_nValueIndex = -1;
    DWORD m_dwNID = 0;
    int m_nFilterFlags = 0;
    double m_dEqual = 0.0;
    double m_dNotEqual = 0.0;
    double m_dLowerLimit = 0.0;
    double m_dUpperLimit = 0.0;
    double m_dBandLow = 0.0;
    double m_dBandHigh = 0.0;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    CString m_strTable;
    CString m_strColumn;
    int m_nSQLType = 0;
};

class CImportParmArray : public CSerialPtrArray<CImportParm> {
    DECLARE_SERIAL(CImportParmArray)
};

class CGenImportConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CGenImportConfig)
public:
    static constexpr int kRecordVersion = 7;
    static constexpr int kFormatCSV = 1;
    static constexpr int kActionArchive = 3;

    CGenImportConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return m_bConfigured; }
    void SetConfigValid(BOOL bValid) override { m_bConfigured = bValid; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    // Every field, the column map included.
    void Copy(const CGenImportConfig& other);
    BOOL IsEqual(const CGenImportConfig& other) const;
    // Gives each column its value index in order: the date and time parts
    // (and unmapped columns) get their negative codes, every data column
    // the next of 0, 1, 2, ...; returns the column count.
    int NumberColumns();
    // The value index of a column of that NID: a negative code for a date
    // or time part or an unmapped column, else 0 (a data column).
    static int DateTimePartCode(DWORD dwNID);

    int m_bConfigured = 0;
    int m_nSetting = 0;
    int m_nLogInterval = 0;
    int m_nDateLayout = 0;
    int m_nTimeLayout = 0;
    int m_nHourFormat = 1;
    CString m_strAutoImportFile;
    int m_nAfterImportAction = kActionArchive;
    CImportParmArray m_Columns;
    int m_nFileFormat = kFormatCSV;
    int m_bODBCImport = 0;
    CString m_strODBCConnection;
    int m_nCells = 0;

private:
    void Load(CArchive& ar);
    // The column map of the records before version 4.
    void LoadOldColumnMap(CArchive& ar);
};
