#pragma once
// The data of one report item: either every sample of its time window (a
// standard buffer) or, per time interval, six statistics of the samples of
// that interval (a condensed buffer, one row per interval). Beside the
// samples or rows it holds the chart series of the graphs (times as OLE
// dates and values) and running statistics over each value series.
//
// The buffer is sized once before loading (Allocate, AllocatePeriods) and
// never grows: a full buffer refuses further samples or intervals. Its
// content is never stored; Serialize writes its version number alone.
//
// A standard buffer makes its two chart series (times and values) from its
// samples when they are first asked for: a report shown as a table never
// needs them, and filling them sample by sample made a load of a year
// several times slower than reading its files. Samples added after that go
// into the series as well. The series read the samples in place until they
// change (see CMySRGDynData), so a charted year costs no more memory than
// its samples.
//
// The data-marking dialog reads a month of raw records into a standard
// buffer with LoadDataFiles, edits their flags and writes them back.

#include "core/CStatisticObj.h"
#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "reports/model/CLocalClock.h"
#include "reports/model/CMySRGDynData.h"
#include "reports/model/LargeBlockAllocator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

class CReptDataBuf : public CObject {
    DECLARE_SERIAL(CReptDataBuf)
public:
    static constexpr int kVersion = 1;
    static constexpr int kStatKinds = 6;
    // The value of a statistic that no sample produced.
    static constexpr double kNoStatistic = -1500000.0;
    // Times below this (300 days after 1970) count as no time.
    static constexpr time_t kEarliestTime = 25920000;
    static constexpr int kSeriesGrowStep = 4096;
    // The most samples AppendSpace gives room for without moving the
    // stored ones.
    static constexpr int kAppendBlock = 256;
    // Detach's name of the time series; value series are 0 to 5.
    static constexpr int kTimeSeries = -1;

    enum { ModeStandard = 0, ModeCondensed = 1 };

    // One interval of a condensed buffer: its start, the status word of
    // its minimum sample, and its statistics by kind (count, sum, mean,
    // maximum, minimum, standard deviation).
    struct CIntervalRow {
        CTimeStampData stamp;
        int nValues = kStatKinds;
        std::array<double, kStatKinds> values{};
    };

    CReptDataBuf();
    ~CReptDataBuf() override;
    CReptDataBuf(const CReptDataBuf&) = delete;
    CReptDataBuf& operator=(const CReptDataBuf&) = delete;

    void Serialize(CArchive& ar) override;

    // Standard buffer of capacity samples. FALSE when the memory cannot be
    // had or the capacity is negative.
    BOOL Allocate(int mode, int capacity);
    // Condensed buffer of rows intervals of interval seconds from start,
    // each row an empty one with its start time (see the implementation for
    // the calendar steps of monthly and yearly rows).
    BOOL AllocatePeriods(int mode, int resolution, int rows, CTime start, CTime end, int interval);

    // Appends a sample; FALSE when the buffer is full.
    BOOL AddRecord(const CTimeStampData& sample);
    // Room for up to n (at most GetAppendRoom) samples right after the
    // stored ones, for a reader to decode records into; CommitAppend then
    // says how many of them to keep. Until then the room is no sample. The
    // room is part of the memory Allocate took: it never moves the stored
    // samples.
    CTimeStampData* AppendSpace(int n);
    // How many samples AppendSpace has room for: the free capacity and
    // kAppendBlock more, so that a reader may always decode a whole block.
    int GetAppendRoom() const;
    // Keeps the first n samples of the room, as many as the buffer has room
    // for, as AddRecord would; FALSE when some did not fit.
    BOOL CommitAppend(int n);
    // CommitAppend of those of the room's first n samples that keep(sample)
    // lets stay, moved to the front in order; keep may change a sample
    // first. One pass does the screening, the move and the statistics, over
    // records still in cache from their reading. Every sample is offered to
    // keep, also those past a full buffer.
    template <class TKeep>
    BOOL CommitScreened(int n, TKeep&& keep);
    // Keeps all of the room's first n samples when the buffer has room for
    // them, each is valid and its value a number, and their times rise
    // strictly from after: CommitAppend's result in a leaner pass.
    // FALSE, with nothing kept, when any of that does not hold.
    BOOL CommitRising(int n, __time64_t after);
    // Stores the statistics of an interval whose earliest sample is at p in
    // the last row that starts no later than p. TRUE without storing when
    // the statistics hold no sample; FALSE when the buffer is full.
    BOOL AddPeriod(CTime p, const CStatisticObj& stats);

    // Sample i; an Empty sample at time 0 with value 0.0 out of range.
    void GetRecord(int i, CTimeStampData& sample) const;
    BOOL SetRecord(const CTimeStampData& sample, int i);
    // Row i's status and start and its statistics; time 0 and reset
    // statistics when the buffer holds no rows or i is out of range.
    void GetPeriodStats(int i, int& status, CTime& time, CStatisticObj& stats) const;

    int GetMode() const { return m_nMode; }
    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    int GetSeriesCount() const { return m_nSeriesCount; }
    // Null when the series does not exist.
    const CStatisticObj* GetSeriesStats(int k) const;
    CMySRGDynData* GetTimeSeries();
    CMySRGDynData* GetValueSeries(int k);

    // A graph takes series (kTimeSeries or 0 to 5) over: from now on the
    // graph deletes it, not the buffer. Returns the series, null when none.
    CMySRGDynData* Detach(int series);
    void TrimSeries();
    void CalcAll();

    // Reads every whole record of each file in turn into a standard buffer
    // sized to them, as stored (no filter, no window). FALSE, with the cause
    // in GetLastError and the buffer as it was, when a file cannot be opened or
    // its headers do not check out.
    BOOL LoadDataFiles(const std::vector<CString>& paths);
    const CString& GetLastError() const { return m_strLastError; }
    // The stored samples, in order.
    std::vector<CTimeStampData> GetRecords() const;
    void RemoveAll();

private:
    struct CSeriesSlot {
        CMySRGDynData* pSeries = nullptr;
        BOOL bOwned = FALSE;
        void Release();
        void Create(int size);
    };

    using SampleBlock = CMySRGDynData::SampleBlock;

    CTimeStampData* Samples() const { return m_pSamples != nullptr ? m_pSamples->data() : nullptr; }
    // Gives the buffer a block of its own when series show the present one,
    // so that changing a sample leaves the series as made.
    BOOL UnshareSamples();
    BOOL CreateSeries(int seriesCount, int size);
    void ResetSeriesStats(int seriesCount);
    // Makes a standard buffer's series from its samples when still due.
    void MakeDueSeries();
    void AddToStandardSeries(const CTimeStampData& sample);
    // A standard buffer holds room for its samples.
    BOOL HasSampleRoom() const;
    void ReleaseSeries();
    CSeriesSlot* SlotOf(int series);
    BOOL FillRowStarts(int resolution, CTime start, int interval);
    BOOL FillCalendarRows(int resolution, CTime start, int interval);
    int RowFor(CTime p) const;

    int m_nMode = ModeStandard;
    int m_nCount = 0;
    int m_nCapacity = 0;
    int m_nSeriesCount = 0;
    CSeriesSlot m_timeSeries;
    std::array<CSeriesSlot, kStatKinds> m_valueSeries;
    std::array<std::unique_ptr<CStatisticObj>, kStatKinds> m_seriesStats;
    // A standard buffer whose series are still to be made.
    BOOL m_bSeriesDue = FALSE;
    // Capacity + kAppendBlock samples; those from the count on are not
    // written yet. The chart series share the block and read its first
    // samples in place.
    std::shared_ptr<SampleBlock> m_pSamples;
    std::vector<CIntervalRow> m_rows;
    CLocalClock m_clock;
    CString m_strLastError;
};

template <class TKeep>
BOOL CReptDataBuf::CommitScreened(int n, TKeep&& keep)
{
    const int room = HasSampleRoom() ? m_nCapacity - m_nCount : 0;
    // Where AppendSpace put the room: after the samples, or at the start
    // of a buffer without room for samples.
    CTimeStampData* samples = HasSampleRoom() ? Samples() + m_nCount : Samples();
    const int offered = samples != nullptr ? std::clamp(n, 0, GetAppendRoom()) : 0;
    CStatisticObj& stats = *m_seriesStats[0];
    // Direction mode has figures of its own: its statistics are taken
    // after the pass.
    const bool bTally = !stats.IsDirectionMode();
    CStatisticObj::CTally tally = stats.GetTally();
    int kept = 0;
    int i = 0;
    for (; i < offered && kept < room; ++i) {
        CTimeStampData sample = samples[i];
        if (!keep(sample))
            continue;
        samples[kept++] = sample;
        if (bTally && !sample.IsInvalid() && std::isfinite(sample.GetValue()))
            tally.Add(sample);
    }
    if (bTally)
        stats.SetTally(tally);
    else
        stats.AddFiniteValues(samples, kept);
    int left = 0;
    for (; i < offered; ++i)
        if (keep(samples[i]))
            ++left;
    if (!m_bSeriesDue)
        for (int k = 0; k < kept; ++k)
            AddToStandardSeries(samples[k]);
    m_nCount += kept;
    return left == 0 && offered == n;
}

// The statistic of kind k: 0 count, 1 sum, 2 mean, 3 maximum value, 4
// minimum value, 5 (and any other) standard deviation.
double StatisticOfKind(const CStatisticObj& stats, int k);

// Days since 30 December 1899 in local time, as the chart series hold them.
double ToOleDate(CTime time, CLocalClock& clock);
