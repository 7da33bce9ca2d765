#pragma once
// The server of a biomonitor: it serves the fish banks' states and pre-processor values of its XML
// data files.

#include "modbusserver/CModbusServer.h"

class CBivioModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CBivioModbusServer)
public:
    CBivioModbusServer() : CModbusServer(kServerBivio) {}
};
