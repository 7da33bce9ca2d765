#include "modbusserver/CFisherModbusServer.h"

IMPLEMENT_DYNCREATE(CFisherModbusServer, CModbusServer)

