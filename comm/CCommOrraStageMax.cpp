// The StageMax level sensor behind a logger: identity, coefficients,
// readings, pressure zero or set, and its address, each in an RS-485
// session at 9600 baud with the sensor's own frames.

#include "comm/CCommOrra.h"
#include "comm/CStageMaxModbus.h"
#include "core/CDebugObj.h"

#include <iterator>

namespace {

constexpr int kStageMaxBaudCode = 3; // 9600 baud
constexpr int kOrraStageMaxResponseStartIndex = 2;
constexpr BYTE kPressureSubCommand = 0;

enum : BYTE {
    PARAM_PRESSURE_OFFSET = 64,
    PARAM_PRESSURE_SCALE = 65,
    PARAM_MIN_PRESSURE = 80,
    PARAM_MAX_PRESSURE = 81,
    CHANNEL_PRESSURE = 1,
    CHANNEL_TEMPERATURE = 4,
};

} // namespace

// One read of a float: what it is, its texts and where the value goes.
struct CCommOrra::StageMaxFloatRead {
    BYTE index;
    const char* progressText;
    const char* logText;
    const char* failFormat;
    float* pValue;
};

BOOL CCommOrra::StageMaxFloatReads(CStageMaxModbus& frame, const StageMaxFloatRead* pReads, int nReads,
                                   int (CStageMaxModbus::*read)(float&, BYTE), CProgressDisplay* pProgress)
{
    for (int i = 0; i < nReads; ++i) {
        const StageMaxFloatRead& step = pReads[i];
        if (!StageMaxStep(pProgress, step.progressText, step.logText, step.failFormat,
                          [&] { return (frame.*read)(*step.pValue, step.index); }))
            return FALSE;
    }
    return TRUE;
}

BOOL CCommOrra::StageMaxStep(CProgressDisplay* pProgress, LPCTSTR progressText, LPCTSTR logText,
                             const char* failFormat, const std::function<int()>& request)
{
    return RunModbusStep(pProgress, progressText, logText, failFormat, request, &CStageMaxModbus::GetStageMaxErrorText);
}

BOOL CCommOrra::RunStageMaxSession(int nAddress, int nSensorAddr, CProgressDisplay* pProgress,
                                   const std::function<BOOL(CStageMaxModbus&)>& steps)
{
    return RunRS485Session(nAddress, kStageMaxBaudCode, FALSE, pProgress, [&] {
        CStageMaxModbus frame(this, nAddress, static_cast<BYTE>(nSensorAddr));
        frame.SetTimeout(GetTimingValue(kOrraStageMaxResponseStartIndex));
        return steps(frame);
    });
}

BOOL CCommOrra::RdStageMaxInfo(DWORD& deviceID, DWORD& firmware, DWORD& serialNo, int nAddress, int& nSensorAddr,
                               CProgressDisplay* pProgress)
{
    return RunStageMaxSession(nAddress, nSensorAddr, pProgress, [&](CStageMaxModbus& frame) {
        if (!StageMaxStep(pProgress, "Reading StageMax ID...", "Read device ID...",
                          "Fail reading StageMax device ID - Ecode = %d - '%s'",
                          [&] { return frame.RdDeviceID(deviceID, firmware); }))
            return FALSE;
        if (!StageMaxStep(pProgress, "Reading StageMax address...", "Read StageMax address...",
                          "Fail reading the StageMax address- Ecode = %d - '%s'", [&] { return frame.RdAddress(); }))
            return FALSE;
        // A sensor that reports no address keeps the one it was reached at.
        if (frame.GetReportedAddr() != 0)
            nSensorAddr = frame.GetReportedAddr();
        return StageMaxStep(pProgress, "Reading StageMax serial number...", "Read StageMax serial number...",
                            "Fail reading the StageMax serial number - Ecode = %d - '%s'",
                            [&] { return frame.RdSerialNo(serialNo); });
    });
}

BOOL CCommOrra::RdStageMaxConfig(float& fOffset, float& fScale, float& fMinPressure, float& fMaxPressure,
                                 int nAddress, int nSensorAddr, CProgressDisplay* pProgress)
{
    const StageMaxFloatRead reads[] = {
        {PARAM_PRESSURE_OFFSET, "Reading StageMax pressure offset...", "Read pressure offset...",
         "Fail reading StageMax pressure offset - Ecode = %d - '%s'", &fOffset},
        {PARAM_PRESSURE_SCALE, "Reading StageMax pressure scale...", "Read pressure scale factor...",
         "Fail reading StageMax pressure scale factor - Ecode = %d - '%s'", &fScale},
        {PARAM_MIN_PRESSURE, "Reading StageMax minimum pressure...", "Read minimum pressure...",
         "Fail reading StageMax minimum pressure - Ecode = %d - '%s'", &fMinPressure},
        {PARAM_MAX_PRESSURE, "Reading StageMax maximum pressure...", "Read maximum pressure...",
         "Fail reading StageMax maximum pressure - Ecode = %d - '%s'", &fMaxPressure},
    };
    return RunStageMaxSession(nAddress, nSensorAddr, pProgress, [&](CStageMaxModbus& frame) {
        return StageMaxFloatReads(frame, reads, std::size(reads), &CStageMaxModbus::RdParam, pProgress);
    });
}

BOOL CCommOrra::RdStageMaxReadings(float& fPressure, float& fTemperature, int nAddress, int nSensorAddr,
                                   CProgressDisplay* pProgress)
{
    const StageMaxFloatRead reads[] = {
        {CHANNEL_PRESSURE, "Reading StageMax pressure...", "Read StageMax pressure...",
         "Fail reading StageMax pressure - Ecode = %d - '%s'", &fPressure},
        {CHANNEL_TEMPERATURE, "Reading StageMax temperature...", "Read StageMax temperature...",
         "Fail reading StageMax temperature - Ecode = %d - '%s'", &fTemperature},
    };
    return RunStageMaxSession(nAddress, nSensorAddr, pProgress, [&](CStageMaxModbus& frame) {
        return StageMaxFloatReads(frame, reads, std::size(reads), &CStageMaxModbus::RdMeasurement, pProgress);
    });
}

BOOL CCommOrra::ZeroStageMaxPressure(float fPressure, int nAddress, int nSensorAddr, CProgressDisplay* pProgress)
{
    const bool bZero = fPressure == 0.0F;
    const char* text = bZero ? "Zeroing StageMax pressure..." : "Setting StageMax pressure...";
    const char* failFormat = bZero ? "Fail zeroing StageMax pressure - Ecode = %d - '%s'"
                                   : "Fail setting StageMax pressure - Ecode = %d - '%s'";
    return RunStageMaxSession(nAddress, nSensorAddr, pProgress, [&](CStageMaxModbus& frame) {
        return StageMaxStep(pProgress, text, text, failFormat, [&] {
            return bZero ? frame.ExecCmd(kPressureSubCommand) : frame.ExecCmdValue(fPressure, kPressureSubCommand);
        });
    });
}

BOOL CCommOrra::SetStageMaxAddr(int nNewAddr, int nAddress, int nSensorAddr, CProgressDisplay* pProgress)
{
    // Address 0 asks the sensor for its address instead of setting one: it
    // would succeed without changing anything.
    if (nNewAddr < 1 || nNewAddr > 255) {
        GetDebugObj().DiagPrintf("Invalid StageMax address %d.\r\n", nNewAddr);
        return FALSE;
    }
    return RunStageMaxSession(nAddress, nSensorAddr, pProgress, [&](CStageMaxModbus& frame) {
        return StageMaxStep(pProgress, nullptr, "Setting StageMax address...",
                            "Fail setting StageMax address - Ecode = %d - '%s'",
                            [&] { return frame.SetAddress(static_cast<BYTE>(nNewAddr)); });
    });
}
