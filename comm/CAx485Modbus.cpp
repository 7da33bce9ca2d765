#include "comm/CAx485Modbus.h"

#include "comm/CCommKorvane.h"
#include "comm/ModbusRtu.h"
#include "core/Crc16.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/win/WinTime.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstring>

namespace {

// The adapter needs a lone CR to wake its receiver before a routed request.
constexpr DWORD kWakeSettleMs = 500;

void PutCrc(BYTE* pFrame, int nLength)
{
    const WORD crc = CalcModbusCrc16(pFrame, nLength);
    pFrame[nLength] = static_cast<BYTE>(crc);
    pFrame[nLength + 1] = static_cast<BYTE>(crc >> 8);
}

} // namespace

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
    if (!m_bPassThru)
        return m_pComm->WriteBuffer(pFrame, nLength, 0) >= 0 ? TRUE : FALSE;
    const BYTE cr = '\r';
    m_pComm->SendPassThru(m_nLoggerAddress, &cr, 1, 0);
    SleepWithMessages(kWakeSettleMs);
    m_pComm->ClearRxBuffer();
    return m_pComm->SendPassThru(m_nLoggerAddress, pFrame, nLength, 0);
}

// Bytes received, or -7 when none came within the time-out.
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
        // An exception reply is address, function | 0x80, code and the CRC.
        if (got == 2 && (pReply[1] & 0x80))
            nWanted = 5;
    }
    return got;
}

int CAx485Modbus::ReadRegisters(WORD nRegister, int nCount, WORD* pWords)
{
    if (m_pComm == nullptr)
        return -1;
    if (nCount < 1 || nCount > MaxRegisters)
        return -3;
    BYTE request[8] = {static_cast<BYTE>(m_nModbusAddress), 4, static_cast<BYTE>(nRegister >> 8),
                       static_cast<BYTE>(nRegister), 0, static_cast<BYTE>(nCount)};
    PutCrc(request, 6);
    KeepFrame(m_lastReq, request, 8);
    m_lastResp[0] = 0;
    if (!m_bPassThru)
        m_pComm->ClearRxBuffer();
    if (!SendFrame(request, 8))
        return -2;
    BYTE reply[16] = {};
    const int wanted = 5 + 2 * nCount;
    const int got = Receive(reply, wanted, m_nReadTimeoutMs);
    KeepFrame(m_lastResp, reply, got);
    if (got == 0)
        return -7;
    if (got >= 2 && (reply[1] & 0x80))
        return got == 5 && ModbusCheckCRC(reply, 5) ? -9 : -5;
    if (got != wanted)
        return -4;
    if (!ModbusCheckCRC(reply, got))
        return -5;
    if (reply[1] != 4)
        return -8;
    if (reply[2] != 2 * nCount)
        return -6;
    for (int i = 0; i < nCount; ++i)
        pWords[i] = static_cast<WORD>((reply[3 + 2 * i] << 8) | reply[4 + 2 * i]);
    return 0;
}

int CAx485Modbus::WriteRegisters(WORD nRegister, int nCount, const WORD* pWords)
{
    if (m_pComm == nullptr)
        return -1;
    if (nCount < 1 || nCount > MaxRegisters)
        return -3;
    BYTE request[16] = {static_cast<BYTE>(m_nModbusAddress), 16, static_cast<BYTE>(nRegister >> 8),
                        static_cast<BYTE>(nRegister), 0, static_cast<BYTE>(nCount), static_cast<BYTE>(2 * nCount)};
    for (int i = 0; i < nCount; ++i) {
        request[7 + 2 * i] = static_cast<BYTE>(pWords[i] >> 8);
        request[8 + 2 * i] = static_cast<BYTE>(pWords[i]);
    }
    const int length = 7 + 2 * nCount;
    PutCrc(request, length);
    KeepFrame(m_lastReq, request, length + 2);
    m_lastResp[0] = 0;
    if (!m_bPassThru)
        m_pComm->ClearRxBuffer();
    if (!SendFrame(request, length + 2))
        return -2;
    BYTE reply[8] = {};
    const int got = Receive(reply, 8, m_nWriteTimeoutMs);
    KeepFrame(m_lastResp, reply, got);
    if (got == 0)
        return -7;
    if (got >= 2 && reply[1] == 0x90)
        return got == 5 && ModbusCheckCRC(reply, 5) ? -9 : -5;
    if (got != 8)
        return -4;
    if (reply[1] != 16)
        return -8;
    if (!ModbusCheckCRC(reply, 8))
        return -5;
    return 0;
}

int CAx485Modbus::Read16(WORD nRegister, WORD& value)
{
    return ReadRegisters(nRegister, 1, &value);
}

int CAx485Modbus::Read32(WORD nRegister, DWORD& value)
{
    WORD words[2] = {};
    const int result = ReadRegisters(nRegister, 2, words);
    if (result == 0)
        value = (static_cast<DWORD>(words[0]) << 16) | words[1];
    return result;
}

int CAx485Modbus::ReadFloat(WORD nRegister, float& value)
{
    DWORD bits = 0;
    const int result = Read32(nRegister, bits);
    if (result == 0)
        std::memcpy(&value, &bits, sizeof value);
    return result;
}

int CAx485Modbus::Write16(WORD nRegister, WORD value)
{
    return WriteRegisters(nRegister, 1, &value);
}

int CAx485Modbus::Write32(WORD nRegister, DWORD value)
{
    const WORD words[2] = {static_cast<WORD>(value >> 16), static_cast<WORD>(value)};
    return WriteRegisters(nRegister, 2, words);
}

int CAx485Modbus::WriteFloat(WORD nRegister, float value)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Write32(nRegister, bits);
}

int CAx485Modbus::RdModbusAddr(int& nAddress)
{
    WORD value = 0;
    const int result = Read16(REG_MODBUS_ADDR, value);
    if (result == 0)
        nAddress = value & 0xFF;
    return result;
}

int CAx485Modbus::WrModbusAddr(int nAddress)
{
    return Write16(REG_MODBUS_ADDR, static_cast<WORD>(nAddress));
}

int CAx485Modbus::RdGain(int& nCode)
{
    WORD value = 0;
    const int result = Read16(REG_GAIN, value);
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
    return Write16(REG_GAIN, kGains[nCode]);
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
    return reg < 0 ? reg : ReadFloat(static_cast<WORD>(reg), mV);
}

int CAx485Modbus::RdCalConc(int nPoint, int nGainCode, float& conc)
{
    const int reg = CalPointRegister(nPoint, nGainCode);
    return reg < 0 ? reg : ReadFloat(static_cast<WORD>(reg + 2), conc);
}

int CAx485Modbus::WrCalMv(int nPoint, int nGainCode, float mV)
{
    const int reg = CalPointRegister(nPoint, nGainCode);
    return reg < 0 ? reg : WriteFloat(static_cast<WORD>(reg), mV);
}

int CAx485Modbus::WrCalConc(int nPoint, int nGainCode, float conc)
{
    const int reg = CalPointRegister(nPoint, nGainCode);
    return reg < 0 ? reg : WriteFloat(static_cast<WORD>(reg + 2), conc);
}

int CAx485Modbus::PolyRegister(int nIndex)
{
    if (nIndex < 0 || nIndex > 2)
        return -13;
    return REG_POLY_BASE + 2 * nIndex;
}

int CAx485Modbus::RdPolyCoef(int nIndex, float& value)
{
    const int reg = PolyRegister(nIndex);
    return reg < 0 ? reg : ReadFloat(static_cast<WORD>(reg), value);
}

int CAx485Modbus::WrPolyCoef(int nIndex, float value)
{
    const int reg = PolyRegister(nIndex);
    if (reg < 0) {
        GetShellServices().MessageBox("Invalid polynomial coefficient number.", MB_OK | MB_ICONERROR);
        return reg;
    }
    return WriteFloat(static_cast<WORD>(reg), value);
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
