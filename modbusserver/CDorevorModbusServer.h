#pragma once
// The server of a Dorevor gas chromatograph: it serves the compounds of its run summary files
// (.rql_sum).

#include "modbusserver/CModbusServer.h"

class CDorevorModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CDorevorModbusServer)
public:
    CDorevorModbusServer() : CModbusServer(kServerDorevor) {}

    // Reads a summary file into the registers; 1 when read, else 0 (the
    // diagnostic output says why).
    int ReadRQLSumFile(LPCTSTR lpszPath);
};
