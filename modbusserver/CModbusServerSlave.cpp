// The Modbus RTU slave of a laboratory server: the serve loop, the receive
// state machine timed by the character and frame timers, and the function 03
// answers from the four register blocks.

#include "modbusserver/CModbusServer.h"

#include "comm/CCommBase.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/Crc16.h"
#include "core/ShellServices.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/win/SerialPort.h"
#include "platform/win/WinUser.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr BYTE kReadHoldingRegisters = 3;
constexpr BYTE kExceptionFlag = 0x80;
constexpr BYTE kIllegalFunction = 1;
constexpr BYTE kIllegalDataAddress = 2;
constexpr BYTE kIllegalDataValue = 3;
// Function, start (2), count (2) and CRC (2).
constexpr int kReadRequestLength = 7;
constexpr int kMaxReadCount = 125;
constexpr int kBlockSpacing = 1000;
constexpr int kRegisterSpace = 65536;
// Registers per parameter in blocks 0 to 3.
constexpr int kBlockWidths[4] = {1, 1, 2, 2};

// The write time-out of a reply, as the port layer takes it (ms).
constexpr DWORD kReplyWriteTimeoutMs = 10;
// After a failed reopen the loop tries again after these pauses (ms).
constexpr DWORD kReopenRetryMs = 5213;
constexpr DWORD kRequestedRestartRetryMs = 1213;
// The logger is given this long to poll the slave after "LOG" (ms).
constexpr DWORD kAfterLogCommandMs = 5513;
// The longest an idle loop sleeps on the port before it looks at its flags
// again (ms): requests from the document are taken up within this.
constexpr int kIdlePollCapMs = 50;
// Diagnostic texts kept for the user interface, the oldest dropped first.
constexpr size_t kMaxQueuedDiag = 512;

// The low 16 bits of trunc(value * 10^precision), two's complement. A value
// whose scaled integer does not fit 64 bits keeps its low 16 bits all the
// same; one that is no number (NaN, infinite) gives 0.
WORD ScaledRegister(double dValue, int nPrecision)
{
    const double scaled = std::trunc(dValue * std::pow(10.0, nPrecision));
    if (!std::isfinite(scaled))
        return 0;
    double low = std::fmod(scaled, static_cast<double>(kRegisterSpace));
    if (low < 0)
        low += kRegisterSpace;
    return static_cast<WORD>(static_cast<int>(low) & 0xFFFF);
}

// The value as a single-precision float's bits; a value beyond the float's
// range becomes infinite instead of undefined.
DWORD FloatRegisters(double dValue)
{
    float f = 0.0F;
    if (std::isnan(dValue))
        f = std::numeric_limits<float>::quiet_NaN();
    else if (dValue > std::numeric_limits<float>::max())
        f = std::numeric_limits<float>::infinity();
    else if (dValue < -std::numeric_limits<float>::max())
        f = -std::numeric_limits<float>::infinity();
    else
        f = static_cast<float>(dValue);
    DWORD bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

int PortNumber(const CCommPortInfo& info)
{
    return info.GetPortIndex() + 1;
}

} // namespace

CModbusServer::~CModbusServer()
{
    StopServing();
}

void CModbusServer::SetRunning(int nRunning)
{
    {
        std::lock_guard<std::mutex> lock(m_WaitLock);
        m_nRunning = nRunning;
    }
    m_WaitWake.notify_all();
}

void CModbusServer::SetTimerCounter(CHiResTimer::CounterFn pfnCounter, LONGLONG frequency)
{
    m_FrameTimer = CHiResTimer(pfnCounter, frequency);
    m_CharTimer = CHiResTimer(pfnCounter, frequency);
}

// The baud rate of the open port: the serve loop's own copy of the
// settings, which the views may change meanwhile for the next run.
bool CModbusServer::IsServing19200() const
{
    const CCommPortInfo& info = m_pPort != nullptr ? m_pPort->GetPortInfo() : GetPortInfo();
    return info.GetBaudRate() == 19200;
}

void CModbusServer::StartCharTimer()
{
    m_CharTimer.Start(IsServing19200() ? GetCharTimeout19200() : GetCharTimeout9600());
}

void CModbusServer::StartFrameTimer()
{
    m_FrameTimer.Start(IsServing19200() ? GetFrameTimeout19200() : GetFrameTimeout9600());
}

// ---------------------------------------------------------------- diagnostics

void CModbusServer::SlaveDiag(LPCTSTR text)
{
    if (!m_bQueueDiag) {
        GetDebugObj().DiagText(text);
        return;
    }
    std::lock_guard<std::mutex> lock(m_DiagLock);
    if (m_DiagQueue.size() >= kMaxQueuedDiag)
        m_DiagQueue.pop_front();
    m_DiagQueue.emplace_back(text);
}

void CModbusServer::FlushSlaveDiagnostics()
{
    std::deque<CString> pending;
    {
        std::lock_guard<std::mutex> lock(m_DiagLock);
        pending.swap(m_DiagQueue);
    }
    for (const CString& text : pending)
        GetDebugObj().DiagText(text);
}

// ---------------------------------------------------------------- receiving

int CModbusServer::ReceiveStep()
{
    if (m_nRxPos >= m_nRxLen && !FillReceiveBatch())
        return ReceiveByte(-1);
    return ReceiveByte(m_RxBatch[m_nRxPos++]);
}

// Takes every byte the port holds in one read, without waiting. Bytes that
// came in together are then timed back to back: a serve thread that the
// system held up between two single-byte reads would otherwise see a gap
// the line never had, and drop a good frame.
bool CModbusServer::FillReceiveBatch()
{
    m_nRxPos = 0;
    m_nRxLen = 0;
    CSerialPort* pSerial = m_pPort != nullptr ? m_pPort->GetSerialPort() : nullptr;
    if (pSerial == nullptr)
        return false;
    size_t nGot = 0;
    const int nResult = pSerial->Read(m_RxBatch, sizeof m_RxBatch, 0, nGot);
    if (nGot > 0) {
        m_nRxLen = static_cast<int>(nGot);
        return true;
    }
    // Anything but an empty buffer means the line is gone (a hung-up or
    // unplugged port): the serve loop closes and reopens it.
    if (nResult != SERIAL_SUCCESS && nResult != SERIAL_BUFFER_EMPTY)
        m_nCOMOpen = 0;
    return false;
}

int CModbusServer::ReceiveByte(int nByte)
{
    if (nByte < 0) {
        if (!FrameTimerExpired())
            return 0;
        if (m_byReceiveState == MBST_RECEPTION) {
            if (m_byFrameLen >= 3) {
                ProcessRequest();
            } else {
                SlaveDiag("Calling ModbusProcessFrameError() from MBST_RECEPTION ");
                ModbusProcessFrameError();
            }
        } else if (m_byReceiveState == MBST_CTRL_AND_WAITING) {
            SlaveDiag("ModbusProcessFrameError() from MBST_CTRL_AND_WAITING");
            ModbusProcessFrameError();
        }
        m_byReceiveState = MBST_IDLE;
        return 0;
    }

    const BYTE byte = static_cast<BYTE>(nByte);
    switch (m_byReceiveState) {
    case MBST_IDLE: {
        // Only a byte after a silent line can start a frame; the bytes of
        // frames for other slaves keep restarting the frame timer instead.
        BYTE bySlave = 0;
        {
            std::lock_guard<std::mutex> lock(m_RegLock);
            bySlave = GetSlaveAddr();
        }
        if (FrameTimerExpired() && (byte == bySlave || byte == 0)) {
            SlaveDiag("Received Modbus address.");
            m_byReceiveState = MBST_RECEPTION;
            m_byFrameLen = 0;
            m_byFrameAddr = byte;
            StartCharTimer();
        }
        StartFrameTimer();
        break;
    }
    case MBST_RECEPTION:
        if (CharTimerExpired()) {
            m_byReceiveState = MBST_CTRL_AND_WAITING;
            break;
        }
        StartCharTimer();
        StartFrameTimer();
        if (m_byFrameLen >= kMaxFrameLength) {
            m_byReceiveState = MBST_IDLE;
            break;
        }
        m_FrameBuf[m_byFrameLen++] = byte;
        break;
    case MBST_CTRL_AND_WAITING:
        StartFrameTimer();
        break;
    default:
        StartFrameTimer();
        m_byReceiveState = MBST_IDLE;
        break;
    }
    return 1;
}

// ---------------------------------------------------------------- answering

int CModbusServer::ProcessRequest()
{
    SlaveDiag("Modbus server begins process command.");
    const int nLen = m_byFrameLen;
    if (nLen < 3)
        return 0;
    WORD crc = UpdateCrc16Modbus(kModbusCrcInit, m_byFrameAddr);
    for (int i = 0; i < nLen - 2; ++i)
        crc = UpdateCrc16Modbus(crc, m_FrameBuf[i]);
    const WORD sent = static_cast<WORD>(m_FrameBuf[nLen - 2] | (m_FrameBuf[nLen - 1] << 8));
    if (crc != sent) {
        SlaveDiag("Bad CRC.");
        return 0;
    }

    BYTE byException = 0;
    if (m_FrameBuf[0] != kReadHoldingRegisters) {
        byException = kIllegalFunction;
    } else {
        if (nLen != kReadRequestLength) {
            SlaveDiag("Bad argument size.");
            return 0;
        }
        const int nStart = (m_FrameBuf[1] << 8) | m_FrameBuf[2];
        const int nCount = (m_FrameBuf[3] << 8) | m_FrameBuf[4];
        std::lock_guard<std::mutex> lock(m_RegLock);
        if (nCount < 1 || nCount > kMaxReadCount) {
            SlaveDiag("Bad Num Reg.");
            byException = kIllegalDataValue;
        } else {
            const int nBase = GetBaseReg();
            const int nRegs = ServedRegs().GetSize();
            int nBlock = -1;
            int nFirst = 0;
            for (int k = 0; k < 4 && nBlock < 0; ++k) {
                const int first = (nBase + kBlockSpacing * k) % kRegisterSpace;
                const long long end = (first + static_cast<long long>(nRegs) * kBlockWidths[k]) % kRegisterSpace;
                if (nStart >= first && nStart + nCount <= end) {
                    nBlock = k;
                    nFirst = first;
                }
            }
            const bool bOddPair = nBlock >= 2 && (((nStart - nBase) & 1) != 0 || (nCount & 1) != 0);
            if (nBlock < 0 || bOddPair) {
                SlaveDiag("Bad reg number.");
                byException = kIllegalDataAddress;
            } else {
                BuildRegisterReply(nBlock, nStart - nFirst, nCount);
            }
        }
    }
    if (byException != 0) {
        m_FrameBuf[0] |= kExceptionFlag;
        m_FrameBuf[1] = byException;
        m_byFrameLen = 2;
        SlaveDiag("Modbus server sending Exception");
    }
    SendReply();
    return 1;
}

// Called with the registers locked; the block holds offset .. offset +
// count - 1 (in registers) whole.
void CModbusServer::BuildRegisterReply(int nBlock, int nOffset, int nCount)
{
    const CModbusRegArray& regs = ServedRegs();
    m_FrameBuf[1] = static_cast<BYTE>(2 * nCount);
    m_byFrameLen = static_cast<BYTE>(2 * nCount + 2);
    BYTE* pOut = m_FrameBuf + 2;
    std::memset(pOut, 0, static_cast<size_t>(2 * nCount));
    const int nParms = nBlock < 2 ? nCount : nCount / 2;
    const int nFirstParm = nBlock < 2 ? nOffset : nOffset / 2;
    for (int j = 0; j < nParms; ++j) {
        const int i = nFirstParm + j;
        if (i >= regs.GetSize())
            break;
        const CModbusReg* pReg = regs.GetAt(i);
        switch (nBlock) {
        case 0:
            PutBE16(pOut + 2 * j, ScaledRegister(pReg->m_Value.GetValue(), GetParmDB().GetPrecision(pReg->m_dwParmNID)));
            break;
        case 1:
            PutBE16(pOut + 2 * j, static_cast<WORD>(GetParmDB().GetPrecision(pReg->m_dwParmNID) & 0xFFFF));
            break;
        case 2:
            PutBE32(pOut + 4 * j, FloatRegisters(pReg->m_Value.GetValue()));
            break;
        default:
            PutBE32(pOut + 4 * j, pReg->m_Value.GetStatus());
            break;
        }
    }
}

void CModbusServer::SendReply()
{
    if (m_byFrameAddr == 0)
        return;  // a broadcast is never answered
    const int nLen = m_byFrameLen;
    WORD crc = UpdateCrc16Modbus(kModbusCrcInit, m_byFrameAddr);
    for (int i = 0; i < nLen; ++i)
        crc = UpdateCrc16Modbus(crc, m_FrameBuf[i]);
    m_FrameBuf[nLen] = static_cast<BYTE>(crc & 0xFF);
    m_FrameBuf[nLen + 1] = static_cast<BYTE>(crc >> 8);
    if (m_pPort != nullptr) {
        m_pPort->WriteCharNoWait(m_byFrameAddr);
        m_pPort->WriteBuffer(m_FrameBuf, nLen + 2, kReplyWriteTimeoutMs);
    }
    SlaveDiag("Modbus server sending Resp");
}

// ---------------------------------------------------------------- scanning

int CModbusServer::ScanWhileServing()
{
    CModbusRegArray before;
    {
        std::lock_guard<std::mutex> lock(m_RegLock);
        before.Copy(GetRegArray());
        m_pScanCopy = &before;
    }
    // The slave goes back to the table however the scan ends: the copy is
    // gone after this function.
    struct CServeTableAgain {
        CModbusServer& server;
        ~CServeTableAgain()
        {
            std::lock_guard<std::mutex> lock(server.m_RegLock);
            server.m_pScanCopy = nullptr;
        }
    } serveAgain{*this};
    return CheckNProcessFile();
}

// ---------------------------------------------------------------- serving

int CModbusServer::OpenServePort()
{
    if (m_pPort == nullptr)
        m_pPort = std::make_unique<CCommBase>();
    m_pPort->CopyPortInfo(GetPortInfo());
    m_nRxPos = 0;
    m_nRxLen = 0;
    if (!m_pPort->Open()) {
        CString text;
        text.Format("Fail to open COM%d.", PortNumber(GetPortInfo()));
        GetShellServices().MessageBox(text, MB_OK);
        SetRunning(0);
        return 0;
    }
    m_nCOMOpen = 1;
    SetRunning(1);
    StartFrameTimer();
    return 1;
}

void CModbusServer::Serve()
{
    if (!OpenServePort())
        return;
    ServeLoop();
}

int CModbusServer::StartServing()
{
    StopServing();
    if (!OpenServePort())
        return 0;
    m_bQueueDiag = true;
    m_ServeThread = std::thread([this] { ServeLoop(); });
    return 1;
}

void CModbusServer::StopServing()
{
    SetRunning(0);
    if (m_ServeThread.joinable())
        m_ServeThread.join();
    m_bQueueDiag = false;
}

// The settings copied when serving began stay: a changed port takes effect
// when the server is started again.
int CModbusServer::ReopenPort()
{
    m_nRxPos = 0;
    m_nRxLen = 0;
    m_pPort->Close();
    return m_pPort->Open();
}

void CModbusServer::ServeLoop()
{
    while (m_nRunning == 1) {
        if (m_nCOMOpen == 0) {
            SlaveDiag("COM not opened.  Close and reopen.");
            if (ReopenPort()) {
                SlaveDiag("Close and reopened OK.");
                m_nCOMOpen = 1;
            } else {
                CString text;
                text.Format("Fail to restart COM%d.", PortNumber(m_pPort->GetPortInfo()));
                SlaveDiag(text);
                WaitWhileRunning(kReopenRetryMs);
            }
            continue;
        }
        if (ReceiveStep())
            continue;
        if (m_nRestartCOMRequest) {
            m_nRestartCOMRequest = 0;
            SlaveDiag("Restarting COM...");
            m_nCOMOpen = 0;
            if (ReopenPort()) {
                m_nCOMOpen = 1;
            } else {
                CString text;
                text.Format("Fail to restart COM%d.", PortNumber(m_pPort->GetPortInfo()));
                SlaveDiag(text);
                WaitWhileRunning(kRequestedRestartRetryMs);
            }
        } else if (m_nSendLOGRequest) {
            SlaveDiag("Sending 'LOG' cmd to Pelk...");
            m_nSendLOGRequest = 0;
            static const BYTE kLogCommand[] = {'L', 'O', 'G'};
            m_pPort->WriteBuffer(kLogCommand, sizeof kLogCommand, kReplyWriteTimeoutMs);
            WaitWhileRunning(kAfterLogCommandMs);
        } else {
            WaitForPort();
        }
    }
    m_pPort->Close();
    m_nCOMOpen = 0;
}

// Sleeps until the port has a byte, the frame timer runs out or the loop's
// idle cap passes, whichever comes first; never spins.
void CModbusServer::WaitForPort()
{
    const CSerialPort* pSerial = m_pPort->GetSerialPort();
    const int fd = pSerial != nullptr ? pSerial->GetHandle() : -1;
    int nWaitMs = kIdlePollCapMs;
    if (!FrameTimerExpired()) {
        const LONGLONG left = m_FrameTimer.MicrosecondsLeft();
        nWaitMs = static_cast<int>(std::min<LONGLONG>(kIdlePollCapMs, left / 1000 + 1));
    }
    if (fd < 0) {
        WaitWhileRunning(static_cast<DWORD>(nWaitMs));
        return;
    }
    pollfd watched{fd, POLLIN, 0};
    ::poll(&watched, 1, nWaitMs);
}

void CModbusServer::WaitWhileRunning(DWORD nMs)
{
    std::unique_lock<std::mutex> lock(m_WaitLock);
    m_WaitWake.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return m_nRunning != 1; });
}
