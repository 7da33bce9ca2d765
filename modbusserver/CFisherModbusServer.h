#pragma once
// The server of a Thermo Fisher chromatograph: it serves the compounds of its QuantitationReport
// XML files.

#include "modbusserver/CModbusServer.h"

class CFisherModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CFisherModbusServer)
public:
    CFisherModbusServer() : CModbusServer(kServerFisher) {}
};
