#include "protocols/CCommNanoQ.h"

#include "drivers/korvane/smartsensors/CNanoQConfig.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/afx/CString.h"
#include "platform/onewire/OneWireKit.h"
#include "platform/win/WinTime.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// The timing table's row of the nano-Q loggers; merged by maximum.
constexpr int kNanoQTimingDevice = 1;
constexpr int kNanoQTimingMerge = 1;

// Port indexes below this are COM adapters, the rest USB adapters.
constexpr int kFirstUSBIndex = 255;
constexpr int kUSBIndexBase = 256;
constexpr int kMaxAdapters = 16;

// 1-Wire commands of the loggers.
constexpr BYTE kMatchROM = 0x55;
constexpr BYTE kReadMemCRC21 = 0xA5;
constexpr BYTE kReadMemCRC41 = 0x69;
constexpr BYTE kWriteScratchpad = 0x0F;
constexpr BYTE kReadScratchpad = 0xAA;
constexpr BYTE kCopyScratchpad21 = 0x55;
constexpr BYTE kCopyScratchpad41 = 0x99;
constexpr BYTE kClearMemory21 = 0x3C;
constexpr BYTE kClearMemory41 = 0x96;
constexpr BYTE kStartMission41 = 0xCC;
constexpr BYTE kStopMission41 = 0x33;
// The family 0x41 commands carry a password (all ones) and a fill byte.
constexpr int kCommandFill41 = 9;
constexpr int kPasswordBytes = 8;

constexpr int kPageBytes = 32;
// A page read gives its data and the inverted CRC.
constexpr int kPageReadBytes = kPageBytes + 2;
constexpr WORD kCrc16Residue = 0xB001;
// The copy's completion flag comes after a few bytes of ones.
constexpr int kCopyTailBytes = 10;

// Script set-ups of the register and log reads.
constexpr int kStatusFirstPage = 16;
constexpr int kStatusPages41 = 3;
constexpr int kStatusPages21 = 1;
constexpr int kLogFirstPage = 128;
constexpr int kLogPages41 = 256;
constexpr int kLogPages21 = 64;

// What the logger needs between page reads and after a command.
constexpr DWORD kPagePauseMs = 10;
constexpr DWORD kCommandPauseMs = 3;

constexpr int kRetryBudgetFull = 5;
// Shared by every nano-Q link: only one nano-Q operation runs at a time.
int g_nNanoQRetryBudget = kRetryBudgetFull;

// Alarm limits a new mission gets, as raw register values.
constexpr BYTE kHighAlarm21 = 150;
constexpr BYTE kLowAlarm21 = 80;
constexpr BYTE kHighAlarm41 = 182;
constexpr BYTE kLowAlarm41 = 82;
constexpr BYTE kRHHighAlarm41 = 189;
constexpr BYTE kRHLowAlarm41 = 64;

constexpr WORD kIdleSampleRate41 = 0x3FFF;

constexpr const char* kStatusReadError = "ERROR: Fail reading current nano-Q device status";

using Step = CCommNanoQ::CThermoStep;

constexpr Step kStatusScript[] = {
    {1, "Setup to read the mission status"}, {12, "Read the status page"}, {8, "Finished"}};
constexpr Step kDownloadScript[] = {{1, "Setup to read the mission status"},
                                    {12, "Read the status page"},
                                    {2, "Setup to read log pages"},
                                    {12, "Read the log pages"},
                                    {8, "Finished"}};
// The last status read is made, not only set up, so that the
// configuration learns the mission that was started.
constexpr Step kMissionScript21[] = {{14, "Setup clear memory"},
                                     {13, "Write clear memory bit"},
                                     {3, "Clear the memory"},
                                     {1, "Setup to read the mission status"},
                                     {12, "Read the status page"},
                                     {4, "Verify memory is clear"},
                                     {15, "Do not sync clock"},
                                     {13, "Write the real time clock"},
                                     {6, "Setup to write the control"},
                                     {13, "Write the control"},
                                     {7, "Setup to write the sample rate to start mission"},
                                     {13, "Write the sample rate"},
                                     {1, "Read the new mission status"},
                                     {12, "Read the status page"},
                                     {8, "Finished"}};
constexpr Step kMissionScript41[] = {{14, "Setup clear memory"},
                                     {16, "Clear the memory"},
                                     {1, "Setup to read the mission status"},
                                     {12, "Read the status page"},
                                     {17, "Verify memory is clear"},
                                     {18, "prep to write mission control"},
                                     {13, "Write mission control"},
                                     {19, "Write start mission"},
                                     {1, "Read the new mission status"},
                                     {12, "Read the status page"},
                                     {8, "Finished"}};
constexpr Step kStopScript21[] = {{1, "Setup to read the mission status"},
                                  {12, "Read the status page"},
                                  {20, "Setup to write dummy location to sop mission"},
                                  {13, "Write dumy location"},
                                  {8, "Finished"}};

template <size_t N>
constexpr int StepCount(const Step (&)[N])
{
    return static_cast<int>(N);
}

CString RomText(const BYTE* rom)
{
    CString text;
    for (int i = 0; i < 8; ++i) {
        CString byte;
        byte.Format("%02X", rom[i]);
        text += byte;
    }
    return text;
}

CString PortText(int nNumber, int nType)
{
    CString text;
    text.Format("{%d,%d}", nNumber, nType);
    return text;
}

// A failure step of the scripts: abort once the budget is spent.
int SpendRetry(int nAgain, int nAbort)
{
    const bool bLast = g_nNanoQRetryBudget <= 1;
    g_nNanoQRetryBudget = std::max(0, g_nNanoQRetryBudget - 1);
    return bLast ? nAbort : nAgain;
}

void NanoQDiag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

} // namespace

CCommNanoQ::CCommNanoQ(void* pOwner) : CNanoQLink(pOwner) {}

CCommNanoQ::~CCommNanoQ()
{
    if (IsOpen())
        CCommNanoQ::Close();
}

void CCommNanoQ::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(kNanoQTimingDevice, kNanoQTimingMerge);
}

// ---- The adapter

int CCommNanoQ::GetPortIndex() const
{
    return CCommBase::GetPortIndex() + 1;
}

int CCommNanoQ::Open()
{
    if (IsOpen()) {
        GetDebugObj().DiagPrintf("CCommNanoQ::Open(): ***Port '0x02%x' already opened; handle='0x%04x'\r\n",
                                 GetPortIndex(), m_hPort);
        return TRUE;
    }
    const int n = GetPortIndex();
    const CString text = n >= 1 && n < kFirstUSBIndex ? PortText(n, OW_PORT_SERIAL)
                                                      : PortText(n - kUSBIndexBase, OW_PORT_USB);
    m_hPort = owAcquireEx(text);
    if (m_hPort < 0) {
        m_hPort = -1;
        GetDebugObj().DiagPrintf("Open(): owAcquireEx('%s') Failed!\r\n", static_cast<LPCTSTR>(text));
        GetDebugObj().DiagPrintf("%s\r\n", owGetErrorMsg(owGetErrorNum()));
        return FALSE;
    }
    GetDebugObj().DiagPrintf("CCommNanoQ::Open(): owAcquireEx('%s') OK.  Handle=0x%04x\r\n", static_cast<LPCTSTR>(text),
                             m_hPort);
    return TRUE;
}

int CCommNanoQ::Close()
{
    if (!IsOpen()) {
        GetDebugObj().DiagPrintf("CCommNanoQ::Close(): ****Port '0x%02x' is NOT opened.\r\n", GetPortIndex());
        return TRUE;
    }
    owRelease(m_hPort);
    m_hPort = -1;
    GetDebugObj().DiagPrintf("CCommNanoQ::Close(): Port '0x%02x' successfully closed.\r\n", GetPortIndex());
    return TRUE;
}

// ---- Finding the logger

BOOL CCommNanoQ::RdDeviceID(RomID& romID)
{
    if (!IsOpen())
        return FALSE;
    for (const int nFamily : {kNanoQFamily21, kNanoQFamily41}) {
        owFamilySearchSetup(m_hPort, nFamily);
        if (!owNext(m_hPort, TRUE, FALSE))
            continue;
        RomID found{};
        owSerialNum(m_hPort, found.data(), TRUE);
        if ((found[0] & 0x7F) != nFamily)
            continue;
        // A damaged id would select nothing, or another device.
        if (OneWireCrc8(found.data(), static_cast<int>(found.size())) != 0) {
            GetDebugObj().DiagPrintf("RdDeviceID(): ROM id '%s' fails its CRC.\r\n",
                                     static_cast<LPCTSTR>(RomText(found.data())));
            continue;
        }
        romID = found;
        GetDebugObj().DiagPrintf("RdDeviceID(): Found nano-Q (0x%02x) '%s' for port handle '0x%04x'\r\n", nFamily,
                                 static_cast<LPCTSTR>(RomText(romID.data())), m_hPort);
        return TRUE;
    }
    GetDebugObj().DiagPrintf("RdDeviceID(): No nano-Q (0x%02x/0x%02x) found for port handle '0x%04x'\r\n", kNanoQFamily21,
                             kNanoQFamily41, m_hPort);
    return FALSE;
}

BOOL CCommNanoQ::SearchAdapters(int nType, int nFrom, int nTo, RomID& romID, int& nPortIndex)
{
    const char* name = nType == OW_PORT_USB ? "SearchUSBPortsForNanoQDev" : "SearchCOMPortsForNanoQDev";
    const int nSaved = m_hPort;
    for (int n = nFrom; n <= nTo; ++n) {
        const CString text = PortText(n, nType);
        const int h = owAcquireEx(text);
        if (h < 0)
            continue;
        m_hPort = h;
        const BOOL bFound = RdDeviceID(romID);
        owRelease(h);
        m_hPort = nSaved;
        if (bFound) {
            GetDebugObj().DiagPrintf("%s(): found dev on '%s'\r\n", name, static_cast<LPCTSTR>(text));
            nPortIndex = nType == OW_PORT_USB ? n + kFirstUSBIndex : n - 1;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCommNanoQ::SearchUSBPortsForNanoQDev(RomID& romID, int& nPortIndex)
{
    return SearchAdapters(OW_PORT_USB, 0, kMaxAdapters - 1, romID, nPortIndex);
}

BOOL CCommNanoQ::SearchCOMPortsForNanoQDev(RomID& romID, int& nPortIndex)
{
    return SearchAdapters(OW_PORT_SERIAL, 1, kMaxAdapters - 1, romID, nPortIndex);
}

BOOL CCommNanoQ::SearchPortsForNanoQDev(RomID& romID, int& nPortIndex)
{
    if (SearchUSBPortsForNanoQDev(romID, nPortIndex) || SearchCOMPortsForNanoQDev(romID, nPortIndex))
        return TRUE;
    owGetErrorNum();
    return FALSE;
}

// ---- Memory pages and registers

BOOL CCommNanoQ::readThermoPages(int nFirstPage, int nPageCount, int& nPageCounter, BYTE* pBuffer)
{
    const int nFamily = m_Status.Family();
    if (nFamily != kNanoQFamily21 && nFamily != kNanoQFamily41) {
        NanoQUnsupportedFamily(nFamily);
        return FALSE;
    }
    if (nPageCounter == 0)
        nPageCounter = nFirstPage;
    bool bFirstOfCall = true;
    while (nPageCounter < nFirstPage + nPageCount) {
        BYTE block[64];
        int nLength = 0;
        WORD crc = 0;
        if (bFirstOfCall) {
            const int nAddress = nPageCounter * kPageBytes;
            block[nLength++] = kMatchROM;
            std::memcpy(block + nLength, m_Status.romID.data(), 8);
            nLength += 8;
            const int nCommandAt = nLength;
            block[nLength++] = nFamily == kNanoQFamily21 ? kReadMemCRC21 : kReadMemCRC41;
            block[nLength++] = static_cast<BYTE>(nAddress % 256);
            block[nLength++] = static_cast<BYTE>(nAddress / 256);
            crc = OneWireCrc16(block + nCommandAt, 3, 0);
            if (nFamily == kNanoQFamily41) {
                std::memset(block + nLength, 0xFF, kPasswordBytes);
                nLength += kPasswordBytes;
            }
        }
        std::memset(block + nLength, 0xFF, kPageReadBytes);
        nLength += kPageReadBytes;
        if (!owBlock(m_hPort, bFirstOfCall ? TRUE : FALSE, block, nLength)) {
            NanoQDiag("Fail owBlock");
            return FALSE;
        }
        const BYTE* pPage = block + nLength - kPageReadBytes;
        if (OneWireCrc16(pPage, kPageReadBytes, crc) != kCrc16Residue) {
            NanoQDiag("Fail CRC.");
            return FALSE;
        }
        std::memcpy(pBuffer + (nPageCounter - nFirstPage) * kPageBytes, pPage, kPageBytes);
        ++nPageCounter;
        bFirstOfCall = false;
        Sleep(kPagePauseMs);
    }
    return TRUE;
}

BOOL CCommNanoQ::writeMemory(const BYTE* pBytes, int nCount, int nAddress)
{
    // The scratchpad holds one page and a write never crosses its end.
    if (nCount <= 0 || nCount > kPageBytes || (nAddress % kPageBytes) + nCount > kPageBytes)
        return FALSE;
    const BYTE lo = static_cast<BYTE>(nAddress & 0xFF);
    const BYTE hi = static_cast<BYTE>((nAddress >> 8) & 0xFF);
    const BYTE es = static_cast<BYTE>((nAddress + nCount - 1) & 0x1F);
    BYTE block[64];

    if (!owAccess(m_hPort)) {
        owRaiseError(OWERROR_ACCESS_FAILED);
        return FALSE;
    }
    block[0] = kWriteScratchpad;
    block[1] = lo;
    block[2] = hi;
    std::memcpy(block + 3, pBytes, static_cast<size_t>(nCount));
    if (!owBlock(m_hPort, FALSE, block, 3 + nCount))
        return FALSE;

    if (!owAccess(m_hPort)) {
        owRaiseError(OWERROR_ACCESS_FAILED);
        return FALSE;
    }
    block[0] = kReadScratchpad;
    std::memset(block + 1, 0xFF, static_cast<size_t>(3 + nCount));
    if (!owBlock(m_hPort, FALSE, block, 4 + nCount))
        return FALSE;
    if (block[1] != lo || block[2] != hi || block[3] != es || std::memcmp(block + 4, pBytes, nCount) != 0)
        return FALSE;

    RomID rom{};
    owSerialNum(m_hPort, rom.data(), TRUE);
    int nLength = 0;
    if (rom[0] == kNanoQFamily21) {
        block[nLength++] = kCopyScratchpad21;
    } else if (rom[0] == kNanoQFamily41) {
        block[nLength++] = kCopyScratchpad41;
    } else {
        NanoQUnsupportedFamily(rom[0]);
        return FALSE;
    }
    if (!owAccess(m_hPort)) {
        owRaiseError(OWERROR_ACCESS_FAILED);
        return FALSE;
    }
    block[nLength++] = lo;
    block[nLength++] = hi;
    block[nLength++] = es;
    if (rom[0] == kNanoQFamily41) {
        std::memset(block + nLength, 0xFF, kPasswordBytes);
        nLength += kPasswordBytes;
    }
    std::memset(block + nLength, 0xFF, kCopyTailBytes);
    nLength += kCopyTailBytes;
    if (!owBlock(m_hPort, FALSE, block, nLength) || (block[nLength - 1] != 0xAA && block[nLength - 1] != 0x55)) {
        owRaiseError(OWERROR_ACCESS_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommNanoQ::DeviceCommand(BYTE command, int nFillBytes)
{
    if (!owAccess(m_hPort)) {
        owRaiseError(OWERROR_ACCESS_FAILED);
        return FALSE;
    }
    if (!owWriteByte(m_hPort, command)) {
        owRaiseError(OWERROR_WRITE_BYTE_FAILED);
        return FALSE;
    }
    for (int i = 0; i < nFillBytes; ++i) {
        if (!owWriteByte(m_hPort, 0xFF)) {
            owRaiseError(OWERROR_WRITE_BYTE_FAILED);
            return FALSE;
        }
    }
    Sleep(kCommandPauseMs);
    if (!owTouchReset(m_hPort)) {
        owRaiseError(OWERROR_RESET_FAILED);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommNanoQ::SelectCurrent()
{
    owSerialNum(m_hPort, m_Status.romID.data(), FALSE);
    return TRUE;
}

// ---- Scripts

void CCommNanoQ::SetupWrite(int nOffset, int nCount, int nAddress)
{
    std::copy_n(m_Status.regs.begin() + nOffset, nCount, m_WriteBytes.begin());
    m_nWriteCount = nCount;
    m_nWriteAddress = nAddress;
}

int CCommNanoQ::StepSetupRead(int nFirstPage, int nPages41, int nPages21, BYTE* pBuffer)
{
    const int nFamily = m_Status.Family();
    if (nFamily != kNanoQFamily21 && nFamily != kNanoQFamily41) {
        NanoQUnsupportedFamily(nFamily);
        return kStepAbort;
    }
    m_nReadFirstPage = nFirstPage;
    m_nReadPageCount = nFamily == kNanoQFamily41 ? nPages41 : nPages21;
    m_pReadBuffer = pBuffer;
    return kStepDone;
}

int CCommNanoQ::StepReadPages()
{
    if (m_pReadBuffer == nullptr)
        return kStepAbort;
    if (readThermoPages(m_nReadFirstPage, m_nReadPageCount, m_nPageCounter, m_pReadBuffer))
        return kStepDone;
    NanoQDiag("Thermochron not on 1-Wire Net");
    return kStepAgain;
}

int CCommNanoQ::StepWrite()
{
    if (m_nWriteCount == 0)
        return kStepDone;
    if (writeMemory(m_WriteBytes.data(), m_nWriteCount, m_nWriteAddress)) {
        g_nNanoQRetryBudget = kRetryBudgetFull;
        return kStepDone;
    }
    NanoQDiag("Thermochron not on 1-Wire Net\n");
    return SpendRetry(kStepAgain, kStepAbort);
}

int CCommNanoQ::StepCheckCleared()
{
    bool bCleared = false;
    if (m_Status.Family() == kNanoQFamily21)
        bCleared = (m_Status.Reg(0x214) & 0x40) != 0;
    else if (m_Status.Family() == kNanoQFamily41)
        bCleared = (m_Status.Reg(0x215) & 0x08) != 0;
    if (bCleared) {
        NanoQDiag("thermoStep(): clear memory verified OK!");
        return kStepDone;
    }
    NanoQDiag("thermoStep(): clear memory verified FAIL!");
    return SpendRetry(kStepCheckFailed, kStepAbort);
}

int CCommNanoQ::StepPrepMission(int nCode)
{
    const long nClock = nCode == 5 ? static_cast<long>(std::time(nullptr)) + 1 : m_Status.nDeviceTime;
    if (!prepMissionRegisters(m_Status, nClock))
        return kStepAbort;
    if (nCode == 18)
        SetupWrite(6, 26, 0x206);
    else
        SetupWrite(0, 13, 0x200);
    return kStepDone;
}

int CCommNanoQ::thermoStep(int nCode)
{
    switch (nCode) {
    case 1:
        return StepSetupRead(kStatusFirstPage, kStatusPages41, kStatusPages21, m_Status.regs.data());
    case 2:
        return StepSetupRead(kLogFirstPage, kLogPages41, kLogPages21, m_RawLog.data());
    case 3:
        DeviceCommand(kClearMemory21, 0); // failures stay on the kit's error stack
        return kStepDone;
    case 4:
    case 17:
        return StepCheckCleared();
    case 5:
    case 15:
    case 18:
        return StepPrepMission(nCode);
    case 6:
        SetupWrite(14, 7, 0x20E);
        return kStepDone;
    case 7:
        SetupWrite(13, 1, 0x20D);
        return kStepDone;
    case 8:
        return kStepFinished;
    case 12:
        return StepReadPages();
    case 13:
        return StepWrite();
    case 14:
        m_WriteBytes[0] = 0x40;
        m_nWriteCount = 1;
        m_nWriteAddress = 0x20E;
        return kStepDone;
    case 16:
        DeviceCommand(kClearMemory41, kCommandFill41);
        return kStepDone;
    case 19:
        DeviceCommand(kStartMission41, kCommandFill41);
        return kStepDone;
    case 20:
        SetupWrite(17, 1, 0x211);
        return kStepDone;
    default:
        return kStepAbort;
    }
}

BOOL CCommNanoQ::runThermoScript(const CThermoStep* pScript, int nSteps)
{
    int nIndex = 0;
    int nLastClearSetup = -1;
    int nRepeats = 0;
    int nRepeatPage = -1;
    int nGoBacks = 0;
    m_nPageCounter = 0;
    while (nIndex < nSteps) {
        const int nCode = pScript[nIndex].nCode;
        if (nCode == 14)
            nLastClearSetup = nIndex;
        const int nResult = thermoStep(nCode);
        if (nResult == kStepDone) {
            ++nIndex;
            m_nPageCounter = 0;
            nRepeats = 0;
            nRepeatPage = -1;
            continue;
        }
        if (nResult == kStepFinished)
            return TRUE;
        if (nResult == kStepAbort) {
            NanoQDiag("Aborting script due to non-recoverable error.");
            return FALSE;
        }
        if (nResult == kStepCheckFailed && nCode == 4 && nLastClearSetup >= 0) {
            // A good write refills the retry budget, so going back to
            // clear the memory again is bounded on its own.
            if (++nGoBacks > kMaxScriptGoBacks) {
                NanoQDiag("Timeout.  Aborting script!");
                return FALSE;
            }
            nIndex = nLastClearSetup;
            m_nPageCounter = 0;
            nRepeats = 0;
            continue;
        }
        // The same step again; pages read meanwhile count as getting on.
        if (m_nPageCounter != nRepeatPage) {
            nRepeatPage = m_nPageCounter;
            nRepeats = 0;
        }
        if (++nRepeats > kMaxStepRepeats) {
            NanoQDiag("Timeout.  Aborting script!");
            return FALSE;
        }
    }
    return FALSE;
}

// ---- Status

BOOL CCommNanoQ::readThermoStatus(const RomID& romID)
{
    m_Status = CNanoQStatus{};
    m_Status.romID = romID;
    SelectCurrent();
    return runThermoScript(kStatusScript, StepCount(kStatusScript));
}

BOOL CCommNanoQ::ReadAndDecode(const RomID& romID)
{
    return readThermoStatus(romID) && decodeThermoStatus(m_Status);
}

void CCommNanoQ::copyMissionToConfig(CNanoQConfig& config) const
{
    config.m_MissionStartTime = CTime(m_Status.nMissionStartTime);
    config.m_nLogInterval = m_Status.nSampleRate * 60;
    config.m_bRollover = m_Status.bRollover ? 1 : 0;
    config.m_DeviceClockTime = CTime(m_Status.nDeviceTime);
    config.m_nMissionSampleCount = static_cast<int>(m_Status.nMissionSamples);
    config.m_bRolledOver = m_Status.bRolledOver ? 1 : 0;
    config.m_bMissionRunning = m_Status.bMissionRunning ? 1 : 0;
    config.m_nSampleCapacity = getSampleCapacity(m_Status);
    config.m_nModel = m_Status.nDeviceType;
    config.m_bHighResolution = m_Status.bHighResolution ? 1 : 0;
}

BOOL CCommNanoQ::rdStatus(CNanoQConfig& config)
{
    NanoQDiag("rdStatus()...");
    RomID romID{};
    if (!RdDeviceID(romID)) {
        NanoQDiag("rdStatus(): rdDeviceID Failed!");
        return FALSE;
    }
    config.m_RomID = romID;
    if (!readThermoStatus(romID)) {
        NanoQDiag("rdStatus(): readRawThermoStatus Failed!");
        return FALSE;
    }
    if (!decodeThermoStatus(m_Status))
        return FALSE;
    copyMissionToConfig(config);
    return TRUE;
}

BOOL CCommNanoQ::rdCurrentDeviceTime(long& nTime)
{
    RomID romID{};
    if (!RdDeviceID(romID)) {
        NanoQDiag("rdCurrentDeviceTime() rdDeviceID Failed!");
        return FALSE;
    }
    if (!readThermoStatus(romID)) {
        NanoQDiag("rdCurrentDeviceTime(): readThermoStatus Failed!");
        return FALSE;
    }
    if (!decodeThermoStatus(m_Status))
        return FALSE;
    nTime = m_Status.nDeviceTime;
    return TRUE;
}

// ---- Clock and missions

BOOL CCommNanoQ::syncDevClockToPC()
{
    BYTE clock[7];
    if (!setClockBytes(static_cast<long>(std::time(nullptr)) + 1, clock)) {
        NanoQDiag("syncDevClockToPC(): invalid time conversion.");
        return FALSE;
    }
    putClockIntoRegisters(m_Status, clock);
    BOOL bOk = FALSE;
    if (m_Status.Family() == kNanoQFamily21) {
        bOk = writeMemory(m_Status.regs.data(), 7, 0x200);
    } else if (m_Status.Family() == kNanoQFamily41) {
        // A stopped logger's clock only runs with a sample rate set.
        if (m_Status.Reg(0x206) == 0 && m_Status.Reg(0x207) == 0) {
            m_Status.Reg(0x206) = static_cast<BYTE>(kIdleSampleRate41 & 0xFF);
            m_Status.Reg(0x207) = static_cast<BYTE>(kIdleSampleRate41 >> 8);
        }
        m_Status.Reg(0x212) = static_cast<BYTE>((m_Status.Reg(0x212) | 0x01) & ~0x02);
        bOk = writeMemory(m_Status.regs.data(), kPageBytes, 0x200);
    } else {
        NanoQUnsupportedFamily(m_Status.Family());
        return FALSE;
    }
    NanoQDiag(bOk ? "syncDevClockToPC(): writeMemory() OK!" : "syncDevClockToPC(): writeMemory() FAIL!");
    return bOk;
}

BOOL CCommNanoQ::stopThermoMission()
{
    BOOL bOk = FALSE;
    if (m_Status.Family() == kNanoQFamily21) {
        if ((m_Status.Reg(0x214) & 0x20) == 0)
            return TRUE;
        bOk = runThermoScript(kStopScript21, StepCount(kStopScript21));
    } else if (m_Status.Family() == kNanoQFamily41) {
        if ((m_Status.Reg(0x215) & 0x02) == 0)
            return TRUE;
        bOk = DeviceCommand(kStopMission41, kCommandFill41);
    } else {
        NanoQUnsupportedFamily(m_Status.Family());
        return FALSE;
    }
    Sleep(kCommandPauseMs);
    if (!owTouchReset(m_hPort)) {
        owRaiseError(OWERROR_RESET_FAILED);
        return FALSE;
    }
    return bOk;
}

BOOL CCommNanoQ::startMissionThermoNoClock(const RomID& romID)
{
    m_Status.romID = romID;
    SelectCurrent();
    if (m_Status.Family() == kNanoQFamily21)
        return runThermoScript(kMissionScript21, StepCount(kMissionScript21));
    if (m_Status.Family() == kNanoQFamily41)
        return runThermoScript(kMissionScript41, StepCount(kMissionScript41));
    NanoQUnsupportedFamily(m_Status.Family());
    return FALSE;
}

BOOL CCommNanoQ::StopWithRetry()
{
    if (stopThermoMission())
        return TRUE;
    NanoQDiag("starttMission(): retrying to stop mission...");
    if (stopThermoMission())
        return TRUE;
    NanoQDiag("starttMission(): Fail to stop current mission.");
    return FALSE;
}

BOOL CCommNanoQ::SyncClockWithRetry()
{
    if (syncDevClockToPC())
        return TRUE;
    NanoQDiag("StarttMission(): Fail sync clock.  RETRYING...");
    if (syncDevClockToPC())
        return TRUE;
    NanoQDiag("StarttMission(): Fail sync device time to PC time.");
    return FALSE;
}

BOOL CCommNanoQ::starttMission(CNanoQConfig& config)
{
    const RomID romID = config.m_RomID;
    if (config.m_nLogInterval < 60) {
        if (GetShellServices().MessageBox("Setting sample interval to 0 mininute will stop the nano-Q logger.  Do you "
                                          "want to continue?",
                                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return TRUE;
        // The stop works from the logger's status, so it is read first: a
        // stale record would take the logger for stopped.
        readThermoStatus(romID);
        return StopWithRetry();
    }
    if (!ReadAndDecode(romID)) {
        GetShellServices().MessageBox(kStatusReadError, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    GetDebugObj().DiagPrintf("starttMission(): ROM id %s\r\n", static_cast<LPCTSTR>(RomText(m_Status.romID.data())));
    if (!stopThermoMission()) {
        NanoQDiag("starttMission(): Fail stopping current mission.");
        return FALSE;
    }
    if (!ReadAndDecode(romID)) {
        GetShellServices().MessageBox(kStatusReadError, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_Status.bMissionRunning) {
        GetShellServices().MessageBox("Fail to verify that current mission has stopped.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (config.m_bSyncClock) {
        if (!SyncClockWithRetry())
            return FALSE;
        if (!ReadAndDecode(romID)) {
            GetShellServices().MessageBox(kStatusReadError, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    if (m_Status.nDeviceTime == 0) {
        NanoQDiag("StartMission(): Fail reading device time.");
        return FALSE;
    }
    const int nInterval = config.m_nLogInterval / 60;
    long nDelay = 0;
    if (!missionStartDelay(m_Status.Family(), m_Status.nDeviceTime, static_cast<long>(config.m_BeginLogTime.GetTime()),
                           nInterval, nDelay)) {
        NanoQDiag("StartMission(): Fail converting device time to local time.");
        return FALSE;
    }
    m_Status.nStartDelay = nDelay;
    m_Status.nSampleRate = nInterval;
    m_Status.bRollover = config.m_bRollover != 0;
    if (m_Status.Family() == kNanoQFamily21) {
        m_Status.highAlarm = kHighAlarm21;
        m_Status.lowAlarm = kLowAlarm21;
        m_Status.bTempLowAlarmEnable = m_Status.bTempHighAlarmEnable = false;
    } else {
        m_Status.highAlarm = kHighAlarm41;
        m_Status.lowAlarm = kLowAlarm41;
        m_Status.bTempLowAlarmEnable = m_Status.bTempHighAlarmEnable = false;
        m_Status.rhHighAlarm = kRHHighAlarm41;
        m_Status.rhLowAlarm = kRHLowAlarm41;
        m_Status.bRHLowAlarmEnable = m_Status.bRHHighAlarmEnable = false;
    }
    m_Status.bHighResolution = config.m_bHighResolution != 0;
    const BOOL bResult = startMissionThermoNoClock(romID);
    if (decodeThermoStatus(m_Status))
        copyMissionToConfig(config);
    NanoQDiag(bResult ? "StartMission(): OK!" : "StartMission(): Fail!");
    return bResult;
}

// ---- Mission data

BOOL CCommNanoQ::DownloadThemo(const RomID& romID)
{
    m_Status.romID = romID;
    SelectCurrent();
    return runThermoScript(kDownloadScript, StepCount(kDownloadScript));
}

BOOL CCommNanoQ::uploadDataFromDev(const RomID& romID)
{
    NanoQDiag("uploadDataFromDev()...");
    m_Status.romID = romID;
    if (!DownloadThemo(romID)) {
        NanoQDiag("uploadDataFromDev(): DownloadThemo Failed!");
        return FALSE;
    }
    if (!decodeThermoStatus(m_Status))
        return FALSE;
    return convertMissionData(m_Status, m_RawLog.data(), m_TempSamples, m_HumiditySamples);
}

BOOL CCommNanoQ::PollLogData(float* pBuffer, int& nTempCount, int& nHumidityCount, CNanoQConfig& config)
{
    nTempCount = 0;
    nHumidityCount = 0;
    if (!uploadDataFromDev(config.m_RomID)) {
        NanoQDiag("PollLogData(): uploadDataFromDev() Failed!");
        return FALSE;
    }
    copyMissionToConfig(config);
    const int p = m_TempSamples.nCount;
    const int q = m_HumiditySamples.nCount;
    if (p < 0 || q < 0 || p + q > kMaxMissionSamples || (p != 0 && q != 0 && p != q)) {
        CString text;
        text.Format("Fatal data buffer size error: (%d,%d).  Please contact Korvane Technology, Inc. for software "
                    "update.",
                    p, q);
        NanoQDiag(text);
        GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (p == 0 && q == 0)
        NanoQDiag("PollLogData(): both T & RH num samples = 0.");
    std::copy_n(m_TempSamples.samples.begin(), p, pBuffer);
    std::copy_n(m_HumiditySamples.samples.begin(), q, pBuffer + p);
    config.m_FirstTempTime = CTime(m_TempSamples.nFirstTime);
    config.m_FirstHumidityTime = CTime(m_HumiditySamples.nFirstTime);
    nTempCount = p;
    nHumidityCount = q;
    return TRUE;
}

std::unique_ptr<CNanoQLink> MakeCommNanoQ()
{
    return std::make_unique<CCommNanoQ>();
}
