#pragma once
// Register access to the R7 remote terminal unit on the computer's own
// port: the adapters' Modbus requests, each written on the link in one
// block, the R7's identity registers, its power switch and sleep timer, and
// the two text areas through which AT commands reach its cellular modem.
//
// Power and AT commands run on the R7 after the write returns: the caller
// polls RdCmdStatus until it reads non-zero (1 = success) and only then
// reads the response area.

#include "comm/CAx485Modbus.h"

#include <string>

class CR7Modbus : public CAx485Modbus {
public:
    enum : WORD {
        REG_HARDWARE_REV = 0x100F,
        REG_RTU_EVENT = 0x7197,
        REG_SLEEP_TIMER = 0x71D2,
        REG_CMD_STATUS = 0x7A00,
        REG_RTU_POWER = 0x7A01,
        REG_AT_CMD = 0x7A02,
        REG_AT_RESP = 0x7A7D,
        REG_RTU_FIRMWARE = 0x8082,
        REG_RTU_8084 = 0x8084,
    };
    // Each text area: 123 registers, the most one request writes.
    static constexpr int AtAreaRegisters = 123;
    static constexpr int AtAreaBytes = 2 * AtAreaRegisters;
    // A command text leaves room for at least one zero byte.
    static constexpr int MaxAtCmdLength = AtAreaBytes - 1;
    static constexpr int ErrNullText = -16;
    static constexpr int ErrTextTooLong = -18;

    int RdHardwareRev(WORD& revision) { return Read16(REG_HARDWARE_REV, revision); }
    int RdRtuFirmwareVer(DWORD& version) { return Read32(REG_RTU_FIRMWARE, version); }
    int RdRtuReg8084(DWORD& value) { return Read32(REG_RTU_8084, value); }
    int RdCmdStatus(WORD& status) { return Read16(REG_CMD_STATUS, status); }
    // 31, 32 and 33 mean the RTU's power is on.
    int RdRtuEvent(WORD& event) { return Read16(REG_RTU_EVENT, event); }
    int WrRtuPower(BOOL bOn) { return Write16(REG_RTU_POWER, bOn ? 1 : 0); }
    int RefreshSleepTimer() { return Write16(REG_SLEEP_TIMER, 1); }
    // The text without its end, zero-padded to the whole command area, in
    // one write; null gives -16 and more than 245 characters -18, before
    // anything is sent.
    int WrAtCmd(LPCTSTR pText);
    // The response area up to its first zero byte (all 246 bytes when it
    // has none).
    int RdAtResp(std::string& response);

    static BOOL IsPowerOnEvent(WORD event) { return event >= 31 && event <= 33; }

protected:
    BOOL SendFrame(const BYTE* pFrame, int nLength) override;
};
