#pragma once
// What the readers of imported files need of a generic import: the columns
// of the import (each column's slot and value filter), how its dates and
// times are written, and where one record's values and time go.
//
// The generic import definition of the instrument drivers and the import
// context of the project document build on these records; the readers and
// the import filter dialog see only this much.

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CTimeStampDataArray;

// One column of a generic import. Not the drivers' stored column record
// (CImportParm): the two are different classes and must keep different
// names, or one inline body would serve both in a program that links both.
class CImportColumn {
public:
    // Slots below 0 name what a field holds; 0 and above index the value
    // array.
    enum Slot : int {
        SlotIgnored = -1,
        SlotDate = -2,
        SlotTime = -3,
        SlotDateTime = -4, // date, a blank, time
        SlotYear = -5,
        SlotHourMinute = -6, // hhmm
        SlotSeconds = -7,
        SlotDayOfYear = -8,
    };

    // The filter conditions by bit; a record is removed when its value in
    // this column meets a set condition.
    enum FilterBit : int {
        FilterEqual = 0,
        FilterNotEqual = 1,
        FilterLessThan = 2,
        FilterGreaterThan = 3,
        FilterInRange = 4, // greater than the range low AND less than the range high
        FilterBitCount = 5,
    };

    // The limits the conditions compare with, in this order.
    enum Limit : int {
        LimitEqual = 0,
        LimitNotEqual = 1,
        LimitLessThan = 2,
        LimitGreaterThan = 3,
        LimitRangeLow = 4,
        LimitRangeHigh = 5,
        LimitCount = 6,
    };

    CImportColumn() = default;
    CImportColumn(int nSlot, DWORD dwNID) : m_nSlot(nSlot), m_dwNID(dwNID) {}
    virtual ~CImportColumn() = default;

    int GetSlot() const { return m_nSlot; }
    void SetSlot(int nSlot) { m_nSlot = nSlot; }
    DWORD GetNID() const { return m_dwNID; }
    void SetNID(DWORD dwNID) { m_dwNID = dwNID; }

    // Conditions are set and cleared one bit at a time; a bit number
    // outside 0..4 is ignored (and reads as clear).
    BOOL GetFilterBit(int nBit) const;
    void SetFilterBit(int nBit, BOOL bSet);
    DWORD GetFilterBits() const { return m_dwFilter; }

    // A limit index outside 0..5 reads as 0 and is not stored.
    double GetLimit(int nLimit) const;
    void SetLimit(int nLimit, double dValue);

    // True when a set condition removes a record with this value.
    BOOL IsFilteredOut(double dValue) const;

    void Copy(const CImportColumn& src) { *this = src; }

private:
    int m_nSlot = SlotIgnored;
    DWORD m_dwNID = 0;
    DWORD m_dwFilter = 0;
    double m_dLimits[LimitCount] = {};
};

// The columns of an import, in field order; owns its columns.
class CImportColumnArray : public COwnedPtrArray<CImportColumn> {
public:
    CImportColumnArray() = default;
    CImportColumnArray(const CImportColumnArray& src) : COwnedPtrArray<CImportColumn>() { Copy(src); }
    CImportColumnArray& operator=(const CImportColumnArray& src)
    {
        if (this != &src)
            Copy(src);
        return *this;
    }
    // Replaces the columns by copies of the source's.
    void Copy(const CImportColumnArray& src);
};

// How an import's file is written.
class CImportFormat {
public:
    // File formats the readers tell apart; every other code is read as
    // comma-delimited text.
    enum FileFormat : int {
        FormatDayOfYear = 2, // array-based logger files: year, day of year, hhmm, seconds
        FormatTabText = 5,
        FormatAquadopp = 6,
    };
    enum DateFormat : int { DateMDY = 0, DateDMY = 1, DateYMD = 2, DateMonthName = 3 };
    enum TimeFormat : int { TimeHMS = 0, TimeHM = 1, TimeH = 2 };
    enum HourFormat : int { HourAmPm = 0, Hour24 = 1 };

    virtual ~CImportFormat() = default;

    int m_nFileFormat = 1;
    int m_nDateFormat = DateMDY;
    int m_nTimeFormat = TimeHMS;
    int m_nHourFormat = Hour24;
    // Cells of a current profiler's records.
    int m_nCells = 0;
    CImportColumnArray m_columns;
};

// One import in progress: the definition it follows, the values of the
// record read last and its time, and the two application settings that
// govern a generic import. The importer fills the settings from the
// application's settings before reading.
struct CImportRecordContext {
    CImportFormat* pFormat = nullptr;
    // One sample per value slot, made by the importer with the right size.
    CTimeStampDataArray* pValues = nullptr;
    // The time of the record read last; 0 after a rejected line.
    CTime recordTime;

    // AcceptEmptyFieldImport: an empty value field is a missing value
    // instead of a reason to reject the line.
    BOOL bAcceptEmptyField = FALSE;
    // ImportTimezoneOffsetHr: hours added to every imported time.
    double dTimezoneOffsetHr = 0.0;
};
