#include "shell/CRainAlarms.h"

#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "core/CDebugObj.h"
#include "core/CMyArrays.h"
#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "platform/afx/CTime.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"
#include "reports/model/ReptDataFiles.h"

#include <vector>

namespace {

constexpr float kNoRain = 0.0000001F;
// The value a reading without data is stored with.
constexpr double kNoDataValue = -9999999.0;

// The increments of the readings in the window, across the files in list
// order, and what the reading learned of the log interval.
struct RainWalk {
    std::vector<float> increments;
    float fPrevious = -1.0F;
    long lLastTime = 0;
    long lLastInterval = 0;
    int nIntervalChanges = -2;
};

bool HasData(const CTimeStampData& sample)
{
    return !sample.IsInvalid() && !sample.IsNoData() && sample.GetValue() != kNoDataValue;
}

void TakeSample(RainWalk& walk, const CTimeStampData& sample)
{
    const float fValue = static_cast<float>(sample.GetValue());
    float fIncrement = 0.0F;
    if (walk.fPrevious < 0.0F)
        fIncrement = 0.0F;
    else if (fValue >= walk.fPrevious)
        fIncrement = fValue - walk.fPrevious;
    else
        fIncrement = fValue; // the gauge's counter was reset
    walk.increments.push_back(fIncrement);
    walk.fPrevious = fValue;
}

// FALSE when the file cannot be opened.
BOOL ReadRainFile(RainWalk& walk, LPCTSTR path, long lStart, long lNow)
{
    CDataFile file(path);
    if (!OpenDataFile(file, path))
        return FALSE;
    CTimeStampData sample;
    while (static_cast<int>(walk.increments.size()) < CRainAlarms::kMaxIncrements && file.ReadRec(sample)) {
        const long lTime = static_cast<long>(sample.GetTime().GetTime());
        // A reading without data is no rain and no counter reset: it is
        // left out, and the next good reading counts from the last good one.
        if (lTime >= lStart && lTime <= lNow && HasData(sample))
            TakeSample(walk, sample);
        else if (lTime > lNow)
            break;
        if (lTime - walk.lLastTime != walk.lLastInterval) {
            walk.lLastInterval = lTime - walk.lLastTime;
            ++walk.nIntervalChanges;
        }
        walk.lLastTime = lTime;
    }
    file.Close();
    return TRUE;
}

} // namespace

int CRainAlarms::CheckRainAlarms(CQuorixDoc& doc)
{
    int nDataSrc = -1;
    int nParm = -1;
    if (!FindRainParm(doc, nDataSrc, nParm))
        return 0;
    CParmObj* pParm = doc.GetDataSrc(nDataSrc)->GetParmObj(nParm);
    return pParm != nullptr ? UpdateRainAlarms(doc, *pParm) : 0;
}

BOOL CRainAlarms::FindRainParm(const CQuorixDoc& doc, int& nDataSrc, int& nParm)
{
    for (int n = 0; n < doc.GetDataSrcCount(); ++n) {
        const CBaseDataSrc* pDataSrc = doc.GetDataSrc(n);
        if (pDataSrc == nullptr)
            continue;
        for (int p = 0; p < pDataSrc->GetParmObjCount(); ++p) {
            const CParmObj* pParm = pDataSrc->GetParmObj(p);
            if (pParm != nullptr && pParm->GetParmNID() == kRainDispCode) {
                nDataSrc = n;
                nParm = p;
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CRainAlarms::ComputeRainTotals(float& f12HourTotal, float& f24HourTotal, const CParmObj& parm,
                                    LPCTSTR projectPath)
{
    CDebugObj& diag = GetDebugObj();
    const CTime now = CTime::GetCurrentTime();
    const CTime start(now.GetTime() - kWindowSeconds);
    CMyStringArray files;
    if (!ListDataFilesBetween(files, start, now, parm, projectPath)) {
        diag.DiagPrintf("***No rain data found for the period from '%s' to '%s'.", start.Format("%x %X").GetString(),
                        now.Format("%x %X").GetString());
        return FALSE;
    }
    RainWalk walk;
    walk.increments.reserve(kMaxIncrements);
    for (int i = 0; i < files.GetSize(); ++i) {
        if (!ReadRainFile(walk, files[i], static_cast<long>(start.GetTime()), static_cast<long>(now.GetTime()))) {
            diag.DiagPrintf("***Fail to access rain data file '%s'", files[i].GetString());
            return FALSE;
        }
    }
    if (walk.nIntervalChanges != 0)
        diag.DiagPrintf("WARNING: found '%d' different log intervals", walk.nIntervalChanges);
    const int n = static_cast<int>(walk.increments.size());
    if (n >= kMaxIncrements)
        diag.DiagPrintf("WARNING: number of data point in the last 24 hours exceeds buffer size: %d", n);
    f24HourTotal = 0.0F;
    f12HourTotal = 0.0F;
    for (int i = 0; i < n; ++i) {
        f24HourTotal += walk.increments[static_cast<size_t>(i)];
        if (i >= n / 2)
            f12HourTotal += walk.increments[static_cast<size_t>(i)];
    }
    return TRUE;
}

BOOL CRainAlarms::IsRainTotalAlarm(const CAlarmObj& alarm, int nHours)
{
    return alarm.IsEnabled() && alarm.GetCondType() == CAlarmObj::kHighThreshold && !alarm.GetCond().IsRangeCond() &&
                   alarm.IsPostProcess() && alarm.GetCount() == nHours
               ? TRUE
               : FALSE;
}

void CRainAlarms::ApplyTotal(CQuorixDoc& doc, CAlarmObj& alarm, float fTotal)
{
    if (fTotal < kNoRain)
        alarm.SetActive(FALSE);
    else if (fTotal >= alarm.GetCond().GetSetValue1())
        alarm.SetActive(TRUE);
    CProjectServices& services = GetProjectServices();
    if (!services.OnAlarmStateChange(alarm, doc))
        services.RetryAlarmActions(alarm, doc);
    alarm.SetWasActive(alarm.IsActive());
}

int CRainAlarms::UpdateRainAlarms(CQuorixDoc& doc, CParmObj& parm)
{
    if (parm.GetParmNID() != kRainDispCode)
        return 0;
    CDebugObj& diag = GetDebugObj();
    float f12 = 0.0F;
    float f24 = 0.0F;
    if (!ComputeRainTotals(f12, f24, parm, doc.GetPathName())) {
        diag.DiagPrintf("***Fail to find 12-Hour and 24-Hour rain.");
        return 0;
    }
    diag.DiagPrintf("12HourRain=%1.2fmm; 24HourRain=%1.2fmm.", static_cast<double>(f12), static_cast<double>(f24));
    CParmData* pData = parm.GetParmData();
    auto* pAlarms = pData != nullptr ? dynamic_cast<CAlarmObjArray*>(pData->GetAlarmList()) : nullptr;
    if (pAlarms == nullptr || pAlarms->GetSize() == 0) {
        diag.DiagPrintf("ERROR: NULL or empty alarm list.");
        return 0;
    }
    CAlarmObj* p12 = nullptr;
    CAlarmObj* p24 = nullptr;
    for (int i = 0; i < pAlarms->GetSize() && (p12 == nullptr || p24 == nullptr); ++i) {
        CAlarmObj* pAlarm = pAlarms->GetAt(i);
        if (p12 == nullptr && IsRainTotalAlarm(*pAlarm, 12))
            p12 = pAlarm;
        else if (p24 == nullptr && IsRainTotalAlarm(*pAlarm, 24))
            p24 = pAlarm;
    }
    if (p12 != nullptr)
        ApplyTotal(doc, *p12, f12);
    else
        diag.DiagPrintf("12-hour alarm NOT found.");
    if (p24 != nullptr)
        ApplyTotal(doc, *p24, f24);
    else
        diag.DiagPrintf("24-hour alarm NOT found.");
    return 1;
}
