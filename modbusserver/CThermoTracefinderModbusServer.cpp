#include "modbusserver/CThermoTracefinderModbusServer.h"

IMPLEMENT_DYNCREATE(CThermoTracefinderModbusServer, CModbusServer)

