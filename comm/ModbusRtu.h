#pragma once
// Modbus RTU helpers shared by the register requests: the frame CRC and the
// meaning of an exception code.

#include "platform/afx/AfxTypes.h"

// CRC-16/MODBUS: initial 0xFFFF, reflected polynomial 0xA001. The low byte
// goes on the wire first.
WORD ModbusCRC16(const BYTE* pBytes, int nCount);
// TRUE when the frame's last two bytes are the CRC of the bytes before.
BOOL ModbusCheckCRC(const BYTE* pFrame, int nLength);
// The standard name of an exception code, or "Unknown exception".
const char* ModbusExceptionText(int nCode);
