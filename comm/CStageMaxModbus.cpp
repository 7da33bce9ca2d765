#include "comm/CStageMaxModbus.h"

#include "comm/CCommKorvane.h"
#include "comm/ModbusRtu.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/Crc16.h"

#include <cstring>

namespace {

constexpr int kHeaderBytes = 2;
constexpr int kCrcBytes = 2;
constexpr BYTE kExceptionBit = 0x80;

} // namespace

CStageMaxModbus::CStageMaxModbus(CCommKorvane* pComm, int nLoggerAddress, BYTE sensorAddress)
{
    Attach(pComm, nLoggerAddress, sensorAddress);
}

void CStageMaxModbus::Attach(CCommKorvane* pComm, int nLoggerAddress, BYTE sensorAddress)
{
    m_pComm = pComm;
    m_nLoggerAddress = nLoggerAddress;
    m_sensorAddr = sensorAddress;
    m_reportedAddr = 0;
}

int CStageMaxModbus::Transact(BYTE function, const BYTE* pPayload, int nPayload, int nExpected)
{
    if (m_pComm == nullptr)
        return -1;
    // The frames are fixed buffers; nothing the sensor is asked comes near
    // their size, but a caller's mistake must not write past them.
    if (nPayload < 0 || nPayload > MaxPayload || nExpected < 0 || nExpected > MaxReplyData)
        return -3;
    BYTE request[FrameCapacity] = {m_sensorAddr, function};
    int nLength = kHeaderBytes;
    if (nPayload > 0)
        std::memcpy(request + nLength, pPayload, static_cast<size_t>(nPayload));
    nLength += nPayload;
    const WORD crc = CalcModbusCrc16(request, nLength);
    // The sensor wants the CRC high byte first, unlike Modbus RTU.
    request[nLength++] = static_cast<BYTE>(crc >> 8);
    request[nLength++] = static_cast<BYTE>(crc);
    if (!m_pComm->SendPassThru(m_nLoggerAddress, request, nLength, 0)) {
        GetDebugObj().DiagPrintf("Fail sending buf data to the Pelk.\r\n");
        return -2;
    }
    return Receive(nExpected);
}

int CStageMaxModbus::Receive(int nExpected)
{
    const DWORD timeout = static_cast<DWORD>(m_nTimeoutMs);
    if (m_pComm->ReadBuffer(m_reply, kHeaderBytes, timeout) < kHeaderBytes)
        return -7;
    const bool bException = (m_reply[1] & kExceptionBit) != 0;
    const int nData = bException ? 1 : nExpected;
    if (nData > 0 && m_pComm->ReadBuffer(m_reply + kHeaderBytes, nData, timeout) < nData)
        return -7;
    const int nReplyLength = kHeaderBytes + nData;
    BYTE crcBytes[kCrcBytes] = {};
    if (m_pComm->ReadBuffer(crcBytes, kCrcBytes, timeout) < kCrcBytes)
        return -10;
    const WORD received = static_cast<WORD>((crcBytes[0] << 8) | crcBytes[1]);
    if (received != CalcModbusCrc16(m_reply, nReplyLength))
        return -5;
    m_reportedAddr = m_reply[0];
    return bException ? -9 : 0;
}

int CStageMaxModbus::RdDeviceID(DWORD& id, DWORD& firmware)
{
    const int result = Transact(FN_DEVICE_ID, nullptr, 0, 6);
    if (result != 0)
        return result;
    id = static_cast<DWORD>(m_reply[2]) * 65536 + m_reply[3];
    firmware = static_cast<DWORD>(m_reply[4]) * 65536 + m_reply[5];
    return 0;
}

int CStageMaxModbus::RdSerialNo(DWORD& serialNo)
{
    const int result = Transact(FN_SERIAL_NO, nullptr, 0, 4);
    if (result == 0)
        serialNo = GetBE32(m_reply + 2);
    return result;
}

int CStageMaxModbus::RdParam(float& value, BYTE index)
{
    const int result = Transact(FN_READ_PARAM, &index, 1, 4);
    if (result == 0)
        value = GetFloatBE(m_reply + 2);
    return result;
}

int CStageMaxModbus::RdMeasurement(float& value, BYTE channel)
{
    // The fifth data byte carries nothing the program uses.
    const int result = Transact(FN_MEASUREMENT, &channel, 1, 5);
    if (result == 0)
        value = GetFloatBE(m_reply + 2);
    return result;
}

// A command's status byte: 0 done, anything else refused.
int CStageMaxModbus::CheckStatus(int nResult) const
{
    if (nResult != 0)
        return nResult;
    return m_reply[2] == 0 ? 0 : -11;
}

int CStageMaxModbus::ExecCmd(BYTE subCommand)
{
    return CheckStatus(Transact(FN_EXEC, &subCommand, 1, 1));
}

int CStageMaxModbus::ExecCmdValue(float value, BYTE subCommand)
{
    BYTE payload[5] = {subCommand};
    PutFloatBE(payload + 1, value);
    const int result = Transact(FN_EXEC, payload, sizeof payload, 1);
    if (result == -9)
        GetDebugObj().DiagPrintf("Recv exception code '%d'\r\n", static_cast<int>(m_reply[2]));
    return CheckStatus(result);
}

int CStageMaxModbus::SetAddress(BYTE address)
{
    const int result = Transact(FN_ADDRESS, &address, 1, 1);
    if (result != 0)
        return result;
    if (address == 0) {
        m_reportedAddr = m_reply[2];
        return 0;
    }
    return m_reply[2] == address ? 0 : -12;
}

CString CStageMaxModbus::GetStageMaxErrorText(int nCode)
{
    static constexpr const char* kTexts[] = {
        "Communication object not intialized.",
        "Fail sending Modbus command.",
        "Too many registers.",
        "Number of byte received different than expected.",
        "Bad CRC",
        "Bad number of byte received",
        "Modbus receive timeout.",
        "Received bad modbus function code.",
        "Received Modbus exception.",
        "Fail receiving CRC.",
    };
    if (nCode >= -10 && nCode <= -1)
        return kTexts[-nCode - 1];
    return "Unknown error.";
}
