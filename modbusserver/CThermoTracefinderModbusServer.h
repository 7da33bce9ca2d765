#pragma once
// The server of a Tracefinder data system: it serves the compounds of its CSV quantitation reports.

#include "modbusserver/CModbusServer.h"

class CThermoTracefinderModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CThermoTracefinderModbusServer)
public:
    CThermoTracefinderModbusServer() : CModbusServer(kServerTracefinder) {}
};
