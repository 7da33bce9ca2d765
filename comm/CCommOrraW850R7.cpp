// The W850 wave sensor (information and sampling frequency, through the
// logger's RS-485 port or on the computer's own port) and the R7 remote
// terminal unit (identity and address, on the computer's own port).

#include "comm/CAx485Modbus.h"
#include "comm/CCommOrra.h"
#include "comm/CR7Modbus.h"
#include "core/CDebugObj.h"

namespace {

constexpr DWORD kW850DeviceID = 0x00100114;

} // namespace

// ---------------------------------------------------------------- W850 sampling frequency

BOOL CCommOrra::WrW850SampFreq(int nFreqCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    switch (ChooseRS485Route()) {
    case 0:
        return WrW850SampFreqDirect(nFreqCode, nAddress, nModbusAddr, pProgress);
    case 1:
        return WrW850SampFreqViaPelk(nFreqCode, nAddress, nModbusAddr, pProgress);
    default:
        return FALSE;
    }
}

BOOL CCommOrra::WrW850SampFreqViaPelk(int nFreqCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(1, nAddress, nModbusAddr, FALSE, pProgress,
                               [&](CAx485Modbus& reg, BOOL) { return W850FreqStep(reg, nFreqCode, pProgress); });
}

BOOL CCommOrra::WrW850SampFreqDirect(int nFreqCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(0, nAddress, nModbusAddr, FALSE, pProgress,
                               [&](CAx485Modbus& reg, BOOL) { return W850FreqStep(reg, nFreqCode, pProgress); });
}

BOOL CCommOrra::W850FreqStep(CAx485Modbus& reg, int nFreqCode, CProgressDisplay* pProgress)
{
    return RunModbusStep(pProgress, "Writing W850 sampling frequency...", "Write W850 sampling frequency...",
                         "Fail writing W850 sampling frequency - Ecode = %d - '%s'",
                         [&] { return reg.Write16(CAx485Modbus::REG_WAVE_FREQ, static_cast<WORD>(nFreqCode)); });
}

// ---------------------------------------------------------------- W850 information

BOOL CCommOrra::RdW850Info(DWORD& deviceID, WORD& freqCode, DWORD& firmware, DWORD& firmwareMajor, int nAddress,
                           int& nModbusAddr, CProgressDisplay* pProgress)
{
    switch (ChooseRS485Route()) {
    case 0:
        return RdW850InfoDirect(deviceID, freqCode, firmware, firmwareMajor, nAddress, nModbusAddr, pProgress);
    case 1:
        return RdW850InfoViaPelk(deviceID, freqCode, firmware, firmwareMajor, nAddress, nModbusAddr, pProgress);
    default:
        return FALSE;
    }
}

BOOL CCommOrra::RdW850InfoViaPelk(DWORD& deviceID, WORD& freqCode, DWORD& firmware, DWORD& firmwareMajor,
                                  int nAddress, int& nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(1, nAddress, nModbusAddr, FALSE, pProgress, [&](CAx485Modbus& reg, BOOL bViaPelk) {
        return W850InfoSteps(reg, bViaPelk, deviceID, freqCode, firmware, firmwareMajor, nModbusAddr, pProgress);
    });
}

BOOL CCommOrra::RdW850InfoDirect(DWORD& deviceID, WORD& freqCode, DWORD& firmware, DWORD& firmwareMajor,
                                 int nAddress, int& nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(0, nAddress, nModbusAddr, FALSE, pProgress, [&](CAx485Modbus& reg, BOOL bViaPelk) {
        return W850InfoSteps(reg, bViaPelk, deviceID, freqCode, firmware, firmwareMajor, nModbusAddr, pProgress);
    });
}

BOOL CCommOrra::W850InfoSteps(CAx485Modbus& reg, BOOL bViaPelk, DWORD& deviceID, WORD& freqCode, DWORD& firmware,
                              DWORD& firmwareMajor, int& nModbusAddr, CProgressDisplay* pProgress)
{
    if (!ReadModbusAddrStep(reg, "Fail reading W850 Wave Sensor Modbus address - Ecode = %d - '%s'",
                            nModbusAddr, pProgress))
        return FALSE;
    if (!RunModbusStep(pProgress, "Reading device ID...", "Read device ID...",
                       "Fail reading W850 Wave Sensor ID - Ecode = %d - '%s'",
                       [&] { return reg.RdDeviceID(deviceID); }))
        return FALSE;
    if (deviceID == kW850DeviceID) {
        if (!RunModbusStep(pProgress, bViaPelk ? "Reading sampling frequency..." : "Reading W850 sampling frequency...",
                           "Read W850 sampling frequency...",
                           "Fail reading W850 sampling frequency - Ecode = %d - '%s'",
                           [&] { return reg.Read16(CAx485Modbus::REG_WAVE_FREQ, freqCode); }))
            return FALSE;
    } else {
        GetDebugObj().DiagPrintf("%s\r\n", bViaPelk ? "Skip reading W850 Wave Sensor." : "Skip reading sensor ID.");
    }
    if (!RunModbusStep(pProgress, "Reading firmware version...", "Read firmware version...",
                       "Fail reading W850 wave sensor firmware ver - Ecode = %d - '%s'",
                       [&] { return reg.RdFirmware(firmware); }))
        return FALSE;
    firmwareMajor = firmware / 100;
    return TRUE;
}

// ---------------------------------------------------------------- R7

BOOL CCommOrra::RdR7ModbusAddr(DWORD& deviceID, DWORD& baseFirmware, DWORD& rtuFirmware, WORD& hardwareRev,
                               int& nModbusAddr, CProgressDisplay* pProgress)
{
    CR7Modbus reg;
    reg.SetPassThru(FALSE);
    reg.SetLink(this, CAx485Modbus::DefaultLoggerAddress, nModbusAddr);
    SetModbusTimeouts(reg);
    if (!ReadModbusAddrStep(reg, "Fail reading R7 Modbus address - Ecode = %d - '%s'",
                            nModbusAddr, pProgress))
        return FALSE;
    if (!RunModbusStep(pProgress, "Reading device ID...", nullptr, "Fail reading R7 device ID - Ecode = %d - '%s'",
                       [&] { return reg.RdDeviceID(deviceID); }))
        return FALSE;
    GetDebugObj().DiagPrintf("Found DevNID: 0x%08x\r\n", deviceID);
    if (!RunModbusStep(pProgress, "Reading base firmware version...", "Read base firmware version...",
                       "Fail reading R7 base firmware ver - Ecode = %d - '%s'",
                       [&] { return reg.RdFirmware(baseFirmware); }))
        return FALSE;
    GetDebugObj().DiagPrintf("Sucessfully read base firmware: %d\r\n", baseFirmware);
    if (!RunModbusStep(pProgress, "Reading RTU firmware version...", "Read RTU firmware version...",
                       "Fail reading R7 RTU firmware ver - Ecode = %d - '%s'",
                       [&] { return reg.RdRtuFirmwareVer(rtuFirmware); }))
        return FALSE;
    GetDebugObj().DiagPrintf("Sucessfully read RTU firmware: %d\r\n", rtuFirmware);
    if (!RunModbusStep(pProgress, "Reading hardware revision...", "Read hardware revision...",
                       "Fail reading R7 hardware rev - Ecode = %d - '%s'",
                       [&] { return reg.RdHardwareRev(hardwareRev); }))
        return FALSE;
    GetDebugObj().DiagPrintf("Sucessfully read hardware rev: %d\r\n", hardwareRev);
    return TRUE;
}

BOOL CCommOrra::WrR7ModbusAddr(int nAddress, int nModbusAddr, int nNewAddr, CProgressDisplay* pProgress)
{
    CR7Modbus reg;
    reg.SetPassThru(FALSE);
    reg.SetLink(this, nAddress, nModbusAddr);
    SetModbusTimeouts(reg);
    return RunModbusStep(pProgress, "Writing Modbus address...", "Write Modbus address...",
                         "Fail writing Modbus address - Ecode = %d - '%s'",
                         [&] { return reg.WrModbusAddr(nNewAddr); });
}
