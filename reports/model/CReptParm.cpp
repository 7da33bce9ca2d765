#include "reports/model/CReptParm.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "datasrc/ScheduleClock.h"
#include "datasrc/CParmObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"
#include "reports/model/ReportModelStrings.h"
#include "reports/model/ReptDataFiles.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kReptParmDaySeconds = 86400;
// A time of 1 or less is never a sample's: the time-order filter starts
// every file from it.
constexpr time_t kNoPreviousTime = 1;

// Readies each record of a data file for a report as it is read: a value
// stored in another unit than the one shown is converted, and a value
// that is no number (a damaged record) is flagged Invalid, to be shown so
// and kept out of every statistic. It says whether the record stays: the
// time-order filter drops a record not later than the one before it in
// the file, and a windowed read one outside the window.
class CRecordScreen {
public:
    CRecordScreen(BOOL bFilterOrder, BOOL bWindowed, CTime from, CTime to)
        : m_bFilterOrder(bFilterOrder != FALSE), m_bWindowed(bWindowed != FALSE), m_from(from.GetTime()),
          m_to(to.GetTime())
    {
    }

    void ConvertUnit(const CParmDB& parmDB, DWORD sampleNID, DWORD shownNID)
    {
        m_pParmDB = &parmDB;
        m_dwSampleNID = sampleNID;
        m_dwShownNID = shownNID;
    }

    bool operator()(CTimeStampData& rec)
    {
        if (m_pParmDB != nullptr)
            rec.SetValue(m_pParmDB->ConvertParmValue(m_dwShownNID, m_dwSampleNID, rec.GetValue()));
        if (!std::isfinite(rec.GetValue()))
            rec.SetNoData();
        const __time64_t t = rec.GetTime().GetTime();
        if (m_bFilterOrder && t <= m_previous) {
            m_bDuplicates = true;
            return false;
        }
        m_previous = t;
        return !m_bWindowed || (t >= m_from && t <= m_to);
    }

    BOOL FoundDuplicates() const { return m_bDuplicates ? TRUE : FALSE; }

    // A record whose value is a number and whose time is later than the
    // one before passes untouched.
    bool PassesRising() const { return m_pParmDB == nullptr && !m_bWindowed; }
    __time64_t GetPreviousTime() const { return m_previous; }
    // Records up to one at time t passed, untouched.
    void PassedUpTo(__time64_t t) { m_previous = t; }

private:
    bool m_bFilterOrder;
    bool m_bWindowed;
    __time64_t m_from;
    __time64_t m_to;
    const CParmDB* m_pParmDB = nullptr;
    DWORD m_dwSampleNID = 0;
    DWORD m_dwShownNID = 0;
    __time64_t m_previous = kNoPreviousTime;
    bool m_bDuplicates = false;
};

CTime LocalMidnight(CTime t)
{
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

CTime EndOfDay(CTime t)
{
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 23, 59, 59);
}

// Day 0 of the next month is the last day of this one.
CTime EndOfMonth(CTime t)
{
    return CTime(t.GetYear(), t.GetMonth() + 1, 0, 23, 59, 59);
}

BOOL IsLastDayOfMonth(CTime t)
{
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay() + 1, 12, 0, 0).GetMonth() != t.GetMonth();
}

CTimeSpan BeginDayOffset()
{
    return CTimeSpan(GetAppProfile().m_nBeginDayOffsetSec);
}

__time64_t RoundUpTo(__time64_t t, int interval)
{
    const __time64_t rest = t % interval;
    return rest == 0 ? t : t + (interval - rest);
}

} // namespace

IMPLEMENT_SERIAL(CReptParm, CObject, 1)

CReptParm::CReptParm()
{
    for (int k = 0; k < CReptStatOpt::kNumStat; ++k)
        m_statOpt.SetFlag(k, k == CReptStatOpt::kStatAvg ? 1 : 0);
    if (HasSettingsServices() && GetAppProfile().m_nDataAlign != 0) {
        m_nStatMode = kStatCondensed;
        m_nResolution = kResDefault;
    }
}

CReptParm::~CReptParm()
{
    m_dataFile.Close();
}

void CReptParm::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_dwParmAddr << m_dwSampleUnitId << m_nPrecision;
        ar << m_nStatMode << m_nResolution << m_nInterval;
    } else {
        int version = 0;
        ar >> version >> m_dwParmAddr >> m_dwSampleUnitId >> m_nPrecision;
        ar >> m_nStatMode >> m_nResolution >> m_nInterval;
    }
    m_statOpt.Serialize(ar);
    m_property.Serialize(ar);
    m_polynomial.Serialize(ar);
}

// ---------------------------------------------------------------------------
// File list

BOOL CReptParm::IsRangeLimit() const
{
    const int type = m_property.GetTimeLimitType();
    const int mode = m_property.GetTimeLimitMode();
    const bool intervalMode = mode == CReptProperty::kModeInterval || mode == CReptProperty::kModeDataInterval;
    return (intervalMode && type != CReptProperty::kTimeLimitAll) || type == CReptProperty::kTimeLimitCustom;
}

BOOL CReptParm::BuildFileList(LPCTSTR projectPath)
{
    m_fileList.RemoveAll();
    if (m_pParm == nullptr)
        return TRUE;
    const CTime ref = m_property.GetRefTime();
    switch (IsRangeLimit() ? CReptProperty::kTimeLimitCustom : m_property.GetTimeLimitType()) {
    case CReptProperty::kTimeLimitAll:
        ListAllDataFiles(m_fileList, *m_pParm, projectPath);
        break;
    case CReptProperty::kTimeLimitDay:
        ListMonthsOf(projectPath, ref, ref.GetMonth(), ref.GetMonth(), IsLastDayOfMonth(ref));
        break;
    case CReptProperty::kTimeLimitMonth:
        ListMonthsOf(projectPath, ref, ref.GetMonth(), ref.GetMonth(), TRUE);
        break;
    case CReptProperty::kTimeLimitYear:
        ListMonthsOf(projectPath, ref, 1, 12, TRUE);
        break;
    case CReptProperty::kTimeLimitCustom:
        ListRange(projectPath);
        break;
    default:
        break;
    }
    return TRUE;
}

// Months m1 to m2 of ref's year; with a day offset the window reaches
// into the month after m2, whose files follow when bNextMonth allows.
void CReptParm::ListMonthsOf(LPCTSTR projectPath, CTime ref, int m1, int m2, BOOL bNextMonth)
{
    const int year = ref.GetYear();
    if (AddMonthDataFiles(m_fileList, *m_pParm, projectPath, year, m1, m2) == 0) {
        if (m1 == m2)
            GetLogFile().LogPrintf("Report: no data found for the month '%d/%d'.\n", m1, year);
        else
            GetLogFile().LogPrintf("Report: no data found for the year '%d'.\n", year);
        return;
    }
    if (!bNextMonth || GetAppProfile().m_nBeginDayOffsetSec == 0)
        return;
    const CTime next(year, m2 + 1, 1, 0, 0, 0);
    AddMonthDataFiles(m_fileList, *m_pParm, projectPath, next.GetYear(), next.GetMonth(), next.GetMonth());
}

void CReptParm::ListRange(LPCTSTR projectPath)
{
    const CTime from = m_property.GetFrom();
    const CTime to = m_property.GetTo();
    for (int year = from.GetYear(); year <= to.GetYear(); ++year)
        AddMonthDataFiles(m_fileList, *m_pParm, projectPath, year, year == from.GetYear() ? from.GetMonth() : 1,
                          year == to.GetYear() ? to.GetMonth() : 12);
    if (m_fileList.GetSize() > 0)
        return;
    const CString& format = GetAppProfile().m_strDateTimeFmtLong;
    CString text;
    text.Format("Report: no data found beween '%s' and '%s'.", from.Format(format).GetString(),
                to.Format(format).GetString());
    GetLogFile().Log(text);
    GetDebugObj().DiagLine(text);
}

int CReptParm::EstimateRecordCount() const
{
    int count = 0;
    for (int i = 0; i < m_fileList.GetSize(); ++i) {
        const LONG n = CDataFile::GetNumRec(m_fileList[i]);
        if (n > 0)
            count += static_cast<int>(n);
    }
    return count;
}

BOOL CReptParm::Allocate()
{
    return m_dataBuf.Allocate(CReptDataBuf::ModeStandard, EstimateRecordCount());
}

// ---------------------------------------------------------------------------
// Intervals of a condensed report

BOOL CReptParm::FirstRecordTime(CTime& t)
{
    if (!OpenDataFile(m_dataFile, m_fileList[0]))
        return FALSE;
    CTimeStampData rec;
    const BOOL read = m_dataFile.ReadRec(rec);
    m_dataFile.Close();
    if (read)
        t = rec.GetTime();
    return read;
}

// The last interval boundary, counted from midnight of first's day, that
// lies strictly before first.
CTime CReptParm::FirstBoundaryBefore(CTime first, int interval) const
{
    if (interval < 1)
        return LocalMidnight(first);
    CTime b = LocalMidnight(first);
    while (b < first)
        b += CTimeSpan(interval);
    if (b.GetTime() < interval)
        return CTime(static_cast<__time64_t>(CReptDataBuf::kEarliestTime));
    return b - CTimeSpan(interval);
}

CTime CReptParm::RangePeriodStart(int interval)
{
    const CTime from = m_property.GetFrom();
    if (interval <= 0)
        return from;
    CTime first;
    const bool hasFirst = m_fileList.GetSize() > 0;
    if (hasFirst && !FirstRecordTime(first))
        return CTime(static_cast<__time64_t>(0));
    if (GetAppProfile().m_bUseUserCustomTimeLimit) {
        CTime t = interval == kReptParmDaySeconds ? LocalMidnight(from) : from;
        t = CTime(RoundUpTo(t.GetTime(), interval));
        return hasFirst && first > t ? first : t;
    }
    const CTime t(RoundUpTo(from.GetTime(), interval));
    if (!hasFirst)
        return t;
    const CTime firstDown(first.GetTime() - first.GetTime() % interval);
    return firstDown > t ? firstDown : t;
}

CTime CReptParm::GetPeriodStart(int interval)
{
    m_nInterval = interval;
    if (IsRangeLimit())
        return RangePeriodStart(interval);
    const CTime ref = m_property.GetRefTime();
    const CTimeSpan offset = BeginDayOffset();
    const bool hasFiles = m_fileList.GetSize() > 0;
    CTime first;
    switch (m_property.GetTimeLimitType()) {
    case CReptProperty::kTimeLimitAll:
        if (!hasFiles)
            return GetScheduleTime();
        if (!FirstRecordTime(first))
            return CTime(static_cast<__time64_t>(0));
        return FirstBoundaryBefore(first, interval);
    case CReptProperty::kTimeLimitDay:
        return LocalMidnight(ref) + offset;
    case CReptProperty::kTimeLimitMonth:
        return CTime(ref.GetYear(), ref.GetMonth(), 1, 0, 0, 0) + offset;
    case CReptProperty::kTimeLimitYear: {
        const CTime start = CTime(ref.GetYear(), 1, 1, 0, 0, 0) + offset;
        if (!hasFiles)
            return start;
        if (!FirstRecordTime(first))
            return CTime(static_cast<__time64_t>(0));
        const CTime boundary = FirstBoundaryBefore(first, interval);
        return boundary > start ? boundary : start;
    }
    default:
        GetShellServices().MessageBox("DEB Return wrong Time", MB_OK);
        return CTime(static_cast<__time64_t>(0));
    }
}

CTime CReptParm::GetPeriodEnd() const
{
    const CTime ref = m_property.GetRefTime();
    const CTimeSpan offset = BeginDayOffset();
    switch (m_property.GetTimeLimitType()) {
    case CReptProperty::kTimeLimitAll:
        return GetScheduleTime();
    case CReptProperty::kTimeLimitDay:
        return EndOfDay(ref) + offset;
    case CReptProperty::kTimeLimitMonth:
        return EndOfMonth(ref) + offset;
    case CReptProperty::kTimeLimitYear: {
        const CTime end = CTime(ref.GetYear(), 12, 31, 23, 59, 59) + offset;
        const CTime now = GetScheduleTime();
        return end > now ? now : end;
    }
    case CReptProperty::kTimeLimitCustom:
        return m_property.GetTo();
    default:
        return CTime(1971, 1, 1, 0, 0, 0);
    }
}

int CReptParm::CountPeriods(int interval)
{
    const CTime end = GetPeriodEnd();
    const CTime start = GetPeriodStart(interval);
    m_nSpan = static_cast<int>(std::llabs((end - start).GetTotalSeconds()));
    if (interval < 1)
        return 0;
    return m_nSpan / interval + 2;
}

BOOL CReptParm::AllocatePeriods(CTime start, int interval, int rows)
{
    if (start.GetTime() < CReptDataBuf::kEarliestTime)
        return FALSE;
    return m_dataBuf.AllocatePeriods(CReptDataBuf::ModeCondensed, m_nResolution, rows, start, GetPeriodEnd(), interval);
}

// ---------------------------------------------------------------------------
// Loading

BOOL CReptParm::GetLoadWindow(CTime& from, CTime& to) const
{
    const int type = m_property.GetTimeLimitType();
    if (type == CReptProperty::kTimeLimitAll)
        return FALSE;
    if (IsRangeLimit()) {
        from = m_property.GetFrom();
        to = m_property.GetTo();
        return TRUE;
    }
    const CTime ref = m_property.GetRefTime();
    const CTimeSpan offset = BeginDayOffset();
    switch (type) {
    case CReptProperty::kTimeLimitDay:
        from = LocalMidnight(ref) + offset;
        to = EndOfDay(ref) + offset;
        return TRUE;
    case CReptProperty::kTimeLimitMonth:
        if (offset.GetTotalSeconds() == 0)
            return FALSE;
        from = CTime(ref.GetYear(), ref.GetMonth(), 1, 0, 0, 0) + offset;
        to = EndOfMonth(ref) + offset;
        return TRUE;
    case CReptProperty::kTimeLimitYear:
        if (offset.GetTotalSeconds() == 0)
            return FALSE;
        from = CTime(ref.GetYear(), 1, 1, 0, 0, 0) + offset;
        to = CTime(ref.GetYear(), 12, 31, 23, 59, 59) + offset;
        return TRUE;
    default:
        return FALSE;
    }
}

void CReptParm::NoteUnreadFile(const CString& path)
{
    m_bLoadComplete = FALSE;
    GetLogFile().LogPrintf("Report: data file '%s' could not be read; the report's data are incomplete.", path.GetString());
    GetDebugObj().DiagPrintf("Unable to read data file '%s'.\r\n", path.GetString());
}

// Reads one file's records a block at a time: room(n) gives the memory to
// decode up to n records into and says how many it has room for (at least
// one), and take(recs, n, screen) gets the n records read, each to be
// offered to screen(rec) in file order: screen readies the record for the
// report and says whether it passes the time-order filter and the window.
// take returns FALSE to stop reading the file (a full buffer). FALSE when
// the file could not be opened or not be read to its end; the records
// taken before stay.
template <class TRoom, class TTake>
BOOL CReptParm::ReadDataFile(const CString& path, BOOL bWindowed, CTime from, CTime to, TRoom&& room, TTake&& take)
{
    if (!OpenDataFile(m_dataFile, path))
        return FALSE;
    const DWORD sampleNID = m_pParm != nullptr ? m_pParm->GetDevParmNID() : 0;
    const DWORD shownNID = m_pParm != nullptr ? m_pParm->GetParmNID() : 0;
    CRecordScreen screen(GetAppProfile().m_bFilterTimeOrder, bWindowed, from, to);
    if (sampleNID != shownNID)
        screen.ConvertUnit(GetParmDB(), sampleNID, shownNID);
    BOOL bReadToEnd = TRUE;
    for (;;) {
        int wanted = kReadBlock;
        CTimeStampData* block = room(wanted);
        const int got = m_dataFile.ReadRecs(block, wanted);
        if (got < 0) {
            take(block, 0, screen);
            bReadToEnd = FALSE;
            break;
        }
        if (!take(block, got, screen) || got < wanted)
            break;
    }
    m_dataFile.Close();
    if (screen.FoundDuplicates())
        GetDebugObj().DiagPrintf("Duplicate data found in '%s'\r\n", path.GetString());
    return bReadToEnd;
}

// Only the first and the last file of a windowed load can hold samples
// outside the window; the files between are read whole.
template <class TRoom, class TTake>
void CReptParm::ReadListedFiles(TRoom&& room, TTake&& take)
{
    CTime from, to;
    const BOOL bWindowed = GetLoadWindow(from, to);
    const int count = m_fileList.GetSize();
    for (int i = 0; i < count; ++i) {
        const BOOL bEdge = i == 0 || i == count - 1;
        if (!ReadDataFile(m_fileList[i], bWindowed && bEdge, from, to, room, take))
            NoteUnreadFile(m_fileList[i]);
    }
}

// The records are decoded straight into the buffer's room after its
// samples, and screened, kept and counted there in one pass.
void CReptParm::LoadStandard()
{
    const BOOL bFilter = m_property.GetFilterType() != CReptProperty::kFilterAll;
    const auto room = [this](int& n) {
        n = std::min(n, m_dataBuf.GetAppendRoom());
        return m_dataBuf.AppendSpace(n);
    };
    const auto take = [&](CTimeStampData* recs, int n, CRecordScreen& screen) {
        // A block that all passes as it is, the common case, is kept
        // without screening each record.
        if (!bFilter && screen.PassesRising() && n > 0 && m_dataBuf.CommitRising(n, screen.GetPreviousTime())) {
            screen.PassedUpTo(recs[n - 1].GetTime().GetTime());
            return true;
        }
        const auto keep = [&](CTimeStampData& rec) {
            if (!screen(rec))
                return false;
            if (bFilter && !m_property.PassFilter(rec.GetValue()))
                rec.SetInvalid();
            return true;
        };
        if (m_dataBuf.CommitScreened(n, keep))
            return true;
        GetDebugObj().DiagDataBufferFull();
        return false;
    };
    ReadListedFiles(room, take);
    const int count = m_dataBuf.GetCount();
    if (m_dataBuf.GetCapacity() > 0 && count > 0) {
        CTimeStampData sample;
        m_dataBuf.GetRecord(0, sample);
        m_tFirstSample = sample.GetTime();
        m_dataBuf.GetRecord(count - 1, sample);
        m_tLastSample = sample.GetTime();
        m_dataBuf.CalcAll();
    }
    m_dataBuf.TrimSeries();
}

// The interval a sample falls into. Calendar intervals are keyed by their
// local start, never by a calendar field alone: 10:15 on one day and 10:20
// on the next are different hours.
LONGLONG CReptParm::IntervalKey(CTime t)
{
    const time_t seconds = static_cast<time_t>(t.GetTime());
    int year = 0, month = 0, day = 0;
    switch (m_nResolution) {
    case kResDefault:
    case kResUserDefined:
        return m_nInterval > 0 ? FloorDiv(seconds, m_nInterval) : 0;
    case kResHour: {
        // The instant the local hour began, so the two hours that share a
        // label when daylight saving ends stay apart.
        const long long local = m_keyClock.LocalSeconds(seconds);
        return seconds - (local - FloorDiv(local, 3600) * 3600);
    }
    case kResDay:
        return m_keyClock.LocalDay(seconds - GetAppProfile().m_nBeginDayOffsetSec);
    case kResMonth:
        CLocalClock::CivilDate(m_keyClock.LocalDay(seconds), year, month, day);
        return year * 12LL + month;
    case kResYear:
        CLocalClock::CivilDate(m_keyClock.LocalDay(seconds), year, month, day);
        return year;
    default:
        return 0;
    }
}

void CReptParm::LoadCondensed()
{
    const BOOL bFilter = m_property.GetFilterType() != CReptProperty::kFilterAll;
    CStatisticObj acc;
    LONGLONG currentKey = -1;
    int recordsInInterval = 0;
    const auto emit = [&]() {
        acc.Calculate();
        if (m_dataBuf.AddPeriod(acc.GetFirstTime(), acc))
            return true;
        GetDebugObj().DiagDataBufferFull();
        return false;
    };
    const auto addSample = [&](const CTimeStampData& rec) {
        if (m_tFirstSample.GetTime() == 0)
            m_tFirstSample = rec.GetTime();
        m_tLastSample = rec.GetTime();
        const LONGLONG key = IntervalKey(rec.GetTime());
        if (key != currentKey) {
            if (currentKey >= 0 && !emit())
                return false;
            acc.Reset();
            recordsInInterval = 0;
            currentKey = key;
        }
        ++recordsInInterval;
        if (!std::isfinite(rec.GetValue()))
            return true;
        if (!bFilter || m_property.PassFilter(rec.GetValue()))
            acc.AddValue(rec);
        return true;
    };
    std::vector<CTimeStampData> block(static_cast<std::size_t>(kReadBlock));
    const auto room = [&block](int&) { return block.data(); };
    // Every record of the block is screened, also those after a full
    // buffer, so that the duplicates of the whole block are noted.
    const auto take = [&](CTimeStampData* recs, int n, CRecordScreen& screen) {
        bool bFull = false;
        for (int i = 0; i < n; ++i)
            if (screen(recs[i]) && !bFull && !addSample(recs[i]))
                bFull = true;
        return !bFull;
    };
    ReadListedFiles(room, take);
    if (bFilter ? recordsInInterval > 0 : acc.GetCount() > 0)
        emit();
    if (m_dataBuf.GetCapacity() > 0 && m_dataBuf.GetCount() > 0)
        m_dataBuf.CalcAll();
    m_dataBuf.TrimSeries();
}

BOOL CReptParm::LoadData(int /*itemCount*/)
{
    if (m_nStatMode != kStatStandard && m_nStatMode != kStatCondensed)
        return FALSE;
    m_tFirstSample = m_tLastSample = CTime(static_cast<__time64_t>(0));
    m_bLoadComplete = TRUE;
    m_keyClock = CLocalClock();
    ClearRowCache();
    if (m_nStatMode == kStatStandard)
        LoadStandard();
    else
        LoadCondensed();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Series and captions

int CReptParm::GetSeriesCount() const
{
    if (m_nStatMode == kStatStandard)
        return 1;
    if (m_nStatMode == kStatCondensed)
        return m_statOpt.GetCount();
    return 0;
}

int CReptParm::GetStatKind(int n) const
{
    if (m_nStatMode == kStatStandard)
        return 0;
    if (m_nStatMode != kStatCondensed)
        return -1;
    for (int kind = 0; kind < CReptStatOpt::kNumStat; ++kind)
        if (m_statOpt.GetFlag(kind) != 0 && n-- == 0)
            return kind;
    return -1;
}

CString CReptParm::GetDateCaption() const
{
    return m_nStatMode == kStatStandard || m_nStatMode == kStatCondensed ? LoadReportModelString(IDS_CAPTION_DATE)
                                                                         : CString();
}

CString CReptParm::GetTimeCaption() const
{
    return m_nStatMode == kStatStandard || m_nStatMode == kStatCondensed ? LoadReportModelString(IDS_CAPTION_TIME)
                                                                         : CString();
}

void CReptParm::SetCachedRow(int row, CTime time, int status)
{
    m_nCachedRow = row;
    m_tRowTime = time;
    m_nRowStatus = status;
}

void CReptParm::ClearRowCache()
{
    m_rowStats.Reset();
    SetCachedRow(-1, CTime(static_cast<__time64_t>(0)), 0);
}
