#include "drivers/instruments/import/CGenImportConfig.h"

#include "core/CMyArrays.h"
#include "platform/afx/CArchive.h"

#include <memory>

IMPLEMENT_SERIAL(CImportParm, CObject, 1)
IMPLEMENT_SERIAL(CImportParmArray, CPtrArray, 1)
IMPLEMENT_SERIAL(CGenImportConfig, CBaseDevConfig, 1)

namespace {

constexpr int kParmFirstWithEqualValues = 2;
constexpr int kParmFirstWithNames = 3;
constexpr int kParmFirstWithSQLType = 4;

constexpr int kFirstWithLayouts = 2;
constexpr int kFirstWithFileFormat = 3;
constexpr int kFirstWithColumnMap = 4;
constexpr int kLastWithDroppedInt = 4;
constexpr int kFirstWithODBC = 6;
constexpr int kFirstWithCells = 7;

} // namespace

CImportColumn CImportParm::ToImportColumn() const
{
    CImportColumn column(m_nValueIndex, m_dwNID);
    for (int bit = 0; bit < CImportColumn::FilterBitCount; ++bit)
        column.SetFilterBit(bit, (m_nFilterFlags >> bit) & 1);
    column.SetLimit(CImportColumn::LimitEqual, m_dEqual);
    column.SetLimit(CImportColumn::LimitNotEqual, m_dNotEqual);
    column.SetLimit(CImportColumn::LimitLessThan, m_dLowerLimit);
    column.SetLimit(CImportColumn::LimitGreaterThan, m_dUpperLimit);
    column.SetLimit(CImportColumn::LimitRangeLow, m_dBandLow);
    column.SetLimit(CImportColumn::LimitRangeHigh, m_dBandHigh);
    return column;
}

void CImportParm::Copy(const CImportParm& other)
{
    m_nValueIndex = other.m_nValueIndex;
    m_dwNID = other.m_dwNID;
    m_nFilterFlags = other.m_nFilterFlags;
    m_dEqual = other.m_dEqual;
    m_dNotEqual = other.m_dNotEqual;
    m_dLowerLimit = other.m_dLowerLimit;
    m_dUpperLimit = other.m_dUpperLimit;
    m_dBandLow = other.m_dBandLow;
    m_dBandHigh = other.m_dBandHigh;
    m_nReserved1 = other.m_nReserved1;
    m_nReserved2 = other.m_nReserved2;
    m_strTable = other.m_strTable;
    m_strColumn = other.m_strColumn;
    m_nSQLType = other.m_nSQLType;
}

BOOL CImportParm::IsEqual(const CImportParm& other) const
{
    return m_nValueIndex == other.m_nValueIndex && m_dwNID == other.m_dwNID && m_nFilterFlags == other.m_nFilterFlags &&
           m_dEqual == other.m_dEqual && m_dNotEqual == other.m_dNotEqual && m_dLowerLimit == other.m_dLowerLimit &&
           m_dUpperLimit == other.m_dUpperLimit && m_dBandLow == other.m_dBandLow &&
           m_dBandHigh == other.m_dBandHigh && m_nReserved1 == other.m_nReserved1 &&
           m_nReserved2 == other.m_nReserved2 && m_strTable == other.m_strTable &&
           m_strColumn == other.m_strColumn && m_nSQLType == other.m_nSQLType;
}

void CImportParm::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nValueIndex << m_dwNID << m_nFilterFlags << m_dLowerLimit << m_dUpperLimit
           << m_dBandLow << m_dBandHigh << m_nReserved1 << m_nReserved2 << m_dEqual << m_dNotEqual << m_strTable
           << m_strColumn << m_nSQLType;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_nValueIndex >> m_dwNID >> m_nFilterFlags >> m_dLowerLimit >> m_dUpperLimit >> m_dBandLow >>
        m_dBandHigh >> m_nReserved1 >> m_nReserved2;
    if (nVersion >= kParmFirstWithEqualValues)
        ar >> m_dEqual >> m_dNotEqual;
    if (nVersion >= kParmFirstWithNames)
        ar >> m_strTable >> m_strColumn;
    if (nVersion >= kParmFirstWithSQLType)
        ar >> m_nSQLType;
}

void CGenImportConfig::Copy(const CGenImportConfig& other)
{
    if (&other == this)
        return;
    m_bLoggerAttached = other.m_bLoggerAttached;
    m_bConfigured = other.m_bConfigured;
    m_nSetting = other.m_nSetting;
    m_nLogInterval = other.m_nLogInterval;
    m_nDateLayout = other.m_nDateLayout;
    m_nTimeLayout = other.m_nTimeLayout;
    m_nHourFormat = other.m_nHourFormat;
    m_strAutoImportFile = other.m_strAutoImportFile;
    m_nAfterImportAction = other.m_nAfterImportAction;
    m_nFileFormat = other.m_nFileFormat;
    m_bODBCImport = other.m_bODBCImport;
    m_strODBCConnection = other.m_strODBCConnection;
    m_nCells = other.m_nCells;
    m_Columns.DeleteAll();
    for (int i = 0; i < other.m_Columns.GetSize(); ++i) {
        auto pColumn = std::make_unique<CImportParm>();
        pColumn->Copy(*other.m_Columns.GetAt(i));
        m_Columns.Add(pColumn.release());
    }
}

BOOL CGenImportConfig::IsEqual(const CGenImportConfig& other) const
{
    if (m_bLoggerAttached != other.m_bLoggerAttached || m_bConfigured != other.m_bConfigured ||
        m_nSetting != other.m_nSetting || m_nLogInterval != other.m_nLogInterval ||
        m_nDateLayout != other.m_nDateLayout || m_nTimeLayout != other.m_nTimeLayout ||
        m_nHourFormat != other.m_nHourFormat || m_strAutoImportFile != other.m_strAutoImportFile ||
        m_nAfterImportAction != other.m_nAfterImportAction || m_nFileFormat != other.m_nFileFormat ||
        m_bODBCImport != other.m_bODBCImport || m_strODBCConnection != other.m_strODBCConnection ||
        m_nCells != other.m_nCells || m_Columns.GetSize() != other.m_Columns.GetSize())
        return FALSE;
    for (int i = 0; i < m_Columns.GetSize(); ++i) {
        if (!m_Columns.GetAt(i)->IsEqual(*other.m_Columns.GetAt(i)))
            return FALSE;
    }
    return TRUE;
}

int CGenImportConfig::DateTimePartCode(DWORD dwNID)
{
    struct PartCode {
        DWORD dwFirst;
        DWORD dwLast;
        int nCode;
    };
    // Parameter NIDs of the date and time parts of a record.
    static constexpr PartCode kParts[] = {
        {0x00000000, 0x00000000, -1}, {0x00010000, 0x00010000, -4}, {0x00020000, 0x00020000, -3},
        {0x00020004, 0x00020004, -6}, {0x00240000, 0x00240002, -2}, {0x00240003, 0x00240003, -5},
        {0x02B40000, 0x02B40000, -8}, {0x02B50000, 0x02B50000, -7},
    };
    for (const PartCode& part : kParts) {
        if (dwNID >= part.dwFirst && dwNID <= part.dwLast)
            return part.nCode;
    }
    return 0;
}

int CGenImportConfig::NumberColumns()
{
    int nNextData = 0;
    for (int i = 0; i < m_Columns.GetSize(); ++i) {
        CImportParm* pColumn = m_Columns.GetAt(i);
        const int nCode = DateTimePartCode(pColumn->m_dwNID);
        pColumn->m_nValueIndex = nCode < 0 ? nCode : nNextData++;
    }
    return m_Columns.GetSize();
}

void CGenImportConfig::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << m_nSetting << m_nLogInterval << m_bLoggerAttached << m_bConfigured << m_nDateLayout
       << m_nTimeLayout << m_nHourFormat << m_strAutoImportFile << m_nAfterImportAction << m_nFileFormat;
    m_Columns.Serialize(ar);
    ar << m_bODBCImport << m_strODBCConnection << m_nCells;
}

void CGenImportConfig::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion >> m_nSetting >> m_nLogInterval >> m_bLoggerAttached;
    if (nVersion <= 1)
        m_bLoggerAttached = 0;
    if (nVersion >= kFirstWithLayouts) {
        ar >> m_bConfigured >> m_nDateLayout >> m_nTimeLayout >> m_nHourFormat;
        if (nVersion < kFirstWithColumnMap)
            LoadOldColumnMap(ar);
        ar >> m_strAutoImportFile >> m_nAfterImportAction;
    }
    m_nFileFormat = kFormatCSV;
    if (nVersion >= kFirstWithFileFormat) {
        ar >> m_nFileFormat;
        if (nVersion <= kLastWithDroppedInt) {
            int nDropped = 0;
            ar >> nDropped;
        }
    }
    if (nVersion >= kFirstWithColumnMap)
        m_Columns.Serialize(ar);
    if (nVersion >= kFirstWithODBC)
        ar >> m_bODBCImport >> m_strODBCConnection;
    if (nVersion >= kFirstWithCells)
        ar >> m_nCells;
}

void CGenImportConfig::LoadOldColumnMap(CArchive& ar)
{
    CMyDWordArray valueIndexes;
    CMyDWordArray nids;
    valueIndexes.Serialize(ar);
    nids.Serialize(ar);
    m_Columns.DeleteAll();
    for (int i = 0; i < valueIndexes.GetSize(); ++i) {
        auto pColumn = std::make_unique<CImportParm>();
        pColumn->m_nValueIndex = static_cast<int>(valueIndexes.GetAt(i));
        // A NID list shorter than the index list leaves the rest unmapped.
        pColumn->m_dwNID = i < nids.GetSize() ? nids.GetAt(i) : 0;
        m_Columns.Add(pColumn.release());
    }
}
