#pragma once
// Modbus RTU helpers shared by the register requests: the frame CRC check and
// the meaning of an exception code.

#include "platform/afx/AfxTypes.h"

// TRUE when the frame's last two bytes are the CRC-16/MODBUS of the bytes
// before, low byte first (CalcModbusCrc16 of core/Crc16.h makes it).
BOOL ModbusCheckCRC(const BYTE* pFrame, int nLength);
// The standard name of an exception code, or "Unknown exception".
const char* ModbusExceptionText(int nCode);
