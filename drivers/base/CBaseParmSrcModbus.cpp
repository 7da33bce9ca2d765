// The Modbus request of one sample set: a write-multiple-registers frame
// (function 16) built in a buffer whose byte 0 is its capacity and byte 1
// the number of frame bytes that follow.

#include "drivers/base/CBaseParmSrc.h"

#include "drivers/base/ModbusWordOrder.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/Crc16.h"

namespace {

constexpr BYTE kWriteMultipleRegisters = 0x10;
// The request's head: slave, function, first register, register count and
// byte count.
constexpr int kFrameHeadBytes = 7;
// Capacity and length bytes in front of the frame.
constexpr int kBufferHeadBytes = 2;
constexpr int kValueBytes = 4;
constexpr int kCrcBytes = 2;
// The most registers one function 16 request may write.
constexpr int kMaxWriteRegisters = 123;

enum ETimeStampMode : int {
    TIME_STAMP_NONE = 0,
    TIME_STAMP_POSIX = 1,   // 32-bit seconds since 1970, two registers
    TIME_STAMP_FIELDS = 2,  // local year, month, day, hour, minute, second
};

int TimeStampRegisters(int nMode)
{
    switch (nMode) {
    case TIME_STAMP_POSIX:
        return 2;
    case TIME_STAMP_FIELDS:
        return 6;
    default:
        return 0;
    }
}

BYTE* FrameEnd(BYTE* pBuffer)
{
    return pBuffer + kBufferHeadBytes + pBuffer[1];
}

// Whether nBytes more fit behind the frame in the buffer.
bool HasRoom(const BYTE* pBuffer, int nBytes)
{
    return kBufferHeadBytes + pBuffer[1] + nBytes <= pBuffer[0];
}

void AppendByte(BYTE* pBuffer, BYTE byte)
{
    *FrameEnd(pBuffer) = byte;
    ++pBuffer[1];
}

void AppendWord(BYTE* pBuffer, int nValue)
{
    AppendByte(pBuffer, static_cast<BYTE>(nValue >> 8));
    AppendByte(pBuffer, static_cast<BYTE>(nValue));
}

void AppendTimeStamp(BYTE* pBuffer, CTime time, int nMode, int nWordOrder)
{
    if (nMode == TIME_STAMP_POSIX) {
        PutLongOrdered(FrameEnd(pBuffer), static_cast<LONG>(time.GetTime()), nWordOrder);
        pBuffer[1] = static_cast<BYTE>(pBuffer[1] + kValueBytes);
    } else if (nMode == TIME_STAMP_FIELDS) {
        AppendWord(pBuffer, time.GetYear());
        AppendWord(pBuffer, time.GetMonth());
        AppendWord(pBuffer, time.GetDay());
        AppendWord(pBuffer, time.GetHour());
        AppendWord(pBuffer, time.GetMinute());
        AppendWord(pBuffer, time.GetSecond());
    }
}

// A set cut short by a storage failure holds fewer values than its head
// announced. The slave would take such a frame as damaged: it is sent for
// the registers it holds. FALSE for a frame that holds no whole register.
bool MatchCountsToRegistersHeld(BYTE* pBuffer)
{
    BYTE* pFrame = pBuffer + kBufferHeadBytes;
    const int nDataBytes = pBuffer[1] - kFrameHeadBytes;
    if (nDataBytes < 2 || nDataBytes % 2 != 0)
        return false;
    if (nDataBytes == pFrame[6])
        return true;
    const int nRegisters = nDataBytes / 2;
    pFrame[4] = static_cast<BYTE>(nRegisters >> 8);
    pFrame[5] = static_cast<BYTE>(nRegisters);
    pFrame[6] = static_cast<BYTE>(nDataBytes);
    return true;
}

} // namespace

BOOL CBaseParmSrc::buildModbusFrameHeader(BYTE* pBuffer, CTime time, int nParmCount)
{
    const CModbusOutputRecord* pOutput = m_pModbusOutput.get();
    if (pBuffer == nullptr || pOutput == nullptr || !pOutput->IsEnabled())
        return FALSE;
    const int nMode = pOutput->GetTimeStampMode();
    const int nRegisters = 2 * nParmCount + TimeStampRegisters(nMode);
    if (nRegisters < 1 || nRegisters > kMaxWriteRegisters)
        return FALSE;

    const DWORD dwFirst = pOutput->GetBeginRegister();
    pBuffer[0] = static_cast<BYTE>(kModbusBufferSize);
    pBuffer[1] = 0;
    AppendByte(pBuffer, pOutput->GetSlaveAddress());
    AppendByte(pBuffer, kWriteMultipleRegisters);
    AppendWord(pBuffer, static_cast<int>(dwFirst & 0xFFFF));
    AppendWord(pBuffer, nRegisters);
    AppendByte(pBuffer, static_cast<BYTE>(2 * nRegisters));
    AppendTimeStamp(pBuffer, time, nMode, pOutput->GetWordOrder());
    return TRUE;
}

BOOL CBaseParmSrc::appendModbusValue(BYTE* pBuffer, float fValue)
{
    if (pBuffer == nullptr || m_pModbusOutput == nullptr || !HasRoom(pBuffer, kValueBytes))
        return FALSE;
    PutFloatOrdered(FrameEnd(pBuffer), fValue, m_pModbusOutput->GetWordOrder());
    pBuffer[1] = static_cast<BYTE>(pBuffer[1] + kValueBytes);
    return TRUE;
}

BOOL CBaseParmSrc::finishModbusFrame(BYTE* pBuffer)
{
    // A frame without room for its CRC is dropped rather than sent cut.
    if (pBuffer == nullptr || pBuffer[1] < kFrameHeadBytes || !HasRoom(pBuffer, kCrcBytes))
        return FALSE;
    if (!MatchCountsToRegistersHeld(pBuffer))
        return FALSE;
    const WORD crc = CalcModbusCrc16(pBuffer + kBufferHeadBytes, pBuffer[1]);
    AppendByte(pBuffer, static_cast<BYTE>(crc));
    AppendByte(pBuffer, static_cast<BYTE>(crc >> 8));
    return TRUE;
}

BOOL CBaseParmSrc::sendModbusFrame(BYTE* pBuffer)
{
    if (pBuffer == nullptr || m_pModbusOutput == nullptr)
        return FALSE;
    if (m_pModbusOutput->WritePacket(pBuffer))
        return TRUE;
    GetDebugObj().DiagLine("Fail sending Modbus output.");
    GetLogFile().Log("Fail sending Modbus output.");
    return FALSE;
}
