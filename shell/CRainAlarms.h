#pragma once
// The rain of the last 12 and 24 hours and the project's two rain alarms.
// After an interrogation the project sums the increments of its rain
// parameter's stored readings over the last day, and sets or clears that
// parameter's 12-hour and 24-hour rain-total alarms from the sums; the
// alarms then act through the main frame's alarm dispatch like any other.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CAlarmObj;
class CParmObj;
class CQuorixDoc;

class CRainAlarms {
public:
    // Rain (parameter 46) in millimetres (unit 0).
    static constexpr DWORD kRainDispCode = 0x2E0000;
    static constexpr int kMaxIncrements = 1440;
    static constexpr long kWindowSeconds = 86400;

    // Finds the rain parameter and updates its alarms; 0 when the project
    // has none.
    static int CheckRainAlarms(CQuorixDoc& doc);
    // The first parameter, data sources in project order, shown as rain in
    // millimetres.
    static BOOL FindRainParm(const CQuorixDoc& doc, int& nDataSrc, int& nParm);
    // 1 after the two alarms were processed; 0 when the parameter is not
    // the rain parameter, the totals cannot be made or it has no alarms.
    static int UpdateRainAlarms(CQuorixDoc& doc, CParmObj& parm);
    // The totals from the parameter's monthly data files of the project.
    // Samples without data are left out.
    static BOOL ComputeRainTotals(float& f12HourTotal, float& f24HourTotal, const CParmObj& parm,
                                  LPCTSTR projectPath);

private:
    // Enabled, high threshold without a range, post processed, with the
    // period in hours as its count.
    static BOOL IsRainTotalAlarm(const CAlarmObj& alarm, int nHours);
    static void ApplyTotal(CQuorixDoc& doc, CAlarmObj& alarm, float fTotal);
};
