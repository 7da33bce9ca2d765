#include "core/Crc16.h"

namespace {
// 0x8005 processed bit-reversed, as the Modbus standard defines the CRC.
constexpr WORD kModbusPolyReflected = 0xA001;
}

WORD UpdateCrc16Modbus(WORD crc, BYTE byte)
{
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        const bool carry = (crc & 1) != 0;
        crc >>= 1;
        if (carry)
            crc ^= kModbusPolyReflected;
    }
    return crc;
}

// Callers used to pass the count through a byte, which silently dropped every
// byte past 255 and gave a wrong CRC for longer buffers; the full count is
// used here.
WORD CalcModbusCrc16(const BYTE* bytes, int count)
{
    WORD crc = kModbusCrcInit;
    for (int i = 0; i < count; ++i)
        crc = UpdateCrc16Modbus(crc, bytes[i]);
    return crc;
}

WORD CalcFrameCrc16(const BYTE* frame)
{
    return CalcModbusCrc16(frame + 2, frame[1]);
}

WORD AppendFrameCrc16(BYTE* frame)
{
    const int bodyLength = frame[1];
    const WORD crc = CalcFrameCrc16(frame);
    frame[bodyLength + 2] = LOBYTE(crc);
    frame[bodyLength + 3] = HIBYTE(crc);
    frame[1] = static_cast<BYTE>(bodyLength + 2);
    return crc;
}
