#pragma once
// The Modbus sensor sheets (RTU, ASCII, wave gauge): one page each over a
// working copy of a sensor's library entry, the entry as it was (read
// only) and the logger the sensor hangs on; the caller owns all three and
// takes the working copy over only after ID_WIZFINISH.

#include "setup/CKiv2_SetupModbusSensorPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_SetupModbusSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupModbusSensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupModbusSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63032;
    using CKiv2_SetupParmSelShtOf::CKiv2_SetupParmSelShtOf;
};

class CKiv2_SetupModbusASCIISensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupModbusASCIISensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupModbusASCIISensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63072;
    using CKiv2_SetupParmSelShtOf::CKiv2_SetupParmSelShtOf;
};

class CKiv2_SetupModbusWaveSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupModbusWaveSensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupModbusWaveSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63075;
    using CKiv2_SetupParmSelShtOf::CKiv2_SetupParmSelShtOf;
};
