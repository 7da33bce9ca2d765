#include "reports/model/CReptDataBuf.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "datasrc/CDataFile.h"
#include "datasrc/ScheduleClock.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Resolutions of a condensed report (the item's resolution list).
enum { ResDefault = 0, ResHour = 1, ResDay = 2, ResMonth = 3, ResYear = 4, ResUser = 5, ResNone = 6 };

constexpr int kOneDay = 86400;

const CTimeStampData kEmptySample(CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), 0.0);

CTime StartOfMonth(CTime t)
{
    return CTime(t.GetYear(), t.GetMonth(), 1, 0, 0, 0);
}

CTime StartOfYear(CTime t)
{
    return CTime(t.GetYear(), 1, 1, 0, 0, 0);
}

// A day step that crossed a daylight-saving change lands an hour off the
// local hour of the day before; put it back.
CTime KeepLocalHour(CTime t)
{
    const int hour = t.GetHour();
    if (hour == 1)
        return t - CTimeSpan(3600);
    if (hour == 23)
        return t + CTimeSpan(3600);
    return t;
}

} // namespace

double StatisticOfKind(const CStatisticObj& stats, int k)
{
    switch (k) {
    case 0: return static_cast<double>(stats.GetCount());
    case 1: return stats.GetSum();
    case 2: return stats.GetMean();
    case 3: return stats.GetMax().GetValue();
    case 4: return stats.GetMin().GetValue();
    default: return stats.GetStdDev();
    }
}

double ToOleDate(CTime time, CLocalClock& clock)
{
    return clock.OleDate(static_cast<time_t>(time.GetTime()));
}

IMPLEMENT_SERIAL(CReptDataBuf, CObject, 1)

void CReptDataBuf::CSeriesSlot::Release()
{
    if (bOwned)
        delete pSeries;
    pSeries = nullptr;
    bOwned = FALSE;
}

void CReptDataBuf::CSeriesSlot::Create(int size)
{
    Release();
    pSeries = new CMySRGDynData(size, kSeriesGrowStep);
    bOwned = TRUE;
}

CReptDataBuf::CReptDataBuf() = default;

CReptDataBuf::~CReptDataBuf()
{
    ReleaseSeries();
}

void CReptDataBuf::Serialize(CArchive& ar)
{
    // A buffer's content is rebuilt from the data files on every load.
    if (ar.IsStoring()) {
        ar << kVersion;
    } else {
        int version = 0;
        ar >> version;
    }
}

void CReptDataBuf::ReleaseSeries()
{
    m_timeSeries.Release();
    for (CSeriesSlot& slot : m_valueSeries)
        slot.Release();
}

void CReptDataBuf::ResetSeriesStats(int seriesCount)
{
    m_nSeriesCount = seriesCount;
    for (int k = 0; k < seriesCount; ++k) {
        std::unique_ptr<CStatisticObj>& stats = m_seriesStats[static_cast<std::size_t>(k)];
        if (!stats)
            stats = std::make_unique<CStatisticObj>();
        stats->Reset();
    }
}

BOOL CReptDataBuf::CreateSeries(int seriesCount, int size)
{
    ReleaseSeries();
    m_clock = CLocalClock();
    ResetSeriesStats(seriesCount);
    m_timeSeries.Create(size);
    for (int k = 0; k < seriesCount; ++k)
        m_valueSeries[static_cast<std::size_t>(k)].Create(size);
    return TRUE;
}

BOOL CReptDataBuf::Allocate(int mode, int capacity)
{
    m_nCount = m_nCapacity = 0;
    m_bSeriesDue = FALSE;
    if (capacity < 0)
        return FALSE;
    try {
        m_rows.clear();
        m_pSamples.reset();
        ReleaseSeries();
        m_clock = CLocalClock();
        ResetSeriesStats(1);
        // Room for every sample, not filled: the load writes each once.
        // The block beyond is for AppendSpace, so that a reader's last
        // block never moves the samples.
        m_pSamples = std::make_shared<SampleBlock>(static_cast<std::size_t>(capacity) + kAppendBlock);
    } catch (const std::bad_alloc&) {
        ReleaseSeries();
        m_pSamples.reset();
        return FALSE;
    }
    m_nMode = mode;
    m_nCapacity = capacity;
    m_bSeriesDue = TRUE;
    return TRUE;
}

// The series are as large as the buffer, as they were when the buffer made
// them with its samples: a sample added later still goes in without
// growing them.
void CReptDataBuf::MakeDueSeries()
{
    if (!m_bSeriesDue)
        return;
    m_bSeriesDue = FALSE;
    try {
        // Both series read the samples in place: a copy of a year of them
        // would double the memory a report takes.
        m_timeSeries.Create(0);
        m_valueSeries[0].Create(0);
        m_timeSeries.pSeries->ShowSamples(m_pSamples, m_nCount, m_nCapacity, CMySRGDynData::SampleField::kTime);
        m_valueSeries[0].pSeries->ShowSamples(m_pSamples, m_nCount, m_nCapacity, CMySRGDynData::SampleField::kValue);
    } catch (const std::bad_alloc&) {
        ReleaseSeries();
        GetLogFile().Log("Report: too little memory for the chart series of a report item.");
    }
}

void CReptDataBuf::AddToStandardSeries(const CTimeStampData& sample)
{
    if (m_timeSeries.pSeries != nullptr)
        m_timeSeries.pSeries->Append(ToOleDate(sample.GetTime(), m_clock));
    if (m_valueSeries[0].pSeries != nullptr)
        m_valueSeries[0].pSeries->Append(sample.GetValue());
}

BOOL CReptDataBuf::AllocatePeriods(int mode, int resolution, int rows, CTime start, CTime end, int interval)
{
    m_nCount = m_nCapacity = 0;
    m_bSeriesDue = FALSE;
    if (end.GetTime() < 0 || interval < 1 || rows < 0)
        return FALSE;
    try {
        m_pSamples.reset();
        CreateSeries(kStatKinds, rows);
        m_rows.assign(static_cast<std::size_t>(rows), CIntervalRow{});
    } catch (const std::bad_alloc&) {
        ReleaseSeries();
        m_rows.clear();
        return FALSE;
    }
    m_nMode = mode;
    m_nCapacity = rows;
    for (CIntervalRow& row : m_rows) {
        row.stamp = CTimeStampData(CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), kNoStatistic);
        row.values.fill(kNoStatistic);
    }
    if (!FillRowStarts(resolution, start, interval)) {
        m_nCapacity = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CReptDataBuf::FillRowStarts(int resolution, CTime start, int interval)
{
    if (resolution == ResMonth || resolution == ResYear)
        return FillCalendarRows(resolution, start, interval);
    if (resolution > ResNone) {
        GetShellServices().MessageBox("Initialize Buffer Failed", MB_OK);
        return FALSE;
    }
    const LONGLONG span = static_cast<LONGLONG>(m_nCapacity) * interval;
    if (start.GetTime() < kEarliestTime || start.GetTime() + span < kEarliestTime) {
        GetShellServices().MessageBox("DEB initalize problem", MB_OK);
        return FALSE;
    }
    CTime t = start;
    if (resolution == ResDay && GetAppProfile().m_bSet24HourTimeStampToCurTimeInCSVFile) {
        const __time64_t now = GetScheduleTime().GetTime();
        t = CTime(now - now % 60);
    }
    const bool keepLocalHour = resolution == ResDay || (resolution == ResUser && interval == kOneDay);
    for (CIntervalRow& row : m_rows) {
        row.stamp.SetTime(t);
        t += CTimeSpan(interval);
        if (keepLocalHour)
            t = KeepLocalHour(t);
    }
    return TRUE;
}

// Monthly and yearly rows start on the calendar: each row is the next
// month (year) that the interval steps reach, at local midnight on its
// first day.
BOOL CReptDataBuf::FillCalendarRows(int resolution, CTime start, int interval)
{
    if (start.GetTime() < kEarliestTime)
        return FALSE;
    const auto calendarStart = resolution == ResMonth ? StartOfMonth : StartOfYear;
    CTime stepping = calendarStart(start);
    CTime previous = stepping;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i > 0) {
            CTime candidate = previous;
            while (candidate == previous) {
                stepping += CTimeSpan(interval);
                candidate = calendarStart(stepping);
            }
            previous = candidate;
        }
        m_rows[i].stamp.SetTime(previous);
    }
    return TRUE;
}

BOOL CReptDataBuf::AddRecord(const CTimeStampData& sample)
{
    if (m_nCapacity == 0 || m_nCount >= m_nCapacity || m_nMode != ModeStandard)
        return FALSE;
    if (!m_bSeriesDue)
        AddToStandardSeries(sample);
    // A value that is not a number (a damaged record) would make every
    // statistic of the series NaN; the loader flags it, and it stays out.
    if (!sample.IsInvalid() && std::isfinite(sample.GetValue()))
        m_seriesStats[0]->AddValue(sample);
    Samples()[static_cast<std::size_t>(m_nCount)] = sample;
    ++m_nCount;
    return TRUE;
}

BOOL CReptDataBuf::HasSampleRoom() const
{
    return m_nMode == ModeStandard && m_nCapacity > 0;
}

int CReptDataBuf::GetAppendRoom() const
{
    return HasSampleRoom() ? m_nCapacity - m_nCount + kAppendBlock : kAppendBlock;
}

// A buffer without room for samples (condensed, or not allocated) lends
// scratch room that CommitAppend never keeps.
CTimeStampData* CReptDataBuf::AppendSpace(int /*n*/)
{
    if (HasSampleRoom())
        return Samples() + m_nCount;
    if (m_pSamples == nullptr)
        m_pSamples = std::make_shared<SampleBlock>(kAppendBlock);
    return Samples();
}

BOOL CReptDataBuf::CommitAppend(int n)
{
    return CommitScreened(n, [](const CTimeStampData&) { return true; });
}

BOOL CReptDataBuf::CommitRising(int n, __time64_t after)
{
    if (!HasSampleRoom() || n > m_nCapacity - m_nCount)
        return FALSE;
    CStatisticObj& stats = *m_seriesStats[0];
    if (stats.IsDirectionMode())
        return FALSE;
    const CTimeStampData* taken = Samples() + m_nCount;
    CStatisticObj::CTally tally = stats.GetTally();
    if (!tally.AddRising(taken, n, after))
        return FALSE;
    stats.SetTally(tally);
    if (!m_bSeriesDue)
        for (int i = 0; i < n; ++i)
            AddToStandardSeries(taken[i]);
    m_nCount += n;
    return TRUE;
}

// The last row that starts no later than p; row 0 for an earlier interval.
// The search stops at the last row, so an interval after the last row's
// start goes into that row.
int CReptDataBuf::RowFor(CTime p) const
{
    int r = m_nCount > 0 ? m_nCount - 1 : 0;
    while (r < m_nCapacity && m_rows[static_cast<std::size_t>(r)].stamp.GetTime() <= p)
        ++r;
    return r > 0 ? r - 1 : 0;
}

BOOL CReptDataBuf::AddPeriod(CTime p, const CStatisticObj& stats)
{
    if (stats.GetCount() == 0)
        return TRUE;
    if (m_nCapacity == 0 || m_nCount >= m_nCapacity || m_nMode != ModeCondensed)
        return FALSE;
    const int r = RowFor(p);
    CIntervalRow& row = m_rows[static_cast<std::size_t>(r)];
    const DWORD status = stats.GetMinStatus();
    const double oleDate = ToOleDate(p, m_clock);
    m_timeSeries.pSeries->Append(oleDate);
    for (int k = 0; k < kStatKinds; ++k) {
        const double value = StatisticOfKind(stats, k);
        m_valueSeries[static_cast<std::size_t>(k)].pSeries->Append(value);
        m_seriesStats[static_cast<std::size_t>(k)]->AddValue(CTimeStampData(status, p, value));
        row.values[static_cast<std::size_t>(k)] = value;
    }
    row.stamp.SetStatus(status);
    m_nCount = r + 1;
    return TRUE;
}

// Series that show the samples keep the block as it is: the buffer goes
// on with a copy of its own.
BOOL CReptDataBuf::UnshareSamples()
{
    if (m_pSamples.use_count() <= 1)
        return TRUE;
    try {
        auto own = std::make_shared<SampleBlock>(m_pSamples->size());
        std::copy_n(Samples(), m_pSamples->size(), own->data());
        m_pSamples = std::move(own);
    } catch (const std::bad_alloc&) {
        GetLogFile().Log("Report: too little memory to change a sample that a chart shows.");
        return FALSE;
    }
    return TRUE;
}

void CReptDataBuf::GetRecord(int i, CTimeStampData& sample) const
{
    if (m_nCapacity > 0 && i >= 0 && i < m_nCount && m_nMode == ModeStandard)
        sample = Samples()[static_cast<std::size_t>(i)];
    else
        sample = kEmptySample;
}

BOOL CReptDataBuf::SetRecord(const CTimeStampData& sample, int i)
{
    if (m_nCapacity <= 0 || i < 0 || i >= m_nCount || m_nMode != ModeStandard)
        return FALSE;
    const CTimeStampData& stored = Samples()[static_cast<std::size_t>(i)];
    const bool bShownChanges = stored.GetTime() != sample.GetTime() || stored.GetValue() != sample.GetValue();
    if (bShownChanges && !UnshareSamples())
        return FALSE;
    Samples()[static_cast<std::size_t>(i)] = sample;
    return TRUE;
}

void CReptDataBuf::GetPeriodStats(int i, int& status, CTime& time, CStatisticObj& stats) const
{
    if (m_nCapacity <= 0 || i < 0 || i >= m_nCapacity || m_nMode != ModeCondensed) {
        time = CTime(static_cast<__time64_t>(0));
        stats.Reset();
        return;
    }
    const CIntervalRow& row = m_rows[static_cast<std::size_t>(i)];
    status = static_cast<int>(row.stamp.GetStatus());
    time = row.stamp.GetTime();
    const auto& v = row.values;
    stats.SetSummary(static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5]);
}

const CStatisticObj* CReptDataBuf::GetSeriesStats(int k) const
{
    if (k < 0 || k >= m_nSeriesCount)
        return nullptr;
    return m_seriesStats[static_cast<std::size_t>(k)].get();
}

CMySRGDynData* CReptDataBuf::GetTimeSeries()
{
    MakeDueSeries();
    return m_timeSeries.pSeries;
}

CMySRGDynData* CReptDataBuf::GetValueSeries(int k)
{
    if (k < 0 || k >= m_nSeriesCount)
        return nullptr;
    MakeDueSeries();
    return m_valueSeries[static_cast<std::size_t>(k)].pSeries;
}

CReptDataBuf::CSeriesSlot* CReptDataBuf::SlotOf(int series)
{
    if (series == kTimeSeries)
        return &m_timeSeries;
    if (series < 0 || series >= m_nSeriesCount)
        return nullptr;
    return &m_valueSeries[static_cast<std::size_t>(series)];
}

CMySRGDynData* CReptDataBuf::Detach(int series)
{
    CSeriesSlot* slot = SlotOf(series);
    if (slot == nullptr)
        return nullptr;
    MakeDueSeries();
    slot->bOwned = FALSE;
    return slot->pSeries;
}

void CReptDataBuf::TrimSeries()
{
    if (m_timeSeries.pSeries != nullptr)
        m_timeSeries.pSeries->SetSize(m_nCount);
    for (int k = 0; k < m_nSeriesCount; ++k)
        if (CMySRGDynData* series = m_valueSeries[static_cast<std::size_t>(k)].pSeries)
            series->SetSize(m_nCount);
}

void CReptDataBuf::CalcAll()
{
    for (std::unique_ptr<CStatisticObj>& stats : m_seriesStats)
        if (stats)
            stats->Calculate();
}

std::vector<CTimeStampData> CReptDataBuf::GetRecords() const
{
    if (m_nMode != ModeStandard)
        return {};
    return std::vector<CTimeStampData>(Samples(), Samples() + m_nCount);
}

void CReptDataBuf::RemoveAll()
{
    Allocate(ModeStandard, 0);
}

BOOL CReptDataBuf::LoadDataFiles(const std::vector<CString>& paths)
{
    // The file sizes give the record count up front: the records are read
    // into room for all of them, not into a vector that grows and copies.
    std::size_t expected = 0;
    for (const CString& path : paths)
        expected += static_cast<std::size_t>(std::max(CDataFile::GetNumRec(path), LONG{0}));
    std::vector<CTimeStampData> records;
    records.reserve(expected);
    for (const CString& path : paths) {
        CDataFile file(path);
        if (!file.OpenFile(CCryptoBaseFile::OpenRead)) {
            m_strLastError.Format("Unable to open data file '%s'.", path.GetString());
            return FALSE;
        }
        const BOOL bHeaders = file.CheckFileHeader(nullptr) && file.CheckParmHeader(nullptr);
        CTimeStampData rec;
        while (bHeaders && file.ReadRec(rec))
            records.push_back(rec);
        file.Close();
        if (!bHeaders) {
            m_strLastError.Format("Bad headers in data file '%s'.", path.GetString());
            return FALSE;
        }
    }
    if (!Allocate(ModeStandard, static_cast<int>(records.size()))) {
        m_strLastError = "Low memory.  Unable to allocate report data buffer.";
        return FALSE;
    }
    for (const CTimeStampData& rec : records)
        AddRecord(rec);
    return TRUE;
}
