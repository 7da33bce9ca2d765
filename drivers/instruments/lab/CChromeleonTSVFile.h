#pragma once
// The tab-separated quantitation report of a Chromeleon chromatography data
// system: the injection name carries the sample's date and time, and the
// "Sample Results" table one row per compound with its amount. The reader
// fills a Modbus server's register table from it.

#include "core/CBaseFile.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <optional>

class CChromeleonTSVFile : public CBaseFile {
public:
    CChromeleonTSVFile() = default;

    // Reads the open file into the registers: 1 when read, 0 when the
    // injection time or the results table is missing (the registers then
    // keep what they held).
    int ReadResults(CModbusRegArray& regs);

    // The sample time from the "Injection Name:" line; nullopt after a
    // message.
    std::optional<CTime> ReadInjectionTime();
    // Reads lines up to the "Sample Results" line and its three headings.
    BOOL FindSampleResults();
    // The register named by the row's compound field, or -1.
    int MatchCompound(const char* row, const CModbusRegArray& regs);
    // The row's amount: 1 with the value, 0 when the report has none, -1
    // when the field is missing or not a number.
    int ReadAmount(const char* row, double& dValue);

private:
    void ReadResultRows(CModbusRegArray& regs, CTime injectionTime);
};
