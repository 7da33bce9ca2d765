#include "modbusserver/CModbusOutput.h"

#include "drivers/base/CAcqStatusServices.h"

#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTickTimer.h"
#include "core/Crc16.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/win/SerialPort.h"

IMPLEMENT_SERIAL(CModbusOutput, CObject, 1)

namespace {

// How long the line may stay busy before the request is given up, and the
// pause after each byte heard on it: a slave or another master still
// talking must finish before the request goes out.
constexpr DWORD kSilenceLimitMs = 5000;
constexpr DWORD kBusyLinePauseMs = 500;
// How long the request may take to leave the port.
constexpr DWORD kTxDrainLimitMs = 5000;

// The reply to function 16: slave, function, first register (2), register
// count (2), CRC (2). An exception reply ends after its third byte.
constexpr int kReplyHeadBytes = 3;
constexpr int kReplyRestBytes = 5;
constexpr BYTE kFunction16Exception = 0x90;

// The request in the packet: byte 1 its length, the frame from byte 2.
constexpr int kPacketFrameOffset = 2;

enum class EReadOutcome { Complete, Error, Short };

EReadOutcome ReadReply(CCommKorvane& port, BYTE* pBytes, int nCount, int nTimeoutMs)
{
    const int nRead = port.ReadBuffer(pBytes, nCount, static_cast<DWORD>(nTimeoutMs > 0 ? nTimeoutMs : 0));
    const int nResult = port.GetLastResult();
    if (nRead < 0 || (nResult < 0 && nResult != SERIAL_BUFFER_EMPTY))
        return EReadOutcome::Error;
    return nRead < nCount ? EReadOutcome::Short : EReadOutcome::Complete;
}

// Every text of the output goes to the diagnostic output; the failures go
// to the log as well.
template <class... Args>
void ReportFailure(const char* format, const Args&... args)
{
    CString text;
    if constexpr (sizeof...(Args) == 0)
        text = format;
    else
        text.Format(format, args...);
    GetDebugObj().DiagText(text);
    GetLogFile().Log(text);
}

} // namespace

CModbusOutput::CModbusOutput()
{
    m_PortInfo.SetDefaults19200(0);
}

CModbusOutput::~CModbusOutput() = default;

void CModbusOutput::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_bEnabled << m_bySlaveAddr << m_dwBeginReg << m_nWordOrder << m_nTimeStamp
           << m_nRxTimeout;
        m_PortInfo.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    // Bytes of another record would be read as settings: refuse them.
    if (nVersion != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "Modbus output record of an unknown version");
    // The settings change only once the whole record has been read.
    int bEnabled = 0;
    BYTE bySlaveAddr = 0;
    DWORD dwBeginReg = 0;
    int nWordOrder = 0;
    int nTimeStamp = 0;
    int nRxTimeout = 0;
    ar >> bEnabled >> bySlaveAddr >> dwBeginReg >> nWordOrder >> nTimeStamp >> nRxTimeout;
    m_PortInfo.Serialize(ar);
    m_bEnabled = bEnabled;
    m_bySlaveAddr = bySlaveAddr;
    m_dwBeginReg = dwBeginReg;
    m_nWordOrder = nWordOrder;
    m_nTimeStamp = nTimeStamp;
    m_nRxTimeout = nRxTimeout;
}

void CModbusOutput::Copy(const CModbusOutput& other)
{
    m_bEnabled = other.m_bEnabled;
    m_bySlaveAddr = other.m_bySlaveAddr;
    m_dwBeginReg = other.m_dwBeginReg;
    m_nWordOrder = other.m_nWordOrder;
    m_nTimeStamp = other.m_nTimeStamp;
    m_nRxTimeout = other.m_nRxTimeout;
    m_PortInfo.Copy(other.m_PortInfo);
}

int CModbusOutput::SilenceTimeoutMs(const CCommPortInfo& portInfo)
{
    const int nBaud = portInfo.GetBaudRate();
    if (nBaud <= 0)
        return 1;
    const int nBits = portInfo.GetDataBits() + portInfo.GetStopBits() + (portInfo.GetParity() != 'N' ? 1 : 0);
    const int nMs = static_cast<int>(static_cast<double>(nBits) / nBaud * 1000.0 * 3.5 + 0.5);
    // The port layer takes a time-out of 0 as its default one, not as "no
    // wait"; a fast line waits 1 ms instead.
    return nMs > 0 ? nMs : 1;
}

int CModbusOutput::WritePacket(BYTE* pPacket)
{
    if (pPacket == nullptr)
        return 0;
    CCommOption noChain;
    CCommKorvane port;
    port.SetCommOption(&noChain);
    port.CopyPortInfo(m_PortInfo);
    port.LoadCommTiming();

    if (!port.Open()) {
        CString name;
        name.Format("COM%d", m_PortInfo.GetPortIndex() + 1);
        SetAppAcqStatusCode(CAcqStatusServices::kComPortNotOpen);
        ReportFailure("Fail to open '%s'.", name.GetString());
        return 0;
    }
    if (!port.IsOpen()) {
        ReportFailure("Port NOT openned.");
        return 0;
    }
    port.SetDTR(TRUE);

    const int nSilenceMs = SilenceTimeoutMs(m_PortInfo);
    if (!WaitForSilentLine(port, nSilenceMs)) {
        ReportFailure("Port NOT silent.");
        port.Close();
        return 0;
    }

    const BYTE* pFrame = pPacket + kPacketFrameOffset;
    if (port.WriteBuffer(pFrame, pPacket[1], static_cast<DWORD>(nSilenceMs)) != 0) {
        ReportFailure("Modbus output: fail sending function 16.");
        port.Close();
        return 0;
    }
    if (CSerialPort* pSerial = port.GetSerialPort())
        pSerial->Drain(kTxDrainLimitMs);

    const BOOL bAnswered = CheckResponse(port, pFrame);
    port.Close();
    return bAnswered ? 1 : 0;
}

BOOL CModbusOutput::WaitForSilentLine(CCommKorvane& port, int nSilenceMs)
{
    const CTickTimer limit(kSilenceLimitMs);
    for (;;) {
        BYTE byte = 0;
        if (port.ReadChar(byte, static_cast<DWORD>(nSilenceMs)) < 0)
            return TRUE;
        // A quit request ends the wait like a line that stays busy.
        if (limit.IsExpired() || !SleepWithMessages(kBusyLinePauseMs))
            return FALSE;
        port.ClearRxBuffer();
    }
}

BOOL CModbusOutput::CheckResponse(CCommKorvane& port, const BYTE* pFrame)
{
    BYTE reply[kReplyHeadBytes + kReplyRestBytes] = {};
    switch (ReadReply(port, reply, kReplyHeadBytes, m_nRxTimeout)) {
    case EReadOutcome::Error:
        ReportFailure("Modbus output: error receive modbus resp.");
        return FALSE;
    case EReadOutcome::Short:
        ReportFailure("Modbus output: timeout receive modbus resp.");
        return FALSE;
    case EReadOutcome::Complete:
        break;
    }
    if (reply[0] != pFrame[0]) {
        ReportFailure("Modbus output: received modbus address mismatch. Received '%d'; Expect '%d'",
                      static_cast<int>(reply[0]), static_cast<int>(pFrame[0]));
        return FALSE;
    }
    if (reply[1] == kFunction16Exception) {
        ReportFailure("Modbus output: received exception '%d'.", static_cast<int>(reply[2]));
        return FALSE;
    }

    switch (ReadReply(port, reply + kReplyHeadBytes, kReplyRestBytes, m_nRxTimeout)) {
    case EReadOutcome::Error:
        ReportFailure("Modbus output: error receive remainder modbus resp.");
        return FALSE;
    case EReadOutcome::Short:
        ReportFailure("Modbus output: timeout receive remainder modbus resp.");
        return FALSE;
    case EReadOutcome::Complete:
        break;
    }
    if (reply[2] != pFrame[2] || reply[3] != pFrame[3]) {
        ReportFailure("Modbus output: mismatched starting register in modbus resp.");
        return FALSE;
    }
    if (reply[4] != pFrame[4] || reply[5] != pFrame[5]) {
        ReportFailure("Modbus output: mismatched quantity of register in modbus resp.");
        return FALSE;
    }
    const WORD received = static_cast<WORD>(reply[6] | reply[7] << 8);
    const WORD computed = CalcModbusCrc16(reply, 6);
    if (received != computed) {
        ReportFailure("Modbus output: failed CRC. Received '0x%04x'; expect '0x%04x.", static_cast<unsigned>(received),
                      static_cast<unsigned>(computed));
        return FALSE;
    }
    return TRUE;
}

std::unique_ptr<CModbusOutputRecord> MakeModbusOutput()
{
    return std::make_unique<CModbusOutput>();
}
