// The DO-500 pressure transducer behind a logger, through logger command
// 192 that the logger carries out itself: its address and its three values.

#include "comm/CCommOrra.h"
#include "comm/CPT500Config.h"
#include "core/CDebugObj.h"

#include <cstring>

namespace {

// The logger sends the values little-endian, as every field of its
// protocol.
float LittleEndianFloat(const BYTE* p)
{
    const DWORD bits = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
                       (static_cast<DWORD>(p[3]) << 24);
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

BOOL CCommOrra::SetPT500Addr(int nNewAddress, int nAddress, const int* pnCurrentAddress)
{
    GetDebugObj().DiagPrintf("Setting DO-500 address...\r\n");
    if (pnCurrentAddress == nullptr || !CCommKorvane::SetPT500Addr(nNewAddress, *pnCurrentAddress, nAddress)) {
        GetDebugObj().DiagPrintf("Fail setting DO-500 address.\r\n");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommOrra::RdPT500Config(CPT500Config& config, int nAddress)
{
    using ReadFn = BOOL (CCommKorvane::*)(BYTE*, int, int);
    struct ValueRead {
        ReadFn read;
        float CPT500Config::*pValue;
        const char* failText;
    };
    static constexpr ValueRead kReads[] = {
        {&CCommKorvane::RdPT500Pressure, &CPT500Config::fPressure, "Fail reading DO-500 pressure."},
        {&CCommKorvane::RdPT500Temp, &CPT500Config::fTemperature, "Fail reading DO-500 temperature."},
        {&CCommKorvane::RdPT500Zero, &CPT500Config::fZeroOffset, "Fail reading DO-500 zero pressure offset."},
    };
    GetDebugObj().DiagPrintf("Reading DO-500 configuration...\r\n");
    for (const ValueRead& step : kReads) {
        BYTE bytes[4] = {};
        if (!(this->*step.read)(bytes, config.nAddress, nAddress)) {
            GetDebugObj().DiagPrintf("%s\r\n", step.failText);
            return FALSE;
        }
        config.*step.pValue = LittleEndianFloat(bytes);
    }
    return TRUE;
}
