#pragma once
// The server of a Chromeleon data system: it serves the compounds of its tab-separated
// quantitation reports.

#include "modbusserver/CModbusServer.h"

class CChromeleonModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CChromeleonModbusServer)
public:
    CChromeleonModbusServer() : CModbusServer(kServerChromeleon) {}

    // Reads a quantitation report into the registers; 1 when read, else 0
    // (the diagnostic output says why). ReadReportFile is the same entry
    // under the name the generic import knows it by.
    int ReadChromeleonTSVFile(LPCTSTR lpszPath);
    int ReadReportFile(LPCTSTR lpszPath) { return ReadChromeleonTSVFile(lpszPath); }

    // Reads every report of the day's folder matching the prefix pattern,
    // through temporary copies (uploaded when an FTP URL is set), and files
    // each into "_Archive" or "_Bad" beside them.
    int CheckNProcessFile() override;
};
