#pragma once
// Modbus register access to the adapters and nodes on a logger's RS-485
// port (or on the computer's own port): input-register reads (function 4)
// and multiple-register writes (function 16), 32-bit values high word first,
// each word big-endian. Results are 0 or a negative error code
// (GetErrorText).
//
// The block transactions (ReadRegs, WriteRegs) carry up to 125 registers
// read or 123 written; the typed operations are one- and two-register
// blocks. The last read request and the last read reply are kept, each as a
// length byte followed by the bytes, for the callers' diagnostics.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommKorvane;

class CAx485Modbus {
public:
    static constexpr int DefaultLoggerAddress = 255;
    static constexpr int DefaultReadTimeoutMs = 1450;
    static constexpr int DefaultWriteTimeoutMs = 440;
    // Modbus's own limits: a reply of 125 registers, a request of 123,
    // each within the 256-byte RTU frame.
    static constexpr int MaxReadRegisters = 125;
    static constexpr int MaxWriteRegisters = 123;
    // A kept frame: its length byte, then up to 255 bytes.
    static constexpr int KeptFrameSize = 256;

    enum : WORD {
        REG_RT_MV = 0x0002,
        REG_TEMPERATURE = 0x0006,
        REG_MODBUS_ADDR = 0x1000,
        REG_SENSOR_ID = 0x1001,
        REG_GAIN = 0x1006,
        REG_DEVICE_ID = 0x1007,
        REG_FIRMWARE = 0x1009,
        REG_MV_OFFSET = 0x100D,
        REG_RT_VALUE = 0x2000,
        REG_WAVE_FREQ = 0x3000,
        REG_CAL_BASE = 0x4000,
        REG_TEMP_OFFSET = 0x4014,
        REG_POLY_BASE = 0x4020,
    };

    virtual ~CAx485Modbus() = default;

    void SetLink(CCommKorvane* pComm, int nLoggerAddress, int nModbusAddress);
    void SetPassThru(BOOL bPassThru) { m_bPassThru = bPassThru; }
    void SetRxTimeouts(int nMs) { m_nReadTimeoutMs = m_nWriteTimeoutMs = nMs; }

    // A block read of nCount registers from the slave nModbusAddress: the
    // request goes out, then RecvReadReply takes the reply. pDest receives
    // 2 * nCount bytes, each register high byte first, only on success.
    // The count is checked in the reply half: a count above 125 goes out
    // and gives -3 without the reply being read.
    int ReadRegs(BYTE* pDest, WORD nRegister, int nCount, int nModbusAddress);
    int RecvReadReply(BYTE* pDest, int nCount);
    // A block write of nCount registers (2 * nCount bytes, each register
    // high byte first); more than 123 registers give -3 before anything is
    // sent.
    int WriteRegs(const BYTE* pSource, WORD nRegister, int nCount, int nModbusAddress);
    int RecvWriteReply(int nCount);

    // The same blocks as words, addressed to the object's Modbus address.
    int ReadRegisters(WORD nRegister, int nCount, WORD* pWords);
    int WriteRegisters(WORD nRegister, int nCount, const WORD* pWords);
    int Read16(WORD nRegister, WORD& value);
    int Read32(WORD nRegister, DWORD& value);
    int ReadFloat(WORD nRegister, float& value);
    int Write16(WORD nRegister, WORD value);
    int Write32(WORD nRegister, DWORD value);
    int WriteFloat(WORD nRegister, float value);

    int RdModbusAddr(int& nAddress);
    int WrModbusAddr(int nAddress);
    int RdSensorID(DWORD& id) { return Read32(REG_SENSOR_ID, id); }
    int WrSensorID(DWORD id) { return Write32(REG_SENSOR_ID, id); }
    int RdDeviceID(DWORD& id) { return Read32(REG_DEVICE_ID, id); }
    int RdFirmware(DWORD& version) { return Read32(REG_FIRMWARE, version); }
    // Gain codes 0, 1, 2 for gains 1, 10, 100.
    int RdGain(int& nCode);
    int WrGain(int nCode);
    // Calibration point 0 or 1 of gain code 0, 1 or 2: its mV and its
    // concentration. Any other point or code is refused before anything is
    // sent, so that a stray index cannot overwrite another gain's point.
    int RdCalMv(int nPoint, int nGainCode, float& mV);
    int RdCalConc(int nPoint, int nGainCode, float& conc);
    int WrCalMv(int nPoint, int nGainCode, float mV);
    int WrCalConc(int nPoint, int nGainCode, float conc);
    // Polynomial coefficients a, b, c by index 0, 1, 2.
    int RdPolyCoef(int nIndex, float& value);
    // A bad index is also shown to the user: it can only come from a
    // programming page, never from the device.
    int WrPolyCoef(int nIndex, float value);
    int RdMvOffset(float& mV) { return ReadFloat(REG_MV_OFFSET, mV); }
    // FALSE clears the offset; TRUE makes the adapter measure the present
    // input and keep it as the offset.
    int WrMvOffset(BOOL bReadAndSet) { return Write16(REG_MV_OFFSET, bReadAndSet ? 1 : 0); }
    int RdRTmV(float& mV) { return ReadFloat(REG_RT_MV, mV); }
    int RdRTValue(float& value) { return ReadFloat(REG_RT_VALUE, value); }
    int RdTemperature(float& temp) { return ReadFloat(REG_TEMPERATURE, temp); }
    int RdTempOffset(float& offset) { return ReadFloat(REG_TEMP_OFFSET, offset); }
    int WrTempOffset(float offset) { return WriteFloat(REG_TEMP_OFFSET, offset); }

    static CString GetErrorText(int nCode);

    // The exception code of the last exception reply; cleared when a read
    // reply is awaited.
    BYTE GetExceptionCode() const { return m_exceptionCode; }
    const BYTE* GetLastRequest() const { return m_lastReq; }
    const BYTE* GetLastResponse() const { return m_lastResp; }

protected:
    // Writes a request straight on the link; FALSE when it could not be
    // sent.
    virtual BOOL SendFrame(const BYTE* pFrame, int nLength);
    // Sends a request on the route (the logger's pass-through, or the link
    // itself); 0, or -2 when it could not be sent.
    int SendRequest(const BYTE* pFrame, int nLength);
    // Up to nWanted bytes within the time-out; the number received.
    int Receive(BYTE* pReply, int nWanted, int nTimeoutMs);
    // First register of a calibration point's mV (its concentration follows
    // two registers on), or a negative code.
    static int CalPointRegister(int nPoint, int nGainCode);
    static int PolyRegister(int nIndex);
    void KeepFrame(BYTE* pKeep, const BYTE* pFrame, int nLength);

    CCommKorvane* m_pComm = nullptr;
    int m_nLoggerAddress = DefaultLoggerAddress;
    int m_nModbusAddress = 0;
    BOOL m_bPassThru = TRUE;
    int m_nReadTimeoutMs = DefaultReadTimeoutMs;
    int m_nWriteTimeoutMs = DefaultWriteTimeoutMs;
    BYTE m_exceptionCode = 0;
    BYTE m_lastReq[KeptFrameSize] = {};
    BYTE m_lastResp[KeptFrameSize] = {};
};
