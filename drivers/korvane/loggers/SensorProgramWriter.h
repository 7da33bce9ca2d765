#pragma once
// Writes a logger's analog program (one program record per sensor channel)
// into its EEPROM, then sets up what a new program resets: the rain gauge's
// volume per tip, the rain or pulse counter and the log memory. Also lists
// a logger's program in the diagnostic output.
//
// Runs inside a channel the caller has opened. Progress goes to line 2 of
// the status window when one is attached, and to the diagnostic output.
// Each logger command that fails is sent once more at once, unless the user
// cancelled.

#include "platform/afx/AfxTypes.h"

#include <functional>

class C420maConfig;
class C420maConfigPtrArray;
class CCommOrra;
class CProgressDisplay;

class CSensorProgramWriter {
public:
    // Loggers from this firmware word on take the second-generation program.
    static constexpr int kFirstV2Firmware = 800;

    // nFirmware is the logger's firmware word (major x 100 + minor).
    CSensorProgramWriter(CCommOrra& comm, int nAddress, int nFirmware, CProgressDisplay* pStatus)
        : m_comm(comm), m_nAddress(nAddress), m_nFirmware(nFirmware), m_pStatus(pStatus)
    {
    }

    // The program of the list (bForceSingle goes to the first-generation
    // record writer, which then writes the configured channels only), a
    // listing of it on the firmware that can list it, the rain gauge or
    // pulse counter, and the log memory erased.
    // FALSE when the program, the rain gauge or the erase failed; a counter
    // that would not clear is reported and not a failure. A failed program
    // write leaves the logger's previous program.
    BOOL WriteProgram(C420maConfigPtrArray& list, BOOL bForceSingle);

    // Reads the logger's program back and prints one line per record.
    // FALSE when it cannot be read.
    BOOL DumpProgram();

    // Whether the firmware's program is listed after it is written: the
    // listing is the check (nothing is compared).
    static BOOL IsListedAfterWrite(int nFirmware);

private:
    BOOL WriteRecords(C420maConfigPtrArray& list, BOOL bForceSingle);
    BOOL WriteV2Records(const C420maConfigPtrArray& list);
    BOOL SetRainGauge(const C420maConfig& rain);
    void ClearCounter(LPCTSTR status, LPCTSTR diagnostic, LPCTSTR failure);
    BOOL EraseLogMemory();

    // The command, and once more at once when it fails and the user has not
    // cancelled.
    BOOL WithRetry(const std::function<BOOL()>& command);
    void Status(LPCTSTR text);

    CCommOrra& m_comm;
    int m_nAddress;
    int m_nFirmware;
    CProgressDisplay* m_pStatus;
};
