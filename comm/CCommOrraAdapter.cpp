// The RS-485 pass-through session that every adapter operation runs inside
// (the logger's port speed saved, switched, opened, closed and restored),
// the choice between that route and the computer's own port, and the
// adapter operations on identity, address, sensor ID and gain. The
// calibration and reading operations are in CCommOrraAdapterCal.cpp.

#include "comm/CAx485Modbus.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include <cstring>

namespace {

constexpr int kRS485SettingsPort = 1;
constexpr int kSessionBaudCode = 4; // 19200 baud
constexpr DWORD kSessionPauseMs = 500;
constexpr DWORD kRestoreRetryMs = 1500;
constexpr DWORD kAx485DeviceID = 0x0010010F;
constexpr int kResponseStartIndex = 2;
constexpr int kRxCharIndex = 4;
constexpr int kProgressLine = 2;

void ShowProgress(CProgressDisplay* pProgress, LPCTSTR text)
{
    if (pProgress != nullptr)
        pProgress->SetMsg(kProgressLine, text);
}

} // namespace

void CCommOrra::SetModbusTimeouts(CAx485Modbus& reg)
{
    reg.SetRxTimeouts(GetTimingValue(kResponseStartIndex) + GetTimingValue(kRxCharIndex));
}

int CCommOrra::ChooseRS485Route()
{
    CCommOption* pChain = GetCommOption();
    if (pChain == nullptr || pChain->GetConnectionCount() == 0) {
        GetDebugObj().DiagPrintf("No connection defined...\r\n");
        return -1;
    }
    return pChain->GetConnection(0)->GetType() == CONN_DIRECT ? 0 : 1;
}

BOOL CCommOrra::RunRS485Session(int nAddress, int nBaudCode, BOOL bExtraWaits, CProgressDisplay* pProgress,
                                const std::function<BOOL()>& steps)
{
    if (bExtraWaits)
        SleepWithMessages(kSessionPauseMs);
    GetDebugObj().DiagPrintf("Saving current baud...\r\n");
    SleepWithMessages(kSessionPauseMs);
    int baud = 0;
    int frame = 0;
    if (!RdPortSetting(baud, frame, kRS485SettingsPort, nAddress)) {
        GetDebugObj().DiagPrintf("Fail to retrieve current baud rate and frame.\r\n");
        return FALSE;
    }
    ShowProgress(pProgress, "Openning Pelk RS485 port...");
    BOOL bResult = FALSE;
    if (!OpenPelkRS485Port(nAddress, nBaudCode)) {
        GetDebugObj().DiagPrintf("Fail setup or open Pelk 485 port.\r\n");
    } else {
        if (bExtraWaits)
            SleepWithMessages(kSessionPauseMs);
        bResult = steps();
        ShowProgress(pProgress, "Closing Pelk RS485 port...");
        if (!ClosePelkRS485Port(nAddress))
            GetDebugObj().DiagPrintf("Fail to close Pelk 485 port.\r\n");
    }
    GetDebugObj().DiagPrintf("Restoring baud and frame.\r\n");
    ShowProgress(pProgress, "Restoring baud and frame...");
    SleepWithMessages(kSessionPauseMs);
    if (!WrPortSetting(kRS485SettingsPort, baud, frame, nAddress, FALSE)) {
        SleepWithMessages(kRestoreRetryMs);
        GetDebugObj().DiagPrintf("Retry.  Restoring baud and frame.\r\n");
        WrPortSetting(kRS485SettingsPort, baud, frame, nAddress, FALSE);
    }
    return bResult;
}

namespace {

CString FormatStepFailure(const char* failFormat, int nCode, CString (*errorText)(int))
{
    if (errorText == nullptr)
        errorText = &CAx485Modbus::GetErrorText;
    CString text;
    text.Format(failFormat, nCode, errorText(nCode).GetString());
    return text;
}

} // namespace

BOOL CCommOrra::RunModbusStep(CProgressDisplay* pProgress, LPCTSTR progressText, LPCTSTR logText,
                              const char* failFormat, const std::function<int()>& request, ErrorTextFn errorText)
{
    if (pProgress != nullptr && pProgress->CheckCancel())
        return FALSE;
    if (progressText != nullptr)
        ShowProgress(pProgress, progressText);
    if (logText != nullptr)
        GetDebugObj().DiagPrintf("%s\r\n", logText);
    const int code = request();
    if (code >= 0)
        return TRUE;
    GetDebugObj().DiagPrintf("%s\r\n", FormatStepFailure(failFormat, code, errorText).GetString());
    return FALSE;
}

BOOL CCommOrra::RunAdapterOperation(int nRoute, int nAddress, int nModbusAddr, BOOL bExtraWaits,
                                    CProgressDisplay* pProgress, const AdapterSteps& steps)
{
    if (nRoute < 0)
        return FALSE;
    CAx485Modbus reg;
    if (nRoute == 0) {
        reg.SetPassThru(FALSE);
        reg.SetLink(this, nAddress, nModbusAddr);
        SetModbusTimeouts(reg);
        return steps(reg, FALSE);
    }
    return RunRS485Session(nAddress, kSessionBaudCode, bExtraWaits, pProgress, [&] {
        reg.SetLink(this, nAddress, nModbusAddr);
        reg.SetPassThru(TRUE);
        SetModbusTimeouts(reg);
        return steps(reg, TRUE);
    });
}

BOOL CCommOrra::RunKeptRead(CAx485Modbus& reg, CProgressDisplay* pProgress, LPCTSTR progressText, LPCTSTR logText,
                            const char* failFormat, BOOL bKeepErrText, const std::function<int()>& request)
{
    int code = 0;
    const BOOL bRead = RunModbusStep(pProgress, progressText, logText, failFormat, [&] {
        code = request();
        return code;
    });
    std::memcpy(m_lastModbusReq, reg.GetLastRequest(), sizeof m_lastModbusReq);
    std::memcpy(m_lastModbusResp, reg.GetLastResponse(), sizeof m_lastModbusResp);
    if (bKeepErrText && code < 0)
        m_lastErrText = FormatStepFailure(failFormat, code, nullptr);
    return bRead;
}

BOOL CCommOrra::ReadModbusAddrStep(CAx485Modbus& reg, const char* failFormat, int& nModbusAddr,
                                   CProgressDisplay* pProgress)
{
    int found = 0;
    if (!RunModbusStep(pProgress, "Reading current Modbus address...", "Read Modbus address...", failFormat,
                       [&] { return reg.RdModbusAddr(found); }))
        return FALSE;
    nModbusAddr = found;
    GetDebugObj().DiagPrintf("Found new Modbus address: %d\r\n", found);
    return TRUE;
}

// ---------------------------------------------------------------- adapter information

BOOL CCommOrra::RdAdapterInfo(DWORD& deviceID, DWORD& sensorID, DWORD& firmware, DWORD& firmwareMajor,
                              int nAddress, int& nModbusAddr, CProgressDisplay* pProgress)
{
    switch (ChooseRS485Route()) {
    case 0:
        return RdAdapterInfoDirect(deviceID, sensorID, firmware, firmwareMajor, nAddress, nModbusAddr, pProgress);
    case 1:
        return RdAdapterInfoViaPelk(deviceID, sensorID, firmware, firmwareMajor, nAddress, nModbusAddr, pProgress);
    default:
        return FALSE;
    }
}

BOOL CCommOrra::RdAdapterInfoViaPelk(DWORD& deviceID, DWORD& sensorID, DWORD& firmware, DWORD& firmwareMajor,
                                     int nAddress, int& nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(1, nAddress, nModbusAddr, FALSE, pProgress, [&](CAx485Modbus& reg, BOOL) {
        return AdapterInfoSteps(reg, deviceID, sensorID, firmware, firmwareMajor, nModbusAddr, pProgress);
    });
}

BOOL CCommOrra::RdAdapterInfoDirect(DWORD& deviceID, DWORD& sensorID, DWORD& firmware, DWORD& firmwareMajor,
                                    int nAddress, int& nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(0, nAddress, nModbusAddr, FALSE, pProgress, [&](CAx485Modbus& reg, BOOL) {
        return AdapterInfoSteps(reg, deviceID, sensorID, firmware, firmwareMajor, nModbusAddr, pProgress);
    });
}

BOOL CCommOrra::AdapterInfoSteps(CAx485Modbus& reg, DWORD& deviceID, DWORD& sensorID, DWORD& firmware,
                                 DWORD& firmwareMajor, int& nModbusAddr, CProgressDisplay* pProgress)
{
    if (!ReadModbusAddrStep(reg, "Fail reading Z-Node FR/Ax-RS485 Modbus address - Ecode = %d - '%s'",
                            nModbusAddr, pProgress))
        return FALSE;
    if (!RunModbusStep(pProgress, "Reading device ID...", "Read device ID...",
                       "Fail reading Z-Node FR/Ax-RS485 device ID - Ecode = %d - '%s'",
                       [&] { return reg.RdDeviceID(deviceID); }))
        return FALSE;
    if (deviceID == kAx485DeviceID) {
        if (!RunModbusStep(pProgress, "Reading sensor ID...", "Read sensor ID...",
                           "Fail reading Ax-RS485 sensor ID - Ecode = %d - '%s'",
                           [&] { return reg.RdSensorID(sensorID); }))
            return FALSE;
    } else {
        GetDebugObj().DiagPrintf("Skip reading sensor ID.\r\n");
    }
    if (!RunModbusStep(pProgress, "Reading firmware version...", "Read firmware version...",
                       "Fail reading Z-Node FR/Ax-RS485 firmware ver - Ecode = %d - '%s'",
                       [&] { return reg.RdFirmware(firmware); }))
        return FALSE;
    firmwareMajor = firmware / 100;
    return TRUE;
}

// ---------------------------------------------------------------- address, sensor ID and gain

BOOL CCommOrra::WrAdapterModbusAddr(int nNewAddr, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(ChooseRS485Route(), nAddress, nModbusAddr, FALSE, pProgress,
                               [&](CAx485Modbus& reg, BOOL bViaPelk) {
                                   const char* failFormat =
                                       bViaPelk ? "Fail setting Z-Node FR/Ax-RS485 Modbus address - Ecode = %d - '%s'"
                                                : "Fail writing Modbus address - Ecode = %d - '%s'";
                                   return RunModbusStep(pProgress, "Writing Modbus address...",
                                                        "Write Modbus address...", failFormat,
                                                        [&] { return reg.WrModbusAddr(nNewAddr); });
                               });
}

BOOL CCommOrra::WrAdapterSensorID(DWORD sensorID, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(ChooseRS485Route(), nAddress, nModbusAddr, FALSE, pProgress,
                               [&](CAx485Modbus& reg, BOOL) {
                                   return RunModbusStep(pProgress, "Writing sensor ID...", "Write sensor ID...",
                                                        "Fail writing sensor ID - Ecode = %d - '%s'",
                                                        [&] { return reg.WrSensorID(sensorID); });
                               });
}

BOOL CCommOrra::RdAdapterGain(int& nGainCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    const int route = ChooseRS485Route();
    if (route < 0)
        return FALSE;
    m_lastModbusReq[0] = 0;
    m_lastModbusResp[0] = 0;
    return RunAdapterOperation(route, nAddress, nModbusAddr, TRUE, pProgress, [&](CAx485Modbus& reg, BOOL) {
        return RunKeptRead(reg, pProgress, "Reading gain...", nullptr, "Fail reading Ax-RS485 gain - Ecode = %d - %s",
                           FALSE, [&] { return reg.RdGain(nGainCode); });
    });
}

BOOL CCommOrra::WrAdapterGain(int nGainCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(ChooseRS485Route(), nAddress, nModbusAddr, FALSE, pProgress,
                               [&](CAx485Modbus& reg, BOOL) {
                                   return RunModbusStep(pProgress, "Writing gain...", nullptr,
                                                        "Fail writing gain - Ecode = %d - %s",
                                                        [&] { return reg.WrGain(nGainCode); });
                               });
}

BOOL CCommOrra::SetAdapterGain(int nGainCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(ChooseRS485Route(), nAddress, nModbusAddr, FALSE, pProgress,
                               [&](CAx485Modbus& reg, BOOL) {
                                   return RunModbusStep(pProgress, "Writing gain...", "Write gain...",
                                                        "Fail setting gain - Ecode = %d - '%s'",
                                                        [&] { return reg.WrGain(nGainCode); });
                               });
}
