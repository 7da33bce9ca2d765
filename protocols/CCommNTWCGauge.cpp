#include "protocols/CCommNTWCGauge.h"

#include "comm/CCommTimingTable.h"
#include "core/CDebugObj.h"
#include "platform/win/WinTime.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CCommNTWCGauge, CCommKorvane)

namespace {

constexpr int kGaugeMaximumMode = 1;
// The reading starts at this character of a line.
constexpr size_t kGaugeValueColumn = 8;

enum : int {
    kGaugeLineWait = 6,
    kGaugeLineCount = 7,
};

} // namespace

CCommNTWCGauge::CCommNTWCGauge(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommNTWCGauge::~CCommNTWCGauge()
{
    while (IsOpen() && Close() != 0) {
    }
}

void CCommNTWCGauge::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_PANA_DF868, kGaugeMaximumMode);
}

BOOL CCommNTWCGauge::ParseGaugeLine(const char* line, double& dValue)
{
    if (line == nullptr || line[0] != '$' || std::strlen(line) <= kGaugeValueColumn)
        return FALSE;
    const char* pStart = line + kGaugeValueColumn;
    char* pEnd = nullptr;
    dValue = std::strtod(pStart, &pEnd);
    return pEnd != pStart && std::isfinite(dValue);
}

BOOL CCommNTWCGauge::RdGaugeAverage(CDWordArray& values)
{
    CDebugObj& debug = GetDebugObj();
    ResetProgressCancel();
    values.RemoveAll();
    ClearRxBuffer();
    const DWORD nWait = static_cast<DWORD>(GetTimingValue(kGaugeLineWait));
    int nLines = GetTimingValue(kGaugeLineCount);
    if (nLines == 0)
        nLines = kDefaultGaugeLines;

    // The gauge keeps printing: the line under way when the link starts
    // listening is cut, so the first whole one after it is dropped too.
    Sleep(nWait);
    ResetLine();
    if (getLine(nWait, TRUE) == nullptr) {
        ClearRxBuffer();
        return FALSE;
    }
    double dSum = 0.0;
    int nReadings = 0;
    for (int i = 0; i < nLines && !IsUserCancelled(); ++i) {
        Sleep(nWait);
        // A line cut by the time-out stays in the buffer to be completed by
        // the next read; its digits so far are no reading.
        const char* line = getLine(nWait, TRUE);
        double dValue = 0.0;
        if (GetLineLength() == 0 && ParseGaugeLine(line, dValue)) {
            dSum += dValue;
            ++nReadings;
        }
    }
    const double dMean = nReadings > 0 ? dSum / nReadings : 0.0;
    debug.DiagPrintf("Average %d data points: %1.3f\r\n", nReadings, dMean);
    if (nReadings > 0) {
        const float fMean = static_cast<float>(dMean);
        DWORD bits = 0;
        std::memcpy(&bits, &fMean, sizeof(bits));
        values.Add(bits);
    }
    ClearRxBuffer();
    return nReadings > 0;
}
