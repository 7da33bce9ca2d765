#pragma once
// The Modbus RTU output of one parameter source: as a Modbus master on a
// serial port of the PC, it writes every logged sample set of the device to
// a slave in one write-multiple-registers request (function 16). The
// logging path builds the request (CBaseParmSrc's Modbus frame steps);
// this object holds the settings, keeps them in the source's record and
// sends the request.
//
// Each request opens the port, waits for a silent line, sends, reads the
// slave's reply and closes the port again. WritePacket returns 1 only when
// the slave confirmed the write: a port that does not open, a line that
// never goes silent, a failed write or a missing, short, exception or
// damaged reply is reported on the diagnostic output and returns 0, so the
// logging path reports the sample set as not sent (it is not sent again).

#include "drivers/base/CModbusOutputRecord.h"

#include "comm/CCommPortInfo.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <memory>

class CCommKorvane;

class CModbusOutput : public CObject, public CModbusOutputRecord {
    DECLARE_SERIAL(CModbusOutput)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kDefaultRxTimeoutMs = 200;

    CModbusOutput();
    ~CModbusOutput() override;

    // Version, enabled, slave address (8 bits), begin register, word order,
    // time stamp, receive time-out, then the port settings' own record. A
    // record of another version raises CArchiveException.
    void Serialize(CArchive& ar) override;
    // The six values and the port settings.
    void Copy(const CModbusOutput& other);

    BOOL IsEnabled() const override { return m_bEnabled; }
    BYTE GetSlaveAddress() const override { return m_bySlaveAddr; }
    DWORD GetBeginRegister() const override { return m_dwBeginReg; }
    int GetWordOrder() const override { return m_nWordOrder; }
    int GetTimeStampMode() const override { return m_nTimeStamp; }
    int WritePacket(BYTE* pPacket) override;

    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled ? 1 : 0; }
    void SetSlaveAddress(BYTE byAddr) { m_bySlaveAddr = byAddr; }
    void SetBeginRegister(DWORD dwRegister) { m_dwBeginReg = dwRegister; }
    void SetWordOrder(int nOrder) { m_nWordOrder = nOrder; }
    void SetTimeStampMode(int nMode) { m_nTimeStamp = nMode; }
    int GetRxTimeout() const { return m_nRxTimeout; }
    void SetRxTimeout(int nMs) { m_nRxTimeout = nMs; }
    CCommPortInfo& GetPortInfo() { return m_PortInfo; }
    const CCommPortInfo& GetPortInfo() const { return m_PortInfo; }

    // The longest pause within one frame on the line of the settings, in
    // whole milliseconds: 3.5 characters of data bits, stop bits and the
    // parity bit (the start bit is not counted), at least 1.
    static int SilenceTimeoutMs(const CCommPortInfo& portInfo);

private:
    // Reads until no byte has come for the silence time-out; FALSE when
    // the line stays busy for kSilenceLimitMs.
    BOOL WaitForSilentLine(CCommKorvane& port, int nSilenceMs);
    // Reads the slave's reply to the frame and reports what is wrong with it;
    // TRUE when the reply confirms the write.
    BOOL CheckResponse(CCommKorvane& port, const BYTE* pFrame);

    int m_bEnabled = 0;
    BYTE m_bySlaveAddr = 1;
    DWORD m_dwBeginReg = 0;
    int m_nWordOrder = 0;
    int m_nTimeStamp = 0;
    int m_nRxTimeout = kDefaultRxTimeoutMs;
    CCommPortInfo m_PortInfo;
};

// The maker every parameter source calls for its Modbus output; the program
// registers it at start-up (SetModbusOutputMaker).
std::unique_ptr<CModbusOutputRecord> MakeModbusOutput();
