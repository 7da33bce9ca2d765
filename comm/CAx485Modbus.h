#pragma once
// Modbus register access to the adapters and nodes on a logger's RS-485
// port (or on the computer's own port): input-register reads (function 4)
// and multiple-register writes (function 16), 32-bit values high word first,
// each word big-endian. Results are 0 or a negative error code
// (GetErrorText).
//
// The block transactions (ReadRegs, WriteRegs) carry up to 125 registers
// read or 123 written; the typed operations are one- and two-register
// blocks. A reply must come from the slave asked (unless the request went
// to an address every adapter answers), and a write reply must echo the
// request's register and count. The last read request and the last read reply are kept, each as a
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

    // Slave addresses every adapter or node answers to with its own
    // address: the one to use when the address is not known, and the one
    // of a node being given its address.
    static constexpr int AnyAdapterAddress = 251;
    static constexpr int NodeAddressingAddress = 248;

    enum : WORD {
        REG_ADC_COUNT = 0x0000,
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
        REG_NODE_ADDR = 0x5004,
    };

    CAx485Modbus() = default;
    CAx485Modbus(CCommKorvane* pComm, int nLoggerAddress, int nModbusAddress);
    // Objects live on the stack of one operation; the link is left as it
    // was found.
    virtual ~CAx485Modbus();
    CAx485Modbus(const CAx485Modbus&) = default;
    CAx485Modbus& operator=(const CAx485Modbus&) = default;

    void SetLink(CCommKorvane* pComm, int nLoggerAddress, int nModbusAddress);
    void SetModbusAddr(int nModbusAddress) { m_nModbusAddress = nModbusAddress; }
    // Nonzero: frames travel in the logger's pass-through packet; zero:
    // straight over the link.
    void SetViaLogger(BOOL bViaLogger) { m_bViaLogger = bViaLogger; }
    BOOL IsViaLogger() const { return m_bViaLogger; }
    // One time-out for each part of a read reply and of a write reply.
    void SetRespTimeout(int nMs) { m_nReadTimeoutMs = m_nWriteTimeoutMs = nMs; }

    // A block read of nCount registers from the slave nModbusAddress: the
    // request goes out, then RecvReadReply takes the reply. pDest receives
    // 2 * nCount bytes, each register high byte first, only on success.
    // More than 125 registers give -3 before anything is sent.
    int ReadRegs(BYTE* pDest, WORD nRegister, int nCount, int nModbusAddress);
    int RecvReadReply(BYTE* pDest, int nCount);
    // A block write of nCount registers (2 * nCount bytes, each register
    // high byte first); more than 123 registers give -3 before anything is
    // sent. The reply must echo the register and the count.
    int WriteRegs(const BYTE* pSource, WORD nRegister, int nCount, int nModbusAddress);
    int RecvWriteReply(int nCount);

    // Typed registers of the object's Modbus address: 32-bit values and
    // floats are two registers, high word first.
    int RdReg16(WORD& value, WORD nRegister);
    int RdReg32(DWORD& value, WORD nRegister);
    int RdRegFloat(float& value, WORD nRegister);
    int WrReg16(WORD value, WORD nRegister);
    int WrReg32(DWORD value, WORD nRegister);
    int WrRegFloat(float value, WORD nRegister);
    // The same blocks as words.
    int ReadRegisters(WORD nRegister, int nCount, WORD* pWords);
    int WriteRegisters(WORD nRegister, int nCount, const WORD* pWords);

    // ---- the adapter's register map
    int RdADCnt(DWORD& count) { return RdReg32(count, REG_ADC_COUNT); }
    int RdRTmV(float& mV) { return RdRegFloat(mV, REG_RT_MV); }
    int RdTemperature(float& temp) { return RdRegFloat(temp, REG_TEMPERATURE); }
    // The low byte of the address register.
    int RdModbusAddr(int& nAddress);
    int WrModbusAddr(int nAddress) { return WrReg16(static_cast<BYTE>(nAddress), REG_MODBUS_ADDR); }
    int RdSensorID(DWORD& id) { return RdReg32(id, REG_SENSOR_ID); }
    int WrSensorID(DWORD id) { return WrReg32(id, REG_SENSOR_ID); }
    // Gain codes 0, 1, 2 for gains 1, 10, 100: another value read gives
    // -15, another code to write gives -14 with nothing sent.
    int RdGain(int& nCode);
    int WrGain(int nCode);
    int RdDevID(DWORD& id) { return RdReg32(id, REG_DEVICE_ID); }
    int RdFirmwareVer(DWORD& version) { return RdReg32(version, REG_FIRMWARE); }
    int RdMVOffset(float& mV) { return RdRegFloat(mV, REG_MV_OFFSET); }
    // 0 clears the offset; any other value makes the adapter measure the
    // present input and keep it as the offset.
    int WrMVOffsetCmd(WORD nCommand) { return WrReg16(nCommand, REG_MV_OFFSET); }
    int RdRTConc(float& value) { return RdRegFloat(value, REG_RT_VALUE); }
    int RdSampFreq(WORD& code) { return RdReg16(code, REG_WAVE_FREQ); }
    int WrSampFreq(WORD code) { return WrReg16(code, REG_WAVE_FREQ); }
    int RdTempOffset(float& offset) { return RdRegFloat(offset, REG_TEMP_OFFSET); }
    int WrTempOffset(float offset) { return WrRegFloat(offset, REG_TEMP_OFFSET); }
    // Polynomial coefficients a, b, c by index 0, 1, 2; another index gives
    // -13 with nothing sent.
    int RdPolyCoef(float& value, int nIndex);
    int WrPolyCoef(float value, int nIndex);
    // A Z-Node FR node's new address during auto-addressing; the caller
    // addresses the request to slave 248.
    int WrNodeAddr(int nAddress) { return WrReg16(static_cast<BYTE>(nAddress), REG_NODE_ADDR); }

    // The two-point calibration: one block of four floats per gain.
    int RdCalPt1mVx1(float& value) { return RdRegFloat(value, 0x4000); }
    int RdCalPt1Concx1(float& value) { return RdRegFloat(value, 0x4002); }
    int RdCalPt2mVx1(float& value) { return RdRegFloat(value, 0x4004); }
    int RdCalPt2Concx1(float& value) { return RdRegFloat(value, 0x4006); }
    int RdCalPt1mVx10(float& value) { return RdRegFloat(value, 0x4008); }
    int RdCalPt1Concx10(float& value) { return RdRegFloat(value, 0x400a); }
    int RdCalPt2mVx10(float& value) { return RdRegFloat(value, 0x400c); }
    int RdCalPt2Concx10(float& value) { return RdRegFloat(value, 0x400e); }
    int RdCalPt1mVx100(float& value) { return RdRegFloat(value, 0x4010); }
    int RdCalPt1Concx100(float& value) { return RdRegFloat(value, 0x4012); }
    int RdCalPt2mVx100(float& value) { return RdRegFloat(value, 0x4014); }
    int RdCalPt2Concx100(float& value) { return RdRegFloat(value, 0x4016); }
    int WrCalPt1mVx1(float value) { return WrRegFloat(value, 0x4000); }
    int WrCalPt1Concx1(float value) { return WrRegFloat(value, 0x4002); }
    int WrCalPt2mVx1(float value) { return WrRegFloat(value, 0x4004); }
    int WrCalPt2Concx1(float value) { return WrRegFloat(value, 0x4006); }
    int WrCalPt1mVx10(float value) { return WrRegFloat(value, 0x4008); }
    int WrCalPt1Concx10(float value) { return WrRegFloat(value, 0x400a); }
    int WrCalPt2mVx10(float value) { return WrRegFloat(value, 0x400c); }
    int WrCalPt2Concx10(float value) { return WrRegFloat(value, 0x400e); }
    int WrCalPt1mVx100(float value) { return WrRegFloat(value, 0x4010); }
    int WrCalPt1Concx100(float value) { return WrRegFloat(value, 0x4012); }
    int WrCalPt2mVx100(float value) { return WrRegFloat(value, 0x4014); }
    int WrCalPt2Concx100(float value) { return WrRegFloat(value, 0x4016); }
    // Point 0 or 1 of gain code 0, 1 or 2 of the blocks above: its mV and
    // its concentration. Any other point or code is refused before anything
    // is sent, so that a stray index cannot overwrite another gain's point.
    int RdCalMv(int nPoint, int nGainCode, float& mV);
    int RdCalConc(int nPoint, int nGainCode, float& conc);
    int WrCalMv(int nPoint, int nGainCode, float mV);
    int WrCalConc(int nPoint, int nGainCode, float conc);

    // ---- names the logger protocol's adapter, R7 and W850 operations call
    void SetPassThru(BOOL bPassThru) { SetViaLogger(bPassThru); }
    void SetRxTimeouts(int nMs) { SetRespTimeout(nMs); }
    int Read16(WORD nRegister, WORD& value) { return RdReg16(value, nRegister); }
    int Read32(WORD nRegister, DWORD& value) { return RdReg32(value, nRegister); }
    int ReadFloat(WORD nRegister, float& value) { return RdRegFloat(value, nRegister); }
    int Write16(WORD nRegister, WORD value) { return WrReg16(value, nRegister); }
    int Write32(WORD nRegister, DWORD value) { return WrReg32(value, nRegister); }
    int WriteFloat(WORD nRegister, float value) { return WrRegFloat(value, nRegister); }
    int RdDeviceID(DWORD& id) { return RdDevID(id); }
    int RdFirmware(DWORD& version) { return RdFirmwareVer(version); }
    int RdRTValue(float& value) { return RdRTConc(value); }
    int RdMvOffset(float& mV) { return RdMVOffset(mV); }
    int WrMvOffset(BOOL bReadAndSet) { return WrMVOffsetCmd(bReadAndSet ? 1 : 0); }

    static CString GetErrorText(int nCode);

    // The exception code of the last exception reply; cleared when a read
    // reply is awaited.
    BYTE GetExceptionCode() const { return m_exceptionCode; }
    const BYTE* GetLastRequest() const { return m_lastReq; }
    const BYTE* GetLastResponse() const { return m_lastResp; }

protected:
    // Writes a request straight on the link, through the link's own write
    // (a protocol's character spacing applies); FALSE when it could not be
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
    // FALSE, with a diagnostic line, when a reply comes from a slave other
    // than the one asked.
    BOOL IsFromRequestedSlave(BYTE nReplyAddress) const;

    CCommKorvane* m_pComm = nullptr;
    int m_nLoggerAddress = DefaultLoggerAddress;
    int m_nModbusAddress = 0;
    BOOL m_bViaLogger = TRUE;
    int m_nReadTimeoutMs = DefaultReadTimeoutMs;
    int m_nWriteTimeoutMs = DefaultWriteTimeoutMs;
    BYTE m_exceptionCode = 0;
    // The slave the last request went to: a reply must come from it.
    int m_nRequestAddress = -1;
    // The register and count of the last write request, which its reply
    // echoes.
    WORD m_nWriteRegister = 0;
    int m_nWriteCount = 0;
    BYTE m_lastReq[KeptFrameSize] = {};
    BYTE m_lastResp[KeptFrameSize] = {};
};
