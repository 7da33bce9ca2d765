#pragma once
// The summary file (".rql_sum") a Dorevor gas chromatograph writes for each
// analysis run: the run's date and time, the kind of run, and pairs of
// lines naming a compound and giving its concentration. The reader fills a
// Modbus server's register table from it.

#include "core/CBaseFile.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <optional>

class CRQLFile : public CBaseFile {
public:
    CRQLFile() = default;

    // Reads the open file into the registers. 1 when read (a file that is
    // not a sample run included), 0 when the date, time or data section is
    // missing; the registers then keep what they held.
    int ReadResults(CModbusRegArray& regs);

    // The run's date and time from the "Date:" line; nullopt after a message.
    std::optional<CTime> ReadDateTime();
    // Passes lines up to the one that opens the data section.
    BOOL FindDataInfo();
    // Reads the kind line after the section line: FALSE for a calibration,
    // a check or a blank.
    BOOL IsRunFile();
    // The register the compound line names, or -1.
    int MatchCompound(const char* line, const CModbusRegArray& regs);
    // Reads the value line into the register; FALSE when it gives no value.
    BOOL ReadValue(const char* line, CModbusReg& reg);

private:
    void ReadCompounds(CModbusRegArray& regs, CTime fileTime);
};
