#include "comm/CR7Modbus.h"

#include "comm/CCommKorvane.h"

BOOL CR7Modbus::SendFrame(const BYTE* pFrame, int nLength)
{
    // The R7 takes a request as one burst: the logger protocol's own write,
    // which spaces the bytes out, is bypassed on purpose.
    return m_pComm->CCommBase::WriteBuffer(pFrame, nLength, 0) >= 0 ? TRUE : FALSE;
}
