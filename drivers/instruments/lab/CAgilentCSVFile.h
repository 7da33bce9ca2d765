#pragma once
// The CSV sample reports of an Agilent chromatography data system, in its
// two layouts: "[HEADER INFO]" with numbered compound sections, and "Sample
// Report" with an acquisition date and a table of peaks. The reader fills a
// Modbus server's register table from either.

#include "core/CBaseFile.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <optional>

class CAgilentCSVFile : public CBaseFile {
public:
    CAgilentCSVFile() = default;

    // Reads the open file into the registers: 1 when read, 0 when the first
    // line is neither layout or the report time or a section is missing
    // (the registers then keep what they held).
    int ReadResults(CModbusRegArray& regs);

    int ReadHeaderInfoReport(CModbusRegArray& regs);
    int ReadSampleReport(CModbusRegArray& regs);

    // The time stamp in field nField of the line; nullopt after a message.
    std::optional<CTime> ParseTimestamp(const char* line, int nField);
    // Reads lines up to the one holding "[COMPOUND n]".
    BOOL FindCompoundSection(int nCompound);
    // Reads lines up to the one holding "Peaks:".
    BOOL FindPeaks();
    // The register named by field nField of the line, or -1.
    int MatchCompound(const char* line, int nField, const CModbusRegArray& regs);
    // Field nField of the line as a number: 1 with the value, -1 when the
    // field is missing or not a number.
    int ReadValue(const char* line, int nField, double& dValue);

private:
    // Reads the value of a matched compound into its register.
    void StoreCompound(const char* line, int nField, CModbusReg& reg, CTime reportTime);
    // Reads lines up to one containing the text; FALSE at the end of the file.
    BOOL FindLineWith(const char* text);
};
