#include "comm/ModbusRtu.h"

#include "core/Crc16.h"

BOOL ModbusCheckCRC(const BYTE* pFrame, int nLength)
{
    if (nLength < 3)
        return FALSE;
    const WORD crc = CalcModbusCrc16(pFrame, nLength - 2);
    return pFrame[nLength - 2] == (crc & 0xFF) && pFrame[nLength - 1] == (crc >> 8) ? TRUE : FALSE;
}

const char* ModbusExceptionText(int nCode)
{
    switch (nCode) {
    case 1:
        return "Illegal function";
    case 2:
        return "Illegal data address";
    case 3:
        return "Illegal data value";
    case 4:
        return "Slave device failure";
    case 5:
        return "Acknowledge";
    case 6:
        return "Slave device busy";
    case 8:
        return "Memory parity error";
    case 10:
        return "Gateway path unavailable";
    case 11:
        return "Gateway target device failed to respond";
    default:
        return "Unknown exception";
    }
}
