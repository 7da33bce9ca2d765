#include "drivers/korvane/loggers/SensorProgramWriter.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/LoggerProgramHooks.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "comm/PelkProgRecords.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/afx/CString.h"

namespace {

// The status window's line for the steps.
constexpr int kStatusLine = 2;

bool InRange(int n, int nLow, int nBelow)
{
    return n >= nLow && n < nBelow;
}

// The first rain channel, and whether a pulse counter is in the list.
struct CounterChannels {
    const C420maConfig* pRain = nullptr;
    bool bPulseCount = false;
};

CounterChannels FindCounterChannels(const C420maConfigPtrArray& list)
{
    CounterChannels found;
    for (int i = 0; i < list.GetSize(); ++i) {
        const C420maConfig* pEntry = list.GetAt(i);
        if (pEntry == nullptr)
            continue;
        if (pEntry->m_nType == C420maConfig::TypeRain) {
            found.pRain = pEntry;
            break;
        }
        if (pEntry->m_nType == C420maConfig::TypePulseCount)
            found.bPulseCount = true;
    }
    return found;
}

// The channels' program marks (group numbers, power conflicts) from the
// record builder's copies, which left out the empty slots.
void TakeMarks(C420maConfigPtrArray& list, const CPelkChannelList& channels)
{
    int nChannel = 0;
    for (int i = 0; i < list.GetSize() && nChannel < channels.GetSize(); ++i) {
        if (list.GetAt(i) != nullptr)
            list.GetAt(i)->TakeProgrammingMarks(*channels.GetAt(nChannel++));
    }
}

} // namespace

BOOL CSensorProgramWriter::IsListedAfterWrite(int nFirmware)
{
    return InRange(nFirmware, 614, 700) || InRange(nFirmware, 714, kFirstV2Firmware);
}

// ---------------------------------------------------------------- writing

BOOL CSensorProgramWriter::WriteProgram(C420maConfigPtrArray& list, BOOL bForceSingle)
{
    Status("Saving program to EEPROM...");
    GetDebugObj().DiagLine("WrProgRec...");
    const BOOL bWritten = m_nFirmware < kFirstV2Firmware ? WriteRecords(list, bForceSingle) : WriteV2Records(list);
    if (!bWritten)
        return FALSE;

    Status("Verifying program in EEPROM...");
    if (IsListedAfterWrite(m_nFirmware))
        DumpProgram();

    BOOL bResult = TRUE;
    const CounterChannels counters = FindCounterChannels(list);
    if (counters.pRain != nullptr) {
        bResult = SetRainGauge(*counters.pRain);
        if (bResult)
            ClearCounter("Clearing rain counter...", "ResetRain...", "Fail clearing rain counter.");
    } else if (counters.bPulseCount) {
        ClearCounter("Clearing pulse counter...", "Reset pulse counter...", "Fail to reset pulse counter.");
    }
    if (bResult)
        bResult = EraseLogMemory();
    return bResult;
}

BOOL CSensorProgramWriter::WriteRecords(C420maConfigPtrArray& list, BOOL bForceSingle)
{
    CPelkChannelList channels;
    const BOOL bWritten = WithRetry([&] {
        // Each attempt starts again from the configuration: the record
        // builder marks the channels it is given.
        list.FillChannelList(channels);
        return m_comm.WrProgRecs(channels, m_nAddress, m_nFirmware, bForceSingle);
    });
    if (bWritten)
        TakeMarks(list, channels);
    return bWritten;
}

BOOL CSensorProgramWriter::WriteV2Records(const C420maConfigPtrArray& list)
{
    CV2ProgRecordBuilder* pBuilder = GetV2ProgRecordBuilder();
    if (pBuilder == nullptr) {
        GetDebugObj().DiagLine("No second-generation program builder.");
        ShowWarningBox("This version cannot program loggers with firmware 8.00 or later.");
        return FALSE;
    }
    std::vector<PelkV2SensRec> records;
    if (!pBuilder->BuildFrom(list, records))
        return FALSE;
    return WithRetry([&] { return m_comm.WrV2ProgRecs(records, m_nAddress, m_nFirmware); });
}

// The rain channel keeps the volume per tip in its input low and the unit
// (0 mm, 1 in) in its working value.
BOOL CSensorProgramWriter::SetRainGauge(const C420maConfig& rain)
{
    Status("Setting rain parameter...");
    GetDebugObj().DiagLine("SetRainParm...");
    const double fVolume = rain.m_Scaling.dInLow;
    const int nUnit = static_cast<int>(rain.m_Scaling.dWorking);
    if (!WithRetry([&] { return m_comm.WrRainPerTip(fVolume, nUnit, m_nAddress); })) {
        GetDebugObj().DiagLine("Fail setting tipping bucket type.");
        return FALSE;
    }
    Status("Verifying rain parameter...");
    GetDebugObj().DiagLine("RdRainParm...");
    double fReadVolume = 0.0;
    int nReadUnit = 0;
    if (m_comm.RdRainPerTip(fReadVolume, nReadUnit, m_nAddress))
        GetDebugObj().DiagPrintf("Tipping bucket: vol=%1.3f; unit=%s\r\n", fReadVolume, nReadUnit != 0 ? "in" : "mm");
    return TRUE;
}

// Command 33 clears whichever counter the program has: the rain gauge's
// tips or the pulse count.
void CSensorProgramWriter::ClearCounter(LPCTSTR status, LPCTSTR diagnostic, LPCTSTR failure)
{
    Status(status);
    GetDebugObj().DiagLine(diagnostic);
    if (!WithRetry([&] { return m_comm.ClearCounter(m_nAddress); }))
        GetDebugObj().DiagLine(failure);
}

BOOL CSensorProgramWriter::EraseLogMemory()
{
    Status("Erasing flash memory...");
    GetDebugObj().DiagLine("EraseLogMem...");
    if (WithRetry([&] { return m_comm.EraseLogMemory(m_nAddress); }))
        return TRUE;
    GetDebugObj().DiagLine("Fail erasing log memmory.");
    return FALSE;
}

// ---------------------------------------------------------------- listing

BOOL CSensorProgramWriter::DumpProgram()
{
    GetDebugObj().DiagLine("RdProgRec...");
    CPelkChannelList channels;
    if (!m_comm.RdProgRecs(channels, m_nAddress)) {
        GetDebugObj().DiagLine("Fail reading AD program.");
        return FALSE;
    }
    C420maConfigPtrArray program;
    program.TakeReadBack(channels);
    for (int i = 0; i < program.GetSize(); ++i) {
        const C420maConfig* pEntry = program.GetAt(i);
        if (pEntry == nullptr) {
            GetDebugObj().DiagPrintf("Progrec #%d: empty.\r\n", i);
            continue;
        }
        GetDebugObj().DiagPrintf("Progrec #%d: NID=0x%08x, ch=0x%02x, logval=%d,  res=%f, type=%d, const1=%f, const2=%f\r\n",
                           i, static_cast<unsigned>(pEntry->GetParmNID()),
                           static_cast<unsigned>(pEntry->GetChannelCode()), static_cast<int>(pEntry->m_dwLoggedValue),
                           pEntry->m_Scaling.dWorking, pEntry->m_nType, pEntry->m_Scaling.dOutLow,
                           pEntry->m_Scaling.dOutHigh);
    }
    return TRUE;
}

// ---------------------------------------------------------------- helpers

BOOL CSensorProgramWriter::WithRetry(const std::function<BOOL()>& command)
{
    if (command())
        return TRUE;
    if (m_comm.IsUserCancelled())
        return FALSE;
    return command();
}

void CSensorProgramWriter::Status(LPCTSTR text)
{
    if (m_pStatus != nullptr)
        m_pStatus->SetMsg(kStatusLine, text);
}
