#include "comm/CR7Modbus.h"

#include "comm/CCommKorvane.h"

#include <cstring>

BOOL CR7Modbus::SendFrame(const BYTE* pFrame, int nLength)
{
    // The R7 takes a request as one burst: the logger protocol's own write,
    // which spaces the bytes out, is bypassed on purpose.
    return m_pComm->CCommBase::WriteBuffer(pFrame, nLength, 0) >= 0 ? TRUE : FALSE;
}

int CR7Modbus::WrAtCmd(LPCTSTR pText)
{
    if (pText == nullptr)
        return ErrNullText;
    const size_t length = std::strlen(pText);
    if (length > static_cast<size_t>(MaxAtCmdLength))
        return ErrTextTooLong;
    BYTE area[AtAreaBytes] = {};
    std::memcpy(area, pText, length);
    return WriteRegs(area, REG_AT_CMD, AtAreaRegisters, m_nModbusAddress);
}

int CR7Modbus::RdAtResp(std::string& response)
{
    BYTE area[AtAreaBytes] = {};
    const int result = ReadRegs(area, REG_AT_RESP, AtAreaRegisters, m_nModbusAddress);
    if (result != 0)
        return result;
    const BYTE* pEnd = static_cast<const BYTE*>(std::memchr(area, 0, sizeof area));
    response.assign(reinterpret_cast<const char*>(area),
                    pEnd != nullptr ? static_cast<size_t>(pEnd - area) : sizeof area);
    return 0;
}
