#include "modbusserver/CBivioModbusServer.h"

IMPLEMENT_DYNCREATE(CBivioModbusServer, CModbusServer)

