#pragma once
// The StageMax level sensor's request/reply frames, carried to the sensor by
// a logger's RS-485 pass-through: [address, function, data..., CRC high,
// CRC low]. The frames look like Modbus RTU but use the sensor's own
// function codes and send the CRC-16/MODBUS high byte first. Every request
// returns 0 or a negative error code (GetStageMaxErrorText).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommKorvane;

class CStageMaxModbus {
public:
    static constexpr BYTE DefaultSensorAddress = 250;
    static constexpr int DefaultTimeoutMs = 751;
    static constexpr int FrameCapacity = 32;
    // Address, function code and two CRC bytes around the payload.
    static constexpr int MaxPayload = FrameCapacity - 4;
    // Address and function code before the data.
    static constexpr int MaxReplyData = FrameCapacity - 2;

    enum : BYTE {
        FN_READ_PARAM = 30,
        FN_DEVICE_ID = 48,
        FN_ADDRESS = 66,
        FN_SERIAL_NO = 69,
        FN_MEASUREMENT = 73,
        FN_EXEC = 95,
    };

    CStageMaxModbus() = default;
    CStageMaxModbus(CCommKorvane* pComm, int nLoggerAddress, BYTE sensorAddress);

    void Attach(CCommKorvane* pComm, int nLoggerAddress, BYTE sensorAddress);
    void SetTimeout(int nMs) { m_nTimeoutMs = nMs; }
    // The address byte of the last good reply, or what an address read
    // returned.
    BYTE GetReportedAddr() const { return m_reportedAddr; }

    // One exchange: the request with the payload, and a reply of
    // nExpected data bytes.
    int Transact(BYTE function, const BYTE* pPayload, int nPayload, int nExpected);

    // The ID and the firmware version, each major x 65536 + minor.
    int RdDeviceID(DWORD& id, DWORD& firmware);
    int RdSerialNo(DWORD& serialNo);
    int RdParam(float& value, BYTE index);
    int RdMeasurement(float& value, BYTE channel);
    int ExecCmd(BYTE subCommand);
    int ExecCmdValue(float value, BYTE subCommand);
    // 0 reads the address (GetReportedAddr); another value sets it, and the
    // sensor must echo it.
    int SetAddress(BYTE address);
    int RdAddress() { return SetAddress(0); }

    static CString GetStageMaxErrorText(int nCode);

private:
    int Receive(int nExpected);
    int CheckStatus(int nResult) const;

    CCommKorvane* m_pComm = nullptr;
    int m_nLoggerAddress = 0;
    BYTE m_sensorAddr = DefaultSensorAddress;
    BYTE m_reportedAddr = 0;
    BYTE m_reply[FrameCapacity] = {};
    int m_nTimeoutMs = DefaultTimeoutMs;
};
