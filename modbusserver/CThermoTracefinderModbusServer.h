#pragma once
// The server of a Tracefinder data system: it serves the compounds of its CSV quantitation reports.

#include "modbusserver/CModbusServer.h"

class CThermoTracefinderModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CThermoTracefinderModbusServer)
public:
    CThermoTracefinderModbusServer() : CModbusServer(kServerTracefinder) {}

    // Reads a quantitation report into the registers; 1 when read, else 0.
    int ReadTracefinderCSVFile(LPCTSTR lpszPath);

    // Reads the first report of the day's batch folder that is newer than
    // the last one read, through a temporary copy, and files the reports it
    // looked at into "_Archive", "_Bad" or "_Skip" beside them.
    int CheckNProcessFile() override;

private:
    // What became of the report at the path; the caller files skipped
    // reports. copy: where its temporary copy goes.
    enum class Outcome { Read, Failed, Skipped, Left };
    Outcome ProcessFile(const CString& path, const CString& searchFolder, const CString& copy);
};
