#pragma once
// 32-bit numbers in two adjacent Modbus registers. A register goes on the
// wire high byte first; which of the two registers carries the more
// significant 16 bits is the word order of the Modbus output settings:
// order 0 puts the most significant word first (in the lower register),
// order 1 the least significant word first. So the value 0x11223344 is
// written as 11 22 33 44 in order 0 and as 33 44 11 22 in order 1.

#include "platform/afx/AfxTypes.h"

enum EModbusWordOrder : int {
    MODBUS_WORD_ORDER_MSW_FIRST = 0,
    MODBUS_WORD_ORDER_LSW_FIRST = 1,
};

// Writes 4 bytes at pDest. Any order other than 1 is taken as order 0.
void PutDWordOrdered(BYTE* pDest, DWORD dwValue, int nWordOrder);
// The float's IEEE 754 single-precision bit pattern.
void PutFloatOrdered(BYTE* pDest, float fValue, int nWordOrder);
// The signed value in two's complement.
void PutLongOrdered(BYTE* pDest, LONG lValue, int nWordOrder);
