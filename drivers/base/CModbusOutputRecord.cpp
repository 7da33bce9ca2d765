#include "drivers/base/CModbusOutputRecord.h"

namespace {
ModbusOutputMaker g_maker = nullptr;
}

ModbusOutputMaker GetModbusOutputMaker()
{
    return g_maker;
}

void SetModbusOutputMaker(ModbusOutputMaker maker)
{
    g_maker = maker;
}
