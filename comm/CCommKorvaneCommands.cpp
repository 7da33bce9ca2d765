// Identification, clock and the basic logger commands.

#include "comm/CCommKorvane.h"
#include "comm/LoggerClockFields.h"
#include "comm/KorvaneSettings.h"
#include "comm/TimeZoneOffset.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>

namespace {

constexpr int kIdentityLength = 6;
constexpr int kClockLength = 7;
constexpr int kSoftClockLength = 4;
constexpr int kEEVarLength = 32;
constexpr int kSignatureLength = 3;
constexpr int kPowerWindowLength = 5;
// Reply time-out added for commands that switch power and wait for it.
constexpr int kPowerSwitchExtraMs = 5500;
// A hardware clock that stands still over this pause is taken to be absent.
constexpr DWORD kClockRunCheckMs = 1100;
constexpr DWORD kBaudSettleMs = 1270;
constexpr DWORD kBootLoaderSettleMs = 2557;
// Logger years below this byte value are 20xx, the others 19xx.
constexpr int kYearPivot = 70;
constexpr int kSyncAheadSec = 2;
constexpr int kLastUnsetYear = 2000;

constexpr std::array<int, 8> kBauds{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr std::array<int, 7> kDWordEntries{1, 1, 1, 4, 4, 8, 8};

WORD ReplyWord(const CPelkPacket& packet, int nIndex)
{
    return static_cast<WORD>(packet.GetRespArg(nIndex) | (packet.GetRespArg(nIndex + 1) << 8));
}

// Minutes as the logger's 15-minute slots, rounded up.
BYTE MinutesToSlots(int nMinutes)
{
    return static_cast<BYTE>((nMinutes + 14) / 15);
}

void EncodeWindow(BYTE* out, int nStart, int nDuration)
{
    if (nStart < 0) {
        std::memset(out, 0, kPowerWindowLength);
        return;
    }
    const int nMinutes = nDuration / 60;
    out[0] = static_cast<BYTE>(nStart % 60);
    out[1] = static_cast<BYTE>((nStart / 60) % 60);
    out[2] = static_cast<BYTE>(nStart / 3600);
    out[3] = static_cast<BYTE>((nMinutes >> 8) & 0xFF);
    out[4] = static_cast<BYTE>(nMinutes & 0xFF);
}

void DecodeWindow(const BYTE* in, int& nStart, int& nDuration)
{
    nStart = in[0] + 60 * in[1] + 3600 * in[2];
    nDuration = (in[3] * 256 + in[4]) * 60;
}

BOOL AskYesNo(LPCTSTR text)
{
    return GetShellServices().MessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE : FALSE;
}

} // namespace

BOOL CCommKorvane::RunCommand(CPelkPacket& packet, BYTE code, const BYTE* pArgs, int nCount, int nAddress,
                              int nTimeoutMs)
{
    packet.Init();
    packet.SetCmd(code);
    packet.SetArgs(pArgs, nCount);
    if (nTimeoutMs > 0)
        packet.SetTimeout(nTimeoutMs);
    PrepPacket(packet, nAddress);
    return Transact(packet);
}

BOOL CCommKorvane::RejectLength(CPelkPacket& packet)
{
    GetDebugObj().DiagPrintf("Reply of %d bytes to command %u has the wrong length.\r\n", packet.GetRespArgLen(),
                       static_cast<unsigned>(packet.GetRequest()[CPelkPacket::POS_CODE]));
    packet.SetLastError(PELK_ERR_BAD_LENGTH);
    return FALSE;
}

BOOL CCommKorvane::ReadExactReply(BYTE code, BYTE* pOut, int nLength, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, code, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != nLength)
        return RejectLength(packet);
    std::memcpy(pOut, packet.GetRespArgs(), static_cast<size_t>(nLength));
    return TRUE;
}

// ---------------------------------------------------------------- identity

BOOL CCommKorvane::ReadIdentity(WORD& nDeviceID, WORD& nModel, WORD& nFirmware, WORD& nHardware, int& nAddress,
                                BOOL bExactLength, BOOL bFixedHardware)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_ID, nullptr, 0, nAddress))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    if (bExactLength ? nLength != kIdentityLength : nLength < kIdentityLength)
        return RejectLength(packet);
    const WORD model = ReplyWord(packet, 2);
    nDeviceID = ReplyWord(packet, 0);
    nModel = model;
    if (AnswersNoBuild(model)) {
        nFirmware = 0;
        nHardware = ReplyWord(packet, 4);
    } else if (model < kFirstFixedRevisionModel) {
        nFirmware = packet.GetRespArg(5);
        nHardware = packet.GetRespArg(4);
    } else {
        nFirmware = packet.GetRespArg(5);
        nHardware = bFixedHardware ? kFixedHardwareRev : packet.GetRespArg(4);
    }
    if (nAddress == 0)
        nAddress = packet.GetRespSource();
    return TRUE;
}

BOOL CCommKorvane::AnswersNoBuild(WORD nModel)
{
    return nModel < 596 || (nModel >= 600 && nModel <= 611) ? TRUE : FALSE;
}

BOOL CCommKorvane::RdDeviceID(WORD& nDeviceID, WORD& nModel, WORD& nFirmware, WORD& nHardware, int& nAddress)
{
    return ReadIdentity(nDeviceID, nModel, nFirmware, nHardware, nAddress, FALSE, TRUE);
}

BOOL CCommKorvane::IdentifyDevice(WORD& nDeviceID, WORD& nModel, WORD& nFirmware, WORD& nHardware, int& nAddress)
{
    WORD model = 0;
    WORD deviceID = nDeviceID;
    WORD firmware = nFirmware;
    WORD hardware = nHardware;
    int address = nAddress;
    m_nModelCode = 0;
    if (!ReadIdentity(deviceID, model, firmware, hardware, address, TRUE, FALSE))
        return FALSE;
    m_nModelCode = model;
    nDeviceID = deviceID;
    nModel = model;
    nFirmware = firmware;
    nHardware = hardware;
    nAddress = address;
    return TRUE;
}

// ---------------------------------------------------------------- clocks

BOOL CCommKorvane::RdRTC(CTime& time, int nAddress, int* pnError)
{
    int nError = PELK_ERR_NONE;
    CPelkPacket packet;
    BOOL bRead = RunCommand(packet, PELK_CMD_RDHARDRTC, nullptr, 0, nAddress);
    if (!bRead) {
        nError = packet.GetLastError();
    } else if (packet.GetRespArgLen() != kClockLength) {
        nError = PELK_ERR_BAD_LENGTH;
        bRead = FALSE;
    } else {
        const BYTE* args = packet.GetRespArgs();
        const int nYear = args[0] < kYearPivot ? 2000 + args[0] : 1900 + args[0];
        // A reply outside the calendar would be normalised into some other
        // date; refuse it instead.
        if (args[1] < 1 || args[1] > 12 || args[2] < 1 || args[2] > 31 || args[4] > 23 || args[5] > 59
            || args[6] > 59) {
            GetDebugObj().DiagPrintf("Bad clock reply: %02u/%02u/%02u %02u:%02u:%02u\r\n", static_cast<unsigned>(args[1]),
                               static_cast<unsigned>(args[2]), static_cast<unsigned>(args[0]),
                               static_cast<unsigned>(args[4]), static_cast<unsigned>(args[5]),
                               static_cast<unsigned>(args[6]));
            nError = PELK_ERR_BAD_LENGTH;
            bRead = FALSE;
        } else if (!LocalClockFieldsToTime(nYear, args[1], args[2], args[4], args[5], args[6], time)) {
            nError = PELK_ERR_BAD_LENGTH;
            bRead = FALSE;
        }
    }
    if (pnError != nullptr)
        *pnError = nError;
    return bRead;
}

BOOL CCommKorvane::WrRTC(const CTime& time, int nAddress)
{
    struct tm local {};
    if (time.GetLocalTm(&local) == nullptr)
        return FALSE;
    const BYTE args[kClockLength] = {
        static_cast<BYTE>((local.tm_year + 1900) % 100), static_cast<BYTE>(local.tm_mon + 1),
        static_cast<BYTE>(local.tm_mday),                static_cast<BYTE>(local.tm_wday),
        static_cast<BYTE>(local.tm_hour),                static_cast<BYTE>(local.tm_min),
        static_cast<BYTE>(local.tm_sec),
    };
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_WRHARDRTC, args, kClockLength, nAddress);
}

BOOL CCommKorvane::RdSoftRTC(CTime& time, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_RDSOFTRTC, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != kSoftClockLength)
        return RejectLength(packet);
    const BYTE* args = packet.GetRespArgs();
    const DWORD seconds = static_cast<DWORD>(args[0]) | (static_cast<DWORD>(args[1]) << 8)
                          | (static_cast<DWORD>(args[2]) << 16) | (static_cast<DWORD>(args[3]) << 24);
    time = CTime(static_cast<__time64_t>(seconds));
    return TRUE;
}

BOOL CCommKorvane::WrSoftRTC(const CTime& time, int nAddress)
{
    const DWORD seconds = static_cast<DWORD>(time.GetTime());
    const BYTE args[kSoftClockLength] = {
        static_cast<BYTE>(seconds & 0xFF),
        static_cast<BYTE>((seconds >> 8) & 0xFF),
        static_cast<BYTE>((seconds >> 16) & 0xFF),
        static_cast<BYTE>((seconds >> 24) & 0xFF),
    };
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_WRSOFTRTC, args, kSoftClockLength, nAddress);
}

BOOL CCommKorvane::ReadClock(CTime& time, int nAddress)
{
    int nError = PELK_ERR_NONE;
    if (!GetKorvaneSettings().IsTrySoftRTC()) {
        m_nClockSource = CLOCK_HARDWARE;
        return RdRTC(time, nAddress, &nError);
    }
    if (m_nClockSource == CLOCK_HARDWARE)
        return RdRTC(time, nAddress, &nError);
    if (m_nClockSource == CLOCK_SOFT)
        return RdSoftRTC(time, nAddress);

    BOOL bRead = RdRTC(time, nAddress, &nError);
    if (!bRead && nError != PELK_ERR_NAK)
        bRead = RdRTC(time, nAddress, &nError);
    if (bRead) {
        // Some loggers answer the hardware-clock command with a clock that
        // does not run: read it twice to tell.
        SleepWithMessages(kClockRunCheckMs);
        const CTime first = time;
        CTime second;
        if (RdRTC(second, nAddress, &nError)) {
            m_nClockSource = second == first ? CLOCK_SOFT : CLOCK_HARDWARE;
            time = second;
        }
        return TRUE;
    }
    GetDebugObj().DiagLine("Try reading Soft RTC.");
    bRead = RdSoftRTC(time, nAddress);
    if (bRead)
        m_nClockSource = CLOCK_SOFT;
    return bRead;
}

BOOL CCommKorvane::WriteClock(const CTime& time, int nAddress)
{
    if (m_nClockSource == CLOCK_UNKNOWN) {
        CTime ignored;
        ReadClock(ignored, nAddress);
    }
    if (m_nClockSource == CLOCK_HARDWARE)
        return WrRTC(time, nAddress);
    return WrSoftRTC(time, nAddress);
}

BOOL CCommKorvane::SyncClockToPC(int nAddress)
{
    const long nRunTimeOffset = StandardTimeOffsetSec();
    const __time64_t now = CTime::GetCurrentTime().GetTime();
    const __time64_t target = now + kSyncAheadSec + nRunTimeOffset - GetKorvaneSettings().GetTZOffsetSec();
    return WriteClock(CTime(target), nAddress);
}

BOOL CCommKorvane::FixClockIfUnset(int nAddress)
{
    CTime time;
    if (!ReadClock(time, nAddress))
        return FALSE;
    if (time.GetYear() > kLastUnsetYear)
        return TRUE;
    return SyncClockToPC(nAddress);
}

int CCommKorvane::BcdToDec(BYTE byte)
{
    return (byte >> 4) * 10 + (byte & 0x0F);
}

// ---------------------------------------------------------------- address and speed

BOOL CCommKorvane::SetAddress(int nNewAddress, int nAddress)
{
    CPelkPacket packet;
    BYTE arg = static_cast<BYTE>(nNewAddress);
    if (!RunCommand(packet, PELK_CMD_SETADDR, &arg, 1, nAddress))
        return FALSE;
    return packet.GetRespSource() == arg ? TRUE : FALSE;
}

int CCommKorvane::BaudFromIndex(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(kBauds.size()))
        return -1;
    return kBauds[static_cast<size_t>(nIndex)];
}

BOOL CCommKorvane::ChangeBaud(BYTE code, int nBaudIndex, int nAddress, BOOL bFallBack)
{
    CPelkPacket packet;
    BYTE arg = static_cast<BYTE>(nBaudIndex);
    packet.SetCmd(code);
    packet.SetArgs(&arg, 1);
    PrepPacket(packet, nAddress);
    // The logger answers at its old speed and switches after the answer.
    ClearRxBuffer();
    WriteBuffer(packet.GetRequest(), packet.GetRequestLength(),
                static_cast<DWORD>(std::max(1, m_timing.GetValue(CCommTiming::RX_CHAR_TIMEOUT))));
    SleepWithMessages(kBaudSettleMs);
    ClearRxBuffer();

    CCommPortInfo kept;
    kept.Copy(GetPortInfo());
    CCommPortInfo faster;
    faster.Copy(kept);
    faster.SetBaudRate(BaudFromIndex(nBaudIndex));
    if (SetPortInfo(faster) && Transact(packet))
        return TRUE;
    SetPortInfo(kept);
    if (bFallBack)
        return SetPortBaudCmd6(nBaudIndex, nAddress);
    return FALSE;
}

BOOL CCommKorvane::SetPortBaud(int nBaudIndex, int nAddress)
{
    return ChangeBaud(PELK_CMD_SETPUARTSTARTUPBAUD, nBaudIndex, nAddress, TRUE);
}

BOOL CCommKorvane::SetPortBaudCmd6(int nBaudIndex, int nAddress)
{
    return ChangeBaud(PELK_CMD_SETPUARTBAUD, nBaudIndex, nAddress, FALSE);
}

// ---------------------------------------------------------------- power

BOOL CCommKorvane::SwitchPower(BYTE channel, BYTE state, BYTE third, int nAddress)
{
    const BYTE args[3] = {channel, state, third};
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_SWITCHPWR, args, 3, nAddress,
                      m_timing.GetValue(CCommTiming::RESPONSE_START_TIMEOUT) + kPowerSwitchExtraMs);
}

BOOL CCommKorvane::RdSwitchPower(BYTE channel, BOOL& bOn, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_SWITCHPWR, &channel, 1, nAddress,
                    m_timing.GetValue(CCommTiming::RESPONSE_START_TIMEOUT)))
        return FALSE;
    if (packet.GetRespArgLen() < 2)
        return RejectLength(packet);
    bOn = packet.GetRespArg(1) != 0 ? TRUE : FALSE;
    return TRUE;
}

BOOL CCommKorvane::WrSwPwrSchedule(BYTE first, BYTE second, int nAddress)
{
    const BYTE args[2] = {first, second};
    CPelkPacket packet;
    packet.SetCmd(PELK_CMD_SWPWRSCHED);
    packet.SetArgs(args, 2);
    PrepPacket(packet, nAddress);
    SendCmdNoAck(packet);
    return TRUE;
}

BOOL CCommKorvane::CycleSwPwr(BYTE value, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_CYCLESWPWR, &value, 1, nAddress);
}

BOOL CCommKorvane::SendPair71(BYTE value, int nAddress)
{
    const BYTE args[2] = {1, value};
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_PAIR71, args, 2, nAddress,
                      m_timing.GetValue(CCommTiming::RESPONSE_START_TIMEOUT) + kPowerSwitchExtraMs);
}

BOOL CCommKorvane::RdFlag54(BOOL& bFlag, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_RDFLAG54, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 1)
        return RejectLength(packet);
    bFlag = packet.GetRespArg(0) == 1 ? TRUE : FALSE;
    return TRUE;
}

BOOL CCommKorvane::RdByte55(BYTE& value, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_RDBYTE55, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 1)
        return RejectLength(packet);
    value = packet.GetRespArg(0);
    return TRUE;
}

BOOL CCommKorvane::SetCommDevPower(const CCellPowerWindows& windows, int nAddress)
{
    BYTE args[CCellPowerWindows::NumWindows * kPowerWindowLength] = {};
    int nCount = 0;
    m_bCommDevPowerDeclined = FALSE;
    if (windows.nMode == CCellPowerWindows::ModeSingle) {
        const int nStart = windows.nStart[0];
        EncodeWindow(args, nStart, windows.nDuration[0]);
        nCount = kPowerWindowLength;
        if (nStart > 0 && windows.nDuration[0] / 60 == 0) {
            if (!AskYesNo("Setting the duration to 0 will turn OFF power to the Pelk communication device "
                          "PERMANENTLY.\n\nDo you want to continue?")
                || !AskYesNo("If you turn OFF power to the Pelk communication device PERMANENTLY, you will NOT be "
                             "able to communicate with the Pelk remotely in the future.\n\nAre you sure you want to "
                             "continue?")
                || !AskYesNo("Last WARNING:  if you continue, the only way to communicate with the Pelk in the "
                             "future is by direct connect.\n\nDo you want to continue?")) {
                m_bCommDevPowerDeclined = TRUE;
                return TRUE;
            }
        }
    } else {
        for (int i = 0; i < CCellPowerWindows::NumWindows; ++i)
            EncodeWindow(&args[i * kPowerWindowLength], windows.nStart[i], windows.nDuration[i]);
        nCount = CCellPowerWindows::NumWindows * kPowerWindowLength;
    }
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_PROGCOMMPWR, args, nCount, nAddress, m_timing.GetValue(7));
}

BOOL CCommKorvane::RdCommDevPower(CCellPowerWindows& windows, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_RDCOMMPWR, nullptr, 0, nAddress))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    const BYTE* args = packet.GetRespArgs();
    if (nLength == kPowerWindowLength) {
        windows = CCellPowerWindows();
        windows.nMode = CCellPowerWindows::ModeSingle;
        DecodeWindow(args, windows.nStart[0], windows.nDuration[0]);
        return TRUE;
    }
    if (nLength != CCellPowerWindows::NumWindows * kPowerWindowLength)
        return RejectLength(packet);
    BOOL bAnyUsed = FALSE;
    for (int i = 0; i < CCellPowerWindows::NumWindows; ++i) {
        int nStart = 0;
        int nDuration = 0;
        DecodeWindow(&args[i * kPowerWindowLength], nStart, nDuration);
        if (nStart == 0 && nDuration == 0) {
            nStart = CCellPowerWindows::Unused;
        } else {
            bAnyUsed = TRUE;
        }
        windows.nStart[i] = nStart;
        windows.nDuration[i] = nDuration;
    }
    windows.nMode = bAnyUsed ? 1 : 0;
    return TRUE;
}

// ---------------------------------------------------------------- EEPROM, flash and boot loader

BOOL CCommKorvane::RdEEVar(BYTE index, BYTE* pBuffer32, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_RDEEVAR, &index, 1, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != kEEVarLength)
        return RejectLength(packet);
    if (pBuffer32 != nullptr)
        std::memcpy(pBuffer32, packet.GetRespArgs(), kEEVarLength);
    return TRUE;
}

BOOL CCommKorvane::CheckBootLoader(int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_CHECKBOOT, nullptr, 0, nAddress);
}

BOOL CCommKorvane::RdCpuSignature(DWORD& signature, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_RDSIGNATURE, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != kSignatureLength)
        return RejectLength(packet);
    signature = static_cast<DWORD>(packet.GetRespArg(0)) | (static_cast<DWORD>(packet.GetRespArg(1)) << 8)
                | (static_cast<DWORD>(packet.GetRespArg(2)) << 16);
    return TRUE;
}

BOOL CCommKorvane::EnterBootLoader(int nAddress)
{
    CPelkPacket packet;
    BYTE arg = 0;
    BOOL bEntered = RunCommand(packet, PELK_CMD_RUNPROG, &arg, 1, nAddress);
    // The logger restarts into its boot loader and may send noise meanwhile.
    SleepWithMessages(kBootLoaderSettleMs);
    ClearRxBuffer();
    return bEntered;
}

BOOL CCommKorvane::RunAppCode(int nAddress)
{
    CPelkPacket packet;
    BYTE arg = 1;
    return RunCommand(packet, PELK_CMD_RUNPROG, &arg, 1, nAddress);
}

BOOL CCommKorvane::EraseFlash(int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_ERASEFLASH, nullptr, 0, nAddress, m_timing.GetValue(6));
}

BOOL CCommKorvane::ProgFlashPage(int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_PROGFLASHPAGE, nullptr, 0, nAddress, m_timing.GetValue(6));
}

BOOL CCommKorvane::FillFlashBuf(int nAddress, const BYTE* pBytes, int nCount)
{
    if (nCount < 0 || nCount > CPelkPacket::MaxArgs)
        return FALSE;
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_FILLFLASHBUF, pBytes, nCount, nAddress, m_timing.GetValue(7));
}

BOOL CCommKorvane::RdFlash(int nAddress, BYTE* pBuffer, DWORD flashAddress, int nCount)
{
    if (pBuffer == nullptr || nCount < 0 || nCount > CPelkPacket::MaxArgs)
        return FALSE;
    const BYTE args[4] = {
        static_cast<BYTE>(flashAddress & 0xFF),
        static_cast<BYTE>((flashAddress >> 8) & 0xFF),
        static_cast<BYTE>((flashAddress >> 16) & 0xFF),
        static_cast<BYTE>(nCount),
    };
    CPelkPacket packet;
    if (!RunCommand(packet, PELK_CMD_RDFLASH, args, 4, nAddress, m_timing.GetValue(7)))
        return FALSE;
    if (packet.GetRespArgLen() != nCount)
        return RejectLength(packet);
    std::memcpy(pBuffer, packet.GetRespArgs(), static_cast<size_t>(nCount));
    return TRUE;
}

BOOL CCommKorvane::WrSlotCmd101(int nMinutes, BYTE value, WORD value16, int nAddress)
{
    const BYTE args[4] = {MinutesToSlots(nMinutes), value, static_cast<BYTE>(value16 & 0xFF),
                          static_cast<BYTE>(value16 >> 8)};
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_SLOT101, args, 4, nAddress);
}

BOOL CCommKorvane::WrSlotCmd104(int nMinutes, BYTE value, int nAddress)
{
    const BYTE args[2] = {MinutesToSlots(nMinutes), value};
    CPelkPacket packet;
    return RunCommand(packet, PELK_CMD_SLOT104, args, 2, nAddress);
}

BOOL CCommKorvane::ParseDWordReply(CDWordArray& values, int nKind, const CPelkPacket& packet)
{
    if (nKind < 0 || nKind >= static_cast<int>(kDWordEntries.size()))
        return FALSE;
    const int nEntries = kDWordEntries[static_cast<size_t>(nKind)];
    if (packet.GetRespArgLen() != nEntries * 8)
        return FALSE;
    values.SetSize(nEntries);
    for (int i = 0; i < nEntries; ++i) {
        const int n = i * 8;
        values[i] = static_cast<DWORD>(packet.GetRespArg(n)) | (static_cast<DWORD>(packet.GetRespArg(n + 1)) << 8)
                    | (static_cast<DWORD>(packet.GetRespArg(n + 2)) << 16)
                    | (static_cast<DWORD>(packet.GetRespArg(n + 3)) << 24);
    }
    return TRUE;
}
