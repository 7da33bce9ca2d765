#pragma once
// The comma-separated quantitation report of a Tracefinder data system:
// the sample id (the "raw" text with the sample's date and time) and, after
// "Target Compounds", one line per compound with its concentration in
// column 13. The reader fills a Modbus server's register table from it.

#include "core/CBaseFile.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <optional>

class CThermoTracefinderCSVFile : public CBaseFile {
public:
    CThermoTracefinderCSVFile() = default;

    // Reads the open file into the registers: 1 when read, 0 when the
    // sample time or the results section is missing (the registers then
    // keep what they held). Values are time-stamped with the current time.
    int ReadResults(CModbusRegArray& regs);

    // The sample's date and time from the line after the "Sample ID"
    // heading; nullopt after a message.
    std::optional<CTime> ReadSampleTime();
    // Reads lines up to the "Target Compounds" line.
    BOOL FindTargetCompounds();
    // The register the line's first token names, or -1.
    int MatchCompound(const char* line, const CModbusRegArray& regs);
    // The line's concentration: 1 with the value, 0 when the report has
    // none, -1 when the field is missing or not a number.
    int ReadConc(const char* line, double& dValue);
};
