#pragma once
// " Hoistrel Setup ": the modal sheet through which the user sets up,
// drives and calibrates a Hoistrel profiling winch. Every operation is a
// command to the Pelk logger that drives the winch, over the link the
// connection page opens. "Close" and "Apply", no Cancel; every 975 ms the
// timer calls the active page's OnSheetTimer unless the previous call is
// still running.
//
// The profiler and advanced pages edit different fields of one profiling
// record, which the sheet keeps: a write sends both pages' fields, so one
// page's write never takes back the other's changes.

#include "programming/logger/CPelkToolSheet.h"
#include "programming/hoistrel/CHoistrelProgAdvPg.h"
#include "programming/hoistrel/CHoistrelProgCalPg.h"
#include "programming/hoistrel/CHoistrelProgConnPg.h"
#include "programming/hoistrel/CHoistrelProgMotorPg.h"
#include "programming/hoistrel/CHoistrelProgProfilerPg.h"
#include "programming/hoistrel/HoistrelProfilerRecord.h"

class CHoistrelProgSheet : public CPelkToolSheet {
    DECLARE_DYNAMIC(CHoistrelProgSheet)
public:
    static constexpr UINT IDS_CAPTION = 117;

    CHoistrelProgSheet(CPropertyPage* pSelectPage, CWnd* pParentWnd);
    explicit CHoistrelProgSheet(CWnd* pParentWnd = nullptr) : CHoistrelProgSheet(nullptr, pParentWnd) {}
    ~CHoistrelProgSheet() override;

    // The sheet a page sits in, or null when it is in no CHoistrelProgSheet.
    static CHoistrelProgSheet* FromPage(const CPropertyPage* pPage);

    CHoistrelProgConnPg& GetConnPage() { return m_connPg; }
    CHoistrelProgProfilerPg& GetProfilerPage() { return m_profilerPg; }
    CHoistrelProgAdvPg& GetAdvPage() { return m_advPg; }
    CHoistrelProgMotorPg& GetMotorPage() { return m_motorPg; }
    CHoistrelProgCalPg& GetCalPage() { return m_calPg; }

    // The profiling record as the logger last gave it, and whether it has.
    HoistrelProfilerRecord m_profilerRecord;
    BOOL m_bProfilerRecordRead = FALSE;

    // The record to write: the logger's record with the fields of both
    // profiling pages as their controls hold them. FALSE, with the
    // reason shown, when a field does not fit.
    BOOL BuildProfilerRecord(HoistrelProfilerRecord& record);
    // The logger's record after a read or a write: both pages show it; a
    // write also clears both pages' changes.
    void ProfilerRecordChanged(BOOL bWritten);

private:
    CPropertyPage* m_pSelectPage;
    // Constructed in tab order, destroyed in the reverse.
    CHoistrelProgConnPg m_connPg;
    CHoistrelProgProfilerPg m_profilerPg;
    CHoistrelProgAdvPg m_advPg;
    CHoistrelProgMotorPg m_motorPg;
    CHoistrelProgCalPg m_calPg;
};
