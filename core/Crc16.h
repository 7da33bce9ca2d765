#pragma once
// CRC-16/MODBUS: Modbus RTU requests and the length-prefixed frames of the
// RS-485 sensor helpers. The 16-bit result goes on the wire low byte first.

#include "platform/afx/AfxTypes.h"

// Initial value of a Modbus CRC.
constexpr WORD kModbusCrcInit = 0xFFFF;

// The CRC after one more byte.
WORD UpdateCrc16Modbus(WORD crc, BYTE byte);

// The CRC of count bytes, started from 0xFFFF. A count of 0 or less gives
// 0xFFFF.
WORD CalcModbusCrc16(const BYTE* bytes, int count);

// Length-prefixed frame: byte 0 is not covered, byte 1 is the body length n,
// bytes 2 to n+1 are the body. The CRC covers the body only.
WORD CalcFrameCrc16(const BYTE* frame);

// Stores the body CRC at bytes n+2 (low) and n+3 (high), adds 2 to the length
// byte and returns the CRC. The frame must have room for the two bytes.
WORD AppendFrameCrc16(BYTE* frame);
