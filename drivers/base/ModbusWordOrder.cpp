#include "drivers/base/ModbusWordOrder.h"

#include "core/ByteOrder.h"

#include <bit>

void PutDWordOrdered(BYTE* pDest, DWORD dwValue, int nWordOrder)
{
    const WORD high = static_cast<WORD>(dwValue >> 16);
    const WORD low = static_cast<WORD>(dwValue);
    const bool lowFirst = nWordOrder == MODBUS_WORD_ORDER_LSW_FIRST;
    PutBE16(pDest, lowFirst ? low : high);
    PutBE16(pDest + 2, lowFirst ? high : low);
}

void PutFloatOrdered(BYTE* pDest, float fValue, int nWordOrder)
{
    static_assert(sizeof(float) == sizeof(DWORD), "Modbus floats are IEEE 754 single precision");
    PutDWordOrdered(pDest, std::bit_cast<DWORD>(fValue), nWordOrder);
}

void PutLongOrdered(BYTE* pDest, LONG lValue, int nWordOrder)
{
    PutDWordOrdered(pDest, static_cast<DWORD>(lValue), nWordOrder);
}
