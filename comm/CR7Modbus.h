#pragma once
// Register access to the R7 remote terminal unit on the computer's own
// port: the adapters' Modbus requests, each written on the link in one
// block, and the R7's own identity registers.

#include "comm/CAx485Modbus.h"

class CR7Modbus : public CAx485Modbus {
public:
    enum : WORD {
        REG_HARDWARE_REV = 0x100F,
        REG_RTU_FIRMWARE = 0x8082,
    };

    int RdHardwareRev(WORD& revision) { return Read16(REG_HARDWARE_REV, revision); }
    int RdRtuFirmwareVer(DWORD& version) { return Read32(REG_RTU_FIRMWARE, version); }

protected:
    BOOL SendFrame(const BYTE* pFrame, int nLength) override;
};
