#pragma once
// A report item: one parameter of one data source as a report shows it. It
// lists the parameter's monthly data files for the report's time limit,
// reads their samples and keeps the result in its data buffer: every sample
// of the time window (statistics mode 0, a standard report) or six
// statistics per interval (mode 1, a condensed report). The report document
// drives it in this order: BuildFileList, then Allocate (standard) or
// CountPeriods, GetPeriodStart and AllocatePeriods (condensed), then
// LoadData; then it reads rows.
//
// A data file that cannot be read (gone, unreadable, damaged headers) is
// skipped with a log line; the later files are still read and the item
// says it is incomplete (IsLoadComplete). So is a file that fails while it
// is read, keeping the records read before.
//
// Each listed file is opened once and read in blocks of records; a
// standard load decodes them straight into the room its buffer reserved
// for them.
//
// Archive (version 1): version; parameter address, sample unit id,
// precision; statistics mode, resolution, interval; the statistics options;
// the report property; the polynomial.

#include "core/CMyArrays.h"
#include "core/CPolynomial.h"
#include "core/CStatisticObj.h"
#include "datasrc/CDataFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "reports/model/CLocalClock.h"
#include "reports/model/CReptDataBuf.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"

class CParmObj;

class CReptParm : public CObject {
    DECLARE_SERIAL(CReptParm)
public:
    static constexpr int kVersion = 1;
    // Records read from a data file in one call: enough that the cipher
    // layer deciphers them in place rather than through its read-ahead,
    // few enough (64 KB) to stay in cache while the load screens them.
    static constexpr int kReadBlock = 4096;

    enum StatMode : int { kStatStandard = 0, kStatCondensed = 1 };
    enum Resolution : int {
        kResDefault = 0,
        kResHour = 1,
        kResDay = 2,
        kResMonth = 3,
        kResYear = 4,
        kResUserDefined = 5,
        kResNone = 6,
    };

    CReptParm();
    ~CReptParm() override;
    CReptParm(const CReptParm&) = delete;
    CReptParm& operator=(const CReptParm&) = delete;

    void Serialize(CArchive& ar) override;

    // Data-source index << 16 | parameter index.
    void SetParmAddr(DWORD address) { m_dwParmAddr = address; }
    DWORD GetParmAddr() const { return m_dwParmAddr; }
    int GetSourceIndex() const { return static_cast<int>(m_dwParmAddr >> 16); }
    int GetParmIndex() const { return static_cast<int>(m_dwParmAddr & 0xFFFF); }

    // The parameter of the project; not owned.
    void SetParm(CParmObj* pParm) { m_pParm = pParm; }
    CParmObj* GetParm() const { return m_pParm; }
    void SetSampleUnitId(DWORD nid) { m_dwSampleUnitId = nid; }
    DWORD GetSampleUnitId() const { return m_dwSampleUnitId; }
    CReptProperty& GetProperty() { return m_property; }
    const CReptProperty& GetProperty() const { return m_property; }
    void SetPrecision(int nIndex) { m_nPrecision = nIndex; }
    int GetPrecision() const { return m_nPrecision; }
    CReptStatOpt& GetStatOpt() { return m_statOpt; }
    const CReptStatOpt& GetStatOpt() const { return m_statOpt; }
    CPolynomial& GetPolynomial() { return m_polynomial; }
    void SetStatMode(int nMode) { m_nStatMode = nMode; }
    int GetStatMode() const { return m_nStatMode; }
    void SetResolution(int nResolution) { m_nResolution = nResolution; }
    int GetResolution() const { return m_nResolution; }
    void SetInterval(int nSeconds) { m_nInterval = nSeconds; }
    int GetInterval() const { return m_nInterval; }

    // Fills the file list for the time limit; always TRUE.
    BOOL BuildFileList(LPCTSTR projectPath);
    const CMyStringArray& GetFileList() const { return m_fileList; }
    // The records of the listed files that hold any.
    int EstimateRecordCount() const;

    // A standard buffer for every record of the listed files.
    BOOL Allocate();
    // The start of the first interval, the end of the window, and the rows
    // that a condensed buffer needs between them (span / interval + 2).
    CTime GetPeriodStart(int interval);
    CTime GetPeriodEnd() const;
    int CountPeriods(int interval);
    int GetSpan() const { return m_nSpan; }
    BOOL AllocatePeriods(CTime start, int interval, int rows);

    // Reads the listed files into the buffer. TRUE for statistics modes 0
    // and 1, FALSE for any other; itemCount changes nothing.
    BOOL LoadData(int itemCount);
    // FALSE after a load that had to skip a listed file.
    BOOL IsLoadComplete() const { return m_bLoadComplete; }
    // The time window of a load: FALSE when the files are read whole.
    BOOL GetLoadWindow(CTime& from, CTime& to) const;

    int GetSeriesCount() const;
    int GetStatKind(int n) const;
    CString GetDateCaption() const;
    CString GetTimeCaption() const;

    CTime GetFirstSampleTime() const { return m_tFirstSample; }
    CTime GetLastSampleTime() const { return m_tLastSample; }
    CReptDataBuf& GetDataBuf() { return m_dataBuf; }
    const CReptDataBuf& GetDataBuf() const { return m_dataBuf; }

    // The condensed row last read by a column (one-entry cache).
    CStatisticObj& GetRowStats() { return m_rowStats; }
    CTime GetRowTime() const { return m_tRowTime; }
    int GetRowStatus() const { return m_nRowStatus; }
    int GetCachedRow() const { return m_nCachedRow; }
    void SetCachedRow(int row, CTime time, int status);
    // Forgets the cached row (done by every load).
    void ClearRowCache();

private:
    template <class TRoom, class TTake>
    BOOL ReadDataFile(const CString& path, BOOL bWindowed, CTime from, CTime to, TRoom&& room, TTake&& take);
    template <class TRoom, class TTake>
    void ReadListedFiles(TRoom&& room, TTake&& take);
    void LoadStandard();
    void LoadCondensed();
    LONGLONG IntervalKey(CTime t);
    BOOL FirstRecordTime(CTime& t);
    CTime RangePeriodStart(int interval);
    CTime FirstBoundaryBefore(CTime first, int interval) const;
    void ListRange(LPCTSTR projectPath);
    void ListMonthsOf(LPCTSTR projectPath, CTime ref, int m1, int m2, BOOL bNextMonth);
    BOOL IsRangeLimit() const;
    void NoteUnreadFile(const CString& path);

    DWORD m_dwParmAddr = 0;
    DWORD m_dwSampleUnitId = 0;
    CParmObj* m_pParm = nullptr;
    CReptProperty m_property;
    int m_nPrecision = -1;
    CReptStatOpt m_statOpt;
    CPolynomial m_polynomial;
    int m_nStatMode = kStatStandard;
    int m_nResolution = kResNone;
    int m_nInterval = 0;
    CStatisticObj m_rowStats;
    CTime m_tRowTime;
    int m_nRowStatus = 0;
    int m_nCachedRow = -1;
    CDataFile m_dataFile{""};
    CTime m_tFirstSample;
    CTime m_tLastSample;
    CMyStringArray m_fileList;
    CReptDataBuf m_dataBuf;
    int m_nSpan = 0;
    BOOL m_bLoadComplete = TRUE;
    // Local time of the samples of the load running.
    CLocalClock m_keyClock;
};
