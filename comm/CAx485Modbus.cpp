#include "comm/CAx485Modbus.h"

#include "comm/CCommKorvane.h"
#include "comm/ModbusRtu.h"
#include "core/CDebugObj.h"
#include "core/Crc16.h"
#include "core/SleepWithMessages.h"
#include "platform/win/WinTime.h"

#include <algorithm>
#include <cstring>

namespace {

// The adapter needs a lone CR to wake its receiver before a routed request.
constexpr DWORD kWakeSettleMs = 500;
// The slave's time to start its answer to a read.
constexpr DWORD kReplyDelayMs = 100;

void PutCrc(BYTE* pFrame, int nLength)
{
    const WORD crc = CalcModbusCrc16(pFrame, nLength);
    pFrame[nLength] = static_cast<BYTE>(crc);
    pFrame[nLength + 1] = static_cast<BYTE>(crc >> 8);
}

} // namespace

CAx485Modbus::CAx485Modbus(CCommKorvane* pComm, int nLoggerAddress, int nModbusAddress)
{
    SetLink(pComm, nLoggerAddress, nModbusAddress);
}

CAx485Modbus::~CAx485Modbus()
{
    m_pComm = nullptr;
    m_nLoggerAddress = DefaultLoggerAddress;
}

void CAx485Modbus::SetLink(CCommKorvane* pComm, int nLoggerAddress, int nModbusAddress)
{
    m_pComm = pComm;
    m_nLoggerAddress = nLoggerAddress;
    m_nModbusAddress = nModbusAddress;
}

void CAx485Modbus::KeepFrame(BYTE* pKeep, const BYTE* pFrame, int nLength)
{
    pKeep[0] = static_cast<BYTE>(nLength);
    std::memcpy(pKeep + 1, pFrame, static_cast<size_t>(nLength));
}

BOOL CAx485Modbus::SendFrame(const BYTE* pFrame, int nLength)
{
    return m_pComm->WriteBuffer(pFrame, nLength, 0) >= 0 ? TRUE : FALSE;
}

int CAx485Modbus::SendRequest(const BYTE* pFrame, int nLength)
{
    m_pComm->ClearRxBuffer();
    BOOL bSent = FALSE;
    if (m_bViaLogger) {
        const BYTE cr = '\r';
        m_pComm->SendPassThru(m_nLoggerAddress, &cr, 1, 0);
        SleepWithMessages(kWakeSettleMs);
        m_pComm->ClearRxBuffer();
        bSent = m_pComm->SendPassThru(m_nLoggerAddress, pFrame, nLength, 0);
    } else {
        m_pComm->ClearRxBuffer();
        bSent = SendFrame(pFrame, nLength);
    }
    if (bSent)
        return 0;
    GetDebugObj().DiagPrintf("Fail sending buf data to the Pelk.");
    return -2;
}

int CAx485Modbus::Receive(BYTE* pReply, int nWanted, int nTimeoutMs)
{
    int got = 0;
    const DWORD start = GetTickCount();
    while (got < nWanted) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= static_cast<DWORD>(nTimeoutMs))
            break;
        BYTE byte = 0;
        if (m_pComm->ReadChar(byte, static_cast<DWORD>(nTimeoutMs) - elapsed) < 0) {
            // A device that hung up answers no more: the wait ends now.
            if (m_pComm->IsLinkLost())
                break;
            continue;
        }
        pReply[got++] = byte;
    }
    return got;
}

int CAx485Modbus::ReadRegs(BYTE* pDest, WORD nRegister, int nCount, int nModbusAddress)
{
    if (m_pComm == nullptr)
        return -1;
    // A reply of more registers would not fit a Modbus frame: refused
    // before the slave is troubled with it.
    if (nCount < 0 || nCount > MaxReadRegisters)
        return -3;
    m_nRequestAddress = static_cast<BYTE>(nModbusAddress);
    BYTE request[8] = {static_cast<BYTE>(nModbusAddress), 4, static_cast<BYTE>(nRegister >> 8),
                       static_cast<BYTE>(nRegister), 0, static_cast<BYTE>(nCount)};
    PutCrc(request, 6);
    KeepFrame(m_lastReq, request, 8);
    const int sent = SendRequest(request, 8);
    if (sent != 0)
        return sent;
    SleepWithMessages(kReplyDelayMs);
    return RecvReadReply(pDest, nCount);
}

int CAx485Modbus::RecvReadReply(BYTE* pDest, int nCount)
{
    if (m_pComm == nullptr)
        return -1;
    if (nCount < 0 || nCount > MaxReadRegisters)
        return -3;
    m_exceptionCode = 0;
    const int expected = 2 * nCount + 5;
    BYTE reply[KeptFrameSize - 1] = {};
    const int head = Receive(reply, 2, m_nReadTimeoutMs);
    if (head != 2) {
        KeepFrame(m_lastResp, reply, head);
        return head == 0 ? -7 : -6;
    }
    const bool bException = (reply[1] & 0x80) != 0;
    const int total = 2 + Receive(reply + 2, bException ? 3 : expected - 2, m_nReadTimeoutMs);
    KeepFrame(m_lastResp, reply, total);
    // An exception reply is always five bytes; so is any reply cut short
    // there, which is read as one.
    if (total == 5 && (bException || total != expected)) {
        if (!ModbusCheckCRC(reply, 5)) {
            GetDebugObj().DiagPrintf("Invalid Checksum");
            return -5;
        }
        if (!IsFromRequestedSlave(reply[0]))
            return -8;
        m_exceptionCode = reply[2];
        return -9;
    }
    if (total != expected)
        return -4;
    if (!ModbusCheckCRC(reply, expected)) {
        GetDebugObj().DiagPrintf("Invalid Checksum");
        return -5;
    }
    if (!IsFromRequestedSlave(reply[0]))
        return -8;
    if (reply[2] != 2 * nCount)
        return -6;
    if (nCount > 0)
        std::memcpy(pDest, reply + 3, static_cast<size_t>(2 * nCount));
    return 0;
}

int CAx485Modbus::WriteRegs(const BYTE* pSource, WORD nRegister, int nCount, int nModbusAddress)
{
    if (m_pComm == nullptr)
        return -1;
    if (nCount < 0 || nCount > MaxWriteRegisters)
        return -3;
    BYTE request[KeptFrameSize] = {static_cast<BYTE>(nModbusAddress), 16, static_cast<BYTE>(nRegister >> 8),
                                   static_cast<BYTE>(nRegister), 0, static_cast<BYTE>(nCount),
                                   static_cast<BYTE>(2 * nCount)};
    if (nCount > 0)
        std::memcpy(request + 7, pSource, static_cast<size_t>(2 * nCount));
    const int length = 7 + 2 * nCount;
    PutCrc(request, length);
    m_nRequestAddress = static_cast<BYTE>(nModbusAddress);
    m_nWriteRegister = nRegister;
    m_nWriteCount = nCount;
    const int sent = SendRequest(request, length + 2);
    if (sent != 0)
        return sent;
    return RecvWriteReply(nCount);
}

int CAx485Modbus::RecvWriteReply(int nCount)
{
    if (m_pComm == nullptr)
        return -1;
    if (nCount < 0 || nCount > MaxWriteRegisters)
        return -3;
    BYTE reply[8] = {};
    if (Receive(reply, 2, m_nWriteTimeoutMs) != 2)
        return -7;
    int rest = 0;
    if (reply[1] == 16)
        rest = 6;
    else if (reply[1] == 16 + 0x80)
        rest = 3;
    else
        return -8;
    if (Receive(reply + 2, rest, m_nWriteTimeoutMs) != rest)
        return -4;
    if (!ModbusCheckCRC(reply, rest + 2)) {
        GetDebugObj().DiagPrintf("Invalid Checksum");
        return -5;
    }
    if (!IsFromRequestedSlave(reply[0]))
        return -8;
    if (reply[1] == 16 + 0x80) {
        m_exceptionCode = reply[2];
        return -9;
    }
    // A slave that took another register or count than asked has not done
    // what was asked.
    const WORD echoedRegister = static_cast<WORD>((reply[2] << 8) | reply[3]);
    const int echoedCount = (reply[4] << 8) | reply[5];
    if (echoedRegister != m_nWriteRegister || echoedCount != m_nWriteCount) {
        GetDebugObj().DiagPrintf("Write reply for register 0x%04x count %d, not 0x%04x count %d.", echoedRegister,
                                 echoedCount, m_nWriteRegister, m_nWriteCount);
        return -6;
    }
    return 0;
}

BOOL CAx485Modbus::IsFromRequestedSlave(BYTE nReplyAddress) const
{
    if (m_nRequestAddress < 0 || m_nRequestAddress == AnyAdapterAddress ||
        m_nRequestAddress == NodeAddressingAddress || nReplyAddress == m_nRequestAddress)
        return TRUE;
    GetDebugObj().DiagPrintf("Reply from another Modbus address.");
    return FALSE;
}

int CAx485Modbus::ReadRegisters(WORD nRegister, int nCount, WORD* pWords)
{
    if (nCount < 0 || nCount > MaxReadRegisters)
        return -3;
    BYTE bytes[2 * MaxReadRegisters] = {};
    const int result = ReadRegs(bytes, nRegister, nCount, m_nModbusAddress);
    if (result != 0)
        return result;
    for (int i = 0; i < nCount; ++i)
        pWords[i] = static_cast<WORD>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    return 0;
}

int CAx485Modbus::WriteRegisters(WORD nRegister, int nCount, const WORD* pWords)
{
    if (nCount < 0 || nCount > MaxWriteRegisters)
        return -3;
    BYTE bytes[2 * MaxWriteRegisters] = {};
    for (int i = 0; i < nCount; ++i) {
        bytes[2 * i] = static_cast<BYTE>(pWords[i] >> 8);
        bytes[2 * i + 1] = static_cast<BYTE>(pWords[i]);
    }
    return WriteRegs(bytes, nRegister, nCount, m_nModbusAddress);
}

int CAx485Modbus::RdReg16(WORD& value, WORD nRegister)
{
    return ReadRegisters(nRegister, 1, &value);
}

int CAx485Modbus::RdReg32(DWORD& value, WORD nRegister)
{
    WORD words[2] = {};
    const int result = ReadRegisters(nRegister, 2, words);
    if (result == 0)
        value = (static_cast<DWORD>(words[0]) << 16) | words[1];
    return result;
}

int CAx485Modbus::RdRegFloat(float& value, WORD nRegister)
{
    DWORD bits = 0;
    const int result = RdReg32(bits, nRegister);
    if (result == 0)
        std::memcpy(&value, &bits, sizeof value);
    return result;
}

int CAx485Modbus::WrReg16(WORD value, WORD nRegister)
{
    return WriteRegisters(nRegister, 1, &value);
}

int CAx485Modbus::WrReg32(DWORD value, WORD nRegister)
{
    const WORD words[2] = {static_cast<WORD>(value >> 16), static_cast<WORD>(value)};
    return WriteRegisters(nRegister, 2, words);
}

int CAx485Modbus::WrRegFloat(float value, WORD nRegister)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return WrReg32(bits, nRegister);
}

int CAx485Modbus::RdModbusAddr(int& nAddress)
{
    WORD value = 0;
    const int result = RdReg16(value, REG_MODBUS_ADDR);
    if (result == 0)
        nAddress = value & 0xFF;
    return result;
}

int CAx485Modbus::RdGain(int& nCode)
{
    WORD value = 0;
    const int result = RdReg16(value, REG_GAIN);
    if (result != 0)
        return result;
    switch (value) {
    case 1:
        nCode = 0;
        return 0;
    case 10:
        nCode = 1;
        return 0;
    case 100:
        nCode = 2;
        return 0;
    default:
        return -15;
    }
}

int CAx485Modbus::WrGain(int nCode)
{
    static constexpr WORD kGains[3] = {1, 10, 100};
    if (nCode < 0 || nCode > 2)
        return -14;
    return WrReg16(kGains[nCode], REG_GAIN);
}

int CAx485Modbus::CalPointRegister(int nPoint, int nGainCode)
{
    if (nPoint < 0 || nPoint > 1)
        return -16;
    if (nGainCode < 0 || nGainCode > 2)
        return -14;
    return REG_CAL_BASE + 8 * nGainCode + 4 * nPoint;
}

int CAx485Modbus::RdCalMv(int nPoint, int nGainCode, float& mV)
{
    const int reg = CalPointRegister(nPoint, nGainCode);
    return reg < 0 ? reg : RdRegFloat(mV, static_cast<WORD>(reg));
}

int CAx485Modbus::RdCalConc(int nPoint, int nGainCode, float& conc)
{
    const int reg = CalPointRegister(nPoint, nGainCode);
    return reg < 0 ? reg : RdRegFloat(conc, static_cast<WORD>(reg + 2));
}

int CAx485Modbus::WrCalMv(int nPoint, int nGainCode, float mV)
{
    const int reg = CalPointRegister(nPoint, nGainCode);
    return reg < 0 ? reg : WrRegFloat(mV, static_cast<WORD>(reg));
}

int CAx485Modbus::WrCalConc(int nPoint, int nGainCode, float conc)
{
    const int reg = CalPointRegister(nPoint, nGainCode);
    return reg < 0 ? reg : WrRegFloat(conc, static_cast<WORD>(reg + 2));
}

int CAx485Modbus::PolyRegister(int nIndex)
{
    if (nIndex < 0 || nIndex > 2)
        return -13;
    return REG_POLY_BASE + 2 * nIndex;
}

int CAx485Modbus::RdPolyCoef(float& value, int nIndex)
{
    const int reg = PolyRegister(nIndex);
    return reg < 0 ? reg : RdRegFloat(value, static_cast<WORD>(reg));
}

int CAx485Modbus::WrPolyCoef(float value, int nIndex)
{
    const int reg = PolyRegister(nIndex);
    return reg < 0 ? reg : WrRegFloat(value, static_cast<WORD>(reg));
}

CString CAx485Modbus::GetErrorText(int nCode)
{
    switch (nCode) {
    case -1:
        return "Communication object not intialized.";
    case -2:
        return "Fail sending Modbus command.";
    case -3:
        return "Too many registers.";
    case -4:
        return "Number of byte received different than expected.";
    case -5:
        return "Bad CRC";
    case -6:
        return "Bad number of byte received";
    case -7:
        return "Modbus receive timeout.";
    case -8:
        return "Received bad modbus function code.";
    case -9:
        return "Received exception.";
    case -11:
        return "Fail setting sensor value.";
    case -12:
        return "Fail to confirm address.";
    case -13:
        return "Bad polynomial coefficient number.";
    case -14:
        return "Bad gain number (only 0, 1, 2 are allowed).";
    case -15:
        return "Bad gain value (only 1, 10, 100 are allowed).";
    case -16:
        return "Bad calibration point number (only 0, 1 are allowed).";
    default:
        return "Unknown error.";
    }
}
