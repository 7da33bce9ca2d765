#pragma once
// A laboratory Modbus server's configuration and register table without
// the server: what the generic import needs to read one result file. It
// loads a server configuration file (the compounds a report is matched to,
// in register order) and reads a report of its kind into the registers.
// The servers themselves live above the import in the layering; they call
// the same report entries (LabResultFiles.h).

#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"

class CLabResultReader : public CModbusServerSettings {
public:
    enum class Report { RQLSum, AgilentCSV, ChromeleonTSV };

    explicit CLabResultReader(Report report) : m_report(report) {}

    Report GetReport() const { return m_report; }
    // Reads the report file into the registers; 1 when read, else 0.
    int ReadReport(LPCTSTR lpszPath);

    // A file reader keeps the schedule only as the configuration holds it.
    int GetScheduleInterval() const override { return m_nInterval; }
    int GetScheduleOffset() const override { return m_nOffset; }
    void SetScheduleIntervalOffset(int nIntervalSec, int nOffsetSec) override
    {
        m_nInterval = nIntervalSec;
        m_nOffset = nOffsetSec;
    }

private:
    Report m_report;
    int m_nInterval = 0;
    int m_nOffset = 0;
};
