#pragma once
// One chart series that a report item fills while it loads and a graph may
// take over afterwards. It starts with room for an initial number of values
// and, when an append finds it full, either grows by a fixed step (so a
// series sized to its data is never reallocated while loading) or, with
// wrap on, starts again at item 0 and so keeps the last values.
//
// A series holds doubles (types 0 and 1, the type of a new series), 32-bit
// integers (2) or bytes (3), one slot a value. A value that does not fit
// the series' type is refused with a data error and not stored: 5 (the
// value is out of the type's range, or the type is unknown), 6 (the series
// was made without room and has no storage), 15 (an integer or byte append
// to a series of another type). Errors are logged and kept for the caller.
//
// A series may instead read its values in place from a block of samples
// that it shares with their owner (ShowSamples): the samples' values, or
// their times as local OLE dates. A year of one-minute samples is 8 MB a
// series, and a report holding both its samples and two copies of them
// needed twice the memory of the samples alone. Before its first change
// (an append, a new size, a replaced value) such a series copies the
// values into storage of its own, so a change never reaches the samples
// and reads give the same values either way.

#include "core/CTimeStampData.h"
#include "reports/model/CLocalClock.h"
#include "reports/model/LargeBlockAllocator.h"

#include <memory>
#include <vector>

class CMySRGDynData {
public:
    enum DataType : int { kTypeUnset = -1, kTypeDouble0 = 0, kTypeDouble = 1, kTypeInt = 2, kTypeByte = 3 };
    enum DataError : int { kErrNone = 0, kErrValue = 5, kErrNoStorage = 6, kErrType = 15 };
    enum class SampleField { kValue, kTime };
    using SampleBlock = CLargeBlock<CTimeStampData>;

    CMySRGDynData(int initialSize, int growStep);
    virtual ~CMySRGDynData() = default;

    void Append(double value) { AppendDouble(value); }
    virtual void AppendDouble(double value);
    virtual void AppendInt(int value);
    virtual void AppendByte(unsigned char value);
    // n values, value(0) to value(n - 1), stored as n calls of Append
    // would store them; a series of doubles that does not wrap takes them
    // in one step, without a test per value.
    template <class TValue>
    void AppendDoubles(int n, TValue&& value);

    // The series becomes the field of the first n samples of the block,
    // read in place, as n appends of them to an empty series of that
    // capacity would store them. The samples must not change while the
    // series reads them.
    void ShowSamples(std::shared_ptr<const SampleBlock> samples, int n, int capacity, SampleField field);
    // Whether the series still reads its values from shared samples.
    bool IsShowingSamples() const { return m_pShown != nullptr; }
    // Copies shown samples into the series' own storage; false, after the
    // data error kErrNoStorage, when the memory cannot be had.
    bool OwnValues();

    // Cuts or pads (with 0.0) the series to n values; the next append goes
    // after them.
    void SetSize(int n);
    // The items stored; a wrapped series keeps its whole capacity.
    int GetSize() const { return m_pShown != nullptr ? m_nCount : static_cast<int>(m_values.size()); }
    // The index the next append writes.
    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    int GetRoom() const { return m_nCapacity; }
    // 0.0 outside 0 to size - 1.
    double GetValue(int i) const;
    // The chart's indexed read; the read argument is unused by this storage.
    double GetValueAt(int i, int readArg = 0) const
    {
        (void)readArg;
        return GetValue(i);
    }

    // Replaces stored item i; nothing outside 0 to size - 1.
    void SetValueAt(int i, double value);

    int GetDataType() const { return m_nType; }
    void SetDataType(int type) { m_nType = type; }
    void SetWrap(bool bWrap) { m_bWrap = bWrap; }
    bool GetWrap() const { return m_bWrap; }

    // The code of the last data error, kErrNone when none came.
    int GetLastDataError() const { return m_nLastError; }

    int GetProperty() const { return m_nProperty; }
    void SetProperty(int value) { m_nProperty = value; }

protected:
    // The series' data-error routine: logs the code and keeps it.
    virtual void DataError(int code);

private:
    // Room for one more value at the count (wrapping or growing); false,
    // after the error, when the series has no storage.
    bool MakeRoom();
    void Store(double slotValue);
    // Whether n doubles can be stored at the end in one step: capacity,
    // grown by the step as appends would grow it, and the values' room
    // (not yet written) are then made ready; nullptr when each must go
    // through AppendDouble.
    double* ReserveDoubles(int n);
    double ShownValue(int i) const;

    // The samples shown in place of m_values, null when the series holds
    // its own.
    std::shared_ptr<const SampleBlock> m_pShown;
    SampleField m_shownField = SampleField::kValue;
    // Reads of shown times move the clock's cache: a series is read from
    // one thread at a time, as the report and its chart use it.
    mutable CLocalClock m_shownClock;
    std::vector<double, CLargeBlockAllocator<double>> m_values;
    int m_nCapacity = 0;
    int m_nCount = 0;
    int m_nGrowStep;
    int m_nType = kTypeDouble0;
    bool m_bWrap = false;
    int m_nLastError = kErrNone;
    int m_nProperty = 0;
};

template <class TValue>
void CMySRGDynData::AppendDoubles(int n, TValue&& value)
{
    if (n <= 0 || !OwnValues())
        return;
    if (double* out = ReserveDoubles(n)) {
        for (int i = 0; i < n; ++i)
            out[i] = value(i);
        return;
    }
    for (int i = 0; i < n; ++i)
        AppendDouble(value(i));
}
